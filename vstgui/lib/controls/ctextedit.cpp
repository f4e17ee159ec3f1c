// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// In-place text editing.
//------------------------------------------------------------------------
#include "ctextedit.h"

#include "../cframe.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace VSTGUI {

namespace {

std::string toUTF8 (int32_t c)
{
	std::string s;
	const auto u = static_cast<uint32_t> (c);
	if (u < 0x80)
		s += static_cast<char> (u);
	else if (u < 0x800)
	{
		s += static_cast<char> (0xC0 | (u >> 6));
		s += static_cast<char> (0x80 | (u & 0x3F));
	}
	else if (u < 0x10000)
	{
		s += static_cast<char> (0xE0 | (u >> 12));
		s += static_cast<char> (0x80 | ((u >> 6) & 0x3F));
		s += static_cast<char> (0x80 | (u & 0x3F));
	}
	else
	{
		s += static_cast<char> (0xF0 | (u >> 18));
		s += static_cast<char> (0x80 | ((u >> 12) & 0x3F));
		s += static_cast<char> (0x80 | ((u >> 6) & 0x3F));
		s += static_cast<char> (0x80 | (u & 0x3F));
	}
	return s;
}

bool isTypedCharacter (int32_t c)
{
	return c >= 0x20 && c != 0x7F && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// A whole text that is a number, read the same in every locale.
bool parseNumber (const std::string& text, float& result)
{
	std::istringstream stream (text);
	stream.imbue (std::locale::classic ());
	double value;
	stream >> value;
	if (stream.fail ())
		return false;
	stream >> std::ws;
	if (!stream.eof () || !std::isfinite (value))
		return false;
	result = static_cast<float> (value);
	return true;
}

} // namespace

//------------------------------------------------------------------------
CTextEdit::CTextEdit (const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text,
                      CBitmap* background, int32_t style)
: CTextLabel (size, text, background, style)
{
	this->listener = listener;
	this->tag = tag;
}

//------------------------------------------------------------------------
std::string CTextEdit::getDisplayText () const
{
	return textEditing ? editText : CTextLabel::getDisplayText ();
}

//------------------------------------------------------------------------
void CTextEdit::draw (CDrawContext* context)
{
	CTextLabel::draw (context);
	if (!textEditing)
		return;

	// The caret, where drawString put the text.
	context->setFont (getFont ());
	const CRect textRect = getTextRect ();
	const CCoord width = context->getStringWidth (editText);
	CCoord start = textRect.left;
	if (getHoriAlign () == kCenterText)
		start = textRect.left + (textRect.getWidth () - width) / 2.;
	else if (getHoriAlign () == kRightText)
		start = textRect.right - width;

	caretStops.clear ();
	for (size_t i = 0;; i = nextCharacter (i))
	{
		caretStops.emplace_back (i, start + context->getStringWidth (editText.substr (0, i)));
		if (i >= editText.size ())
			break;
	}
	CCoord caretX = start;
	for (const auto& stop : caretStops)
		if (stop.first == caret)
			caretX = stop.second;
	caretX = std::round (caretX);

	const CCoord fontSize = getFont () ? getFont ()->getSize () : 12.;
	const CCoord middle = textRect.top + textRect.getHeight () / 2.;
	context->setDrawMode (kAliasing);
	context->setLineWidth (1.);
	context->setFrameColor (getFontColor ());
	context->drawLine (CPoint (caretX, middle - fontSize / 2.), CPoint (caretX, middle + fontSize / 2.));
}

//------------------------------------------------------------------------
CMouseEventResult CTextEdit::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	if (textEditing)
	{
		// Put the caret at the nearest character boundary.
		CCoord best = -1.;
		for (const auto& stop : caretStops)
		{
			const CCoord distance = std::abs (stop.second - where.x);
			if (best < 0. || distance < best)
			{
				best = distance;
				caret = stop.first;
			}
		}
		invalid ();
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
	}
	if (auto* frame = getFrame ())
		frame->setFocusView (this);
	else
		takeFocus ();
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

//------------------------------------------------------------------------
void CTextEdit::takeFocus ()
{
	startEditing ();
	CTextLabel::takeFocus ();
}

//------------------------------------------------------------------------
void CTextEdit::looseFocus ()
{
	endEditing (true);
	CTextLabel::looseFocus ();
}

//------------------------------------------------------------------------
void CTextEdit::startEditing ()
{
	if (textEditing)
		return;
	textEditing = true;
	editText = getText ().getString ();
	caret = editText.size ();
	invalid ();
}

//------------------------------------------------------------------------
void CTextEdit::endEditing (bool commit)
{
	if (!textEditing)
		return;
	auto guard = shared (this);
	textEditing = false;
	caretStops.clear ();
	invalid ();
	if (!commit)
		return;

	const std::string typed = editText;
	float parsed = 0.f;
	bool parses;
	if (stringToValueFunction)
	{
		parses = stringToValueFunction (typed.c_str (), parsed, this);
		// Text that means no value leaves the old text standing.
		if (!parses)
			return;
	}
	else
		parses = parseNumber (typed, parsed);

	setText (UTF8String (typed));
	if (parses)
	{
		beginEdit ();
		setValue (parsed);
		valueChanged ();
		endEdit ();
	}
}

//------------------------------------------------------------------------
void CTextEdit::finishEditing (bool commit)
{
	endEditing (commit);
	if (auto* frame = getFrame ())
		if (frame->getFocusView () == this)
			frame->setFocusView (nullptr);
}

//------------------------------------------------------------------------
size_t CTextEdit::previousCharacter (size_t position) const
{
	if (position == 0)
		return 0;
	--position;
	while (position > 0 && (static_cast<unsigned char> (editText[position]) & 0xC0) == 0x80)
		--position;
	return position;
}

//------------------------------------------------------------------------
size_t CTextEdit::nextCharacter (size_t position) const
{
	if (position >= editText.size ())
		return editText.size ();
	++position;
	while (position < editText.size () && (static_cast<unsigned char> (editText[position]) & 0xC0) == 0x80)
		++position;
	return position;
}

//------------------------------------------------------------------------
void CTextEdit::insertText (const std::string& utf8)
{
	editText.insert (caret, utf8);
	caret += utf8.size ();
	invalid ();
}

//------------------------------------------------------------------------
int32_t CTextEdit::onKeyDown (VstKeyCode& keyCode)
{
	if (!textEditing)
		return -1;
	switch (keyCode.virt)
	{
		case VKEY_RETURN:
		case VKEY_ENTER:
			finishEditing (true);
			return 1;
		case VKEY_ESCAPE:
			finishEditing (false);
			return 1;
		case VKEY_BACK:
			if (caret > 0)
			{
				const size_t from = previousCharacter (caret);
				editText.erase (from, caret - from);
				caret = from;
				invalid ();
			}
			return 1;
		case VKEY_DELETE:
			if (caret < editText.size ())
			{
				editText.erase (caret, nextCharacter (caret) - caret);
				invalid ();
			}
			return 1;
		case VKEY_LEFT:
			caret = previousCharacter (caret);
			invalid ();
			return 1;
		case VKEY_RIGHT:
			caret = nextCharacter (caret);
			invalid ();
			return 1;
		case VKEY_HOME:
			caret = 0;
			invalid ();
			return 1;
		case VKEY_END:
			caret = editText.size ();
			invalid ();
			return 1;
		case VKEY_SPACE:
			insertText (" ");
			return 1;
		default:
			break;
	}
	// Shortcuts with Ctrl or Super are the host's.
	if (keyCode.virt == 0 && isTypedCharacter (keyCode.character) &&
	    !(keyCode.modifier & (MODIFIER_COMMAND | MODIFIER_CONTROL)))
	{
		insertText (toUTF8 (keyCode.character));
		return 1;
	}
	return -1;
}

} // namespace VSTGUI
