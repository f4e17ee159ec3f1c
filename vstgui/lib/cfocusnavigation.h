// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Keyboard focus navigation: which views the keyboard reaches and in what
// order, a control's value box, and the keys that change a focused control.
// Any view that wants the focus, is visible and takes the mouse (all its
// containers too) is a stop, except a value box: a text edit with the tag of
// another stop, which Enter or F2 on that control opens instead.
//------------------------------------------------------------------------
#pragma once

#include "vstguibase.h"

#include <vector>

namespace VSTGUI {

class CControl;
class CFrame;
class CTextEdit;
class CView;

namespace FocusNavigation {

/** The stops of the frame in reading order: rows from top to bottom (views
    whose vertical middles lie inside one another's height share a row),
    each row from left to right. */
std::vector<CView*> tabOrder (CFrame* frame);

/** The stop after (or before) from, wrapping around; from may be a value box
    (its control's place counts) or null (the first or last stop). Null when
    there is no other stop to go to. */
CView* nextFocusView (CFrame* frame, CView* from, bool backwards);

/** The visible text edit with the control's tag, or null. */
CTextEdit* findValueBox (CFrame* frame, const CControl* control);

/** A text edit that is being edited: it takes the keys that type. */
bool isEditingText (const CView* view);

/** Whether a left click on the view gives it the keyboard focus before the
    view sees the click (a text edit takes it itself). */
bool takesFocusOnClick (const CView* view);

/** Up/Right and Down/Left by a step (with Shift a fine one), Page Up/Down
    by a coarse one, Home and End to the ends, Delete and Backspace to the
    default: one complete edit when the value changes. False for any other
    key (or modifier), and for a control that takes no mouse. A step is a
    hundredth of the range (fine: a thousandth, coarse: a tenth); a control
    whose range is whole numbers of two or more (a parameter's steps) moves
    by one (coarse: a tenth of them, at least one). */
bool applyControlKey (CControl* control, const VstKeyCode& key);

} // namespace FocusNavigation
} // namespace VSTGUI
