// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "COptionMenu": whether the current entry carries a check mark in the
// list. The entries themselves are the controller's to fill in.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/controls/coptionmenu.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Maps one boolean attribute, "menu-check-style", onto COptionMenu's check-current flag in both
// directions; the menu's entries are left alone. apply returns false for views that are not option
// menus and otherwise succeeds whether or not the attribute is given. getAttributeValue answers
// only for that one name.
struct OptionMenuCreator : ViewCreatorBase
{
	OptionMenuCreator () : ViewCreatorBase ({{"menu-check-style", kBooleanType}}) {}

	IdStringPtr getViewName () const override { return "COptionMenu"; }
	IdStringPtr getBaseViewName () const override { return "CParamDisplay"; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		return new COptionMenu (CRect (0, 0, 0, 0));
	}

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription*) const override
	{
		auto* menu = dynamic_cast<COptionMenu*> (view);
		if (!menu)
			return false;
		bool check;
		// When getBooleanAttribute fails, for example because the attribute is absent, the menu
		// keeps its current flag.
		if (attributes.getBooleanAttribute ("menu-check-style", check))
			menu->setCheckCurrent (check);
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription*) const override
	{
		auto* menu = dynamic_cast<COptionMenu*> (view);
		if (!menu || name != "menu-check-style")
			return false;
		// Written as the literal strings "true" or "false".
		value = menu->getCheckCurrentFlag () ? "true" : "false";
		return true;
	}
};

} // namespace

void registerOptionMenuCreators ()
{
	static Registered<OptionMenuCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
