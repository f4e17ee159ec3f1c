// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Values, listeners and edit gestures shared by every control.
//------------------------------------------------------------------------
#include "ccontrol.h"

#include <algorithm>

namespace VSTGUI {

// Static, so changing it affects every control; checkDefaultValue compares the whole modifier
// state against it, so Alt together with another modifier does not count.
int32_t CControl::kDefaultValueModifier = kAlt;
int32_t CControl::kZoomModifier = kShift;

//------------------------------------------------------------------------
CControl::CControl (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
: CView (size), listener (listener), tag (tag)
{
	if (background)
		setBackground (background);
}

//------------------------------------------------------------------------
CControl::~CControl () noexcept
{
	// Stops the pending wheel-edit timer so its callback, which calls endMouseWheelEditing on this
	// control, does not fire after destruction.
	if (wheelEditTimer)
		wheelEditTimer->stop ();
}

//------------------------------------------------------------------------
void CControl::setValue (float val)
{
	// Clamps before comparing, so an out-of-range request that clamps to the current value is no
	// change: with min 0, max 1 and value 1, setValue (3) gives 1 and returns without marking
	// dirty; listeners are not told here, callers call valueChanged.
	val = std::min (std::max (val, getMin ()), getMax ());
	if (val == value)
		return;
	value = val;
	setDirty ();
}

//------------------------------------------------------------------------
void CControl::setValueNormalized (float val)
{
	// Clamps the fraction, then maps it linearly: min 20, max 120 and val 0.25 give 20 + 0.25 *
	// 100 = 45.
	val = std::min (std::max (val, 0.f), 1.f);
	setValue (getMin () + val * getRange ());
}

//------------------------------------------------------------------------
float CControl::getValueNormalized () const
{
	const float range = getRange ();
	// Min equal to max would divide by zero, so the value reports 0.
	if (range == 0.f)
		return 0.f;
	// setMin and setMax do not re-clamp the value, so after changing them this can lie outside
	// 0..1.
	return (getValue () - getMin ()) / range;
}

//------------------------------------------------------------------------
void CControl::bounceValue ()
{
	// Writes the field directly, without setDirty or any listener call.
	if (value > getMax ())
		value = getMax ();
	else if (value < getMin ())
		value = getMin ();
}

//------------------------------------------------------------------------
void CControl::setTag (int32_t val)
{
	if (val == tag)
		return;
	// The main listener hears first, then the extra ones; the tag changes between the two rounds,
	// so "will" sees the old tag and "did" the new one.
	if (listener)
		listener->controlTagWillChange (this);
	forEachControlListener ([this] (IControlListener* l) { l->controlTagWillChange (this); });
	tag = val;
	if (listener)
		listener->controlTagDidChange (this);
	forEachControlListener ([this] (IControlListener* l) { l->controlTagDidChange (this); });
}

//------------------------------------------------------------------------
void CControl::registerControlListener (IControlListener* l)
{
	// Null and duplicate registrations are ignored, so each listener hears each notification once.
	if (l && std::find (subListeners.begin (), subListeners.end (), l) == subListeners.end ())
		subListeners.push_back (l);
}

//------------------------------------------------------------------------
void CControl::unregisterControlListener (IControlListener* l)
{
	// Removing a listener that is not registered does nothing; one removed during a notification
	// is skipped by forEachControlListener.
	subListeners.erase (std::remove (subListeners.begin (), subListeners.end (), l), subListeners.end ());
}

//------------------------------------------------------------------------
void CControl::valueChanged ()
{
	if (listener)
		listener->valueChanged (this);
	forEachControlListener ([this] (IControlListener* l) { l->valueChanged (this); });
}

//------------------------------------------------------------------------
void CControl::beginEdit ()
{
	// Counts nested gestures: only the call that takes editing from 0 to 1 notifies, later ones
	// just increment.
	if (editing++ > 0)
		return;
	if (listener)
		listener->controlBeginEdit (this);
	forEachControlListener ([this] (IControlListener* l) { l->controlBeginEdit (this); });
}

//------------------------------------------------------------------------
void CControl::endEdit ()
{
	// An unmatched endEdit at 0 is ignored, so the count never goes negative; only the call that
	// brings it back to 0 notifies.
	if (editing == 0 || --editing > 0)
		return;
	if (listener)
		listener->controlEndEdit (this);
	forEachControlListener ([this] (IControlListener* l) { l->controlEndEdit (this); });
}

//------------------------------------------------------------------------
bool CControl::checkDefaultValue (CButtonState button)
{
	if (!button.isLeftButton () || button.getModifierState () != kDefaultValueModifier)
		return false;
	const float defaultVal = getDefaultValue ();
	// When the value already is the default nothing is sent, yet the click still counts as
	// handled.
	if (defaultVal != getValue ())
	{
		beginEdit ();
		setValue (defaultVal);
		valueChanged ();
		endEdit ();
	}
	return true;
}

//------------------------------------------------------------------------
bool CControl::isDirty () const
{
	return CView::isDirty ();
}

//------------------------------------------------------------------------
void CControl::setDirty (bool val)
{
	CView::setDirty (val);
}

//------------------------------------------------------------------------
bool CControl::removed (CView* parent)
{
	// Ends the wheel edit before the view leaves its parent, so the end of the gesture reaches the
	// listeners while the control is still attached.
	endMouseWheelEditing ();
	return CView::removed (parent);
}

//------------------------------------------------------------------------
void CControl::onMouseWheelEditing ()
{
	if (!wheelEditTimer)
	{
		beginEdit ();
		// The first turn opens the gesture; the timer ends it kWheelEditEndDelay milliseconds
		// later unless another turn restarts it.
		wheelEditTimer = makeOwned<CVSTGUITimer> ([this] (CVSTGUITimer*) { endMouseWheelEditing (); },
		                                          kWheelEditEndDelay, true);
	}
	else
	{
		// Another turn: the edit ends the full delay after this one.
		wheelEditTimer->stop ();
		wheelEditTimer->start ();
	}
}

//------------------------------------------------------------------------
bool CControl::applyWheel (float distance, const CButtonState& buttons)
{
	if (!getMouseEnabled ())
		return false;
	// The step is in normalized units, a fraction of the range whatever min and max are: wheelInc
	// 0.1 and one notch (distance 1) move 0.1 of the range, 0.01 with the zoom modifier.
	float step = distance * getWheelInc ();
	if (buttons & kZoomModifier)
		step *= 0.1f;
	const float before = getValue ();
	// The gesture begins or is extended even when the value is already at an end and does not
	// move.
	onMouseWheelEditing ();
	setValueNormalized (getValueNormalized () + step);
	if (getValue () != before)
		valueChanged ();
	return true;
}

//------------------------------------------------------------------------
void CControl::endMouseWheelEditing ()
{
	// Does nothing when no wheel edit is pending, so removal and key handling can call it
	// unconditionally.
	if (!wheelEditTimer)
		return;
	wheelEditTimer->stop ();
	// Cleared before endEdit so isMouseWheelEditing is already false when listeners hear the edit
	// end.
	wheelEditTimer = nullptr;
	endEdit ();
}

} // namespace VSTGUI
