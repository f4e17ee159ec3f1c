// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "CSliderBase" (orientation, handle offset, fine adjustment, the mouse mode)
// and "CSlider" (bitmaps and plain drawing).
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/controls/cslider.h"
#include "vstgui-extension/slidermodes.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Provides two creators for sliders. SliderBaseCreator handles what every CSliderBase shares:
// mouse mode, orientation and its reversal, handle offset and zoom factor. SliderCreator, whose
// base name is "CSliderBase", adds the handle bitmap, background offset, draw-style bits and
// colours of a CSlider. Only SliderCreator makes instances; the base creator builds no view of its
// own. Each apply rejects views of the wrong type and changes only what is present and recognised,
// and each getAttributeValue formats the same settings under the same names.
struct SliderBaseCreator : ViewCreatorBase
{
	SliderBaseCreator ()
	: ViewCreatorBase ({{"free-click", kBooleanType},
	                    {"mode", kListType},
	                    {"orientation", kListType},
	                    {"reverse-orientation", kBooleanType},
	                    {"handle-offset", kPointType},
	                    {"zoom-factor", kFloatType}})
	{
	}

	IdStringPtr getViewName () const override { return "CSliderBase"; }
	IdStringPtr getBaseViewName () const override { return "CControl"; }

	// Returns nullptr: this creator never builds a CSliderBase, it only configures one through
	// apply.
	CView* create (const UIAttributes&, const IUIDescription*) const override { return nullptr; }

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription*) const override
	{
		auto* slider = dynamic_cast<CSliderBase*> (view);
		if (!slider)
			return false;

		// The older attribute first, so that "mode" wins where both are given.
		if (const std::string* freeClick = attributes.getAttributeValue ("free-click"))
			slider->setSliderMode (*freeClick == "true" ? CSliderMode::FreeClick : CSliderMode::Touch);
		// By this point "free-click" has already chosen FreeClick for exactly "true" and Touch for
		// any other text. A label that getSliderModeFromLabel accepts then overrides that choice;
		// an unaccepted label leaves it.
		if (const std::string* modeLabel = attributes.getAttributeValue ("mode"))
		{
			CSliderMode mode;
			if (getSliderModeFromLabel (*modeLabel, mode))
				slider->setSliderMode (mode);
		}

		const std::string* orientation = attributes.getAttributeValue ("orientation");
		bool inverse;
		const bool hasInverse = attributes.getBooleanAttribute ("reverse-orientation", inverse);
		// Orientation and reversal are merged with the current style, so either can be given
		// alone. On a vertical, non-inverted slider, "reverse-orientation" true alone gives
		// kVertical | kBottom, and "orientation" "horizontal" alone gives kHorizontal | kLeft.
		if (orientation || hasInverse)
		{
			// An orientation string other than "horizontal" or "vertical" keeps the current
			// direction.
			bool horizontal = slider->isStyleHorizontal ();
			if (orientation && *orientation == "horizontal")
				horizontal = true;
			else if (orientation && *orientation == "vertical")
				horizontal = false;
			// Without the reverse attribute the slider's present inversion is kept; inverse is
			// only read after this point, so it is never used unset.
			if (!hasInverse)
				inverse = slider->isInverseStyle ();
			// The whole style is replaced by the direction flag and one end flag: kRight or
			// kBottom when inverted, kLeft or kTop otherwise. No other bits of the previous style
			// are carried over.
			if (horizontal)
				slider->setStyle (kHorizontal | (inverse ? kRight : kLeft));
			else
				slider->setStyle (kVertical | (inverse ? kBottom : kTop));
		}

		CPoint p;
		if (attributes.getPointAttribute ("handle-offset", p))
			slider->setOffsetHandle (p);
		double d;
		if (attributes.getDoubleAttribute ("zoom-factor", d))
			slider->setZoomFactor (static_cast<float> (d));
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription*) const override
	{
		auto* slider = dynamic_cast<CSliderBase*> (view);
		if (!slider)
			return false;
		if (name == "mode")
			// The slider's own setting: "use global" stays "use global".
			value = getSliderModeLabel (slider->getSliderMode ());
		else if (name == "free-click")
			value = UIAttributes::boolToString (slider->getSliderMode () == CSliderMode::FreeClick);
		else if (name == "orientation")
			value = slider->isStyleHorizontal () ? "horizontal" : "vertical";
		else if (name == "reverse-orientation")
			value = UIAttributes::boolToString (slider->isInverseStyle ());
		else if (name == "handle-offset")
			value = UIAttributes::pointToString (slider->getOffsetHandle ());
		else if (name == "zoom-factor")
			value = UIAttributes::doubleToString (slider->getZoomFactor ());
		else
			return false;
		return true;
	}

	bool getPossibleListValues (const std::string& name, std::list<const std::string*>& values) const override
	{
		if (name == "mode")
		{
			for (const auto& label : getSliderModeLabels ())
				values.push_back (&label);
			return true;
		}
		if (name == "orientation")
		{
			// Static so the pushed pointers stay valid after the function returns.
			static const std::string kOrientations[] = {"horizontal", "vertical"};
			for (const auto& orientation : kOrientations)
				values.push_back (&orientation);
			return true;
		}
		return false;
	}
};

