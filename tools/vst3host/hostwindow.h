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
	bool closeRequested () const { return closeRequest; }
	/** A size the user gave the window since the last call, if any. */
	bool takeUserResize (int& width, int& height);

	/** True when a child window (the editor's) is mapped and viewable. */
	bool hasViewableChild () const;
	/** Reads the window's pixels, its children's included. The window must be
	    mapped and lie wholly on the screen. */
	bool capture (Image& image, std::string& error) const;

private:
	HostWindow () = default;
	void setSizeHints (int width, int height);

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
};

} // namespace vst3host
