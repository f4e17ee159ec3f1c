// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The knob's drawing and its three mouse modes.
//------------------------------------------------------------------------
#include "cknob.h"

#include <cmath>

namespace VSTGUI {

namespace {

// Kept as a float so the angle defaults in the constructor stay float; the double expressions
// below widen it.
constexpr float kPi = 3.14159265358979323846f;

} // namespace

//------------------------------------------------------------------------
CKnob::CKnob (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle)
: CControl (size, listener, tag, background), handleBitmap (handle), startAngle (3.f * kPi / 4.f),
  rangeAngle (3.f * kPi / 2.f)
{
	// The knob takes keyboard focus, so the frame can send it wheel and key input.
	setWantsFocus (true);
}

//------------------------------------------------------------------------
void CKnob::setStartAngle (float radians)
{
	startAngle = radians;
	// Every setter here redraws, because each one changes where or how the handle is drawn.
	invalid ();
}

void CKnob::setRangeAngle (float radians)
{
	rangeAngle = radians;
	invalid ();
}

void CKnob::setInsetValue (CCoord inset)
{
	insetValue = inset;
	invalid ();
}

void CKnob::setHandleBitmap (CBitmap* bitmap)
{
	handleBitmap = bitmap;
	invalid ();
}

void CKnob::setHandleColor (const CColor& color)
{
	handleColor = color;
	invalid ();
}

void CKnob::setHandleLineWidth (CCoord width)
{
	handleLineWidth = width;
	invalid ();
}

//------------------------------------------------------------------------
int32_t CKnob::getKnobMode () const
{
	// The mode belongs to the frame, so every knob in it drags the same way; a knob outside any
	// frame uses the circular mode.
	return getFrame () ? getFrame ()->getKnobMode () : kCircularMode;
}

//------------------------------------------------------------------------
CPoint CKnob::valueToPoint () const
{
	// Angle of the value. With the default start 3π/4 and range 3π/2, value 0.5 gives 3π/2, which
	// points straight up because y grows downward.
	const double angle = startAngle + getValueNormalized () * rangeAngle;
	// The point sits insetValue inside the circle that fits the view. A 40 × 40 view with inset 3
	// gives radius 17, so value 0.5 lands at (20, 3).
	const double radius = std::min (getWidth (), getHeight ()) / 2. - insetValue;
	return CPoint (getWidth () / 2. + std::cos (angle) * radius, getHeight () / 2. + std::sin (angle) * radius);
}

//------------------------------------------------------------------------
float CKnob::valueFromPoint (const CPoint& point) const
{
	// A zero or negative range would divide by zero below, so such a knob reads every point as 0.
	if (rangeAngle <= 0.f)
		return 0.f;
	const double angle = std::atan2 (point.y - getHeight () / 2., point.x - getWidth () / 2.);
	// fmod keeps the sign of its first argument, so a negative remainder is moved into [0, 2π)
	// before it is compared with the range.
	double relative = std::fmod (angle - startAngle, 2. * kPi);
	if (relative < 0.)
		relative += 2. * kPi;
	// Inside the arc the value is linear in the angle: halfway round the range gives 0.5.
	if (relative <= rangeAngle)
		return static_cast<float> (relative / rangeAngle);
	// In the gap between the ends: the nearer one.
	const double gapMiddle = rangeAngle + (2. * kPi - rangeAngle) / 2.;
	// The gap is split at its middle. With range 3π/2 the middle is 7π/4: relative 1.6π is just
	// past the end and gives 1, while 1.9π is just before the start and gives 0.
	return relative < gapMiddle ? 1.f : 0.f;
}

//------------------------------------------------------------------------
float CKnob::angleOf (const CPoint& where) const
{
	// Measured around the centre of size, in the same coordinates as the mouse positions, so the
	// relative mode can subtract two of them directly.
	return static_cast<float> (std::atan2 (where.y - size.getCenter ().y, where.x - size.getCenter ().x));
}

//------------------------------------------------------------------------
void CKnob::draw (CDrawContext* context)
{
	// The background fills the whole view; the handle is drawn over it.
	if (auto* background = getBackground ())
		context->drawBitmap (background, size, CPoint (), getAlphaValue ());

	CPoint point = valueToPoint ();
	// valueToPoint is relative to the view's top-left corner, so it is moved into the coordinates
	// of size before drawing.
	point.offset (size.left, size.top);
	if (handleBitmap)
	{
		const CPoint handleSize = handleBitmap->getSize ();
		// The handle bitmap is centred on the value's point.
		CRect r (point.x - handleSize.x / 2., point.y - handleSize.y / 2., 0, 0);
		r.setSize (handleSize);
		context->drawBitmap (handleBitmap, r, CPoint (), getAlphaValue ());
	}
	else
	{
		// Without a handle bitmap, a line runs from the centre to the value's point.
		context->setDrawMode (kAntiAliasing);
		context->setLineWidth (handleLineWidth);
		context->setFrameColor (handleColor);
		context->drawLine (size.getCenter (), point);
	}
}

//------------------------------------------------------------------------
CMouseEventResult CKnob::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	// Only the left button starts a drag.
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	endMouseWheelEditing ();
	// When checkDefaultValue reports the click as taken, no drag starts and no further events are
	// asked for.
	if (checkDefaultValue (buttons))
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;

