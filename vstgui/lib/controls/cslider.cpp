// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The slider: handle geometry, the mouse modes, fine adjustment, ramping,
// wheel and keys; and its drawing.
//------------------------------------------------------------------------
#include "cslider.h"

#include <cassert>
#include <cmath>

namespace VSTGUI {

// The mode used by every slider whose own mode is UseGlobal, as resolved in
// getEffectiveSliderMode; it is shared by the whole process.
CSliderMode CSliderBase::globalMode = CSliderMode::ZelkFreeClick;

//------------------------------------------------------------------------
CSliderBase::CSliderBase (const CRect& size, IControlListener* listener, int32_t tag)
: CControl (size, listener, tag)
{
	setWantsFocus (true);
}

//------------------------------------------------------------------------
CSliderBase::~CSliderBase () noexcept
{
	// The ramp timer's callback captures this, so a running ramp must be stopped before the slider
	// is gone.
	stopRamp ();
}

//------------------------------------------------------------------------
void CSliderBase::setStyle (int32_t newStyle)
{
	if (style == newStyle)
		return;
	style = newStyle;
	invalid ();
}

//------------------------------------------------------------------------
bool CSliderBase::isInverseStyle () const
{
	// Inverse puts value 0 at the right or bottom end: getHandlePosition turns the travel around,
	// so value 0 places the handle at base plus the full range.
	return isStyleHorizontal () ? (style & kRight) != 0 : (style & kBottom) != 0;
}

//------------------------------------------------------------------------
CSliderMode CSliderBase::getEffectiveSliderMode () const
{
	return sliderMode == CSliderMode::UseGlobal ? globalMode : sliderMode;
}

//------------------------------------------------------------------------
void CSliderBase::setGlobalMode (CSliderMode mode)
{
	// Debug builds stop here; release builds ignore UseGlobal and keep the old global mode.
	assert (mode != CSliderMode::UseGlobal && "UseGlobal is no global slider mode");
	if (mode == CSliderMode::UseGlobal)
		return;
	globalMode = mode;
}

//------------------------------------------------------------------------
CSliderMode CSliderBase::getGlobalMode ()
{
	return globalMode;
}

//------------------------------------------------------------------------
void CSliderBase::setOffsetHandle (const CPoint& offset)
{
	if (offsetHandle == offset)
		return;
	offsetHandle = offset;
	invalid ();
}

//------------------------------------------------------------------------
void CSliderBase::setHandleSizePrivate (CCoord width, CCoord height)
{
	// Does not invalidate the view; setHandle, the caller here, does that itself.
	handleWidth = width;
	handleHeight = height;
}

//------------------------------------------------------------------------
CCoord CSliderBase::getHandleRange () const
{
	// The distance the handle's leading edge can travel. Width 200, handle width 20 and offset x 5
	// give 200 - 30 = 170 points.
	if (isStyleHorizontal ())
		return size.getWidth () - (handleWidth + 2. * offsetHandle.x);
	return size.getHeight () - (handleHeight + 2. * offsetHandle.y);
}

//------------------------------------------------------------------------
CCoord CSliderBase::getHandleBase () const
{
	return isStyleHorizontal () ? size.left + offsetHandle.x : size.top + offsetHandle.y;
}

//------------------------------------------------------------------------
CCoord CSliderBase::getHandlePosition () const
{
	float travel = getValueNormalized ();
	if (isInverseStyle ())
		travel = 1.f - travel;
	// The handle sits on whole points.
	return getHandleBase () + std::trunc (travel * getHandleRange ());
}

//------------------------------------------------------------------------
CRect CSliderBase::getHandleRect () const
{
	const CCoord position = getHandlePosition ();
	if (isStyleHorizontal ())
	{
		const CCoord top = size.top + offsetHandle.y;
		return CRect (position, top, position + handleWidth, top + handleHeight);
	}
	const CCoord left = size.left + offsetHandle.x;
	return CRect (left, position, left + handleWidth, position + handleHeight);
}

//------------------------------------------------------------------------
float CSliderBase::calculateDelta (const CPoint& where, CRect* handleRect) const
{
	// The result is what onMouseMoved subtracts from the mouse coordinate before dividing by the
	// range. handleRect is filled only outside FreeClick.
	const bool horizontal = isStyleHorizontal ();
	const CCoord base = getHandleBase ();
	const CCoord handleSize = horizontal ? handleWidth : handleHeight;
	const CSliderMode mode = getEffectiveSliderMode ();
	if (mode == CSliderMode::FreeClick)
		return static_cast<float> (base + handleSize / 2. - 1.);

	const CCoord position = getHandlePosition ();
	const CRect rect = getHandleRect ();
	if (handleRect)
		*handleRect = rect;
	if (mode == CSliderMode::ZelkFreeClick)
		return calculateZelkFreeClickDelta (where, horizontal, rect, base, position, handleSize);
	// Keeps the offset between the click and the handle, so the value does not jump. With base 5,
	// handle at 90 and a click at 100, delta is 15; a move to 117 gives (117 - 15) / 170 = 0.6.
	return static_cast<float> (base + (getAxisCoordinate (where) - position));
}

//------------------------------------------------------------------------
float CSliderBase::grabDelta (const CPoint& where) const
{
	// Exactly the current value, not the whole-point handle position: going
	// on with a drag moves nothing.
	float travel = getValueNormalized ();
	if (isInverseStyle ())
		travel = 1.f - travel;
	// Gives the same mapping as calculateDelta, but from the exact value rather than the truncated
	// position.
	return static_cast<float> (getAxisCoordinate (where) - travel * getHandleRange ());
}

//------------------------------------------------------------------------
CMouseEventResult CSliderBase::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	// Only the left button starts an interaction.
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	endMouseWheelEditing ();

