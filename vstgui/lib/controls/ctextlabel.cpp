// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The text label.
//------------------------------------------------------------------------
#include "ctextlabel.h"

namespace VSTGUI {

//------------------------------------------------------------------------
CTextLabel::CTextLabel (const CRect& size, UTF8StringPtr text, CBitmap* background, int32_t style)
: CParamDisplay (size, background, style), text (text)
{
}

//------------------------------------------------------------------------
void CTextLabel::setText (const UTF8String& newText)
{
	// Setting the same text again causes no redraw.
	if (text == newText)
		return;
	text = newText;
	invalid ();
}

//------------------------------------------------------------------------
void CTextLabel::setValue (float val)
{
	CParamDisplay::setValue (val);
	// The text is regenerated after each value change so that it shows the new value.
	updateTextFromValue ();
}

//------------------------------------------------------------------------
void CTextLabel::setValueToStringFunction (ValueToStringFunction func)
{
	// A new function reformats the current value at once, without waiting for the next value
	// change.
	CParamDisplay::setValueToStringFunction (std::move (func));
	updateTextFromValue ();
}

//------------------------------------------------------------------------
void CTextLabel::updateTextFromValue ()
{
	std::string result;
	// With no function, or one that returns false, the current text stays as it is.
	if (valueToStringFunction && valueToStringFunction (getValue (), result, this))
		setText (UTF8String (std::move (result)));
}

} // namespace VSTGUI
