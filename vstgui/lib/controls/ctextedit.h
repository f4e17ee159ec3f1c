// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A text label edited in place, drawn by the view itself: a click takes the
// keyboard focus and selects the whole text, so typing replaces it; Return
// (or the keypad's Enter), a click elsewhere or losing the focus commits,
// Escape restores the text and leaves.
//------------------------------------------------------------------------
#pragma once

#include "ctextlabel.h"

#include <algorithm>
#include <vector>

namespace VSTGUI {

class CTextEdit : public CTextLabel
{
public:
	/** Turns the committed text into a value; false when it does not parse. */
	using StringToValueFunction = std::function<bool (UTF8StringPtr text, float& result, CTextEdit* textEdit)>;

	CTextEdit (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	           UTF8StringPtr text = nullptr, CBitmap* background = nullptr, int32_t style = 0);

	void setStringToValueFunction (StringToValueFunction func) { stringToValueFunction = std::move (func); }

	/** True between taking the focus and committing or cancelling. */
	bool isTextEditing () const { return textEditing; }
	/** The text being typed, and the caret's byte offset in it. */
	const std::string& getEditText () const { return editText; }
	size_t getCaretPosition () const { return caret; }
	/** The selected bytes of the text being typed, [start, end); empty
	    when start equals end. */
	size_t getSelectionStart () const { return std::min (anchor, caret); }
	size_t getSelectionEnd () const { return std::max (anchor, caret); }

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	int32_t onKeyDown (VstKeyCode& keyCode) override;
	bool wantsFocus () const override { return true; }
	void takeFocus () override;
	void looseFocus () override;

protected:
	std::string getDisplayText () const override;
	void drawText (CDrawContext* context, const UTF8String& text) override;

private:
	void startEditing ();
	/** Ends the editing; a commit takes the text and, when it parses, the
	    value as one edit. */
	void endEditing (bool commit);
	/** Ends the editing and gives the focus back (to the control the box
	    was opened from with the keyboard, if it was). */
	void finishEditing (bool commit);
	/** Replaces the selection (or inserts at the caret). */
	void insertText (const std::string& utf8);
	/** Deletes the selection; false when there is none. */
	bool deleteSelection ();
	/** Moves the caret; extend keeps the anchor, so the selection grows. */
	void moveCaret (size_t position, bool extend);
	size_t caretStopAt (CCoord x) const;
	size_t previousCharacter (size_t position) const;
	size_t nextCharacter (size_t position) const;

	StringToValueFunction stringToValueFunction;
	bool textEditing {false};
	std::string editText;
	size_t caret {0};
	size_t anchor {0}; // the selection's other end; equal to caret when none
	// Caret positions and their x coordinates as last drawn, for clicks.
	std::vector<std::pair<size_t, CCoord>> caretStops;
};

} // namespace VSTGUI
