// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// DPI on Windows for a child window inside another module's window: the
// thread's awareness while the editor makes or moves its windows, and what
// the editor's window sees of the DPI. The functions came with Windows 10
// (1607 and later) and are looked up at run time; without them a window is
// what the whole process is, and the screen's DPI is all there is.
//------------------------------------------------------------------------
#pragma once

#include <windows.h>

namespace VSTGUI {

/** The context the editor is written for: per-monitor (v2, or v1 where the
    system has no v2), or null where the system has no thread contexts. */
DPI_AWARENESS_CONTEXT perMonitorAwareContext ();
/** The context window was made in, or null. */
DPI_AWARENESS_CONTEXT windowAwarenessContext (HWND window);

/** Sets the calling thread's DPI awareness for its lifetime and restores
    the one before. A null context, or a system without thread contexts,
    leaves the thread as it is. */
class ThreadDpiAwareness
{
public:
	explicit ThreadDpiAwareness (DPI_AWARENESS_CONTEXT context);
	~ThreadDpiAwareness ();
	ThreadDpiAwareness (const ThreadDpiAwareness&) = delete;
	ThreadDpiAwareness& operator= (const ThreadDpiAwareness&) = delete;

	/** The thread has the context asked for. */
	bool isSet () const { return previous != nullptr; }

private:
	DPI_AWARENESS_CONTEXT previous {nullptr};
};

/** What a window sees of the DPI, and whether Windows stretches it. */
struct WindowDpi
{
	/** The DPI the window is drawn for: 96 for a DPI-unaware window, the
	    system's for a system-aware one, its monitor's for a per-monitor one. */
	UINT dpi {96};
	/** The DPI of the monitor the window is on. */
	UINT monitorDpi {96};
	/** Windows scales the window's pixels to its monitor's DPI itself (an
	    unaware or system-aware window on a monitor of another DPI): the
	    window is drawn at dpi, never larger, or it is scaled twice. */
	bool scaledBySystem {false};

	double scale () const { return dpi / 96.; }
};
WindowDpi getWindowDpi (HWND window);

} // namespace VSTGUI
