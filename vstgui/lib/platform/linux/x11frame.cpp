// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor's window on Linux.
//------------------------------------------------------------------------
#include "x11frame.h"

#include "../cairo/cairobitmap.h"
#include "../cairo/cairodrawcontext.h"

#include <cairo-xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace VSTGUI {
namespace X11 {

namespace {

// Redraws wait at most this long after an invalidation without events.
constexpr uint32_t kRedrawInterval = 16;
// After this many calls with nothing to draw the redraw timer goes, so an
// editor with nothing moving does not wake the host; an invalidation brings
// it back.
constexpr int kIdleRedrawTicks = 60;
// Two presses of one button this close in time and place are a double click.
constexpr uint32_t kDoubleClickTime = 400;
constexpr int kDoubleClickDistance = 4;
// A host that has not spoken XEmbed this long after the window was made
// sends nothing at all: the frame maps its window itself. An embedder that
// speaks later still gets its way (the flag is only set when it asks).
constexpr auto kSelfMapDelay = std::chrono::milliseconds (100);

// XEmbed, version 0 (freedesktop.org).
constexpr uint32_t kXEmbedVersion = 0;
constexpr uint32_t kXEmbedMapped = 1 << 0;
enum XEmbedMessage : uint32_t
{
	kEmbeddedNotify = 0,
	kWindowActivate = 1,
	kWindowDeactivate = 2,
	kRequestFocus = 3,
	kFocusIn = 4,
	kFocusOut = 5,
};

xcb_atom_t internAtom (xcb_connection_t* connection, const char* name)
{
	auto* reply = xcb_intern_atom_reply (
	    connection, xcb_intern_atom (connection, 0, static_cast<uint16_t> (std::strlen (name)), name), nullptr);
	const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t (XCB_ATOM_NONE);
	std::free (reply);
	return atom;
}

Frame* firstOpenFrame = nullptr; // no static object: see closeAll

xcb_visualtype_t* findVisual (xcb_connection_t* connection, xcb_visualid_t id)
{
	for (auto s = xcb_setup_roots_iterator (xcb_get_setup (connection)); s.rem; xcb_screen_next (&s))
		for (auto d = xcb_screen_allowed_depths_iterator (s.data); d.rem; xcb_depth_next (&d))
			for (auto v = xcb_depth_visuals_iterator (d.data); v.rem; xcb_visualtype_next (&v))
				if (v.data->visual_id == id)
					return v.data;
	return nullptr;
}

int32_t modifierButtons (uint16_t state)
{
	int32_t buttons = 0;
	if (state & XCB_MOD_MASK_SHIFT)
		buttons |= kShift;
	if (state & XCB_MOD_MASK_CONTROL)
		buttons |= kControl;
	if (state & XCB_MOD_MASK_1)
		buttons |= kAlt;
	if (state & XCB_MOD_MASK_4)
		buttons |= kApple;
	return buttons;
}

int32_t heldButtons (uint16_t state)
{
	int32_t buttons = modifierButtons (state);
	if (state & XCB_BUTTON_MASK_1)
		buttons |= kLButton;
	if (state & XCB_BUTTON_MASK_2)
		buttons |= kMButton;
	if (state & XCB_BUTTON_MASK_3)
		buttons |= kRButton;
	return buttons;
}

int32_t buttonOf (xcb_button_t detail)
{
	switch (detail)
	{
		case 1: return kLButton;
		case 2: return kMButton;
		case 3: return kRButton;
		default: return 0;
	}
}

} // namespace

//------------------------------------------------------------------------
SharedPointer<Frame> Frame::create (IPlatformFrameCallback* callback, const CRect& size, uint32_t parent,
                                    double scaleFactor)
{
	// Events and redraws need the host's loop: without it the window would
	// never draw, and no loop of our own may run instead.
	if (!RunLoop::get () || parent == 0)
		return nullptr;
	auto frame = owned (new Frame (callback, size, scaleFactor));
	if (!frame->open (parent))
		return nullptr;
	return frame;
}

//------------------------------------------------------------------------
Frame::Frame (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor)
: IPlatformFrame (callback), size (0, 0, size.getWidth (), size.getHeight ()),
  scaleFactor (scaleFactor > 0. ? scaleFactor : 1.)
{
}

//------------------------------------------------------------------------
bool Frame::open (uint32_t parent)
{
	connection = xcb_connect (nullptr, nullptr);
	if (xcb_connection_has_error (connection))
		return false;
	// From here on closeWindow () undoes what was done.
	nextOpen = firstOpenFrame;
	if (firstOpenFrame)
		firstOpenFrame->prevOpen = this;
	firstOpenFrame = this;

	auto* attributes = xcb_get_window_attributes_reply (
	    connection, xcb_get_window_attributes (connection, parent), nullptr);
	if (!attributes)
		return false;
	visual = findVisual (connection, attributes->visual);
	std::free (attributes);
	if (!visual)
		return false;
	xembedAtom = internAtom (connection, "_XEMBED");
	xembedInfoAtom = internAtom (connection, "_XEMBED_INFO");
	parentWindow = parent;

	window = xcb_generate_id (connection);
	const uint32_t eventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
	                           XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
	                           XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
	                           XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
	                           XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
	                           XCB_EVENT_MASK_PROPERTY_CHANGE;
	// The window and its _XEMBED_INFO in one grab: an embedder that reads the
	// property when it sees the window appear finds it, with the window not
	// yet mapped. Depth and visual of the host's window: cairo draws for that
	// visual.
	xcb_grab_server (connection);
	auto cookie = xcb_create_window_checked (
	    connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, static_cast<uint16_t> (pixelWidth ()),
	    static_cast<uint16_t> (pixelHeight ()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
	    XCB_CW_EVENT_MASK, &eventMask);
	if (xembedInfoAtom != XCB_ATOM_NONE)
	{
		const uint32_t info[] = {kXEmbedVersion, 0};
		xcb_change_property (connection, XCB_PROP_MODE_REPLACE, window, xembedInfoAtom, xembedInfoAtom, 32, 2,
		                     info);
	}
	xcb_ungrab_server (connection);
	if (xcb_generic_error_t* error = xcb_request_check (connection, cookie))
	{
		std::free (error);
		window = 0;
		return false;
	}
	windowSurface = cairo_xcb_surface_create (connection, window, visual, pixelWidth (), pixelHeight ());
	if (cairo_surface_status (windowSurface) != CAIRO_STATUS_SUCCESS)
		return false;
	keyboard = std::make_unique<Keyboard> (connection);

	if (!connectionHandler.start (xcb_get_file_descriptor (connection),
	                              [this] { handleEventsAndRedraw (true); }))
		return false;
	openedAt = std::chrono::steady_clock::now ();
	// The redraw timer also maps the window for a host that sends nothing.
	invalidRect (size);
	if (!redrawTimer.isRunning ())
		return false;
	xcb_flush (connection);
	return true;
}

//------------------------------------------------------------------------
void Frame::closeAll ()
{
	while (firstOpenFrame)
		firstOpenFrame->closeWindow ();
}

//------------------------------------------------------------------------
void Frame::closeWindow ()
{
	connectionHandler.stop ();
	redrawTimer.stop ();
	releaseSurfaces ();
	keyboard.reset ();
	if (connection)
	{
		if (window)
			xcb_destroy_window (connection, window);
		xcb_flush (connection);
		// The frame's own connection, closed here and only here.
		xcb_disconnect (connection);
		connection = nullptr;
		window = 0;
		if (prevOpen)
			prevOpen->nextOpen = nextOpen;
		else if (firstOpenFrame == this)
			firstOpenFrame = nextOpen;
		if (nextOpen)
			nextOpen->prevOpen = prevOpen;
		prevOpen = nextOpen = nullptr;
	}
}

//------------------------------------------------------------------------
Frame::~Frame () noexcept
{
	closeWindow ();
}

//------------------------------------------------------------------------
void Frame::releaseSurfaces ()
{
	if (backBuffer)
		cairo_surface_destroy (backBuffer);
	backBuffer = nullptr;
	if (windowSurface)
	{
		// cairo keeps a device per connection; it must be finished before
		// the connection closes, or a later connection at the same address
		// would find it.
		cairo_device_t* device = cairo_device_reference (cairo_surface_get_device (windowSurface));
		cairo_surface_finish (windowSurface);
		cairo_surface_destroy (windowSurface);
		if (device)
		{
			cairo_device_finish (device);
			cairo_device_destroy (device);
		}
	}
	windowSurface = nullptr;
}

//------------------------------------------------------------------------
int Frame::pixelWidth () const
{
	return std::max (1, static_cast<int> (std::lround (size.getWidth () * scaleFactor)));
}

//------------------------------------------------------------------------
int Frame::pixelHeight () const
{
	return std::max (1, static_cast<int> (std::lround (size.getHeight () * scaleFactor)));
}

//------------------------------------------------------------------------
CPoint Frame::toPoints (int16_t x, int16_t y) const
{
	return CPoint (x / scaleFactor, y / scaleFactor);
}

//------------------------------------------------------------------------
bool Frame::setSize (const CRect& newSize)
{
	size = CRect (0, 0, newSize.getWidth (), newSize.getHeight ());
	if (!connection)
		return false;
	const uint32_t values[] = {static_cast<uint32_t> (pixelWidth ()), static_cast<uint32_t> (pixelHeight ())};
	xcb_configure_window (connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
	cairo_xcb_surface_set_size (windowSurface, pixelWidth (), pixelHeight ());
	xcb_flush (connection);
	invalidRect (size);
	return true;
}

//------------------------------------------------------------------------
bool Frame::getSize (CRect& result) const
{
	result = size;
	return true;
}

//------------------------------------------------------------------------
void Frame::setScaleFactor (double factor)
{
	if (factor <= 0. || factor == scaleFactor)
		return;
	scaleFactor = factor;
	setSize (size);
}

//------------------------------------------------------------------------
bool Frame::setSizeAndScaleFactor (const CRect& newSize, double factor)
{
	if (factor > 0.)
		scaleFactor = factor;
	return setSize (newSize);
}

//------------------------------------------------------------------------
void Frame::invalidRect (const CRect& rect)
{
	if (!connection)
		return;
	if (!dirtyRects.add (rect, size))
		return;
	idleRedrawTicks = 0;
	if (!redrawTimer.isRunning ())
		redrawTimer.start (kRedrawInterval, [this] { handleEventsAndRedraw (false); });
}

//------------------------------------------------------------------------
void Frame::takeFocus ()
{
	if (!connection)
		return;
	// An XEmbed embedder is asked; the X focus is taken as well, since not
	// every embedder forwards keys (and a host that sends nothing is never
	// asked).
	if (embedder)
		sendXEmbed (kRequestFocus);
	if (!focusTaken)
	{
		auto* focus = xcb_get_input_focus_reply (connection, xcb_get_input_focus (connection), nullptr);
		if (focus && focus->focus != window)
		{
			focusBefore = focus->focus;
			focusTaken = true;
		}
		std::free (focus);
	}
	xcb_set_input_focus (connection, XCB_INPUT_FOCUS_PARENT, window, lastUserTime);
	xcb_flush (connection);
}

//------------------------------------------------------------------------
void Frame::releaseFocus ()
{
	if (!connection || !focusTaken)
		return;
	focusTaken = false;
	// Only while the window still holds it: the user may have clicked into
	// the host meanwhile. The window it came from may be gone: that error
	// is expected and dropped.
	auto* focus = xcb_get_input_focus_reply (connection, xcb_get_input_focus (connection), nullptr);
	const bool ours = focus && focus->focus == window;
	std::free (focus);
	if (!ours)
		return;
	// No window had it (the keys went nowhere): the host's window takes them.
	const xcb_window_t to = focusBefore != XCB_NONE ? focusBefore : parentWindow;
	if (auto* error = xcb_request_check (
	        connection, xcb_set_input_focus_checked (connection, XCB_INPUT_FOCUS_PARENT, to, lastUserTime)))
		std::free (error);
}

//------------------------------------------------------------------------
void Frame::sendXEmbed (uint32_t message, uint32_t detail, uint32_t data1, uint32_t data2)
{
	if (!embedder || xembedAtom == XCB_ATOM_NONE)
		return;
	xcb_client_message_event_t event {};
	event.response_type = XCB_CLIENT_MESSAGE;
	event.format = 32;
	event.window = embedder;
	event.type = xembedAtom;
	event.data.data32[0] = lastUserTime;
	event.data.data32[1] = message;
	event.data.data32[2] = detail;
	event.data.data32[3] = data1;
	event.data.data32[4] = data2;
	xcb_send_event (connection, 0, embedder, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*> (&event));
}

//------------------------------------------------------------------------
void Frame::setXEmbedFlags (uint32_t flags)
{
	if (xembedInfoAtom == XCB_ATOM_NONE)
		return;
	const uint32_t info[] = {kXEmbedVersion, flags};
	xcb_change_property (connection, XCB_PROP_MODE_REPLACE, window, xembedInfoAtom, xembedInfoAtom, 32, 2, info);
}

//------------------------------------------------------------------------
void Frame::mapWindow ()
{
	mapRequested = true;
	xcb_map_window (connection, window);
	xcb_flush (connection);
}

//------------------------------------------------------------------------
void Frame::onClientMessage (const xcb_client_message_event_t* event)
{
	if (event->type != xembedAtom || event->format != 32)
		return;
	switch (event->data.data32[1])
	{
		case kEmbeddedNotify:
			// The embedder maps the window once it wants to be shown.
			embedder = event->data.data32[3] ? event->data.data32[3] : parentWindow;
			if (!mapRequested)
			{
				mapRequested = true;
				setXEmbedFlags (kXEmbedMapped);
				xcb_flush (connection);
			}
			break;
		case kWindowActivate: callback->platformOnWindowActivate (true); break;
		case kWindowDeactivate: callback->platformOnWindowActivate (false); break;
		case kFocusIn: callback->platformOnActivate (true); break;
		case kFocusOut: callback->platformOnActivate (false); break;
		default: break;
	}
}

//------------------------------------------------------------------------
void Frame::onXEmbedInfoChanged ()
{
	// The property is ours, but an embedder may set XEMBED_MAPPED to show us.
	auto* reply = xcb_get_property_reply (
	    connection, xcb_get_property (connection, 0, window, xembedInfoAtom, xembedInfoAtom, 0, 2), nullptr);
	if (!reply)
		return;
	const bool wantsMapped = reply->format == 32 && xcb_get_property_value_length (reply) >= 8 &&
	                         (static_cast<const uint32_t*> (xcb_get_property_value (reply))[1] & kXEmbedMapped);
	std::free (reply);
	if (wantsMapped && !mapped)
		mapWindow ();
}

//------------------------------------------------------------------------
void* Frame::getPlatformRepresentation () const
{
	return reinterpret_cast<void*> (static_cast<uintptr_t> (window));
}

//------------------------------------------------------------------------
void Frame::handleEventsAndRedraw (bool readConnection)
{
	if (!connection)
		return;
	auto guard = shared (this);
	std::vector<xcb_generic_event_t*> events;
	while (xcb_generic_event_t* event =
	           readConnection ? xcb_poll_for_event (connection) : xcb_poll_for_queued_event (connection))
		events.push_back (event);
	while (!events.empty ())
	{
		for (size_t i = 0; i < events.size (); ++i)
		{
			// The frame's owner may close it from inside an event: the guard
			// is then the last reference, and the callback is gone.
			if (getNbReference () > 1)
			{
				const bool moreMotion = i + 1 < events.size () &&
				                        (events[i + 1]->response_type & 0x7f) == XCB_MOTION_NOTIFY;
				dispatch (events[i], moreMotion);
			}
			std::free (events[i]);
		}
		events.clear ();
		// A round trip made while dispatching (a new keymap) may have queued
		// more; the descriptor would not tell.
		while (xcb_generic_event_t* event = xcb_poll_for_queued_event (connection))
			events.push_back (event);
	}
	if (xcb_connection_has_error (connection))
	{
		// The server is gone: a dead descriptor would keep the host's loop busy.
		connectionHandler.stop ();
		redrawTimer.stop ();
		return;
	}
	if (getNbReference () <= 1)
		return;
	// No embedder spoke: the host sends nothing, and the window is shown here.
	if (!mapRequested && !embedder && std::chrono::steady_clock::now () - openedAt >= kSelfMapDelay)
		mapWindow ();
	const bool idle = dirtyRects.empty () && exposedRects.empty ();
	redraw ();
	// The timer (not the connection) found nothing to do once more.
	if (!readConnection && idle && mapRequested && ++idleRedrawTicks >= kIdleRedrawTicks)
		redrawTimer.stop ();
}

//------------------------------------------------------------------------
void Frame::dispatch (const xcb_generic_event_t* event, bool moreMotionFollows)
{
	switch (event->response_type & 0x7f)
	{
		case XCB_EXPOSE: onExpose (reinterpret_cast<const xcb_expose_event_t*> (event)); break;
		case XCB_BUTTON_PRESS:
			onButtonPress (reinterpret_cast<const xcb_button_press_event_t*> (event));
			break;
		case XCB_BUTTON_RELEASE:
			onButtonRelease (reinterpret_cast<const xcb_button_release_event_t*> (event));
			break;
		case XCB_MOTION_NOTIFY:
		{
			// Only the newest of a run of motions matters.
			if (moreMotionFollows)
				break;
			auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*> (event);
			CPoint where = toPoints (motion->event_x, motion->event_y);
			callback->platformOnMouseMoved (where, CButtonState (heldButtons (motion->state)));
			break;
		}
		case XCB_ENTER_NOTIFY:
		{
			auto* enter = reinterpret_cast<const xcb_enter_notify_event_t*> (event);
			CPoint where = toPoints (enter->event_x, enter->event_y);
			callback->platformOnMouseMoved (where, CButtonState (heldButtons (enter->state)));
			break;
		}
		case XCB_LEAVE_NOTIFY:
		{
			auto* leave = reinterpret_cast<const xcb_leave_notify_event_t*> (event);
			// A grab by the window manager or the host is no leaving.
			if (leave->mode != XCB_NOTIFY_MODE_NORMAL)
				break;
			CPoint where = toPoints (leave->event_x, leave->event_y);
			callback->platformOnMouseExited (where, CButtonState (heldButtons (leave->state)));
			break;
		}
		case XCB_CLIENT_MESSAGE:
			onClientMessage (reinterpret_cast<const xcb_client_message_event_t*> (event));
			break;
		case XCB_PROPERTY_NOTIFY:
		{
			auto* property = reinterpret_cast<const xcb_property_notify_event_t*> (event);
			if (property->window == window && property->atom == xembedInfoAtom &&
			    property->state == XCB_PROPERTY_NEW_VALUE)
				onXEmbedInfoChanged ();
			break;
		}
		case XCB_MAP_NOTIFY:
			if (reinterpret_cast<const xcb_map_notify_event_t*> (event)->window == window)
				mapped = true;
			break;
		case XCB_UNMAP_NOTIFY:
			if (reinterpret_cast<const xcb_unmap_notify_event_t*> (event)->window == window)
				mapped = false;
			break;
		case XCB_KEY_PRESS: onKey (reinterpret_cast<const xcb_key_press_event_t*> (event), true); break;
		case XCB_KEY_RELEASE: onKey (reinterpret_cast<const xcb_key_press_event_t*> (event), false); break;
		case XCB_FOCUS_IN:
		case XCB_FOCUS_OUT:
		{
			auto* focus = reinterpret_cast<const xcb_focus_in_event_t*> (event);
			if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB ||
			    focus->detail == XCB_NOTIFY_DETAIL_POINTER)
				break;
			callback->platformOnActivate ((event->response_type & 0x7f) == XCB_FOCUS_IN);
			break;
		}
		default:
			if (keyboard)
				keyboard->handleEvent (event);
			break;
	}
}

//------------------------------------------------------------------------
void Frame::onButtonPress (const xcb_button_press_event_t* event)
{
	lastUserTime = event->time;
	CPoint where = toPoints (event->event_x, event->event_y);
	const int32_t modifiers = modifierButtons (event->state);
	if (event->detail >= 4 && event->detail <= 7)
	{
		// Wheel steps: 4 up, 5 down, 6 left, 7 right.
		const CMouseWheelAxis axis = event->detail <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
		const float distance = (event->detail == 4 || event->detail == 6) ? 1.f : -1.f;
		callback->platformOnMouseWheel (where, axis, distance, CButtonState (modifiers));
		return;
	}
	const int32_t button = buttonOf (event->detail);
	if (button == 0)
		return;
	int32_t buttons = button | modifiers;
	if (event->detail == lastPressButton && event->time - lastPressTime <= kDoubleClickTime &&
	    std::abs (event->event_x - lastPressX) <= kDoubleClickDistance &&
	    std::abs (event->event_y - lastPressY) <= kDoubleClickDistance)
	{
		buttons |= kDoubleClick;
		lastPressButton = 0; // a third press starts anew
	}
	else
	{
		lastPressButton = event->detail;
		lastPressTime = event->time;
		lastPressX = event->event_x;
		lastPressY = event->event_y;
	}
	callback->platformOnMouseDown (where, CButtonState (buttons));
}

//------------------------------------------------------------------------
void Frame::onButtonRelease (const xcb_button_release_event_t* event)
{
	const int32_t button = buttonOf (event->detail);
	if (button == 0)
		return; // the wheel's releases
	CPoint where = toPoints (event->event_x, event->event_y);
	callback->platformOnMouseUp (where, CButtonState (button | modifierButtons (event->state)));
}

//------------------------------------------------------------------------
void Frame::onKey (const xcb_key_press_event_t* event, bool down)
{
	if (down)
		lastUserTime = event->time;
	// A key sent on to the host that comes back (an embedder hands every
	// key to its client) is not offered again: it would go round for ever.
	if (event->response_type & 0x80)
	{
		auto echo = std::find_if (forwardedKeys.begin (), forwardedKeys.end (), [&] (const ForwardedKey& k) {
			return k.detail == event->detail && k.time == event->time && k.down == down;
		});
		if (echo != forwardedKeys.end ())
		{
			forwardedKeys.erase (echo);
			return;
		}
	}
	bool used = false;
	VstKeyCode keyCode;
	if (keyboard && keyboard->translate (event->detail, event->state, keyCode))
		used = down ? callback->platformOnKeyDown (keyCode) : callback->platformOnKeyUp (keyCode);
	// The owner closed the frame from inside the key: only the guard of
	// handleEventsAndRedraw holds it still.
	if (!connection || getNbReference () <= 1)
		return;
	// The release of a key the editor used is the editor's too.
	auto held = std::find (usedKeys.begin (), usedKeys.end (), event->detail);
	if (down && used && held == usedKeys.end ())
		usedKeys.push_back (event->detail);
	else if (!down && held != usedKeys.end ())
	{
		usedKeys.erase (held);
		used = true;
	}
	if (!used)
		forwardKey (event, down);
}

//------------------------------------------------------------------------
void Frame::forwardKey (const xcb_key_press_event_t* event, bool down)
{
	// To the window that had the keyboard before the editor took it, else
	// to the host's window: it propagates up to whichever of the host's
	// windows listens for keys, where the host's shortcuts are.
	xcb_window_t target = parentWindow;
	if (focusTaken && focusBefore != XCB_NONE && focusBefore != XCB_INPUT_FOCUS_POINTER_ROOT)
		target = focusBefore;
	xcb_key_press_event_t copy = *event;
	copy.response_type = down ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
	copy.event = target;
	copy.child = XCB_NONE;
	const uint32_t mask = down ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
	xcb_send_event (connection, 1, target, mask, reinterpret_cast<const char*> (&copy));
	xcb_flush (connection);
	if (forwardedKeys.size () >= kMaxForwardedKeys)
		forwardedKeys.erase (forwardedKeys.begin ());
	forwardedKeys.push_back ({event->detail, event->time, down});
}

//------------------------------------------------------------------------
void Frame::onExpose (const xcb_expose_event_t* event)
{
	// What was drawn before is still in the back buffer: it is copied
	// again, the views are not asked.
	if (backBufferDrawn && backBuffer && cairo_image_surface_get_width (backBuffer) == pixelWidth () &&
	    cairo_image_surface_get_height (backBuffer) == pixelHeight ())
		exposedRects.emplace_back (event->x, event->y, event->x + event->width, event->y + event->height);
	else
		invalidRect (size);
}

//------------------------------------------------------------------------
void Frame::redraw ()
{
	if (inRedraw || (dirtyRects.empty () && exposedRects.empty ()))
		return;
	const int width = pixelWidth (), height = pixelHeight ();
	if (!backBuffer || cairo_image_surface_get_width (backBuffer) != width ||
	    cairo_image_surface_get_height (backBuffer) != height)
	{
		if (backBuffer)
			cairo_surface_destroy (backBuffer);
		backBuffer = CairoBitmap::createImageSurface (CAIRO_FORMAT_ARGB32, width, height);
		backBufferDrawn = false;
		dirtyRects.setAll (size);
		exposedRects.clear ();
	}
	inRedraw = true;
	const std::vector<CRect> rects = dirtyRects.take ();
	std::vector<CRect> copyRects;
	copyRects.swap (exposedRects);
	if (!rects.empty ())
	{
		auto context = owned (new CairoDrawContext (backBuffer, scaleFactor));
		bool fresh = !backBufferDrawn; // a new back buffer starts transparent
		for (const auto& dirty : rects)
		{
			// Whole device pixels: at a fractional scale an edge pixel would
			// otherwise keep part of its old content.
			CRect pixels (dirty.left * scaleFactor, dirty.top * scaleFactor, dirty.right * scaleFactor,
			              dirty.bottom * scaleFactor);
			pixels.makeIntegral ();
			const CRect r (pixels.left / scaleFactor, pixels.top / scaleFactor, pixels.right / scaleFactor,
			               pixels.bottom / scaleFactor);
			context->saveGlobalState ();
			context->setClipRect (r);
			if (!fresh && !callback->platformCoversOpaquely (r))
				context->clearRect (r);
			fresh = false;
			callback->platformDrawRect (context, r);
			context->restoreGlobalState ();
			copyRects.push_back (pixels);
		}
		backBufferDrawn = true;
	} // the context flushes the back buffer as it goes
	copyToWindow (copyRects);
	inRedraw = false;
}

//------------------------------------------------------------------------
void Frame::copyToWindow (const std::vector<CRect>& pixelRects)
{
	if (pixelRects.empty ())
		return;
	cairo_t* cr = cairo_create (windowSurface);
	for (const auto& r : pixelRects)
		cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
	cairo_clip (cr);
	cairo_set_operator (cr, CAIRO_OPERATOR_SOURCE);
	cairo_set_source_surface (cr, backBuffer, 0, 0);
	cairo_paint (cr);
	cairo_destroy (cr);
	cairo_surface_flush (windowSurface);
	xcb_flush (connection);
}

} // namespace X11
} // namespace VSTGUI
