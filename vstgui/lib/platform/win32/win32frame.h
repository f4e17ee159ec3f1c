// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor's window on Windows: a child of the host's window, drawn with
// Direct2D into the device context of each paint, only where Windows asks.
//------------------------------------------------------------------------
#pragma once

#include "../iplatformframe.h"
#include "win32dpi.h"
#include "win32support.h"

#include <vector>

namespace VSTGUI {

class Win32Frame : public IPlatformFrame
{
public:
	/** Null when the window cannot be made inside parent. */
	static SharedPointer<Win32Frame> create (IPlatformFrameCallback* callback, const CRect& size,
	                                         HWND parent, double scaleFactor);
	~Win32Frame () noexcept override;

	bool setSize (const CRect& newSize) override;
	bool getSize (CRect& size) const override;
	void invalidRect (const CRect& rect) override;
	void setScaleFactor (double factor) override;
	bool setSizeAndScaleFactor (const CRect& newSize, double factor) override;
	double getScaleFactor () const override { return scaleFactor; }
	void takeFocus () override;
	void setMouseCapture (bool state) override;
	PlatformType getPlatformType () const override { return PlatformType::kHWND; }
	void* getPlatformRepresentation () const override { return window; }
	bool getSystemScale (SystemScale& scale) const override
	{
		scale.factor = dpi.scale ();
		scale.stretchedBySystem = dpi.scaledBySystem;
		return true;
	}

	/** Draws the whole frame once into memory while the host's window is
	    still hidden: a target's first drawing is its slow one (shaders made,
	    images uploaded; seconds with a software renderer), and this way the
	    first paint after the host shows its window is quick. Nothing is
	    validated: that paint still draws everything. */
	void drawAhead () override;
	/** What the window sees of the DPI, read when it was made and again
	    when its DPI changed. */
	const WindowDpi& getDpi () const { return dpi; }
	/** When the module's platform layer ends: the windows of frames still
	    open go (their window procedure is about to be unloaded), then the
	    window class. */
	static void closeAllWindows (HINSTANCE instance);

private:
	Win32Frame (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor);
	static LRESULT CALLBACK windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam);
	LRESULT handleMessage (UINT message, WPARAM wParam, LPARAM lParam);

	void paint ();
	/** Draws each of the areas (pixels of the client area) on its own into
	    dc, which shows the whole client area. */
	void drawInto (HDC dc, const std::vector<RECT>& areas);
	bool makeTarget ();
	void updateWindowRect ();
	void releaseWindow ();

	CPoint toPoints (LPARAM position) const;
	CButtonState modifiers () const;
	CMouseEventResult mouseDown (CButton button, LPARAM position, bool doubleClick);
	CMouseEventResult mouseUp (CButton button, LPARAM position);
	enum class KeyResult
	{
		kUsed,
		kUnused,  // for the host
		kIgnored, // the system's: a modifier alone, a key whose character follows
	};
	KeyResult keyEvent (UINT message, WPARAM wParam, LPARAM lParam);

	HWND window {nullptr};
	CRect size;
	double scaleFactor;
	WindowDpi dpi;
	ComPtr<ID2D1DCRenderTarget> target;
	uint64_t targetId {0};
	bool trackingMouse {false};
	bool captured {false};
	wchar_t highSurrogate {0};
	// The key-down whose character (WM_CHAR) comes next, and the keys whose
	// key-down went on to the host (their key-up follows it there).
	struct KeyDown
	{
		UINT message {0};
		WPARAM key {0};
		LPARAM flags {0};
	};
	KeyDown pendingKeyDown;
	std::vector<WPARAM> keysSentOn;
};

} // namespace VSTGUI
