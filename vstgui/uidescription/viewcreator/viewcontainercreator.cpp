// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "CViewContainer": the background colour. Its children and the
// "sub-controller" attribute are the description's own business.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/cviewcontainer.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Handles CViewContainer's one attribute, "background-color", in both directions, matching colour
// names through the description. Unlike the other creators here, it recognises its view through
// asViewContainer rather than a dynamic_cast. It also builds new containers at 100 by 100 instead
// of with an empty rect.
struct ViewContainerCreator : ViewCreatorBase
{
	ViewContainerCreator () : ViewCreatorBase ({{"background-color", kColorType}}) {}

	IdStringPtr getViewName () const override { return "CViewContainer"; }
	IdStringPtr getBaseViewName () const override { return "CView"; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		return new CViewContainer (CRect (0, 0, 100, 100));
	}

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
	{
		// A view that reports no container makes apply return false and is left untouched.
		auto* container = view->asViewContainer ();
		if (!container)
			return false;
		CColor color;
		if (stringToColor (attributes.getAttributeValue ("background-color"), color, description))
			container->setBackgroundColor (color);
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription* description) const override
	{
		auto* container = view->asViewContainer ();
		if (!container || name != "background-color")
			return false;
		// When the description has no name for the colour, this falls back to "#rrggbbaa" text
		// (see colorToString).
		value = colorToString (container->getBackgroundColor (), description);
		return true;
	}
};

} // namespace

void registerViewContainerCreators ()
{
	static Registered<ViewContainerCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
