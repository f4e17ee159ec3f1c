// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's top-level X11 window that a plug-in's editor is embedded in:
// its own xcb connection, the window manager's close button, a size that
// follows the editor, and its pixels read back for snapshots.
//------------------------------------------------------------------------
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vst3host {

/** Pixels as 0xAARRGGBB words, row by row. */
struct Image
{
	int width = 0;
	int height = 0;
	std::vector<uint32_t> pixels;

	uint32_t at (int x, int y) const { return pixels[static_cast<size_t> (y) * width + x]; }
};

/** Writes an image as PNG. */
bool writePng (const Image& image, const std::string& path, std::string& error);

class HostWindow
{
public:
	struct Options
	{
		std::string title;
		/** Placed at 0, 0 above everything and left alone by the window
		    manager, so that its pixels can be read back whole. */
		bool overrideRedirect = false;
		bool resizable = false;
		/** Embeds the editor's window as a strict XEmbed embedder does (the
		    SDK's reference editor host): when the child window is created
		    its _XEMBED_INFO is read, and a child without it, or one already
		    mapped, is refused; otherwise XEMBED_EMBEDDED_NOTIFY, the child
		    mapped and sized by the host, XEMBED_WINDOW_ACTIVATE and
		    XEMBED_FOCUS_IN; XEMBED_REQUEST_FOCUS is answered with
		    XEMBED_FOCUS_IN. Without it the host sends nothing, as most do. */
		bool xembed = false;
		/** With xembed: every key event the window gets is sent on to the
		    embedded window, as GTK's socket does for its plug, whatever it
		    is (a key the client sent back to the host included). */
		bool forwardKeys = false;
	};

	/** Connects to the display in $DISPLAY and makes an unmapped window. */
	static std::unique_ptr<HostWindow> create (int width, int height, const Options& options,
	                                           std::string& error);
	~HostWindow ();

	HostWindow (const HostWindow&) = delete;
	HostWindow& operator= (const HostWindow&) = delete;

	xcb_connection_t* connection () const { return conn; }
	xcb_window_t window () const { return win; }
	/** The connection's descriptor, readable when events wait. */
	int fd () const;

	void show ();
	void resize (int width, int height);
	int width () const { return w; }
	int height () const { return h; }

	/** Handles the events that wait: the window manager's close button and
	    size changes by the user. False once the connection is broken. */
	bool dispatchEvents ();
	/** Events already read from the connection (while waiting for a reply)
	    wait for dispatchEvents: the descriptor will not tell of them. */
	bool hasQueuedEvents ();
	bool closeRequested () const { return closeRequest; }
	/** A size the user gave the window since the last call, if any. */
	bool takeUserResize (int& width, int& height);

	/** The key codes of the key presses the window received (its shortcuts:
	    what a plug-in's editor sends on), oldest first. */
	const std::vector<uint8_t>& keysReceived () const { return keys; }
	void clearKeysReceived () { keys.clear (); }

	/** XEmbed embedding: why the child was refused (empty: it was not),
	    the child embedded, the focus requests answered. */
	const std::string& embedError () const { return refusal; }
	xcb_window_t embeddedChild () const { return client; }
	int focusRequestsAnswered () const { return focusRequests; }
	/** Sends an XEmbed message (XEMBED_FOCUS_OUT, ...) to the embedded child. */
	void sendXEmbed (uint32_t message, uint32_t detail = 0);
	/** Destroys the X window now, as a host closing before it removes the
	    editor does (the child goes with it). */
	void destroyWindow ();

	/** True when a child window (the editor's) is mapped and viewable. */
	bool hasViewableChild () const;
	/** Reads the window's pixels, its children's included. The window must be
	    mapped and lie wholly on the screen. */
	bool capture (Image& image, std::string& error) const;

private:
	HostWindow () = default;
	void setSizeHints (int width, int height);
	void embed (xcb_window_t child);

	xcb_connection_t* conn {nullptr};
	xcb_screen_t* screen {nullptr};
	xcb_window_t win {0};
	xcb_atom_t wmProtocols {0};
	xcb_atom_t wmDeleteWindow {0};
	int w {0};
	int h {0};
	int userWidth {0};
	int userHeight {0};
	bool userResized {false};
	bool resizable {false};
	bool closeRequest {false};
	xcb_generic_event_t* held {nullptr}; // taken by hasQueuedEvents
	bool xembed {false};
	bool forwardKeys {false};
	xcb_atom_t xembedAtom {0};
	xcb_atom_t xembedInfoAtom {0};
	xcb_window_t client {0};
	std::string refusal;
	int focusRequests {0};
	std::vector<uint8_t> keys;
};

} // namespace vst3host
