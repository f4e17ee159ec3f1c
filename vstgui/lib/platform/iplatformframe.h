// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The window a CFrame lives in: a child window of the host's (xcb, HWND) or
// an offscreen image. It reports events to its callback (the CFrame) in
// points and draws through a CDrawContext of its own.
//------------------------------------------------------------------------
#pragma once

#include "../cdrawcontext.h"
#include "../crect.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

/** One side of an offscreen image in device pixels: at least 1, and capped
    at 32768 (beyond what the image libraries make), so any size a
    description asks for converts without overflow. */
inline int32_t offscreenPixels (CCoord points, double scaleFactor)
{
	// A size given as pixels over the scale comes back as those pixels, not
	// one more for the last bit of rounding.
	const double side = std::ceil (points * scaleFactor - 1e-6);
	return side >= 1. ? static_cast<int32_t> (std::min (side, 32768.)) : 1;
}

class IPlatformFrameCallback
{
public:
	virtual ~IPlatformFrameCallback () = default;

	/** Draw the views touching rect (points) into context. */
	virtual void platformDrawRect (CDrawContext* context, const CRect& rect) = 0;
	/** The views cover all of rect (points) with opaque pixels: the window
	    need not clear it before they draw. */
	virtual bool platformCoversOpaquely (const CRect& /*rect*/) const { return false; }
	virtual CMouseEventResult platformOnMouseDown (CPoint& where, const CButtonState& buttons) = 0;
	virtual CMouseEventResult platformOnMouseMoved (CPoint& where, const CButtonState& buttons) = 0;
	virtual CMouseEventResult platformOnMouseUp (CPoint& where, const CButtonState& buttons) = 0;
	virtual CMouseEventResult platformOnMouseExited (CPoint& where, const CButtonState& buttons) = 0;
	virtual bool platformOnMouseWheel (const CPoint& where, const CMouseWheelAxis& axis,
	                                   const float& distance, const CButtonState& buttons) = 0;
	/** true when a view used the key. */
	virtual bool platformOnKeyDown (VstKeyCode& keyCode) = 0;
	virtual bool platformOnKeyUp (VstKeyCode& keyCode) = 0;
	/** The window gained or lost the keyboard focus. */
	virtual void platformOnActivate (bool state) = 0;
	/** A view holds the keyboard focus (a control, a text being edited):
	    the window asks its host for every key, Return and Escape too. */
	virtual bool platformWantsAllKeys () const { return false; }
	/** Tab would move the focus to another view (a dialog-based host keeps
	    it for its own navigation otherwise). */
	virtual bool platformWantsTab () const { return false; }
	/** The host's top-level window became active or inactive (XEmbed). */
	virtual void platformOnWindowActivate (bool /*state*/) {}
	/** The system changed the window's device pixels per point (a move to a
	    monitor of another DPI). */
	virtual void platformOnScaleFactorChanged (double /*factor*/) {}
};

/** Which kind of window to make. */
enum class PlatformType
{
	kX11EmbedWindowID, // parent is an X11 window id (xcb_window_t in a pointer)
	kHWND,             // parent is an HWND
	kOffscreen,        // parent is unused: an image the tests and snapshots read
};

class IPlatformFrame : public CBaseObject
{
public:
	/** Size in points; the platform scales it to device pixels. */
	virtual bool setSize (const CRect& newSize) = 0;
	virtual bool getSize (CRect& size) const = 0;
	/** Marks rect (points) for redrawing; drawing happens later, on the UI
	    thread, for the union of what was marked. */
	virtual void invalidRect (const CRect& rect) = 0;
	/** Device pixels per point; changing it resizes the window. */
	virtual void setScaleFactor (double factor) = 0;
	/** Both at once, the window resized once (a host's resize drag changes
	    both on every step). */
	virtual bool setSizeAndScaleFactor (const CRect& newSize, double factor) = 0;
	virtual double getScaleFactor () const = 0;
	/** Asks for the keyboard focus (a click into a text edit). */
	virtual void takeFocus () = 0;
	/** The view that took the focus let it go: the keyboard goes back to
	    where it was, so the host's shortcuts work again. */
	virtual void releaseFocus () {}
	/** Mouse capture while a drag runs (Windows); others may ignore it. */
	virtual void setMouseCapture (bool /*state*/) {}
	virtual PlatformType getPlatformType () const = 0;
	/** The native window: xcb_window_t (as uintptr_t) or HWND; null offscreen. */
	virtual void* getPlatformRepresentation () const = 0;

	/** The scale the system gives the window itself (Windows: its DPI). */
	struct SystemScale
	{
		double factor {1.};
		/** The system stretches the window's pixels to its monitor itself: the
		    window must be drawn at factor, never larger, or it is scaled twice. */
		bool stretchedBySystem {false};
	};
	/** False where the system gives the window no scale of its own, and the
	    host's content scale factor alone decides. */
	virtual bool getSystemScale (SystemScale& /*scale*/) const { return false; }
	/** Called once the editor is attached: a window not shown yet may do the
	    slow part of its first drawing now (Windows), so that the first paint
	    after the host shows it is quick. */
	virtual void drawAhead () {}

protected:
	explicit IPlatformFrame (IPlatformFrameCallback* callback) : callback (callback) {}
	IPlatformFrameCallback* callback;
};

} // namespace VSTGUI
