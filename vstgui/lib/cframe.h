// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The root view: owns the platform window, routes its events to the views,
// draws what was invalidated, holds the keyboard focus and the scale factor.
//------------------------------------------------------------------------
#pragma once

#include "cviewcontainer.h"
#include "platform/iplatformframe.h"

#include <functional>

namespace VSTGUI {

class CFrame;

/** How knobs follow the mouse: the host's knob mode. */
enum CKnobMode
{
	kCircularMode = 0,
	kRelativCircularMode,
	kLinearMode
};

/** Sees mouse-downs before any view; the editor uses it for the right
    click (the host's context menu). */
class IMouseObserver
{
public:
	virtual ~IMouseObserver () noexcept = default;
	/** kMouseEventHandled stops the event from reaching the views. */
	virtual CMouseEventResult onMouseDown (CFrame* frame, const CPoint& where,
	                                       const CButtonState& buttons) = 0;
};

/** Sees every key the focused view did not use; the editor uses it for the
    keys that act anywhere in it. */
class IKeyboardHook
{
public:
	virtual ~IKeyboardHook () noexcept = default;
	/** 1 when the key was used (it goes no further), -1 when not. */
	virtual int32_t onKeyDown (const VstKeyCode& code, CFrame* frame) = 0;
};

class CFrame : public CViewContainer, public IPlatformFrameCallback
{
public:
	explicit CFrame (const CRect& size);

	/** Opens the platform window inside parent; false when it cannot. */
	bool open (void* parent, PlatformType type, double scaleFactor = 1.);
	/** Closes the window and releases the frame's own reference. */
	void close ();
	bool isOpen () const { return platformFrame != nullptr; }
	IPlatformFrame* getPlatformFrame () const { return platformFrame; }

	/** Device pixels per point; resizes the window. */
	void setScaleFactor (double factor);
	/** The size in points and the scale at once: the window resized once. */
	void setViewSizeAndScaleFactor (const CRect& rect, double factor);
	double getScaleFactor () const;
	/** Told when the system changed the window's scale (its DPI); it decides
	    the frame's new factor. Without one the frame takes the system's. */
	void setScaleFactorChangedHandler (std::function<void (double)> handler)
	{
		scaleFactorChanged = std::move (handler);
	}

	/** The knob mode every knob in this frame follows (CKnobMode). */
	void setKnobMode (int32_t mode) { knobMode = mode; }
	int32_t getKnobMode () const { return knobMode; }

	void setFocusView (CView* view);
	CView* getFocusView () const { return focusView; }
	/** While set, the view takes every mouse event of the frame, wherever it
	    lands (a popped-up list); null ends it. The view must be a child of
	    the frame. */
	void setModalView (CView* view) { modalView = view; }
	CView* getModalView () const { return modalView; }
	/** The view is done with the keyboard (a text edit committed or gave up):
	    a value box opened from its control with the keyboard hands the focus
	    back to that control, anything else lets it go. */
	void endFocus (CView* view);
	/** Tab and Shift+Tab: the next or previous stop of the reading order
	    (FocusNavigation); false when there is no other to go to. */
	bool advanceNextFocusView (CView* from, bool backwards = false);
	void registerMouseObserver (IMouseObserver* observer) { mouseObserver = observer; }
	void unregisterMouseObserver (IMouseObserver*) { mouseObserver = nullptr; }
	void registerKeyboardHook (IKeyboardHook* hook) { keyboardHook = hook; }
	void unregisterKeyboardHook (IKeyboardHook*) { keyboardHook = nullptr; }

	/** The focus ring: drawn around the focus view while the keyboard is in
	    use (from the first key the editor takes until the next click), never
	    after clicks alone. Off until enabled. */
	void setFocusDrawingEnabled (bool state);
	bool focusDrawingEnabled () const { return focusDrawing; }
	void setFocusColor (const CColor& color);
	const CColor& getFocusColor () const { return focusColor; }
	void setFocusWidth (CCoord width);
	CCoord getFocusWidth () const { return focusWidth; }
	/** Whether the ring shows now (drawing enabled, a focus view, keys in use). */
	bool isFocusRingShown () const;
	/** A view leaving the frame drops the focus and the mouse-down routing. */
	void onViewRemoved (CView* view);

	//--- CView ---
	void setViewSize (const CRect& rect, bool invalid = true) override;
	void invalidRect (const CRect& rect) override;
	int32_t onKeyDown (VstKeyCode& keyCode) override;
	int32_t onKeyUp (VstKeyCode& keyCode) override;
	bool attached (CView* parent) override;

	//--- IPlatformFrameCallback ---
	void platformDrawRect (CDrawContext* context, const CRect& rect) override;
	bool platformCoversOpaquely (const CRect& rect) const override { return hidesBelow (rect); }
	CMouseEventResult platformOnMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult platformOnMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult platformOnMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult platformOnMouseExited (CPoint& where, const CButtonState& buttons) override;
	bool platformOnMouseWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	                           const CButtonState& buttons) override;
	bool platformOnKeyDown (VstKeyCode& keyCode) override;
	bool platformOnKeyUp (VstKeyCode& keyCode) override;
	void platformOnActivate (bool state) override;
	bool platformWantsAllKeys () const override { return focusView != nullptr; }
	bool platformWantsTab () const override;
	void platformOnWindowActivate (bool state) override { windowActive = state; }

	/** Whether the host's window is the active one, as far as the host tells
	    (true until it says otherwise). */
	bool isWindowActive () const { return windowActive; }
	void platformOnScaleFactorChanged (double factor) override;

protected:
	void beforeDelete () override;

private:
	/** What the frame does with a key nobody before it used: Tab, the focused
	    control's keys, its value box, Escape. */
	int32_t onNavigationKey (const VstKeyCode& keyCode);
	void showFocusRing (bool state);
	CRect focusRingRect () const;
	void invalidFocusRing ();

	SharedPointer<IPlatformFrame> platformFrame;
	CView* focusView {nullptr};
	CView* modalView {nullptr};
	// A value box opened with the keyboard, and the control it belongs to.
	CView* valueBox {nullptr};
	CView* valueBoxOwner {nullptr};
	IMouseObserver* mouseObserver {nullptr};
	IKeyboardHook* keyboardHook {nullptr};
	CColor focusColor {0, 120, 215, 255};
	CCoord focusWidth {2.};
	bool focusDrawing {false};
	bool keyboardInUse {false};
	std::function<void (double)> scaleFactorChanged;
	double scaleFactor {1.};
	int32_t knobMode {kCircularMode};
	bool windowActive {true};
};

} // namespace VSTGUI