//------------------------------------------------------------------------
struct SliderCreator : ViewCreatorBase
{
	// Covers the drawn parts of a plain CSlider; orientation and mode are left to
	// SliderBaseCreator, whose "CSliderBase" name this creator gives as its base.
	SliderCreator ()
	: ViewCreatorBase ({{"handle-bitmap", kBitmapType},
	                    {"bitmap-offset", kPointType},
	                    {"draw-frame", kBooleanType},
	                    {"draw-back", kBooleanType},
	                    {"draw-value", kBooleanType},
	                    {"frame-color", kColorType},
	                    {"back-color", kColorType},
	                    {"value-color", kColorType}})
	{
	}

	IdStringPtr getViewName () const override { return "CSlider"; }
	IdStringPtr getBaseViewName () const override { return "CSliderBase"; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		return new CSlider (CRect (0, 0, 0, 0));
	}

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
	{
		auto* slider = dynamic_cast<CSlider*> (view);
		if (!slider)
			return false;
		CBitmap* bitmap;
		if (stringToBitmap (attributes.getAttributeValue ("handle-bitmap"), bitmap, description))
			slider->setHandle (bitmap);
		CPoint p;
		if (attributes.getPointAttribute ("bitmap-offset", p))
			slider->setBackgroundOffset (p);

		// The draw-style bits follow the same read-modify-write rule as the display style flags.
		// With kDrawFrame and kDrawBack already set and only "draw-value" true given, all three
		// bits end up set.
		int32_t drawStyle = slider->getDrawStyle ();
		auto applyFlag = [&] (const char* name, int32_t flag) {
			bool b;
			if (attributes.getBooleanAttribute (name, b))
				drawStyle = b ? (drawStyle | flag) : (drawStyle & ~flag);
		};
		applyFlag ("draw-frame", CSlider::kDrawFrame);
		applyFlag ("draw-back", CSlider::kDrawBack);
		applyFlag ("draw-value", CSlider::kDrawValue);
		// Written back once after all three flags, even when none of them was given.
		slider->setDrawStyle (drawStyle);

		CColor color;
		if (stringToColor (attributes.getAttributeValue ("frame-color"), color, description))
			slider->setFrameColor (color);
		if (stringToColor (attributes.getAttributeValue ("back-color"), color, description))
			slider->setBackColor (color);
		if (stringToColor (attributes.getAttributeValue ("value-color"), color, description))
			slider->setValueColor (color);
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription* description) const override
	{
		auto* slider = dynamic_cast<CSlider*> (view);
		if (!slider)
			return false;
		if (name == "handle-bitmap")
			value = bitmapToString (slider->getHandle (), description);
		else if (name == "bitmap-offset")
			value = UIAttributes::pointToString (slider->getBackgroundOffset ());
		else if (name == "draw-frame")
			value = UIAttributes::boolToString ((slider->getDrawStyle () & CSlider::kDrawFrame) != 0);
		else if (name == "draw-back")
			value = UIAttributes::boolToString ((slider->getDrawStyle () & CSlider::kDrawBack) != 0);
		else if (name == "draw-value")
			value = UIAttributes::boolToString ((slider->getDrawStyle () & CSlider::kDrawValue) != 0);
		else if (name == "frame-color")
			value = colorToString (slider->getFrameColor (), description);
		else if (name == "back-color")
			value = colorToString (slider->getBackColor (), description);
		else if (name == "value-color")
			value = colorToString (slider->getValueColor (), description);
		else
			return false;
		return true;
	}
};

} // namespace

void registerSliderCreators ()
{
	static Registered<SliderBaseCreator> sliderBaseCreator;
	// Both are function-local statics built once on the first call, the base creator before the
	// derived one.
	static Registered<SliderCreator> sliderCreator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