	const CSliderMode mode = getEffectiveSliderMode ();
	CRect handleRect;
	// In FreeClick handleRect stays the default empty rectangle, so onHandle is false.
	delta = calculateDelta (where, mode != CSliderMode::FreeClick ? &handleRect : nullptr);
	const bool onHandle = handleRect.pointInside (where);
	// In Touch mode a click off the handle is consumed without starting an edit, and no move or up
	// events follow.
	if (mode == CSliderMode::Touch && !onHandle)
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;

	// Not known yet: the first move reports the value whatever it is.
	setOldValue (getMin () - 1.f);
	oldButton = buttons;

	// The default-value gesture is checked on every click except a RelativeTouch click off the
	// handle; when it applies, no drag follows.
	if (!(mode == CSliderMode::RelativeTouch && !onHandle) && checkDefaultValue (buttons))
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;

	// In Ramp mode a click off the handle does not jump. A repeating timer steps the value toward
	// the mouse, and moves meanwhile only update rampPoint.
	if (mode == CSliderMode::Ramp && !onHandle)
	{
		rampPoint = where;
		rampTimer = makeOwned<CVSTGUITimer> ([this] (CVSTGUITimer*) { doRamp (); }, kRampInterval, true);
	}

	// Kept so that a cancel can restore it and fine adjustment can measure from it.
	startValue = getValue ();
	beginEdit ();
	dragging = true;
	mouseStartPoint = where;
	// With the fine-adjust key held at the press, nothing moves until the mouse does. Otherwise
	// the immediate move applies the click, so in FreeClick the handle centre jumps to the mouse.
	if (buttons & kZoomModifier)
		return kMouseEventHandled;
	onMouseMoved (where, buttons);
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
CMouseEventResult CSliderBase::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!dragging || !buttons.isLeftButton ())
		return kMouseEventNotHandled;
	if (rampTimer)
	{
		rampPoint = where;
		return kMouseEventHandled;
	}
	const CCoord range = getHandleRange ();
	// A handle as large as the track leaves nothing to drag, and this avoids a division by zero.
	if (range <= 0.)
		return kMouseEventHandled;

	const bool zoom = (buttons & kZoomModifier) != 0;
	if (zoom != ((oldButton & kZoomModifier) != 0))
	{
		// The fine-adjust key went down or up during the drag: go on from
		// here, without a jump.
		startValue = getValue ();
		mouseStartPoint = where;
		// When the fine-adjust key is released, delta is taken again from the exact current value,
		// so the plain mapping carries on from where the handle is.
		if (!zoom)
			delta = grabDelta (where);
	}
	oldButton = buttons;

	float normValue;
	if (zoom)
	{
		// A zero value range counts as start 0, which avoids dividing by zero.
		const float startNorm = getRange () != 0.f ? (startValue - getMin ()) / getRange () : 0.f;
		// Fine adjustment: mouse travel is divided by range times zoomFactor, so with a range of
		// 170 and a zoomFactor of 10, 17 points change the normalized value by 0.01.
		auto moved = static_cast<float> ((getAxisCoordinate (where) - getAxisCoordinate (mouseStartPoint)) /
		                                 (range * zoomFactor));
		normValue = isInverseStyle () ? startNorm - moved : startNorm + moved;
	}
	else
	{
		// Plain mapping: the mouse coordinate less delta, as a fraction of the handle range,
		// turned around for inverse style.
		normValue = static_cast<float> (getAxisCoordinate (where) - delta) / static_cast<float> (range);
		if (isInverseStyle ())
			normValue = 1.f - normValue;
	}
	setValueFromDrag (normValue);
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
void CSliderBase::setValueFromDrag (float normalized)
{
	setValueNormalized (normalized);
	// Only a real change of value reaches the listener, so repeated moves to the same spot send
	// nothing.
	if (getValue () != getOldValue ())
	{
		setOldValue (getValue ());
		valueChanged ();
	}
}

