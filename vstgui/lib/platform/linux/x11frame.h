// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor's window on Linux: an X11 child window of the host's window,
// on an xcb connection of its own. Events and redraws come only through
// the host's run loop (the connection's descriptor and a timer); nothing
// blocks and no thread or loop of ours runs; the timer runs only while
// something was invalidated lately. Views draw into a cairo image (the back
// buffer) and only what was invalidated is drawn and copied to the window.
// Sizes are points; the window has scale factor times as many device pixels.
//
// Embedding: the window is the client side of XEmbed (version 0). It is made
// unmapped with its _XEMBED_INFO (flags 0) in one grab of the server, so an
// embedder that looks at it when it is created finds the property and the
// window not yet mapped. An embedder that sends XEMBED_EMBEDDED_NOTIFY is
// asked to map it (XEMBED_MAPPED); one that sets XEMBED_MAPPED maps it too.
// A host that sends nothing (most hosts) gets the window mapped by the frame
// itself a moment after it opened (kSelfMapDelay).
//
// Keys: a view that takes the keyboard (a click on a control, a value box)
// asks the embedder for the focus (XEMBED_REQUEST_FOCUS) and also takes the
// X input focus, since not every host forwards keys. Keys the editor does
// not use are sent on (XSendEvent, propagating) to the window that had the
// focus before, or to the host's window, so its shortcuts keep working.
//------------------------------------------------------------------------
#pragma once

#include "../dirtyrects.h"
#include "../iplatformframe.h"
#include "x11keyboard.h"
#include "x11runloop.h"

#include <cairo.h>
#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <vector>

namespace VSTGUI {
namespace X11 {

class Frame : public IPlatformFrame
{
public:
	/** Opens the window inside parent (an X11 window id). Null when no run
	    loop is set, the display cannot be reached or parent is no window. */
	static SharedPointer<Frame> create (IPlatformFrameCallback* callback, const CRect& size,
	                                    uint32_t parent, double scaleFactor);
	~Frame () noexcept override;

	//--- IPlatformFrame ---
	bool setSize (const CRect& newSize) override;
	bool getSize (CRect& size) const override;
	void invalidRect (const CRect& rect) override;
	void setScaleFactor (double factor) override;
	bool setSizeAndScaleFactor (const CRect& newSize, double factor) override;
	double getScaleFactor () const override { return scaleFactor; }
	void takeFocus () override;
	void releaseFocus () override;
	PlatformType getPlatformType () const override { return PlatformType::kX11EmbedWindowID; }
	void* getPlatformRepresentation () const override;

	/** Handles what waits and draws what is dirty (the run loop calls it;
	    tests may too). */
	void handleEventsAndRedraw (bool readConnection = true);

	/** The embedder that spoke XEmbed to the window (0: none so far). */
	uint32_t getEmbedder () const { return embedder; }

	/** Closes the window of every frame still open (the module is going):
	    registrations end, the X connection closes; the objects stay for
	    their owners. */
	static void closeAll ();

private:
	Frame (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor);
	bool open (uint32_t parent);

	int pixelWidth () const;
	int pixelHeight () const;
	CPoint toPoints (int16_t x, int16_t y) const;

	void dispatch (const xcb_generic_event_t* event, bool moreMotionFollows);
	void onButtonPress (const xcb_button_press_event_t* event);
	void onButtonRelease (const xcb_button_release_event_t* event);
	void onKey (const xcb_key_press_event_t* event, bool down);
	/** Sends a key the editor did not use on to the host. */
	void forwardKey (const xcb_key_press_event_t* event, bool down);
	void onExpose (const xcb_expose_event_t* event);
	void redraw ();
	void copyToWindow (const std::vector<CRect>& pixelRects);
	void releaseSurfaces ();
	void closeWindow ();
	void onClientMessage (const xcb_client_message_event_t* event);
	void onXEmbedInfoChanged ();
	void setXEmbedFlags (uint32_t flags);
	void mapWindow ();
	void sendXEmbed (uint32_t message, uint32_t detail = 0, uint32_t data1 = 0, uint32_t data2 = 0);

	CRect size; // points
	double scaleFactor;
	xcb_connection_t* connection {nullptr};
	xcb_window_t window {0};
	xcb_visualtype_t* visual {nullptr};
	cairo_surface_t* windowSurface {nullptr};
	cairo_surface_t* backBuffer {nullptr};
	bool backBufferDrawn {false};
	std::unique_ptr<Keyboard> keyboard;
	// Where the X input focus was before a view of the editor took it.
	xcb_window_t focusBefore {XCB_NONE};
	bool focusTaken {false};
	// Keys whose press the editor used (their release is not sent on), and
	// the last keys sent on to the host, to know them if they come back.
	struct ForwardedKey
	{
		xcb_keycode_t detail;
		xcb_timestamp_t time;
		bool down;
	};
	static constexpr size_t kMaxForwardedKeys = 16;
	std::vector<xcb_keycode_t> usedKeys;
	std::vector<ForwardedKey> forwardedKeys;

	DirtyRects dirtyRects;           // points, to be drawn
	std::vector<CRect> exposedRects; // device pixels, to be copied again

	RunLoopEventHandler connectionHandler;
	RunLoopTimer redrawTimer;

	// XEmbed
	xcb_window_t parentWindow {0};
	xcb_atom_t xembedAtom {0};
	xcb_atom_t xembedInfoAtom {0};
	xcb_window_t embedder {0};
	bool mapped {false};
	bool mapRequested {false}; // by an embedder or by the frame itself
	std::chrono::steady_clock::time_point openedAt; // for kSelfMapDelay

	// Every frame with an open window, for closeAll.
	Frame* prevOpen {nullptr};
	Frame* nextOpen {nullptr};

	// Double clicks: the same button again, soon and near.
	uint8_t lastPressButton {0};
	uint32_t lastPressTime {0};
	int16_t lastPressX {0};
	int16_t lastPressY {0};
	xcb_timestamp_t lastUserTime {XCB_CURRENT_TIME};
	int idleRedrawTicks {0};
	bool inRedraw {false};
};

} // namespace X11
} // namespace VSTGUI
