// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's top-level window on Windows.
//------------------------------------------------------------------------
#include "vst3host/win32/hostwindow.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include <wincodec.h>

namespace vst3host {

namespace {

const wchar_t* const kClassName = L"ZelkHostWindow";


template <class T>
struct Released
{
	T* ptr {nullptr};
	~Released ()
	{
		if (ptr)
			ptr->Release ();
	}
};

} // namespace

//------------------------------------------------------------------------
bool writePng (const Image& image, const std::string& path, std::string& error)
{
	// COM for WIC, for as long as this takes.
	const HRESULT init = CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED);
	bool ok = false;
	{
		Released<IWICImagingFactory> wic;
		Released<IWICBitmap> bitmap;
		Released<IWICStream> stream;
		Released<IWICBitmapEncoder> encoder;
		Released<IWICBitmapFrameEncode> frame;
		WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
		// 0xAARRGGBB words are B, G, R, A bytes in memory.
		ok = SUCCEEDED (CoCreateInstance (CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
		                                  __uuidof (IWICImagingFactory),
		                                  reinterpret_cast<void**> (&wic.ptr))) &&
		     SUCCEEDED (wic.ptr->CreateBitmapFromMemory (
		         static_cast<UINT> (image.width), static_cast<UINT> (image.height),
		         GUID_WICPixelFormat32bppBGRA, static_cast<UINT> (image.width * 4),
		         static_cast<UINT> (image.pixels.size () * 4),
		         reinterpret_cast<BYTE*> (const_cast<uint32_t*> (image.pixels.data ())), &bitmap.ptr)) &&
		     SUCCEEDED (wic.ptr->CreateStream (&stream.ptr)) &&
		     SUCCEEDED (stream.ptr->InitializeFromFilename (VST3::StringConvert::toWide (path).c_str (),
		                                                    GENERIC_WRITE)) &&
		     SUCCEEDED (wic.ptr->CreateEncoder (GUID_ContainerFormatPng, nullptr, &encoder.ptr)) &&
		     SUCCEEDED (encoder.ptr->Initialize (stream.ptr, WICBitmapEncoderNoCache)) &&
		     SUCCEEDED (encoder.ptr->CreateNewFrame (&frame.ptr, nullptr)) &&
		     SUCCEEDED (frame.ptr->Initialize (nullptr)) &&
		     SUCCEEDED (frame.ptr->SetSize (static_cast<UINT> (image.width),
		                                    static_cast<UINT> (image.height))) &&
		     SUCCEEDED (frame.ptr->SetPixelFormat (&format)) &&
		     SUCCEEDED (frame.ptr->WriteSource (bitmap.ptr, nullptr)) &&
		     SUCCEEDED (frame.ptr->Commit ()) && SUCCEEDED (encoder.ptr->Commit ());
	}
	if (init == S_OK || init == S_FALSE)
		CoUninitialize ();
	if (!ok)
		error = "cannot write " + path;
	return ok;
}

//------------------------------------------------------------------------
std::unique_ptr<HostWindow> HostWindow::create (int width, int height, const Options& options,
                                                std::string& error)
{
	HINSTANCE instance = GetModuleHandleW (nullptr);
	WNDCLASSEXW wc {};
	wc.cbSize = sizeof (wc);
	wc.lpfnWndProc = windowProc;
	wc.hInstance = instance;
	wc.hCursor = LoadCursorW (nullptr, reinterpret_cast<LPCWSTR> (IDC_ARROW));
	wc.hbrBackground = static_cast<HBRUSH> (GetStockObject (BLACK_BRUSH));
	wc.lpszClassName = kClassName;
	RegisterClassExW (&wc); // fails harmlessly when a window made it already

	std::unique_ptr<HostWindow> window (new HostWindow ());
	window->w = width;
	window->h = height;
	window->style = options.forCapture ? WS_POPUP
	                                   : (options.resizable ? WS_OVERLAPPEDWINDOW
	                                                        : WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX));
	RECT r {0, 0, width, height};
	AdjustWindowRect (&r, window->style, FALSE);
	const int x = options.forCapture ? 0 : CW_USEDEFAULT;
	const int y = options.forCapture ? 0 : CW_USEDEFAULT;
	const std::wstring title = VST3::StringConvert::toWide (options.title);
	window->hwnd = CreateWindowExW (options.forCapture ? WS_EX_TOPMOST : 0, kClassName, title.c_str (),
	                                window->style | WS_CLIPCHILDREN, x, y, r.right - r.left,
	                                r.bottom - r.top, nullptr, nullptr, instance, window.get ());
	if (!window->hwnd)
	{
		error = "cannot make a window (is there a display?)";
		return nullptr;
	}
	return window;
}

//------------------------------------------------------------------------
HostWindow::~HostWindow ()
{
	if (hwnd)
	{
		SetWindowLongPtrW (hwnd, GWLP_USERDATA, 0);
		DestroyWindow (hwnd);
	}
}

