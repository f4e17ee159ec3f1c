// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Sliders: CSliderBase holds the value's travel along one axis and the mouse
// modes (vstgui-extension adds Zelk free click to them); CSlider draws it
// with a background, a handle bitmap, or plain rectangles.
//------------------------------------------------------------------------
#pragma once

#include "../ccontrol.h"
#include "vstgui-extension/slidermodes.h"

namespace VSTGUI {

/** Orientation and direction of a slider. */
enum CSliderStyle : int32_t
{
	kHorizontal = 1 << 0,
	kVertical = 1 << 1,
	kLeft = 1 << 2,   // horizontal, value 0 at the left
	kRight = 1 << 3,  // horizontal, value 0 at the right (inverted)
	kTop = 1 << 4,    // vertical, value 0 at the top
	kBottom = 1 << 5, // vertical, value 0 at the bottom (inverted)
};

//------------------------------------------------------------------------
class CSliderBase : public CControl
{
public:
	CSliderBase (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1);
	~CSliderBase () noexcept override;

	//--- orientation ---
	virtual void setStyle (int32_t style);
	int32_t getStyle () const { return style; }
	bool isStyleHorizontal () const { return (style & kHorizontal) != 0; }
	/** Value 0 at the right (horizontal) or the bottom (vertical). */
	bool isInverseStyle () const;

	//--- mouse modes ---
	void setSliderMode (CSliderMode mode) { sliderMode = mode; }
	CSliderMode getSliderMode () const { return sliderMode; }
	/** The slider's own mode, or the global one for UseGlobal. */
	CSliderMode getEffectiveSliderMode () const;
	/** The mode of every slider left at UseGlobal; UseGlobal itself is
	    refused. */
	static void setGlobalMode (CSliderMode mode);
	static CSliderMode getGlobalMode ();

	//--- handle geometry ---
	void setOffsetHandle (const CPoint& offset);
	const CPoint& getOffsetHandle () const { return offsetHandle; }
	/** The handle's size in points; 1 by 1 for a slider without a handle. */
	CPoint getHandleSize () const { return {handleWidth, handleHeight}; }
	/** How far the handle travels from value 0 to value 1. */
	CCoord getHandleRange () const;
	/** Where the handle is drawn for the current value (parent coordinates). */
	CRect getHandleRect () const;
	/** Fine adjustment: with the zoom modifier a drag moves this many times
	    less. */
	void setZoomFactor (float factor) { zoomFactor = factor; }
	float getZoomFactor () const { return zoomFactor; }

	/** The mouse-down offset for a click at where: during the drag the value
	    is (axis coordinate - offset) / handle range. Fills handleRect with the
	    handle's rectangle, except in free click. */
	float calculateDelta (const CPoint& where, CRect* handleRect = nullptr) const;

	//--- CView ---
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseCancel () override;
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override;
	bool removed (CView* parent) override;

	/** The ramp's step per tick, as a part of the whole range. */
	static constexpr float kRampStep = 0.02f;
	static constexpr uint32_t kRampInterval = 16; // milliseconds

protected:
	/** Set by the drawing class from its handle bitmap. */
	void setHandleSizePrivate (CCoord width, CCoord height);

private:
	/** Where value 0 puts the handle: left or top edge plus the handle offset. */
	CCoord getHandleBase () const;
	/** The handle's start along the slider for the current value. */
	CCoord getHandlePosition () const;
	CCoord getAxisCoordinate (const CPoint& where) const { return isStyleHorizontal () ? where.x : where.y; }
	/** The offset that keeps the value as it is with the mouse where it is
	    (a drag going on after fine adjustment or a ramp). */
	float grabDelta (const CPoint& where) const;
	void setValueFromDrag (float normalized);
	void doRamp ();
	void stopRamp ();

	int32_t style {kLeft | kHorizontal};
	CSliderMode sliderMode {CSliderMode::UseGlobal};
	CPoint offsetHandle;
	CCoord handleWidth {1.};
	CCoord handleHeight {1.};
	float zoomFactor {10.f};

	// The drag.
	bool dragging {false};
	float delta {0.f};
	float startValue {0.f};
	CPoint mouseStartPoint;
	CButtonState oldButton;
	SharedPointer<CVSTGUITimer> rampTimer;
	CPoint rampPoint;

	static CSliderMode globalMode;
};

//------------------------------------------------------------------------
class CSlider : public CSliderBase
{
public:
	/** Plain drawing for a slider without bitmaps. */
	enum DrawStyle : int32_t
	{
		kDrawFrame = 1 << 0,
		kDrawBack = 1 << 1,
		kDrawValue = 1 << 2,
	};

	CSlider (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	         CBitmap* handle = nullptr, CBitmap* background = nullptr, int32_t style = kLeft | kHorizontal);

	void setHandle (CBitmap* handle);
	CBitmap* getHandle () const { return handleBitmap; }
	/** The part of the background bitmap shown (its offset in the bitmap). */
	void setBackgroundOffset (const CPoint& offset);
	const CPoint& getBackgroundOffset () const { return backgroundOffset; }

	void setDrawStyle (int32_t style);
	int32_t getDrawStyle () const { return drawStyle; }
	void setFrameColor (const CColor& color);
	const CColor& getFrameColor () const { return frameColor; }
	void setBackColor (const CColor& color);
	const CColor& getBackColor () const { return backColor; }
	void setValueColor (const CColor& color);
	const CColor& getValueColor () const { return valueColor; }

	void draw (CDrawContext* context) override;

private:
	SharedPointer<CBitmap> handleBitmap;
	CPoint backgroundOffset;
	int32_t drawStyle {0};
	CColor frameColor {kGreyCColor};
	CColor backColor {kBlackCColor};
	CColor valueColor {kWhiteCColor};
};

} // namespace VSTGUI
