// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The on/off button.
//------------------------------------------------------------------------
#include "cbuttons.h"

namespace VSTGUI {

//------------------------------------------------------------------------
COnOffButton::COnOffButton (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
: CControl (size, listener, tag, background)
{
	// Wanting focus lets Tab and clicks give the button the keyboard.
	setWantsFocus (true);
}

//------------------------------------------------------------------------
int32_t COnOffButton::onKeyDown (VstKeyCode& keyCode)
{
	// Keys with any modifier, and all keys while the mouse is disabled, are passed on unused.
	if (keyCode.modifier != 0 || !getMouseEnabled ())
		return -1;
	// Return toggles, as a click does; the arrows, Home and End set a side.
	float target;
	// Return and Enter go to min when the value is max and to max otherwise, so a value between
	// the two goes to max.
	switch (keyCode.virt)
	{
		case VKEY_RETURN:
		case VKEY_ENTER: target = getValue () == getMax () ? getMin () : getMax (); break;
		case VKEY_UP:
		case VKEY_RIGHT:
		case VKEY_END:
		case VKEY_PAGEUP: target = getMax (); break;
		case VKEY_DOWN:
		case VKEY_LEFT:
		case VKEY_HOME:
		case VKEY_PAGEDOWN: target = getMin (); break;
		default: return -1;
	}
	// When the value already equals the target nothing is sent, yet the key still counts as used.
	if (target != getValue ())
	{
		// Any wheel edit is closed before this change opens its own begin and end pair.
		endMouseWheelEditing ();
		beginEdit ();
		setValue (target);
		valueChanged ();
		endEdit ();
	}
	return 1;
}

//------------------------------------------------------------------------
void COnOffButton::draw (CDrawContext* context)
{
	auto* bitmap = getBackground ();
	if (!bitmap)
		return;
	// The lower frame shows "on".
	const CCoord frameOffset = getValue () == getMax () ? getHeight () : 0.;
	// At max the source offset is one view height down, into the lower frame; every other value
	// shows the upper one.
	context->drawBitmap (bitmap, size, CPoint (0., frameOffset), getAlphaValue ());
}

//------------------------------------------------------------------------
CMouseEventResult COnOffButton::onMouseDown (CPoint&, const CButtonState& buttons)
{
	// Only the left button toggles; other buttons are reported as not handled.
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	endMouseWheelEditing ();
	beginEdit ();
	setValue (getValue () == getMax () ? getMin () : getMax ());
	valueChanged ();
	endEdit ();
	// The toggle is done on the press, so no moves or release are asked for.
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace VSTGUI
