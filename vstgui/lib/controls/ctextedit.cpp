// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// In-place text editing.
//------------------------------------------------------------------------
#include "ctextedit.h"

#include "../cframe.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace VSTGUI {

namespace {

// Accepts code points from the space upward, except DEL, the UTF-16 surrogate range and anything
// beyond U+10FFFF, so control characters such as tab (0x09) are never inserted as text.
bool isTypedCharacter (int32_t c)
{
	return c >= 0x20 && c != 0x7F && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// A whole text that is a number, read the same in every locale.
bool parseNumber (const std::string& text, float& result)
{
	std::istringstream stream (text);
	// The classic locale always reads a dot as the decimal mark, so "1.5" parses as 1.5 in any
	// user locale, while "1,5" stops at the comma.
	stream.imbue (std::locale::classic ());
	double value;
	stream >> value;
	if (stream.fail ())
		return false;
	// Trailing whitespace is allowed; anything else after the number, as in "3 dB", leaves the
	// stream short of its end and the text is refused.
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
	// The label's constructor takes no listener or tag, so they are stored here.
	this->listener = listener;
	this->tag = tag;
}

//------------------------------------------------------------------------
std::string CTextEdit::getDisplayText () const
{
	// While editing, the typed text is shown instead of the label's own text.
	return textEditing ? editText : CTextLabel::getDisplayText ();
}

//------------------------------------------------------------------------
void CTextEdit::drawText (CDrawContext* context, const UTF8String& text)
{
	if (!textEditing)
	{
		CTextLabel::drawText (context, text);
		return;
	}
	// Where drawString puts each character boundary, for the selection, the
	// caret and clicks.
	context->setFont (getFont ());
	// The start follows the alignment: a 40-wide text centred in a 100-wide rect starts 30 in from
	// the left.
	const CRect textRect = getTextRect ();
	const CCoord width = context->getStringWidth (editText);
	CCoord start = textRect.left;
	if (getHoriAlign () == kCenterText)
		start = textRect.left + (textRect.getWidth () - width) / 2.;
	else if (getHoriAlign () == kRightText)
		start = textRect.right - width;
	// Rebuilt on every draw, with one stop per character boundary, both ends included. The loop
	// records the end before breaking, so an empty text still gets the single stop (0, start).
	// nextCharacter keeps stops off UTF-8 continuation bytes.
	caretStops.clear ();
	for (size_t i = 0;; i = nextCharacter (i))
	{
		caretStops.emplace_back (i, start + context->getStringWidth (editText.substr (0, i)));
		if (i >= editText.size ())
			break;
	}
	// A position that was not recorded as a stop falls back to the text's start.
	auto xOf = [this, start] (size_t position) {
		for (const auto& stop : caretStops)
			if (stop.first == position)
				return stop.second;
		return start;
	};

	// The selection band is the font size plus one point above and below the vertical middle: a
	// 20-high rect at top 0 with a 12-point font gives 3 to 17.
	const CCoord fontSize = getFont () ? getFont ()->getSize () : 12.;
	const CCoord middle = textRect.top + textRect.getHeight () / 2.;
	const CCoord top = middle - fontSize / 2. - 1.;
	const CCoord bottom = middle + fontSize / 2. + 1.;
	if (getSelectionStart () != getSelectionEnd ())
	{
		// Behind the text, in the text's own colour made faint, so it shows
		// on any background without a colour of its own.
		CColor highlight = getFontColor ();
		// The colour is scaled to 35 percent of its alpha, so an opaque 255 becomes 89.
		highlight.alpha = static_cast<uint8_t> (highlight.alpha * 0.35);
		context->setFillColor (highlight);
		// The band is widened outward to whole pixels with floor and ceil.
		context->drawRect (CRect (std::floor (xOf (getSelectionStart ())), top,
		                          std::ceil (xOf (getSelectionEnd ())), bottom),
		                   kDrawFilled);
	}
	// The text is drawn after the highlight, so it lies on top of the band.
	CTextLabel::drawText (context, text);
	if (getSelectionStart () == getSelectionEnd ())
	{
		// The caret is drawn only when there is no selection. It is a rounded, aliased, 1-wide
		// line one font size high, which keeps it to a single crisp pixel column.
		const CCoord caretX = std::round (xOf (caret));
		context->setDrawMode (kAliasing);
		context->setLineWidth (1.);
		context->setFrameColor (getFontColor ());
		context->drawLine (CPoint (caretX, middle - fontSize / 2.), CPoint (caretX, middle + fontSize / 2.));
	}
}

//------------------------------------------------------------------------
size_t CTextEdit::caretStopAt (CCoord x) const
{
	// The nearest character boundary as last drawn; the caret where it is
	// when nothing was drawn yet.
	size_t result = caret;
	// A negative best means no candidate yet. With the strict comparison, the first of two equally
	// near stops wins.
	CCoord best = -1.;
	for (const auto& stop : caretStops)
	{
		const CCoord distance = std::abs (stop.second - x);
		if (best < 0. || distance < best)
		{
			best = distance;
			result = stop.first;
		}
	}
	return result;
}

//------------------------------------------------------------------------
CMouseEventResult CTextEdit::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	if (textEditing)
	{
		// A double click selects the whole value, as the first click did;
		// Shift extends the selection; a drag selects what it passes.
		if (buttons.isDoubleClick ())
		{
			// Asking for no moved or up events keeps a double click from turning into a drag
			// selection.
			anchor = 0;
			caret = editText.size ();
			invalid ();
			return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
		}
		// Returning kMouseEventHandled lets the following moved events extend the selection from
		// the anchor.
		moveCaret (caretStopAt (where.x), (buttons.getModifierState () & kShift) != 0);
		return kMouseEventHandled;
	}
	// The first click only starts editing. With no frame, takeFocus is called directly, and that
	// starts the editing.
	if (auto* frame = getFrame ())
		frame->setFocusView (this);
	else
		takeFocus ();
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

//------------------------------------------------------------------------
CMouseEventResult CTextEdit::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!textEditing || !buttons.isLeftButton ())
		return kMouseEventNotHandled;
	// The anchor stays where the press left it, so the drag selects from there to the nearest
	// stop.
	moveCaret (caretStopAt (where.x), true);
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
void CTextEdit::takeFocus ()
{
	// Editing starts before the base class handles the focus.
	startEditing ();
	CTextLabel::takeFocus ();
}

//------------------------------------------------------------------------
void CTextEdit::looseFocus ()
{
	// Losing the focus commits whatever was typed.
	endEditing (true);
	CTextLabel::looseFocus ();
}

//------------------------------------------------------------------------
void CTextEdit::startEditing ()
{
	// A second takeFocus does not reset the typed text.
	if (textEditing)
		return;
	textEditing = true;
	editText = getText ().getString ();
	// All of it selected: what is typed replaces the value.
	anchor = 0;
	caret = editText.size ();
	invalid ();
}

//------------------------------------------------------------------------
void CTextEdit::endEditing (bool commit)
{
	if (!textEditing)
		return;
	// Holds a reference so the view outlives the calls below, which reach the listener.
	auto guard = shared (this);
	// Editing is switched off before the commit, so setText and setValue below see the view no
	// longer editing.
	textEditing = false;
	caretStops.clear ();
	anchor = caret = 0;
	invalid ();
	if (!commit)
		return;

	const std::string typed = editText;
	// Return without a change leaves the value alone: the text shown may be
	// rounded, and taking it would move the value.
	if (typed == getText ().getString ())
		return;
	float parsed = 0.f;
	bool parses;
	// A conversion function that fails drops the typed text. Without a function, text that is not
	// a number still becomes the label's text while the value stays the same: "abc" is shown and
	// the value is untouched.
	if (stringToValueFunction)
	{
		parses = stringToValueFunction (typed.c_str (), parsed, this);
		// Text that means no value leaves the old text standing.
		if (!parses)
			return;
	}
	else
		parses = parseNumber (typed, parsed);

	// The text is set first because setValue may rewrite it through the value-to-string function:
	// typed "0.5" can come back reformatted.
	setText (UTF8String (typed));
	if (parses)
	{
		// beginEdit and endEdit bracket the change so the listener sees one edit.
		beginEdit ();
		setValue (parsed);
		valueChanged ();
		endEdit ();
	}
}

//------------------------------------------------------------------------
void CTextEdit::finishEditing (bool commit)
{
	// Editing ends before the frame's focus is released. A looseFocus that follows then finds
	// editing already off and returns early, so Escape is not turned into a commit.
	endEditing (commit);
	if (auto* frame = getFrame ())
		frame->endFocus (this);
}

//------------------------------------------------------------------------
size_t CTextEdit::previousCharacter (size_t position) const
{
	if (position == 0)
		return 0;
	--position;
	// Steps back over continuation bytes (10xxxxxx). In "é" (C3 A9), going back from 2 passes A9
	// at 1 and stops at 0.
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
	// In "éa" (C3 A9 61), moving forward from 0 skips A9 and stops at 2.
	while (position < editText.size () && (static_cast<unsigned char> (editText[position]) & 0xC0) == 0x80)
		++position;
	return position;
}

//------------------------------------------------------------------------
bool CTextEdit::deleteSelection ()
{
	const size_t from = getSelectionStart (), to = getSelectionEnd ();
	if (from == to)
		return false;
	editText.erase (from, to - from);
	// The caret collapses to where the removed range began.
	anchor = caret = from;
	invalid ();
	return true;
}

//------------------------------------------------------------------------
void CTextEdit::insertText (const std::string& utf8)
{
	// With "abc" all selected, typing "7" leaves "7" with the caret at 1, after the inserted
	// bytes.
	deleteSelection ();
	editText.insert (caret, utf8);
	caret += utf8.size ();
	anchor = caret;
	invalid ();
}

//------------------------------------------------------------------------
void CTextEdit::moveCaret (size_t position, bool extend)
{
	// Positions past the end are clamped to the text's length.
	caret = std::min (position, editText.size ());
	if (!extend)
		anchor = caret;
	invalid ();
}

//------------------------------------------------------------------------
int32_t CTextEdit::onKeyDown (VstKeyCode& keyCode)
{
	// Returning -1 passes the key on, so the view takes no keys when it is not editing.
	if (!textEditing)
		return -1;
	const bool shift = (keyCode.modifier & MODIFIER_SHIFT) != 0;
	// Ctrl (and Super) with a key is a shortcut: the host's, but for the
	// editing ones.
	const bool shortcut = (keyCode.modifier & (MODIFIER_COMMAND | MODIFIER_CONTROL)) != 0;
	const bool selection = getSelectionStart () != getSelectionEnd ();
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
			// Backspace removes the selection if there is one; otherwise it removes the whole
			// character before the caret.
			if (!deleteSelection () && caret > 0)
			{
				const size_t from = previousCharacter (caret);
				editText.erase (from, caret - from);
				anchor = caret = from;
				invalid ();
			}
			return 1;
		case VKEY_DELETE:
			if (!deleteSelection () && caret < editText.size ())
			{
				// With no selection the anchor already equals the caret, which stays where it is.
				editText.erase (caret, nextCharacter (caret) - caret);
				invalid ();
			}
			return 1;
		case VKEY_LEFT:
			// Without Shift a selection collapses to its start.
			moveCaret (selection && !shift ? getSelectionStart () : previousCharacter (caret), shift);
			return 1;
		case VKEY_RIGHT:
			// Without Shift, a selection collapses to its end.
			moveCaret (selection && !shift ? getSelectionEnd () : nextCharacter (caret), shift);
			return 1;
		case VKEY_HOME:
			moveCaret (0, shift);
			return 1;
		case VKEY_END:
			moveCaret (editText.size (), shift);
			return 1;
		case VKEY_SPACE:
			// Space with Ctrl or Super goes to the host as a shortcut.
			if (shortcut)
				return -1;
			insertText (" ");
			return 1;
		default:
			break;
	}
	// Other virtual keys and control characters go back to the host.
	if (keyCode.virt != 0 || !isTypedCharacter (keyCode.character))
		return -1;
	if (shortcut)
	{
		// Select all happens only when MODIFIER_COMMAND is held without Control or Alternate.
		// Every other shortcut character is passed on.
		if ((keyCode.character == 'a' || keyCode.character == 'A') &&
		    !(keyCode.modifier & (MODIFIER_ALTERNATE | MODIFIER_CONTROL)))
		{
			anchor = 0;
			caret = editText.size ();
			invalid ();
			return 1;
		}
		return -1;
	}
	// The code point becomes one to four UTF-8 bytes, and the caret moves past all of them.
	insertText (VST3::StringConvert::toUtf8 (static_cast<char32_t> (keyCode.character)));
	return 1;
}

} // namespace VSTGUI
