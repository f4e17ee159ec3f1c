// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's top-level window on Windows that a plug-in's editor is
// embedded in: the close button, a size that follows the editor, and the
// editor's pixels read back for snapshots.
//------------------------------------------------------------------------
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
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

/** Writes an image as PNG (through WIC). */
bool writePng (const Image& image, const std::string& path, std::string& error);

class HostWindow
{
public:
	struct Options
	{
		std::string title;
		/** Placed at 0, 0 without a frame, so that screen and window
		    coordinates are the same. */
		bool forCapture = false;
		bool resizable = false;
	};

	/** A hidden window whose client area is width by height pixels. */
	static std::unique_ptr<HostWindow> create (int width, int height, const Options& options,
	                                           std::string& error);
	~HostWindow ();

	HostWindow (const HostWindow&) = delete;
	HostWindow& operator= (const HostWindow&) = delete;

	HWND window () const { return hwnd; }
	/** The first child window: the editor's, once it is attached. */
	HWND child () const;

	void show ();
	/** Sets the client area's size. */
	void resize (int width, int height);
	int width () const { return w; }
	int height () const { return h; }

	bool closeRequested () const { return closeRequest; }
	/** The virtual keys of the key-downs the window received (its
	    shortcuts: what a plug-in's editor hands on), oldest first. */
	const std::vector<UINT>& keysReceived () const { return keys; }
	void clearKeysReceived () { keys.clear (); }
	/** A size the user gave the window since the last call, if any. */
	bool takeUserResize (int& width, int& height);

	/** Reads the editor's pixels: the child window asked to print itself
	    (WM_PRINTCLIENT), which works where its own drawing cannot be read
	    from the screen (Direct2D under Wine). */
	bool capture (Image& image, std::string& error) const;

	/** Handles every message that waits for this thread, then returns. */
	static void dispatchMessages ();
	/** Handles the thread's messages until done () or the time is up;
	    done () is asked after each round of them. */
	static bool runUntil (const std::function<bool ()>& done, std::chrono::milliseconds timeout);

private:
	HostWindow () = default;
	static LRESULT CALLBACK windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam);

	HWND hwnd {nullptr};
	DWORD style {0};
	int w {0};
	int h {0};
	int userWidth {0};
	int userHeight {0};
	bool userResized {false};
	bool inResize {false};
	bool closeRequest {false};
	std::vector<UINT> keys;
};

} // namespace vst3host
