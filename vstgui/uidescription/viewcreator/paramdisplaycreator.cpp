// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "CParamDisplay": font, colours, frame, alignment, styles and precision;
// the text views derive from it.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/controls/cparamdisplay.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Reads and writes the CParamDisplay attributes: font, colours, frame width, horizontal alignment,
// text inset, style bits, corner radius and value precision. The kStyleFlags table pairs each
// boolean "style-…" attribute with its style bit, and apply and getAttributeValue both walk this
// one list, so the names cannot drift apart. apply edits a copy of the current style and writes it
// back once. getAttributeValue checks the style names before the other attributes, and
// getPossibleListValues offers the three alignment words.
struct StyleFlag
{
	const char* name;
	int32_t flag;
};
const StyleFlag kStyleFlags[] = {{"style-no-frame", kNoFrame},
                                 {"style-no-draw", kNoDrawStyle},
                                 {"style-no-text", kNoTextStyle},
                                 {"style-round-rect", kRoundRectStyle}};

struct ParamDisplayCreator : ViewCreatorBase
{
	ParamDisplayCreator ()
	: ViewCreatorBase ({{"font", kFontType},
	                    {"font-color", kColorType},
	                    {"back-color", kColorType},
	                    {"frame-color", kColorType},
	                    {"frame-width", kFloatType},
	                    {"text-alignment", kListType},
	                    {"text-inset", kPointType},
	                    {"style-no-frame", kBooleanType},
	                    {"style-no-draw", kBooleanType},
	                    {"style-no-text", kBooleanType},
	                    {"style-round-rect", kBooleanType},
	                    {"round-rect-radius", kFloatType},
	                    {"value-precision", kIntegerType}})
	{
	}

	IdStringPtr getViewName () const override { return "CParamDisplay"; }
	IdStringPtr getBaseViewName () const override { return "CControl"; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		return new CParamDisplay (CRect (0, 0, 0, 0));
	}

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
	{
		auto* display = dynamic_cast<CParamDisplay*> (view);
		if (!display)
			return false;
		CFontRef font;
		// The font is looked up by name in the description; with no description or an unknown name
		// the current font stays.
		if (stringToFont (attributes.getAttributeValue ("font"), font, description))
			display->setFont (font);
		CColor color;
		if (stringToColor (attributes.getAttributeValue ("font-color"), color, description))
			display->setFontColor (color);
		if (stringToColor (attributes.getAttributeValue ("back-color"), color, description))
			display->setBackColor (color);
		if (stringToColor (attributes.getAttributeValue ("frame-color"), color, description))
			display->setFrameColor (color);
		double d;
		if (attributes.getDoubleAttribute ("frame-width", d))
			display->setFrameWidth (d);
		// Only "left", "center" and "right" are understood; any other text leaves the alignment
		// unchanged.
		if (const std::string* align = attributes.getAttributeValue ("text-alignment"))
		{
			if (*align == "left")
				display->setHoriAlign (kLeftText);
			else if (*align == "center")
				display->setHoriAlign (kCenterText);
			else if (*align == "right")
				display->setHoriAlign (kRightText);
		}
		CPoint p;
		if (attributes.getPointAttribute ("text-inset", p))
			display->setTextInset (p);

		// Each style attribute that is present sets or clears only its own bit and keeps the
		// others. For example, a style holding kNoFrame and kRoundRectStyle, given
		// "style-no-frame" false, ends with kRoundRectStyle alone.
		int32_t style = display->getStyle ();
		for (const auto& styleFlag : kStyleFlags)
		{
			bool b;
			if (attributes.getBooleanAttribute (styleFlag.name, b))
				style = b ? (style | styleFlag.flag) : (style & ~styleFlag.flag);
		}
		// Called even when no style attribute was given, in which case it writes back the
		// unchanged value.
		display->setStyle (style);

		if (attributes.getDoubleAttribute ("round-rect-radius", d))
			display->setRoundRectRadius (d);
		int32_t precision;
		// The 0–255 check runs before narrowing to uint8_t, so a value such as 300 or -1 is
		// ignored rather than wrapped (300 would otherwise become 44).
		if (attributes.getIntegerAttribute ("value-precision", precision) && precision >= 0 && precision <= 255)
			display->setPrecision (static_cast<uint8_t> (precision));
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription* description) const override
	{
		auto* display = dynamic_cast<CParamDisplay*> (view);
		if (!display)
			return false;
		for (const auto& styleFlag : kStyleFlags)
		{
			if (name == styleFlag.name)
			{
				value = UIAttributes::boolToString ((display->getStyle () & styleFlag.flag) != 0);
				return true;
			}
		}
		if (name == "font")
			value = fontToString (display->getFont (), description);
		else if (name == "font-color")
			value = colorToString (display->getFontColor (), description);
		else if (name == "back-color")
			value = colorToString (display->getBackColor (), description);
		else if (name == "frame-color")
			value = colorToString (display->getFrameColor (), description);
		else if (name == "frame-width")
			value = UIAttributes::doubleToString (display->getFrameWidth ());
		else if (name == "text-alignment")
		{
			const CHoriTxtAlign align = display->getHoriAlign ();
			// Any alignment other than left or right is reported as "center".
			value = align == kLeftText ? "left" : align == kRightText ? "right" : "center";
		}
		else if (name == "text-inset")
			value = UIAttributes::pointToString (display->getTextInset ());
		else if (name == "round-rect-radius")
			value = UIAttributes::doubleToString (display->getRoundRectRadius ());
		else if (name == "value-precision")
			value = std::to_string (display->getPrecision ());
		else
			return false;
		return true;
	}

	bool getPossibleListValues (const std::string& name, std::list<const std::string*>& values) const override
	{
		if (name != "text-alignment")
			return false;
		// Static so that the pointers pushed into values stay valid after this function returns.
		static const std::string kAlignments[] = {"left", "center", "right"};
		for (const auto& alignment : kAlignments)
			values.push_back (&alignment);
		return true;
	}
};

} // namespace

void registerParamDisplayCreators ()
{
	static Registered<ParamDisplayCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
