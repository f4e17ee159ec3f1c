// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "CTextEdit": a text label edited in place; no attributes of its own.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/controls/ctextedit.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Registers CTextEdit with no attributes of its own. create builds an edit field with an empty
// rect, apply succeeds only when the view is a CTextEdit and changes nothing, and
// getAttributeValue answers false for every name. Its base name is "CTextLabel", the name under
// which TextLabelCreator handles the title.
struct TextEditCreator : ViewCreatorBase
{
	TextEditCreator () : ViewCreatorBase ({}) {}

	IdStringPtr getViewName () const override { return "CTextEdit"; }
	IdStringPtr getBaseViewName () const override { return "CTextLabel"; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		return new CTextEdit (CRect (0, 0, 0, 0));
	}

	bool apply (CView* view, const UIAttributes&, const IUIDescription*) const override
	{
		return dynamic_cast<CTextEdit*> (view) != nullptr;
	}

	bool getAttributeValue (CView*, const std::string&, std::string&, const IUIDescription*) const override
	{
		return false;
	}
};

} // namespace

void registerTextEditCreators ()
{
	static Registered<TextEditCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
