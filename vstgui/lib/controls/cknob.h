// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A rotary knob: a background, and the value as a line or a handle bitmap
// on an arc. It follows the mouse the way the frame's knob mode says.
//------------------------------------------------------------------------
#pragma once

#include "../ccontrol.h"
#include "../cframe.h"

namespace VSTGUI {

class CKnob : public CControl
{
public:
	CKnob (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	       CBitmap* background = nullptr, CBitmap* handle = nullptr);

	/** Angles in radians, clockwise from the positive x axis (y down):
	    value 0 at the start, value 1 at start + range. */
	void setStartAngle (float radians);
	float getStartAngle () const { return startAngle; }
	void setRangeAngle (float radians);
	float getRangeAngle () const { return rangeAngle; }
	/** Distance of the value's point from the view's edge. */
	void setInsetValue (CCoord inset);
	CCoord getInsetValue () const { return insetValue; }
	void setHandleBitmap (CBitmap* bitmap);
	CBitmap* getHandleBitmap () const { return handleBitmap; }
	void setHandleColor (const CColor& color);
	const CColor& getHandleColor () const { return handleColor; }
	void setHandleLineWidth (CCoord width);
	CCoord getHandleLineWidth () const { return handleLineWidth; }
	void setZoomFactor (float factor) { zoomFactor = factor; }
	float getZoomFactor () const { return zoomFactor; }

	/** Where the value points, relative to the view's top-left corner. */
	CPoint valueToPoint () const;
	/** The normalized value a point (relative to the top-left corner) points
	    at; past either end of the arc, the nearer end. */
	float valueFromPoint (const CPoint& point) const;

	void draw (CDrawContext* context) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseCancel () override;
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override;
	bool removed (CView* parent) override;

	/** A straight drag over this many points covers the whole range. */
	static constexpr CCoord kLinearDragRange = 200.;

private:
	int32_t getKnobMode () const;
	float angleOf (const CPoint& where) const;
	void reportValue ();

	SharedPointer<CBitmap> handleBitmap;
	float startAngle;
	float rangeAngle;
	CCoord insetValue {3.};
	CColor handleColor {kWhiteCColor};
	CCoord handleLineWidth {1.};
	float zoomFactor {1.5f};

	// The drag.
	bool dragging {false};
	int32_t dragMode {kCircularMode};
	CPoint firstPoint;
	CPoint lastPoint;
	float entryValue {0.f};
	float startValue {0.f};
	CButtonState entryState;
};

} // namespace VSTGUI