//------------------------------------------------------------------------
HWND HostWindow::child () const
{
	return GetWindow (hwnd, GW_CHILD);
}

//------------------------------------------------------------------------
void HostWindow::show ()
{
	ShowWindow (hwnd, SW_SHOWNORMAL);
	UpdateWindow (hwnd);
}

//------------------------------------------------------------------------
void HostWindow::resize (int width, int height)
{
	w = width;
	h = height;
	RECT r {0, 0, width, height};
	AdjustWindowRect (&r, style, FALSE);
	inResize = true;
	SetWindowPos (hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
	              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
	inResize = false;
}

//------------------------------------------------------------------------
bool HostWindow::takeUserResize (int& width, int& height)
{
	if (!userResized)
		return false;
	userResized = false;
	width = userWidth;
	height = userHeight;
	return true;
}

//------------------------------------------------------------------------
bool HostWindow::capture (Image& image, std::string& error) const
{
	HWND editor = child ();
	if (!editor)
	{
		error = "the window holds no editor";
		return false;
	}
	RECT client {};
	GetClientRect (editor, &client);
	const int width = client.right;
	const int height = client.bottom;
	if (width <= 0 || height <= 0)
	{
		error = "the editor's window is empty";
		return false;
	}
	BITMAPINFO info {};
	info.bmiHeader.biSize = sizeof (info.bmiHeader);
	info.bmiHeader.biWidth = width;
	info.bmiHeader.biHeight = -height; // top row first
	info.bmiHeader.biPlanes = 1;
	info.bmiHeader.biBitCount = 32;
	info.bmiHeader.biCompression = BI_RGB;
	HDC screen = GetDC (nullptr);
	HDC dc = CreateCompatibleDC (screen);
	void* bits = nullptr;
	HBITMAP dib = CreateDIBSection (dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
	bool ok = false;
	if (dib && bits)
	{
		HGDIOBJ old = SelectObject (dc, dib);
		ok = PrintWindow (editor, dc, PW_CLIENTONLY) != FALSE;
		GdiFlush ();
		if (ok)
		{
			image.width = width;
			image.height = height;
			image.pixels.assign (static_cast<const uint32_t*> (bits),
			                     static_cast<const uint32_t*> (bits) + static_cast<size_t> (width) * height);
			for (auto& p : image.pixels)
				p |= 0xff000000u; // the window is opaque
		}
		SelectObject (dc, old);
		DeleteObject (dib);
	}
	DeleteDC (dc);
	ReleaseDC (nullptr, screen);
	if (!ok)
		error = "the editor's window cannot be printed";
	return ok;
}

//------------------------------------------------------------------------
void HostWindow::dispatchMessages ()
{
	MSG message;
	while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
	{
		TranslateMessage (&message);
		DispatchMessageW (&message);
	}
}

//------------------------------------------------------------------------
bool HostWindow::runUntil (const std::function<bool ()>& done, std::chrono::milliseconds timeout)
{
	const auto end = std::chrono::steady_clock::now () + timeout;
	for (;;)
	{
		dispatchMessages ();
		if (done ())
			return true;
		const auto now = std::chrono::steady_clock::now ();
		if (now >= end)
			return false;
		// Sleeps until a message arrives, at most until the end, and looks at
		// done () again now and then for what no message announces.
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - now).count ();
		MsgWaitForMultipleObjects (0, nullptr, FALSE, static_cast<DWORD> (left < 20 ? left : 20),
		                           QS_ALLINPUT);
	}
}

//------------------------------------------------------------------------
LRESULT CALLBACK HostWindow::windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	if (message == WM_NCCREATE)
		SetWindowLongPtrW (window, GWLP_USERDATA,
		                   reinterpret_cast<LONG_PTR> (reinterpret_cast<CREATESTRUCTW*> (lParam)->lpCreateParams));
	auto* self = reinterpret_cast<HostWindow*> (GetWindowLongPtrW (window, GWLP_USERDATA));
	if (self)
	{
		switch (message)
		{
			case WM_CLOSE:
				// The host decides when the window goes: after the editor.
				self->closeRequest = true;
				return 0;
			case WM_KEYDOWN:
			case WM_SYSKEYDOWN:
				self->keys.push_back (static_cast<UINT> (wParam));
				break;
			case WM_SIZE:
				if (!self->inResize && wParam != SIZE_MINIMIZED &&
				    (LOWORD (lParam) != self->w || HIWORD (lParam) != self->h))
				{
					self->userWidth = LOWORD (lParam);
					self->userHeight = HIWORD (lParam);
					self->userResized = true;
				}
				break;
			default:
				break;
		}
	}
	return DefWindowProcW (window, message, wParam, lParam);
}

} // namespace vst3host
