// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A value display that shows a text of its own.
//------------------------------------------------------------------------
#pragma once

#include "cparamdisplay.h"

namespace VSTGUI {

class CTextLabel : public CParamDisplay
{
public:
	CTextLabel (const CRect& size, UTF8StringPtr text = nullptr, CBitmap* background = nullptr,
	            int32_t style = 0);

	virtual void setText (const UTF8String& text);
	const UTF8String& getText () const { return text; }

	/** With a value-to-string function the text follows the value. */
	void setValue (float val) override;
	void setValueToStringFunction (ValueToStringFunction func) override;

protected:
	std::string getDisplayText () const override { return text.getString (); }
	void updateTextFromValue ();

private:
	UTF8String text;
};

} // namespace VSTGUI
