// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "COnOffButton": its two-frame image is the view's "bitmap".
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/controls/cbuttons.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Registers COnOffButton with no attributes of its own. create builds a button with an empty rect,
// apply only reports whether the view really is a COnOffButton, and getAttributeValue answers
// false for every name. Any image must therefore come through attributes that other creators
// handle, such as the "bitmap" that ViewCreator sets on any CView.
struct OnOffButtonCreator : ViewCreatorBase
{
	OnOffButtonCreator () : ViewCreatorBase ({}) {}

	IdStringPtr getViewName () const override { return "COnOffButton"; }
	IdStringPtr getBaseViewName () const override { return "CControl"; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		return new COnOffButton (CRect (0, 0, 0, 0));
	}

	bool apply (CView* view, const UIAttributes&, const IUIDescription*) const override
	{
		return dynamic_cast<COnOffButton*> (view) != nullptr;
	}

	bool getAttributeValue (CView*, const std::string&, std::string&, const IUIDescription*) const override
	{
		return false;
	}
};

} // namespace

void registerOnOffButtonCreators ()
{
	// A function-local static is constructed on the first call only, so repeated calls create no
	// second instance.
	static Registered<OnOffButtonCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
