// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The value display.
//------------------------------------------------------------------------
#include "cparamdisplay.h"

#include <locale>
#include <sstream>

namespace VSTGUI {

//------------------------------------------------------------------------
CParamDisplay::CParamDisplay (const CRect& size, CBitmap* background, int32_t style)
: CControl (size, nullptr, -1, background), font (kNormalFont), style (style)
{
}

//------------------------------------------------------------------------
void CParamDisplay::setValueToStringFunction (ValueToStringFunction func)
{
	// Replaces any earlier function; an empty one sends getDisplayText back to the fixed-point
	// default format. invalid () makes the new text show on the next redraw.
	valueToStringFunction = std::move (func);
	invalid ();
}

//------------------------------------------------------------------------
void CParamDisplay::setFont (CFontRef newFont)
{
	// A null font is ignored and the current one is kept. Setting the same font again returns
	// before the redraw.
	if (font.get () == newFont || !newFont)
		return;
	font = newFont;
	invalid ();
}

void CParamDisplay::setFontColor (const CColor& color)
{
	// This setter and the ones after it return early when the value is unchanged, so only a real
	// change invalidates the view.
	if (fontColor == color)
		return;
	fontColor = color;
	invalid ();
}

void CParamDisplay::setBackColor (const CColor& color)
{
	if (backColor == color)
		return;
	backColor = color;
	invalid ();
}

void CParamDisplay::setFrameColor (const CColor& color)
{
	if (frameColor == color)
		return;
	frameColor = color;
	invalid ();
}

void CParamDisplay::setFrameWidth (CCoord width)
{
	if (frameWidth == width)
		return;
	frameWidth = width;
	invalid ();
}

void CParamDisplay::setHoriAlign (CHoriTxtAlign align)
{
	if (horiAlign == align)
		return;
	horiAlign = align;
	invalid ();
}

void CParamDisplay::setTextInset (const CPoint& inset)
{
	if (textInset == inset)
		return;
	textInset = inset;
	invalid ();
}

void CParamDisplay::setStyle (int32_t newStyle)
{
	if (style == newStyle)
		return;
	style = newStyle;
	invalid ();
}

void CParamDisplay::setRoundRectRadius (CCoord radius)
{
	if (roundRectRadius == radius)
		return;
	roundRectRadius = radius;
	invalid ();
}

void CParamDisplay::setPrecision (uint8_t newPrecision)
{
	if (precision == newPrecision)
		return;
	precision = newPrecision;
	invalid ();
}

//------------------------------------------------------------------------
std::string CParamDisplay::getDisplayText () const
{
	std::string text;
	// The function gets the value, an empty string to fill and this display. The const_cast is
	// there because this method is const while the callback takes a non-const pointer. When it
	// returns false, anything it wrote to text is dropped and the default format is used.
	if (valueToStringFunction &&
	    valueToStringFunction (getValue (), text, const_cast<CParamDisplay*> (this)))
		return text;
	// The same digits whatever the process locale.
	std::ostringstream stream;
	// With the classic locale the decimal separator is always a point and no digit grouping is
	// added.
	stream.imbue (std::locale::classic ());
	// Fixed notation with precision decimals: 0.5 at the default precision of 2 gives "0.50", and
	// 1.0 at precision 0 gives "1".
	stream.setf (std::ios::fixed);
	stream.precision (precision);
	stream << getValue ();
	return stream.str ();
}

//------------------------------------------------------------------------
CRect CParamDisplay::getTextRect () const
{
	// The view rectangle shrunk on every side: size (0, 0, 100, 20) with inset (4, 2) gives (4, 2,
	// 96, 18).
	CRect r (size);
	r.inset (textInset.x, textInset.y);
	return r;
}

//------------------------------------------------------------------------
void CParamDisplay::draw (CDrawContext* context)
{
	// kNoDrawStyle leaves out both the background and the text.
	if (style & kNoDrawStyle)
		return;
	drawBack (context);
	if (!(style & kNoTextStyle))
		drawText (context, getDisplayText ());
}

//------------------------------------------------------------------------
void CParamDisplay::drawBack (CDrawContext* context)
{
	// A background bitmap replaces the fill, the frame and the round shape; the return skips the
	// frame as well.
	if (auto* background = getBackground ())
	{
		context->drawBitmap (background, size, CPoint (), getAlphaValue ());
		return;
	}
	const bool round = (style & kRoundRectStyle) != 0;
	// A transparent display leaves out only the fill; the frame is still stroked.
	if (!getTransparency ())
	{
		context->setFillColor (backColor);
		if (round)
			context->drawRoundRect (size, roundRectRadius, kDrawFilled);
		else
			context->drawRect (size, kDrawFilled);
	}
	// Either kNoFrame or a frame width of 0 or less skips the stroke.
	if (!(style & kNoFrame) && frameWidth > 0.)
	{
		context->setLineWidth (frameWidth);
		context->setFrameColor (frameColor);
		if (round)
			context->drawRoundRect (size, roundRectRadius, kDrawStroked);
		else
			context->drawRect (size, kDrawStroked);
	}
}

//------------------------------------------------------------------------
void CParamDisplay::drawText (CDrawContext* context, const UTF8String& text)
{
	// Empty text returns before any font or colour is set on the context.
	if (text.empty ())
		return;
	context->setFont (font);
	context->setFontColor (fontColor);
	context->drawString (text, getTextRect (), horiAlign, antialias);
}

} // namespace VSTGUI
