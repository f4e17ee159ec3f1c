// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "CKnob": arc, handle and fine adjustment. Angles are written in degrees.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/controls/cknob.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Builds CKnob views from description attributes and reads those attributes back. apply calls the
// matching knob setter for each attribute that is present and parses; getAttributeValue formats
// the knob's current value under the same name. Angles are given in degrees but the knob holds
// radians, so this constant divides values on the way in and multiplies them on the way out. An
// attribute that is absent or does not parse leaves the knob's setting as it was.
constexpr double kDegreesPerRadian = 180. / 3.14159265358979323846;

struct KnobCreator : ViewCreatorBase
{
	KnobCreator ()
	: ViewCreatorBase ({{"angle-start", kFloatType},
	                    {"angle-range", kFloatType},
	                    {"value-inset", kFloatType},
	                    {"zoom-factor", kFloatType},
	                    {"handle-color", kColorType},
	                    {"handle-line-width", kFloatType},
	                    {"handle-bitmap", kBitmapType}})
	{
	}

	IdStringPtr getViewName () const override { return "CKnob"; }
	IdStringPtr getBaseViewName () const override { return "CControl"; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		// The knob starts with an empty rect; nothing in this creator gives it a size.
		return new CKnob (CRect (0, 0, 0, 0));
	}

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
	{
		// Any view that is not a CKnob makes apply return false, and none of the setters below run
		// on it.
		auto* knob = dynamic_cast<CKnob*> (view);
		if (!knob)
			return false;
		double d;
		if (attributes.getDoubleAttribute ("angle-start", d))
			knob->setStartAngle (static_cast<float> (d / kDegreesPerRadian));
		if (attributes.getDoubleAttribute ("angle-range", d))
			knob->setRangeAngle (static_cast<float> (d / kDegreesPerRadian));
		if (attributes.getDoubleAttribute ("value-inset", d))
			knob->setInsetValue (d);
		if (attributes.getDoubleAttribute ("zoom-factor", d))
			knob->setZoomFactor (static_cast<float> (d));
		CColor color;
		// The colour name is resolved through the description; a missing attribute, a null
		// description or an unknown name leaves the handle colour as it was.
		if (stringToColor (attributes.getAttributeValue ("handle-color"), color, description))
			knob->setHandleColor (color);
		if (attributes.getDoubleAttribute ("handle-line-width", d))
			knob->setHandleLineWidth (d);
		CBitmap* bitmap;
		// An empty "handle-bitmap" yields a null bitmap and so clears the handle bitmap; an
		// unknown name changes nothing.
		if (stringToBitmap (attributes.getAttributeValue ("handle-bitmap"), bitmap, description))
			knob->setHandleBitmap (bitmap);
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription* description) const override
	{
		auto* knob = dynamic_cast<CKnob*> (view);
		if (!knob)
			return false;
		if (name == "angle-start")
			value = UIAttributes::doubleToString (knob->getStartAngle () * kDegreesPerRadian);
		else if (name == "angle-range")
			value = UIAttributes::doubleToString (knob->getRangeAngle () * kDegreesPerRadian);
		else if (name == "value-inset")
			value = UIAttributes::doubleToString (knob->getInsetValue ());
		else if (name == "zoom-factor")
			value = UIAttributes::doubleToString (knob->getZoomFactor ());
		else if (name == "handle-color")
			value = colorToString (knob->getHandleColor (), description);
		else if (name == "handle-line-width")
			value = UIAttributes::doubleToString (knob->getHandleLineWidth ());
		else if (name == "handle-bitmap")
			value = bitmapToString (knob->getHandleBitmap (), description);
		else
			return false;
		return true;
	}
};

} // namespace

void registerKnobCreators ()
{
	static Registered<KnobCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
