// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows host of the bundle's editor small enough to take every step by
// hand, the way hosts that break the usual order take them: views opened in
// windows of the test's own (several in one), attached, removed and the
// window destroyed in any order, and the module left with views open. Each
// view's IPlugFrame records what the editor asked of the host.
#pragma once

#include "vst3host/componenthandler.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"
#include "vst3host/win32/hostwindow.h"

#include "public.sdk/source/common/memorystream.h"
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

/** A window's client area as the window prints it (WM_PRINTCLIENT), which
    Direct2D's drawing under Wine cannot be read from the screen without. */
inline std::vector<uint32_t> printClient (HWND window, int& width, int& height)
{
	RECT client {};
	GetClientRect (window, &client);
	width = client.right;
	height = client.bottom;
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
		if (PrintWindow (window, dc, PW_CLIENTONLY))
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

//------------------------------------------------------------------------
/** The host's IPlugFrame of one view: resizeView is recorded, then the
    container window takes the size and the view hears of it (onSize). */
class PlugFrame : public IPlugFrame
{
public:
	virtual ~PlugFrame () = default;

	std::vector<ViewRect> resizeRequests;
	/** The window the view lives in, sized to the view; null for none. */
	HWND container {nullptr};

	tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
	{
		if (!view || !newSize)
			return kInvalidArgument;
		resizeRequests.push_back (*newSize);
		if (container)
			SetWindowPos (container, nullptr, 0, 0, newSize->getWidth (), newSize->getHeight (),
			              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
		return view->onSize (newSize);
	}

	tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
	{
		if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) ||
		    FUnknownPrivate::iidEqual (iid, FUnknown::iid))
		{
			addRef ();
			*obj = static_cast<IPlugFrame*> (this);
			return kResultOk;
		}
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return ++refCount; }
	uint32 PLUGIN_API release () override
	{
		if (--refCount == 0)
		{
			delete this;
			return 0;
		}
		return refCount;
	}

private:
	uint32 refCount {1};
};

//------------------------------------------------------------------------
/** One plug-in instance with its editor view, not yet attached. */
class PlugEditor
{
public:
	static std::unique_ptr<PlugEditor> create (const vst3host::Module& module, std::string& error)
	{
		std::unique_ptr<PlugEditor> editor (new PlugEditor ());
		editor->plugin = vst3host::Plugin::create (module, error);
		if (!editor->plugin)
			return nullptr;
		editor->controller = editor->plugin->createController ();
		if (!editor->controller)
		{
			error = "no controller";
			return nullptr;
		}
		std::vector<uint8_t> state;
		if (editor->plugin->getState (state) == kResultOk && !state.empty ())
		{
			auto* stream = new MemoryStream ();
			int32 written = 0;
			stream->write (state.data (), static_cast<int32> (state.size ()), &written);
			stream->seek (0, IBStream::kIBSeekSet, nullptr);
			editor->controller->setComponentState (stream);
			stream->release ();
		}
		editor->handler = new vst3host::ComponentHandler (editor->controller, nullptr);
		editor->controller->setComponentHandler (editor->handler);
		editor->view = editor->controller->createView (Vst::ViewType::kEditor);
		if (!editor->view)
		{
			error = "no editor view";
			return nullptr;
		}
		editor->frame = new PlugFrame ();
		editor->view->setFrame (editor->frame);
		return editor;
	}

	~PlugEditor ()
	{
		if (abandoned)
			return;
		if (view)
		{
			if (attached)
				view->removed ();
			view->setFrame (nullptr);
			view->release ();
		}
		if (frame)
			frame->release ();
		if (controller)
		{
			controller->setComponentHandler (nullptr);
			controller->terminate ();
			controller = nullptr;
		}
		plugin.reset ();
		if (handler)
			handler->release ();
	}

	/** IPlugViewContentScaleSupport::setContentScaleFactor's answer. */
	tresult setContentScaleFactor (double factor)
	{
		IPlugViewContentScaleSupport* support = nullptr;
		if (view->queryInterface (IPlugViewContentScaleSupport::iid,
		                          reinterpret_cast<void**> (&support)) != kResultOk ||
		    !support)
			return kNoInterface;
		const tresult result = support->setContentScaleFactor (
		    static_cast<IPlugViewContentScaleSupport::ScaleFactor> (factor));
		support->release ();
		return result;
	}

	/** attached in parent; window () is then the child it made. */
	tresult attach (HWND parent)
	{
		const auto before = childWindows (parent);
		const tresult result = view->attached (parent, kPlatformTypeHWND);
		attached = result == kResultOk;
		editorWindow = nullptr;
		for (HWND child : childWindows (parent))
			if (std::find (before.begin (), before.end (), child) == before.end ())
				editorWindow = child;
		return result;
	}

	tresult remove ()
	{
		attached = false;
		return view->removed ();
	}

	ViewRect size () const
	{
		ViewRect r;
		view->getSize (&r);
		return r;
	}

	/** The module is gone: nothing of it may be called any more, so the
	    instance is left as it is. */
	void abandon () { abandoned = true; }

	Vst::IEditController* editController () const { return controller; }

	IPlugView* view {nullptr};
	PlugFrame* frame {nullptr};
	HWND editorWindow {nullptr};

private:
	PlugEditor () = default;

	std::unique_ptr<vst3host::Plugin> plugin;
	IPtr<Vst::IEditController> controller;
	vst3host::ComponentHandler* handler {nullptr};
	bool attached {false};
	bool abandoned {false};
};

//------------------------------------------------------------------------
/** A shown top-level host window at the screen's top-left corner. */
inline std::unique_ptr<vst3host::HostWindow> makeWindow (int width, int height, std::string& error)
{
	vst3host::HostWindow::Options options;
	options.title = "plughost";
	options.forCapture = true;
	auto window = vst3host::HostWindow::create (width, height, options, error);
	if (window)
		window->show ();
	return window;
}

} // namespace plughost
