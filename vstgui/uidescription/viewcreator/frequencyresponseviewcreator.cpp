// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "CFrequencyResponseView": colours, font and decibel range of the display;
// its source is set by the code that owns what it shows.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/controls/cfrequencyresponseview.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

struct FrequencyResponseViewCreator : ViewCreatorBase
{
	FrequencyResponseViewCreator ()
	: ViewCreatorBase ({{"curve-color", kColorType},
	                    {"second-curve-color", kColorType},
	                    {"band-color", kColorType},
	                    {"grid-color", kColorType},
	                    {"back-color", kColorType},
	                    {"frame-color", kColorType},
	                    {"font", kFontType},
	                    {"font-color", kColorType},
	                    {"min-db", kFloatType},
	                    {"max-db", kFloatType}})
	{
	}

	// The name a template's class attribute must match to pick this creator; with CView as base,
	// UIViewFactory::applyAttributeValues runs CView's creator after this one.
	IdStringPtr getViewName () const override { return "CFrequencyResponseView"; }
	IdStringPtr getBaseViewName () const override { return "CView"; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		// Made with an empty rect; UIViewFactory::createView then runs apply for this class and
		// its base in turn.
		return new CFrequencyResponseView (CRect (0, 0, 0, 0));
	}

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
	{
		auto* display = dynamic_cast<CFrequencyResponseView*> (view);
		// false tells the factory this creator set nothing on a view that is not a frequency
		// response display.
		if (!display)
			return false;
		// One colour is reused for every attribute; each setter runs only when stringToColor
		// reports success for its own attribute.
		CColor color;
		if (stringToColor (attributes.getAttributeValue ("curve-color"), color, description))
			display->setCurveColor (0, color);
		if (stringToColor (attributes.getAttributeValue ("second-curve-color"), color, description))
			display->setCurveColor (1, color);
		if (stringToColor (attributes.getAttributeValue ("band-color"), color, description))
			display->setBandColor (color);
		if (stringToColor (attributes.getAttributeValue ("grid-color"), color, description))
			display->setGridColor (color);
		if (stringToColor (attributes.getAttributeValue ("back-color"), color, description))
			display->setBackColor (color);
		if (stringToColor (attributes.getAttributeValue ("frame-color"), color, description))
			display->setFrameColor (color);
		if (stringToColor (attributes.getAttributeValue ("font-color"), color, description))
			display->setFontColor (color);
		CFontRef font;
		if (stringToFont (attributes.getAttributeValue ("font"), font, description))
			display->setFont (font);
		// Both ends start from the display's current range and go to setDbRange together in one
		// call, so giving only max-db still passes a complete range with the old minimum.
		double low = display->getMinDb ();
		double high = display->getMaxDb ();
		attributes.getDoubleAttribute ("min-db", low);
		attributes.getDoubleAttribute ("max-db", high);
		display->setDbRange (low, high);
		// true even when no attribute was present, so the factory counts this creator as applied.
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription* description) const override
	{
		auto* display = dynamic_cast<CFrequencyResponseView*> (view);
		if (!display)
			return false;
		// UIViewFactory::getAttributeValue asks this creator only for names it lists through
		// getAttributeNames and stops at the first creator in the chain that lists a name, so
		// these are answered here before CView's creator; each name reads the getter paired with
		// the setter apply uses.
		if (name == "curve-color")
			value = colorToString (display->getCurveColor (0), description);
		else if (name == "second-curve-color")
			value = colorToString (display->getCurveColor (1), description);
		else if (name == "band-color")
			value = colorToString (display->getBandColor (), description);
		else if (name == "grid-color")
			value = colorToString (display->getGridColor (), description);
		else if (name == "back-color")
			value = colorToString (display->getBackColor (), description);
		else if (name == "frame-color")
			value = colorToString (display->getFrameColor (), description);
		else if (name == "font")
			value = fontToString (display->getFont (), description);
		else if (name == "font-color")
			value = colorToString (display->getFontColor (), description);
		else if (name == "min-db")
			value = UIAttributes::doubleToString (display->getMinDb ());
		else if (name == "max-db")
			value = UIAttributes::doubleToString (display->getMaxDb ());
		else
			return false;
		return true;
	}
};

} // namespace

void registerFrequencyResponseViewCreators ()
{
	// A function-local static, so the creator is built once, on the first call.
	static Registered<FrequencyResponseViewCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