//------------------------------------------------------------------------
CMouseEventResult CSliderBase::onMouseUp (CPoint&, const CButtonState&)
{
	if (!dragging)
		return kMouseEventNotHandled;
	stopRamp ();
	dragging = false;
	// Closes the edit opened in onMouseDown.
	endEdit ();
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
CMouseEventResult CSliderBase::onMouseCancel ()
{
	if (!dragging)
		return kMouseEventNotHandled;
	stopRamp ();
	dragging = false;
	const float before = getValue ();
	// Puts back the value from before the press and notifies only if that changes the current
	// value; the edit is still closed after that.
	setValue (startValue);
	if (getValue () != before)
		valueChanged ();
	endEdit ();
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
bool CSliderBase::removed (CView* parent)
{
	// Removed mid-drag: stops the ramp and closes the open edit, so every beginEdit gets its
	// endEdit.
	if (dragging)
	{
		stopRamp ();
		dragging = false;
		endEdit ();
	}
	return CControl::removed (parent);
}

//------------------------------------------------------------------------
void CSliderBase::doRamp ()
{
	const CCoord range = getHandleRange ();
	if (range <= 0.)
	{
		stopRamp ();
		return;
	}
	// Once the handle has reached the mouse it is grabbed there, as if the
	// click had been on it.
	const CRect handle = getHandleRect ();
	const CCoord axis = getAxisCoordinate (rampPoint);
	// The half-open test counts the handle as reached when the mouse is inside its leading edge
	// and before its trailing edge.
	const bool reached = isStyleHorizontal () ? (axis >= handle.left && axis < handle.right)
	                                          : (axis >= handle.top && axis < handle.bottom);
	if (reached)
	{
		stopRamp ();
		// The handle is grabbed where it reached the mouse, so later moves follow the plain
		// mapping.
		delta = grabDelta (rampPoint);
		return;
	}
	const CCoord handleSize = isStyleHorizontal () ? handleWidth : handleHeight;
	// The value that would put the handle's centre, less one point, under the mouse, clamped to 0
	// to 1. Base 5, handle 20, mouse at 100 and range 170 give (100 - 14) / 170 ≈ 0.506.
	float target = static_cast<float> ((axis - (getHandleBase () + handleSize / 2. - 1.)) / range);
	if (isInverseStyle ())
		target = 1.f - target;
	target = std::min (std::max (target, 0.f), 1.f);
	const float current = getValueNormalized ();
	// Moves at most kRampStep per tick and never past the target.
	const float next = current < target ? std::min (current + kRampStep, target) : std::max (current - kRampStep, target);
	setValueFromDrag (next);
	if (next == target)
	{
		stopRamp ();
		delta = grabDelta (rampPoint);
	}
}

//------------------------------------------------------------------------
void CSliderBase::stopRamp ()
{
	// Safe to call twice: a stopped ramp is skipped.
	if (!rampTimer)
		return;
	rampTimer->stop ();
	rampTimer = nullptr;
}

//------------------------------------------------------------------------
bool CSliderBase::onWheel (const CPoint&, const CMouseWheelAxis&, const float& distance,
                           const CButtonState& buttons)
{
	return applyWheel (distance, buttons);
}

//------------------------------------------------------------------------
// CSlider
//------------------------------------------------------------------------
CSlider::CSlider (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* handle,
                  CBitmap* background, int32_t style)
: CSliderBase (size, listener, tag)
{
	setStyle (style);
	setBackground (background);
	setHandle (handle);
}

//------------------------------------------------------------------------
void CSlider::setHandle (CBitmap* handle)
{
	handleBitmap = handle;
	// A null or unloaded bitmap gives a 1 by 1 handle, so the handle range is almost the whole
	// track.
	if (handle && handle->isLoaded ())
		setHandleSizePrivate (handle->getWidth (), handle->getHeight ());
	else
		setHandleSizePrivate (1., 1.);
	invalid ();
}

//------------------------------------------------------------------------
void CSlider::setBackgroundOffset (const CPoint& offset)
{
	if (backgroundOffset == offset)
		return;
	backgroundOffset = offset;
	invalid ();
}

//------------------------------------------------------------------------
void CSlider::setDrawStyle (int32_t style)
{
	if (drawStyle == style)
		return;
	drawStyle = style;
	invalid ();
}

//------------------------------------------------------------------------
void CSlider::setFrameColor (const CColor& color)
{
	if (frameColor == color)
		return;
	frameColor = color;
	invalid ();
}

//------------------------------------------------------------------------
void CSlider::setBackColor (const CColor& color)
{
	if (backColor == color)
		return;
	backColor = color;
	invalid ();
}

//------------------------------------------------------------------------
void CSlider::setValueColor (const CColor& color)
{
	if (valueColor == color)
		return;
	valueColor = color;
	invalid ();
}

//------------------------------------------------------------------------
void CSlider::draw (CDrawContext* context)
{
	// The painting order is: back colour, background bitmap, value bar, handle, and then the frame
	// on top.
	if (drawStyle & kDrawBack)
	{
		context->setFillColor (backColor);
		context->drawRect (size, kDrawFilled);
	}
	if (auto* background = getBackground ())
		context->drawBitmap (background, size, backgroundOffset, getAlphaValue ());
	if (drawStyle & kDrawValue)
	{
		// From the value-0 end to the value.
		const float norm = getValueNormalized ();
		CRect r (size);
		if (isStyleHorizontal ())
		{
			// Width 200 and norm 0.25 give a bar 50 points wide, starting at the left edge, or at
			// the right edge for inverse style.
			const CCoord w = size.getWidth () * norm;
			if (isInverseStyle ())
				r.left = r.right - w;
			else
				r.right = r.left + w;
		}
		else
		{
			const CCoord h = size.getHeight () * norm;
			if (isInverseStyle ())
				r.top = r.bottom - h;
			else
				r.bottom = r.top + h;
		}
		context->setFillColor (valueColor);
		context->drawRect (r, kDrawFilled);
	}
	if (handleBitmap)
		context->drawBitmap (handleBitmap, getHandleRect (), CPoint (), getAlphaValue ());
	if (drawStyle & kDrawFrame)
	{
		context->setLineWidth (1.);
		context->setFrameColor (frameColor);
		context->drawRect (size, kDrawStroked);
	}
}

} // namespace VSTGUI
