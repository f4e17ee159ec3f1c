// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows host of the bundle's editor small enough to take every step by
// hand, the way hosts that break the usual order take them: views opened in
// windows of the test's own (several in one), attached, removed and the
// window destroyed in any order, and the module left with views open. The
// shared EditorOpener takes the steps; each view's sizes asked of the host
// are recorded.
#pragma once

#include "vst3host/editoropener.h"
#include "vst3host/module.h"
#include "vst3host/win32/hostwindow.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plughost {

using namespace Steinberg;

//------------------------------------------------------------------------
/** Handles the thread's messages until done () or the time is up. */
inline bool runUntil (const std::function<bool ()>& done, std::chrono::milliseconds timeout)
{
	return vst3host::HostWindow::runUntil (done, timeout);
}

inline void runFor (std::chrono::milliseconds time)
{
	runUntil ([] { return false; }, time);
}

/** The child windows of parent, in their z-order. */
inline std::vector<HWND> childWindows (HWND parent)
{
	std::vector<HWND> children;
	for (HWND child = GetWindow (parent, GW_CHILD); child; child = GetWindow (child, GW_HWNDNEXT))
		children.push_back (child);
	return children;
}

/** width by height pixels (0x00RRGGBB, the top row first) that draw puts
    into a device context of a memory bitmap; empty when it fails. */
inline std::vector<uint32_t> capturePixels (int width, int height, const std::function<bool (HDC)>& draw)
{
	std::vector<uint32_t> pixels;
	if (width <= 0 || height <= 0)
		return pixels;
	BITMAPINFO info {};
	info.bmiHeader.biSize = sizeof (info.bmiHeader);
	info.bmiHeader.biWidth = width;
	info.bmiHeader.biHeight = -height;
	info.bmiHeader.biPlanes = 1;
	info.bmiHeader.biBitCount = 32;
	info.bmiHeader.biCompression = BI_RGB;
	HDC dc = CreateCompatibleDC (nullptr);
	void* bits = nullptr;
	HBITMAP dib = CreateDIBSection (dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
	if (dib && bits)
	{
		HGDIOBJ old = SelectObject (dc, dib);
		if (draw (dc))
		{
			GdiFlush ();
			pixels.assign (static_cast<const uint32_t*> (bits),
			               static_cast<const uint32_t*> (bits) + static_cast<size_t> (width) * height);
		}
		SelectObject (dc, old);
	}
	if (dib)
		DeleteObject (dib);
	DeleteDC (dc);
	return pixels;
}

/** A window's client area as the window prints it (WM_PRINTCLIENT), which
    Direct2D's drawing under Wine cannot be read from the screen without. */
inline std::vector<uint32_t> printClient (HWND window, int& width, int& height)
{
	RECT client {};
	GetClientRect (window, &client);
	width = client.right;
	height = client.bottom;
	return capturePixels (width, height,
	                      [window] (HDC dc) { return PrintWindow (window, dc, PW_CLIENTONLY) != FALSE; });
}

//------------------------------------------------------------------------
/** One plug-in instance with its editor view, not yet attached: the shared
    opener's steps, one at a time. The host's IPlugFrame records each size
    the view asks for, then the container window takes it and the view
    hears of it (onSize). */
class PlugEditor
{
public:
	/** options: how the host sizes the view (its platform type is set here). */
	static std::unique_ptr<PlugEditor> create (const vst3host::Module& module, std::string& error,
	                                           vst3host::EditorOpener::Options options = {})
	{
		options.platformType = kPlatformTypeHWND;
		auto opener = vst3host::EditorOpener::open (module, options, error);
		if (!opener)
			return nullptr;
		return std::unique_ptr<PlugEditor> (new PlugEditor (std::move (opener)));
	}

	/** IPlugViewContentScaleSupport::setContentScaleFactor's answer. */
	tresult setContentScaleFactor (double factor)
	{
		IPlugViewContentScaleSupport* support = nullptr;
		if (opener->view ()->queryInterface (IPlugViewContentScaleSupport::iid,
		                                     reinterpret_cast<void**> (&support)) != kResultOk ||
		    !support)
			return kNoInterface;
		const tresult result = support->setContentScaleFactor (
		    static_cast<IPlugViewContentScaleSupport::ScaleFactor> (factor));
		support->release ();
		return result;
	}

	/** attached in parent; editorWindow is then the child it made. */
	tresult attach (HWND parent)
	{
		const auto before = childWindows (parent);
		std::string error;
		const bool ok = opener->attach (parent, error);
		editorWindow = nullptr;
		for (HWND child : childWindows (parent))
			if (std::find (before.begin (), before.end (), child) == before.end ())
				editorWindow = child;
		return ok ? kResultOk : kResultFalse;
	}

	/** removed, the view kept for another attach. */
	tresult remove () { return opener->remove (); }

	ViewRect size () const
	{
		ViewRect r;
		opener->view ()->getSize (&r);
		return r;
	}

	/** The module is gone: nothing of it may be called any more. */
	void abandon () { opener->abandon (); }

	Vst::IEditController* editController () const { return opener->controller (); }
	/** The host's side of sizing: the user's drag, a late answer. */
	vst3host::EditorOpener& sizing () const { return *opener; }

	/** Each size the view asked for (resizeView), in order. */
	std::vector<ViewRect> resizeRequests;
	/** The window the view lives in, sized to the view; null for none. */
	HWND container {nullptr};
	/** Or a host window whose client area is sized to the view. */
	vst3host::HostWindow* window {nullptr};
	HWND editorWindow {nullptr};

private:
	explicit PlugEditor (std::unique_ptr<vst3host::EditorOpener> opened) : opener (std::move (opened))
	{
		opener->setWindowResizer ([this] (int width, int height) {
			resizeRequests.push_back (ViewRect (0, 0, width, height));
			if (window)
				window->resize (width, height);
			else if (container)
				SetWindowPos (container, nullptr, 0, 0, width, height,
				              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
		});
	}

	std::unique_ptr<vst3host::EditorOpener> opener;
};

//------------------------------------------------------------------------
/** A top-level host window at the screen's top-left corner, shown unless
    the host shows it later itself. */
inline std::unique_ptr<vst3host::HostWindow> makeWindow (int width, int height, std::string& error,
                                                         bool shown = true)
{
	vst3host::HostWindow::Options options;
	options.title = "plughost";
	options.forCapture = true;
	auto window = vst3host::HostWindow::create (width, height, options, error);
	if (window && shown)
		window->show ();
	return window;
}

} // namespace plughost
