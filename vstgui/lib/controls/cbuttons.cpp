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
}

//------------------------------------------------------------------------
void COnOffButton::draw (CDrawContext* context)
{
	auto* bitmap = getBackground ();
	if (!bitmap)
		return;
	// The lower frame shows "on".
	const CCoord frameOffset = getValue () == getMax () ? getHeight () : 0.;
	context->drawBitmap (bitmap, size, CPoint (0., frameOffset), getAlphaValue ());
}

//------------------------------------------------------------------------
CMouseEventResult COnOffButton::onMouseDown (CPoint&, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	endMouseWheelEditing ();
	beginEdit ();
	setValue (getValue () == getMax () ? getMin () : getMax ());
	valueChanged ();
	endEdit ();
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace VSTGUI
