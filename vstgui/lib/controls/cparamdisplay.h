// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A control that shows its value as text, inside an optional background,
// frame and round rectangle.
//------------------------------------------------------------------------
#pragma once

#include "../ccontrol.h"

#include <functional>
#include <string>

namespace VSTGUI {

/** What a value display leaves out or how it is shaped. */
enum CParamDisplayStyle : int32_t
{
	kNoFrame = 1 << 0,        // no frame
	kNoDrawStyle = 1 << 1,    // nothing drawn at all
	kNoTextStyle = 1 << 2,    // background and frame, no text
	kRoundRectStyle = 1 << 3, // background and frame as a round rectangle
};

class CParamDisplay : public CControl
{
public:
	/** Turns a value into the text shown; false: use the default format. */
	using ValueToStringFunction = std::function<bool (float value, std::string& result, CParamDisplay* display)>;

	CParamDisplay (const CRect& size, CBitmap* background = nullptr, int32_t style = 0);

	virtual void setValueToStringFunction (ValueToStringFunction func);

	void setFont (CFontRef font);
	CFontRef getFont () const { return font; }
	void setFontColor (const CColor& color);
	const CColor& getFontColor () const { return fontColor; }
	void setBackColor (const CColor& color);
	const CColor& getBackColor () const { return backColor; }
	void setFrameColor (const CColor& color);
	const CColor& getFrameColor () const { return frameColor; }
	void setFrameWidth (CCoord width);
	CCoord getFrameWidth () const { return frameWidth; }
	void setHoriAlign (CHoriTxtAlign align);
	CHoriTxtAlign getHoriAlign () const { return horiAlign; }
	/** Space between the view's edges and the text. */
	void setTextInset (const CPoint& inset);
	const CPoint& getTextInset () const { return textInset; }
	void setStyle (int32_t style);
	int32_t getStyle () const { return style; }
	void setRoundRectRadius (CCoord radius);
	CCoord getRoundRectRadius () const { return roundRectRadius; }
	/** Decimals of the default format. */
	void setPrecision (uint8_t precision);
	uint8_t getPrecision () const { return precision; }
	void setAntialias (bool state) { antialias = state; }
	bool getAntialias () const { return antialias; }

	void draw (CDrawContext* context) override;

protected:
	/** The text to show: the value, through the function or the default
	    format. */
	virtual std::string getDisplayText () const;
	virtual void drawBack (CDrawContext* context);
	virtual void drawText (CDrawContext* context, const UTF8String& text);
	CRect getTextRect () const;

	ValueToStringFunction valueToStringFunction;

private:
	SharedPointer<CFontDesc> font;
	CColor fontColor {kWhiteCColor};
	CColor backColor {kBlackCColor};
	CColor frameColor {kBlackCColor};
	CCoord frameWidth {1.};
	CHoriTxtAlign horiAlign {kCenterText};
	CPoint textInset;
	int32_t style;
	CCoord roundRectRadius {6.};
	uint8_t precision {2};
	bool antialias {true};
};

} // namespace VSTGUI