	// The mode is fixed when the drag starts, so a change of the frame's mode cannot switch the
	// behaviour halfway through a drag.
	dragMode = getKnobMode ();
	firstPoint = lastPoint = where;
	// entryValue is the base of a linear drag and is reset when the fine modifier toggles;
	// startValue stays untouched so a cancel can restore it.
	entryValue = startValue = getValue ();
	entryState = buttons;
	// Recording the current value as old means reportValue announces only real changes made during
	// the drag.
	setOldValue (getValue ());
	dragging = true;
	// Paired with the endEdit in onMouseUp, onMouseCancel or removed, whichever ends the drag.
	beginEdit ();
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
CMouseEventResult CKnob::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!dragging || !buttons.isLeftButton ())
		return kMouseEventNotHandled;
	const bool zoom = (buttons & kZoomModifier) != 0;
	// Without rebasing, the whole distance from firstPoint would be rescaled at once and the value
	// would jump when the modifier changes.
	if (zoom != ((entryState & kZoomModifier) != 0))
	{
		// Fine adjustment switched during the drag: go on from here.
		entryValue = getValue ();
		firstPoint = where;
		entryState = buttons;
	}

	switch (dragMode)
	{
		case kLinearMode:
		{
			// Up and right increase.
			const CCoord range = kLinearDragRange * (zoom ? zoomFactor : 1.f);
			// Example: 50 points upward with no zoom is 50 / 200, which adds a quarter of the
			// range; with zoom at 1.5 the full range needs 300 points.
			const CCoord moved = (firstPoint.y - where.y) + (where.x - firstPoint.x);
			setValue (entryValue + static_cast<float> (moved / range) * getRange ());
			break;
		}
		case kRelativCircularMode:
		{
			// The step between successive mouse angles takes the short way round. Going from 3.1
			// to −3.1 is a raw −6.2, which wraps to about +0.08.
			double turned = angleOf (where) - angleOf (lastPoint);
			if (turned > kPi)
				turned -= 2. * kPi;
			else if (turned < -kPi)
				turned += 2. * kPi;
			if (rangeAngle > 0.f)
			{
				// Turning through the whole rangeAngle covers the whole normalized range; zoom
				// divides the step down.
				const double normDelta = turned / rangeAngle / (zoom ? zoomFactor : 1.);
				setValueNormalized (getValueNormalized () + static_cast<float> (normDelta));
			}
			break;
		}
		default:
		{
			// Circular mode is absolute: the point is made view-local, as valueFromPoint expects.
			CPoint local (where);
			local.offset (-size.left, -size.top);
			setValueNormalized (valueFromPoint (local));
			break;
		}
	}
	// Updated on every move in every mode, so the relative mode measures only the latest step.
	lastPoint = where;
	reportValue ();
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
void CKnob::reportValue ()
{
	// Listeners hear only values that differ from the last one reported.
	if (getValue () != getOldValue ())
	{
		setOldValue (getValue ());
		valueChanged ();
	}
}

//------------------------------------------------------------------------
CMouseEventResult CKnob::onMouseUp (CPoint&, const CButtonState&)
{
	if (!dragging)
		return kMouseEventNotHandled;
	// Ends the edit that onMouseDown began.
	dragging = false;
	endEdit ();
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
CMouseEventResult CKnob::onMouseCancel ()
{
	if (!dragging)
		return kMouseEventNotHandled;
	dragging = false;
	// A cancelled drag puts back the value from the mouse down and reports it when it differs.
	setValue (startValue);
	reportValue ();
	endEdit ();
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
bool CKnob::removed (CView* parent)
{
	// A knob removed mid-drag still closes its edit, so a beginEdit is never left unpaired.
	if (dragging)
	{
		dragging = false;
		endEdit ();
	}
	return CControl::removed (parent);
}

//------------------------------------------------------------------------
bool CKnob::onWheel (const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState& buttons)
{
	// Wheel turns are left wholly to applyWheel.
	return applyWheel (distance, buttons);
}

} // namespace VSTGUI
