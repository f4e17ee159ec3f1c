// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's top-level X11 window.
//------------------------------------------------------------------------
#include "vst3host/hostwindow.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>

namespace vst3host {

namespace {

//------------------------------------------------------------------------
xcb_atom_t internAtom (xcb_connection_t* conn, const char* name)
{
	// With only_if_exists 0 the server creates the atom if it does not know it; a failed request
	// gives XCB_ATOM_NONE instead of an error.
	auto cookie = xcb_intern_atom (conn, 0, static_cast<uint16_t> (std::strlen (name)), name);
	xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply (conn, cookie, nullptr);
	if (!reply)
		return XCB_ATOM_NONE;
	const xcb_atom_t atom = reply->atom;
	// xcb replies are allocated with malloc and owned by the caller, hence free.
	std::free (reply);
	return atom;
}

//------------------------------------------------------------------------
const xcb_visualtype_t* findVisual (const xcb_screen_t* screen, xcb_visualid_t id, uint8_t& depth)
{
	// Walks every depth the screen allows and every visual of each; the depth is returned through
	// depth because the visual type does not carry it.
	for (auto d = xcb_screen_allowed_depths_iterator (screen); d.rem; xcb_depth_next (&d))
		for (auto v = xcb_depth_visuals_iterator (d.data); v.rem; xcb_visualtype_next (&v))
			if (v.data->visual_id == id)
			{
				depth = d.data->depth;
				return v.data;
			}
	return nullptr;
}

} // namespace

//------------------------------------------------------------------------
std::unique_ptr<HostWindow> HostWindow::create (int width, int height, const Options& options,
                                                std::string& error)
{
	std::unique_ptr<HostWindow> window (new HostWindow ());
	int screenNumber = 0;
	// A null display name makes xcb read DISPLAY and write the chosen screen's number into
	// screenNumber.
	window->conn = xcb_connect (nullptr, &screenNumber);
	// xcb_connect returns a connection object even on failure, so the failure is read from
	// xcb_connection_has_error and the message names DISPLAY.
	if (xcb_connection_has_error (window->conn))
	{
		const char* display = std::getenv ("DISPLAY");
		error = std::string ("cannot connect to the X display ") +
		        (display && *display ? display : "(DISPLAY is not set)");
		return nullptr;
	}
	auto it = xcb_setup_roots_iterator (xcb_get_setup (window->conn));
	// Steps through the roots to the screen number xcb_connect reported.
	for (int i = 0; i < screenNumber && it.rem; ++i)
		xcb_screen_next (&it);
	window->screen = it.data;
	window->resizable = options.resizable;
	// Sizes below 1 become 1, as X refuses zero-sized windows: a 0 x 300 request gives 1 x 300.
	window->w = width < 1 ? 1 : width;
	window->h = height < 1 ? 1 : height;

	window->win = xcb_generate_id (window->conn);
	// The values must follow the mask's bit order: background pixel, override-redirect, then event
	// mask.
	const uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
	// Structure events report user resizes of this window, substructure events report children
	// created and destroyed inside it (which drives embedding), and key events are recorded and
	// may be forwarded.
	const uint32_t values[] = {window->screen->black_pixel, options.overrideRedirect ? 1u : 0u,
	                           XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
	                               XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
	xcb_create_window (window->conn, XCB_COPY_FROM_PARENT, window->win, window->screen->root, 0, 0,
	                   static_cast<uint16_t> (window->w), static_cast<uint16_t> (window->h), 0,
	                   XCB_WINDOW_CLASS_INPUT_OUTPUT, window->screen->root_visual, mask, values);

	// Listing WM_DELETE_WINDOW in WM_PROTOCOLS makes the window manager send a client message on
	// close, which dispatchEvents turns into closeRequest.
	window->wmProtocols = internAtom (window->conn, "WM_PROTOCOLS");
	window->wmDeleteWindow = internAtom (window->conn, "WM_DELETE_WINDOW");
	xcb_change_property (window->conn, XCB_PROP_MODE_REPLACE, window->win, window->wmProtocols,
	                     XCB_ATOM_ATOM, 32, 1, &window->wmDeleteWindow);
	// The title goes into WM_NAME as STRING and, when both atoms exist, into _NET_WM_NAME as
	// UTF8_STRING.
	xcb_change_property (window->conn, XCB_PROP_MODE_REPLACE, window->win, XCB_ATOM_WM_NAME,
	                     XCB_ATOM_STRING, 8, static_cast<uint32_t> (options.title.size ()),
	                     options.title.data ());
	const xcb_atom_t netWmName = internAtom (window->conn, "_NET_WM_NAME");
	const xcb_atom_t utf8String = internAtom (window->conn, "UTF8_STRING");
	if (netWmName != XCB_ATOM_NONE && utf8String != XCB_ATOM_NONE)
		xcb_change_property (window->conn, XCB_PROP_MODE_REPLACE, window->win, netWmName, utf8String,
		                     8, static_cast<uint32_t> (options.title.size ()), options.title.data ());
	window->setSizeHints (window->w, window->h);
	window->xembed = options.xembed;
	// Keys are forwarded only when embedding, since they are sent to the embedded child.
	window->forwardKeys = options.xembed && options.forwardKeys;
	window->xembedAtom = internAtom (window->conn, "_XEMBED");
	window->xembedInfoAtom = internAtom (window->conn, "_XEMBED_INFO");
	// xcb buffers requests, so flushing and then checking the connection catches a failure during
	// creation rather than at some later call.
	xcb_flush (window->conn);
	if (xcb_connection_has_error (window->conn))
	{
		error = "the X connection failed while making the window";
		return nullptr;
	}
	return window;
}

//------------------------------------------------------------------------
HostWindow::~HostWindow ()
{
	// held may be an event taken by hasQueuedEvents and not yet dispatched.
	std::free (held);
	if (!conn)
		return;
	if (win)
		xcb_destroy_window (conn, win);
	xcb_flush (conn);
	xcb_disconnect (conn);
}

//------------------------------------------------------------------------
int HostWindow::fd () const
{
	// This is the descriptor the run loop polls; events xcb has already read into its queue do not
	// show on it, which hasQueuedEvents covers.
	return xcb_get_file_descriptor (conn);
}

//------------------------------------------------------------------------
void HostWindow::show ()
{
	xcb_map_window (conn, win);
	const uint32_t above = XCB_STACK_MODE_ABOVE;
	// Stacking the window above keeps other windows from covering it, which capture needs because
	// the server reads the pixels from the screen.
	xcb_configure_window (conn, win, XCB_CONFIG_WINDOW_STACK_MODE, &above);
	xcb_flush (conn);
}

//------------------------------------------------------------------------
void HostWindow::resize (int width, int height)
{
	// Same clamping as create; the size hints are updated before the resize, so a fixed-size
	// window's hints match the new size.
	w = width < 1 ? 1 : width;
	h = height < 1 ? 1 : height;
	setSizeHints (w, h);
	const uint32_t values[] = {static_cast<uint32_t> (w), static_cast<uint32_t> (h)};
	xcb_configure_window (conn, win, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
	xcb_flush (conn);
}

//------------------------------------------------------------------------
void HostWindow::setSizeHints (int width, int height)
{
	// A resizable window gets no size hints, so the window manager lets the user drag its size.
	if (resizable)
		return;
	// WM_NORMAL_HINTS: a window of fixed size has equal minimum and maximum.
	enum { kPMinSize = 1 << 4, kPMaxSize = 1 << 5 };
	// WM_SIZE_HINTS has 18 32-bit fields; indices 5 and 6 are the minimum width and height and 7
	// and 8 the maximum, so 800 x 600 puts 800, 600 into both pairs.
	uint32_t hints[18] = {};
	hints[0] = kPMinSize | kPMaxSize;
	hints[5] = hints[7] = static_cast<uint32_t> (width);
	hints[6] = hints[8] = static_cast<uint32_t> (height);
	xcb_change_property (conn, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NORMAL_HINTS,
	                     XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

//------------------------------------------------------------------------
bool HostWindow::dispatchEvents ()
{
	for (;;)
	{
		// An event held by hasQueuedEvents is handled first, then the queue is drained until xcb
		// has none left.
		xcb_generic_event_t* event = held ? held : xcb_poll_for_event (conn);
		held = nullptr;
		if (!event)
			break;
		// The top bit of response_type marks events sent by another client, so masking it lets
		// sent events be handled like the server's.
		switch (event->response_type & 0x7f)
		{
			case XCB_CLIENT_MESSAGE:
			{
				auto* message = reinterpret_cast<xcb_client_message_event_t*> (event);
				// Only WM_DELETE_WINDOW aimed at this window sets closeRequest; reading and
				// clearing it is left to the caller.
				if (message->window == win && message->type == wmProtocols &&
				    message->data.data32[0] == wmDeleteWindow)
					closeRequest = true;
				// data32[1] is the XEmbed message; it is handled only while a child is embedded,
				// and each request is counted in focusRequests.
				if (xembed && client && message->type == xembedAtom && message->data.data32[1] == 3)
				{
					// XEMBED_REQUEST_FOCUS: the child has it now.
					++focusRequests;
					sendXEmbed (4);
				}
				break;
			}
			case XCB_KEY_PRESS:
			case XCB_KEY_RELEASE:
			{
				auto* key = reinterpret_cast<xcb_key_press_event_t*> (event);
				// Only presses are recorded, as keycodes; releases are only forwarded.
				if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
					keys.push_back (key->detail);
				if (forwardKeys && client)
				{
					xcb_key_press_event_t copy = *key;
					// The copy has the sent bit cleared and is aimed at the child, with child set
					// to none, so it arrives as a key event on the child's own window.
					copy.response_type = event->response_type & 0x7f;
					copy.event = client;
					copy.child = XCB_NONE;
					const uint32_t mask = copy.response_type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
					                                                          : XCB_EVENT_MASK_KEY_RELEASE;
					xcb_send_event (conn, 0, client, mask, reinterpret_cast<const char*> (&copy));
					xcb_flush (conn);
				}
				break;
			}
			case XCB_CREATE_NOTIFY:
			{
				auto* create = reinterpret_cast<xcb_create_notify_event_t*> (event);
				// Only the first child created directly in this window is embedded, and only while
				// no attempt has been refused; one refusal stops all later embedding.
				if (xembed && create->parent == win && client == 0 && refusal.empty ())
					embed (create->window);
				break;
			}
			case XCB_DESTROY_NOTIFY:
				// A new child (the editor opened again) is embedded anew.
				if (reinterpret_cast<xcb_destroy_notify_event_t*> (event)->window == client)
					client = 0;
				break;
			case XCB_CONFIGURE_NOTIFY:
			{
				auto* configure = reinterpret_cast<xcb_configure_notify_event_t*> (event);
				// A configure matching w and h comes from this window's own create or resize and
				// is ignored; any other size is kept for takeUserResize.
				if (configure->window == win && (configure->width != w || configure->height != h))
				{
					userWidth = configure->width;
					userHeight = configure->height;
					userResized = true;
				}
				break;
			}
			default: break;
		}
		// Every event, handled or not, is freed here, including a held one.
		std::free (event);
	}
	// False once the connection has failed, so the caller can stop its loop.
	return xcb_connection_has_error (conn) == 0;
}

//------------------------------------------------------------------------
void HostWindow::embed (xcb_window_t child)
{
	enum { kEmbeddedNotify = 0, kWindowActivate = 1, kFocusIn = 4 };
	// Reads two 32-bit values of _XEMBED_INFO; the flags are the second.
	auto* info = xcb_get_property_reply (
	    conn, xcb_get_property (conn, 0, child, xembedInfoAtom, xembedInfoAtom, 0, 2), nullptr);
	const bool hasInfo = info && info->format == 32 && xcb_get_property_value_length (info) >= 8;
	const uint32_t flags = hasInfo ? static_cast<const uint32_t*> (xcb_get_property_value (info))[1] : 0;
	std::free (info);
	auto* attributes = xcb_get_window_attributes_reply (conn, xcb_get_window_attributes (conn, child), nullptr);
	const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
	std::free (attributes);
	if (!hasInfo)
	{
		refusal = "the child window has no _XEMBED_INFO";
		return;
	}
	// A child that is already mapped, or whose flag bit 0 is set, is refused, and the refusal
	// blocks later embedding.
	if ((flags & 1) || mapped)
	{
		refusal = "the child window is already mapped";
		return;
	}
	// Embedded-notify goes first, then the child is mapped, sized, activated and given focus.
	client = child;
	sendXEmbed (kEmbeddedNotify, 0);
	xcb_map_window (conn, client);
	// The child takes the host window's current size.
	const uint32_t size[] = {static_cast<uint32_t> (w), static_cast<uint32_t> (h)};
	xcb_configure_window (conn, client, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
	sendXEmbed (kWindowActivate);
	sendXEmbed (kFocusIn);
	xcb_flush (conn);
}

//------------------------------------------------------------------------
void HostWindow::sendXEmbed (uint32_t message, uint32_t detail)
{
	// Nothing is sent while no child is embedded.
	if (!client)
		return;
	xcb_client_message_event_t event {};
	event.response_type = XCB_CLIENT_MESSAGE;
	event.format = 32;
	event.window = client;
	event.type = xembedAtom;
	event.data.data32[0] = XCB_CURRENT_TIME;
	event.data.data32[1] = message;
	event.data.data32[2] = detail;
	event.data.data32[3] = win;
	event.data.data32[4] = 0; // version
	// With an empty event mask the event is delivered to the client that created the child window.
	xcb_send_event (conn, 0, client, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*> (&event));
	xcb_flush (conn);
}

//------------------------------------------------------------------------
void HostWindow::destroyWindow ()
{
	// A second call returns here, since win is then 0.
	if (!win)
		return;
	xcb_destroy_window (conn, win);
	xcb_flush (conn);
	win = 0;
	// The child goes with its parent, so client is cleared too, and the destructor skips
	// destroying win once it is 0.
	client = 0;
}

//------------------------------------------------------------------------
bool HostWindow::hasQueuedEvents ()
{
	// Checks only events xcb has already read, without reading the socket; one found is held so
	// the next dispatchEvents still handles it.
	if (!held)
		held = xcb_poll_for_queued_event (conn);
	return held != nullptr;
}

//------------------------------------------------------------------------
bool HostWindow::takeUserResize (int& width, int& height)
{
	// Each user resize is given out once; a later ConfigureNotify before taking it overwrites the
	// size, so only the last counts.
	if (!userResized)
		return false;
	userResized = false;
	width = userWidth;
	height = userHeight;
	return true;
}

//------------------------------------------------------------------------
bool HostWindow::hasViewableChild () const
{
	// Any window inside the host window counts; viewable means it and all its ancestors are
	// mapped.
	xcb_query_tree_reply_t* tree = xcb_query_tree_reply (conn, xcb_query_tree (conn, win), nullptr);
	if (!tree)
		return false;
	bool viewable = false;
	const xcb_window_t* children = xcb_query_tree_children (tree);
	// Stops at the first viewable child.
	for (int i = 0; i < xcb_query_tree_children_length (tree) && !viewable; ++i)
	{
		auto* attributes = xcb_get_window_attributes_reply (
		    conn, xcb_get_window_attributes (conn, children[i]), nullptr);
		if (attributes)
			viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
		std::free (attributes);
	}
	std::free (tree);
	return viewable;
}

//------------------------------------------------------------------------
bool HostWindow::capture (Image& image, std::string& error) const
{
	auto* attributes = xcb_get_window_attributes_reply (conn, xcb_get_window_attributes (conn, win), nullptr);
	if (!attributes)
	{
		error = "the window is gone";
		return false;
	}
	// A window that is not viewable has no pixels on the screen to read.
	const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
	const xcb_visualid_t visualId = attributes->visual;
	std::free (attributes);
	if (!viewable)
	{
		error = "the window is not shown";
		return false;
	}
	// The server reads a window's pixels from the screen.
	if (w > screen->width_in_pixels || h > screen->height_in_pixels)
	{
		error = "the window (" + std::to_string (w) + " x " + std::to_string (h) +
		        ") does not fit on the screen (" + std::to_string (screen->width_in_pixels) + " x " +
		        std::to_string (screen->height_in_pixels) + ")";
		return false;
	}
	uint8_t depth = 0;
	const xcb_visualtype_t* visual = findVisual (screen, visualId, depth);
	// Only a visual with red, green and blue each one byte at these masks is accepted, so each
	// pixel copies straight into a 32-bit word.
	if (!visual || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
	{
		error = "the window's visual is not 8-bit RGB";
		return false;
	}
	const xcb_setup_t* setup = xcb_get_setup (conn);
	int bitsPerPixel = 0;
	// The bits per pixel come from the pixmap format of the visual's depth; only 32 bits with
	// LSB-first byte order are accepted.
	for (auto f = xcb_setup_pixmap_formats_iterator (setup); f.rem; xcb_format_next (&f))
		if (f.data->depth == depth)
			bitsPerPixel = f.data->bits_per_pixel;
	if (bitsPerPixel != 32 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
	{
		error = "the display's pixel format is not 32-bit little-endian";
		return false;
	}

	xcb_generic_error_t* xerror = nullptr;
	// All planes of the whole window from its origin in ZPixmap format; on failure the X error is
	// freed and one message is reported.
	auto* reply = xcb_get_image_reply (conn,
	                                   xcb_get_image (conn, XCB_IMAGE_FORMAT_Z_PIXMAP, win, 0, 0,
	                                                  static_cast<uint16_t> (w), static_cast<uint16_t> (h),
	                                                  ~0u),
	                                   &xerror);
	if (!reply)
	{
		std::free (xerror);
		error = "the window's pixels cannot be read";
		return false;
	}
	// Four bytes per pixel: an 800 x 600 window needs 1,920,000 bytes.
	const size_t count = static_cast<size_t> (w) * static_cast<size_t> (h);
	if (static_cast<size_t> (xcb_get_image_data_length (reply)) < count * 4)
	{
		std::free (reply);
		error = "the X server sent too few pixels";
		return false;
	}
	image.width = w;
	image.height = h;
	image.pixels.resize (count);
	std::memcpy (image.pixels.data (), xcb_get_image_data (reply), count * 4);
	for (auto& p : image.pixels)
		p |= 0xff000000u; // a window is opaque; the top byte is padding
	std::free (reply);
	return true;
}

//------------------------------------------------------------------------
bool writePng (const Image& image, const std::string& path, std::string& error)
{
	// RGB24 leaves the top byte of each 32-bit word unused, like the image; a bad size shows in
	// the surface status, and that surface is still destroyed.
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, image.width, image.height);
	if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy (surface);
		error = "cannot make an image of that size";
		return false;
	}
	// Flushing before writing into cairo's data, and mark_dirty after, tell cairo its pixels
	// changed outside it.
	cairo_surface_flush (surface);
	unsigned char* data = cairo_image_surface_get_data (surface);
	const int stride = cairo_image_surface_get_stride (surface);
	// Rows are copied one by one, as cairo's stride may be wider than width * 4.
	for (int y = 0; y < image.height; ++y)
		std::memcpy (data + static_cast<size_t> (y) * stride, &image.pixels[static_cast<size_t> (y) * image.width],
		             static_cast<size_t> (image.width) * 4);
	cairo_surface_mark_dirty (surface);
	const cairo_status_t status = cairo_surface_write_to_png (surface, path.c_str ());
	cairo_surface_destroy (surface);
	if (status != CAIRO_STATUS_SUCCESS)
	{
		error = "cannot write " + path + ": " + cairo_status_to_string (status);
		return false;
	}
	return true;
}

} // namespace vst3host
