// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor's child window on Windows.
//------------------------------------------------------------------------
#include "win32frame.h"

#include "d2ddrawcontext.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace VSTGUI {

namespace {

const wchar_t* const kWindowClassName = L"VSTGUIFrame";
ATOM windowClass = 0;
// Past this many rectangles in a paint's region their bounding box is drawn.
constexpr DWORD kMaxPaintRects = 16;

// Frames whose window is open: the platform layer's end closes them.
std::vector<Win32Frame*>& openFrames ()
{
	static std::vector<Win32Frame*> frames;
	return frames;
}

void forgetOpenFrame (Win32Frame* frame)
{
	auto& frames = openFrames ();
	frames.erase (std::remove (frames.begin (), frames.end (), frame), frames.end ());
}

LONG toPixels (CCoord points, double scaleFactor)
{
	return static_cast<LONG> (std::lround (points * scaleFactor));
}

//------------------------------------------------------------------------
unsigned char virtualKey (WPARAM key, LPARAM flags)
{
	switch (key)
	{
		case VK_BACK: return VKEY_BACK;
		case VK_TAB: return VKEY_TAB;
		case VK_CLEAR: return VKEY_CLEAR;
		// The keypad's Enter is the same key code, marked as extended.
		case VK_RETURN: return (flags & (1 << 24)) ? VKEY_ENTER : VKEY_RETURN;
		case VK_PAUSE: return VKEY_PAUSE;
		case VK_ESCAPE: return VKEY_ESCAPE;
		case VK_PRIOR: return VKEY_PAGEUP;
		case VK_NEXT: return VKEY_PAGEDOWN;
		case VK_END: return VKEY_END;
		case VK_HOME: return VKEY_HOME;
		case VK_LEFT: return VKEY_LEFT;
		case VK_UP: return VKEY_UP;
		case VK_RIGHT: return VKEY_RIGHT;
		case VK_DOWN: return VKEY_DOWN;
		case VK_SELECT: return VKEY_SELECT;
		case VK_PRINT: return VKEY_PRINT;
		case VK_SNAPSHOT: return VKEY_SNAPSHOT;
		case VK_INSERT: return VKEY_INSERT;
		case VK_DELETE: return VKEY_DELETE;
		default:
			if (key >= VK_F1 && key <= VK_F12)
				return static_cast<unsigned char> (VKEY_F1 + (key - VK_F1));
			return 0;
	}
}

unsigned char keyModifiers ()
{
	unsigned char modifier = 0;
	if (GetKeyState (VK_SHIFT) < 0)
		modifier |= MODIFIER_SHIFT;
	if (GetKeyState (VK_MENU) < 0)
		modifier |= MODIFIER_ALTERNATE;
	if (GetKeyState (VK_CONTROL) < 0)
		modifier |= MODIFIER_COMMAND;
	if (GetKeyState (VK_LWIN) < 0 || GetKeyState (VK_RWIN) < 0)
		modifier |= MODIFIER_CONTROL;
	return modifier;
}

} // namespace

//------------------------------------------------------------------------
SharedPointer<Win32Frame> Win32Frame::create (IPlatformFrameCallback* callback, const CRect& size,
                                              HWND parent, double scaleFactor)
{
	if (!parent || !IsWindow (parent) || !getD2DFactory ())
		return {};
	HINSTANCE instance = getModuleInstance ();
	if (!windowClass)
	{
		WNDCLASSEXW wc {};
		wc.cbSize = sizeof (wc);
		wc.style = CS_DBLCLKS;
		wc.lpfnWndProc = windowProc;
		wc.hInstance = instance;
		wc.hCursor = LoadCursorW (nullptr, reinterpret_cast<LPCWSTR> (IDC_ARROW));
		wc.lpszClassName = kWindowClassName;
		windowClass = RegisterClassExW (&wc);
		if (!windowClass)
			return {};
	}
	auto frame = owned (new Win32Frame (callback, size, scaleFactor));
	{
		// The window is made by the thread in the awareness the frame is
		// written for, whatever the host's thread has; Windows gives a child
		// its parent's awareness all the same unless the host hosts mixed
		// awareness. The host's thread gets its own back.
		ThreadDpiAwareness aware (perMonitorAwareContext ());
		frame->window = CreateWindowExW (
		    0, kWindowClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
		    toPixels (size.left, scaleFactor), toPixels (size.top, scaleFactor),
		    toPixels (size.getWidth (), scaleFactor), toPixels (size.getHeight (), scaleFactor),
		    parent, nullptr, instance, frame.get ());
	}
	if (!frame->window)
		return {};
	openFrames ().push_back (frame.get ());
	frame->dpi = getWindowDpi (frame->window);
	// The size given was read in the per-monitor context; a window that took
	// its unaware or system-aware parent's awareness measures in its own.
	frame->updateWindowRect ();
	return frame;
}

//------------------------------------------------------------------------
void Win32Frame::closeAllWindows (HINSTANCE instance)
{
	// A copy: each frame leaves the list.
	const auto frames = openFrames ();
	for (Win32Frame* frame : frames)
		frame->releaseWindow ();
	if (windowClass && UnregisterClassW (kWindowClassName, instance))
		windowClass = 0;
}

//------------------------------------------------------------------------
Win32Frame::Win32Frame (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor)
: IPlatformFrame (callback), size (size), scaleFactor (scaleFactor)
{
}

//------------------------------------------------------------------------
Win32Frame::~Win32Frame () noexcept
{
	releaseWindow ();
}

//------------------------------------------------------------------------
void Win32Frame::releaseWindow ()
{
	target.reset ();
	forgetOpenFrame (this);
	if (!window)
		return;
	HWND closing = window;
	window = nullptr;
	// No message reaches this object any more, whatever DestroyWindow sends.
	SetWindowLongPtrW (closing, GWLP_USERDATA, 0);
	if (captured && GetCapture () == closing)
		ReleaseCapture ();
	captured = false;
	DestroyWindow (closing);
}

//------------------------------------------------------------------------
bool Win32Frame::setSize (const CRect& newSize)
{
	size = newSize;
	updateWindowRect ();
	return true;
}

//------------------------------------------------------------------------
bool Win32Frame::getSize (CRect& result) const
{
	result = size;
	return true;
}

//------------------------------------------------------------------------
void Win32Frame::invalidRect (const CRect& rect)
{
	if (!window)
		return;
	CRect pixels (rect.left * scaleFactor, rect.top * scaleFactor, rect.right * scaleFactor,
	              rect.bottom * scaleFactor);
	pixels.makeIntegral ();
	RECT r {static_cast<LONG> (pixels.left), static_cast<LONG> (pixels.top),
	        static_cast<LONG> (pixels.right), static_cast<LONG> (pixels.bottom)};
	// Pixels of the window's own DPI, whichever thread context calls.
	ThreadDpiAwareness aware (windowAwarenessContext (window));
	InvalidateRect (window, &r, FALSE);
}

//------------------------------------------------------------------------
void Win32Frame::setScaleFactor (double factor)
{
	if (factor <= 0. || factor == scaleFactor)
		return;
	scaleFactor = factor;
	updateWindowRect ();
	if (window)
		InvalidateRect (window, nullptr, FALSE);
}

//------------------------------------------------------------------------
bool Win32Frame::setSizeAndScaleFactor (const CRect& newSize, double factor)
{
	const bool rescaled = factor > 0. && factor != scaleFactor;
	if (factor > 0.)
		scaleFactor = factor;
	size = newSize;
	updateWindowRect ();
	if (rescaled && window)
		InvalidateRect (window, nullptr, FALSE);
	return true;
}

//------------------------------------------------------------------------
void Win32Frame::updateWindowRect ()
{
	if (!window)
		return;
	ThreadDpiAwareness aware (windowAwarenessContext (window));
	SetWindowPos (window, nullptr, toPixels (size.left, scaleFactor), toPixels (size.top, scaleFactor),
	              toPixels (size.getWidth (), scaleFactor), toPixels (size.getHeight (), scaleFactor),
	              SWP_NOZORDER | SWP_NOACTIVATE);
}

//------------------------------------------------------------------------
void Win32Frame::takeFocus ()
{
	if (window)
		SetFocus (window);
}

//------------------------------------------------------------------------
void Win32Frame::setMouseCapture (bool state)
{
	if (!window || state == captured)
		return;
	captured = state;
	if (state)
		SetCapture (window);
	else if (GetCapture () == window)
		ReleaseCapture ();
}

//------------------------------------------------------------------------
bool Win32Frame::makeTarget ()
{
	if (target)
		return true;
	// 96 DPI: the target's units are pixels; the context scales points itself.
	const auto properties = D2D1::RenderTargetProperties (
	    D2D1_RENDER_TARGET_TYPE_DEFAULT,
	    D2D1::PixelFormat (DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE), 96.f, 96.f);
	if (FAILED (getD2DFactory ()->CreateDCRenderTarget (&properties, target.put ())))
		return false;
	targetId = nextRenderTargetId ();
	return true;
}

//------------------------------------------------------------------------
void Win32Frame::drawInto (HDC dc, const std::vector<RECT>& areas)
{
	// The picture goes into the device context before this returns, on this
	// thread: a window target would hand it to a swap chain, whose present
	// may land after the window's thread went idle (Wine then shows nothing
	// of it until the next message) or before the window is on the screen.
	RECT client {};
	GetClientRect (window, &client);
	if (areas.empty () || !makeTarget () || FAILED (target->BindDC (dc, &client)))
		return;
	CRect all;
	std::vector<CRect> rects;
	for (const RECT& area : areas)
	{
		if (area.right <= area.left || area.bottom <= area.top)
			continue;
		CRect points (area.left / scaleFactor, area.top / scaleFactor, area.right / scaleFactor,
		              area.bottom / scaleFactor);
		points.makeIntegral ();
		rects.push_back (points);
		all.unite (points);
	}
	if (rects.empty ())
		return;
	auto context = makeOwned<D2DDrawContext> (target.get (), targetId, scaleFactor);
	context->beginDraw (all);
	for (const CRect& r : rects)
	{
		context->saveGlobalState ();
		context->setClipRect (r);
		context->clearRect (r);
		callback->platformDrawRect (context, r);
		context->restoreGlobalState ();
	}
	if (context->endDraw () == static_cast<HRESULT> (D2DERR_RECREATE_TARGET))
	{
		// The device went away: a new target, and everything drawn again.
		target.reset ();
		InvalidateRect (window, nullptr, FALSE);
	}
}

//------------------------------------------------------------------------
void Win32Frame::drawAhead ()
{
	RECT client {};
	// A shown window gets its paint at once.
	if (!window || IsWindowVisible (window) || !GetClientRect (window, &client) ||
	    client.right <= 0 || client.bottom <= 0)
		return;
	HDC windowDc = GetDC (window);
	HDC dc = CreateCompatibleDC (windowDc);
	HBITMAP bitmap = CreateCompatibleBitmap (windowDc, client.right, client.bottom);
	ReleaseDC (window, windowDc);
	if (dc && bitmap)
	{
		HGDIOBJ old = SelectObject (dc, bitmap);
		drawInto (dc, {client});
		SelectObject (dc, old);
	}
	if (bitmap)
		DeleteObject (bitmap);
	if (dc)
		DeleteDC (dc);
}

//------------------------------------------------------------------------
void Win32Frame::paint ()
{
	// The update region's own rectangles, read before BeginPaint empties
	// it: two small areas far apart are drawn as two, not as the box around
	// them. Past a few, or without a region, the box is cheaper.
	std::vector<RECT> areas;
	if (HRGN region = CreateRectRgn (0, 0, 0, 0))
	{
		if (GetUpdateRgn (window, region, FALSE) == COMPLEXREGION)
		{
			std::vector<char> buffer (GetRegionData (region, 0, nullptr));
			auto* data = reinterpret_cast<RGNDATA*> (buffer.data ());
			if (buffer.size () >= sizeof (RGNDATAHEADER) &&
			    GetRegionData (region, static_cast<DWORD> (buffer.size ()), data) &&
			    data->rdh.nCount <= kMaxPaintRects)
			{
				const auto* rects = reinterpret_cast<const RECT*> (data->Buffer);
				areas.assign (rects, rects + data->rdh.nCount);
			}
		}
		DeleteObject (region);
	}
	PAINTSTRUCT ps;
	if (!BeginPaint (window, &ps))
		return;
	if (areas.empty ())
		areas.assign (1, ps.rcPaint);
	drawInto (ps.hdc, areas);
	EndPaint (window, &ps);
}

//------------------------------------------------------------------------
CPoint Win32Frame::toPoints (LPARAM position) const
{
	return {GET_X_LPARAM (position) / scaleFactor, GET_Y_LPARAM (position) / scaleFactor};
}

//------------------------------------------------------------------------
CButtonState Win32Frame::modifiers () const
{
	int32_t state = 0;
	if (GetKeyState (VK_SHIFT) < 0)
		state |= kShift;
	if (GetKeyState (VK_CONTROL) < 0)
		state |= kControl;
	if (GetKeyState (VK_MENU) < 0)
		state |= kAlt;
	if (GetKeyState (VK_LWIN) < 0 || GetKeyState (VK_RWIN) < 0)
		state |= kApple;
	return state;
}

//------------------------------------------------------------------------
CMouseEventResult Win32Frame::mouseDown (CButton button, LPARAM position, bool doubleClick)
{
	// The frame takes the mouse capture when a view follows the drag.
	CPoint where = toPoints (position);
	CButtonState buttons (button | modifiers () () | (doubleClick ? kDoubleClick : 0));
	return callback->platformOnMouseDown (where, buttons);
}

//------------------------------------------------------------------------
CMouseEventResult Win32Frame::mouseUp (CButton button, LPARAM position)
{
	CPoint where = toPoints (position);
	CButtonState buttons (button | modifiers () ());
	return callback->platformOnMouseUp (where, buttons);
}

//------------------------------------------------------------------------
Win32Frame::KeyResult Win32Frame::keyEvent (UINT message, WPARAM wParam, LPARAM lParam)
{
	VstKeyCode key;
	key.modifier = keyModifiers ();
	if (message == WM_CHAR || message == WM_SYSCHAR)
	{
		const auto unit = static_cast<wchar_t> (wParam);
		if (unit >= 0xD800 && unit < 0xDC00)
		{
			highSurrogate = unit;
			return KeyResult::kIgnored;
		}
		int32_t character = unit;
		if (unit >= 0xDC00 && unit < 0xE000)
		{
			if (!highSurrogate)
				return KeyResult::kIgnored;
			character = 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
		}
		highSurrogate = 0;
		// Control characters came as virtual keys with their key-down.
		if (character < 0x20 || character == 0x7F)
			return KeyResult::kIgnored;
		key.character = character;
		// Shift made the character what it is; it is no modifier of it. Nor
		// are Ctrl and Alt together: that is AltGr ("@" on German keyboards).
		key.modifier &= ~MODIFIER_SHIFT;
		if ((key.modifier & MODIFIER_COMMAND) && (key.modifier & MODIFIER_ALTERNATE))
			key.modifier &= ~(MODIFIER_COMMAND | MODIFIER_ALTERNATE);
		return callback->platformOnKeyDown (key) ? KeyResult::kUsed : KeyResult::kUnused;
	}
	switch (wParam)
	{
		// Modifiers alone are nobody's key; the system keeps their state.
		case VK_SHIFT:
		case VK_CONTROL:
		case VK_MENU:
		case VK_LWIN:
		case VK_RWIN:
		case VK_CAPITAL:
		// Typed text (SendInput's and input methods' too) comes as WM_CHAR.
		case VK_PACKET:
		case VK_PROCESSKEY:
			return KeyResult::kIgnored;
		default:
			break;
	}
	const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
	key.virt = virtualKey (wParam, lParam);
	if (key.virt == 0)
	{
		const bool ctrlAlone = (key.modifier & MODIFIER_COMMAND) && !(key.modifier & MODIFIER_ALTERNATE);
		if (ctrlAlone && wParam >= 'A' && wParam <= 'Z')
			// Ctrl with a letter or digit brings no character: the key itself.
			key.character = static_cast<int32_t> (wParam - 'A' + 'a');
		else if (ctrlAlone && wParam >= '0' && wParam <= '9')
			key.character = static_cast<int32_t> (wParam);
		else if (MapVirtualKeyW (static_cast<UINT> (wParam), MAPVK_VK_TO_CHAR) != 0)
		{
			// Its character follows as WM_CHAR; should nobody use that, the
			// key-down goes on to the host with it.
			if (down)
				pendingKeyDown = {message, wParam, lParam};
			return KeyResult::kIgnored;
		}
		else
			return KeyResult::kUnused; // a function key and the like
	}
	const bool used = down ? callback->platformOnKeyDown (key) : callback->platformOnKeyUp (key);
	return used ? KeyResult::kUsed : KeyResult::kUnused;
}

//------------------------------------------------------------------------
LRESULT CALLBACK Win32Frame::windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	if (message == WM_NCCREATE)
	{
		auto* create = reinterpret_cast<CREATESTRUCTW*> (lParam);
		SetWindowLongPtrW (window, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (create->lpCreateParams));
	}
	auto* frame = reinterpret_cast<Win32Frame*> (GetWindowLongPtrW (window, GWLP_USERDATA));
	if (!frame)
		return DefWindowProcW (window, message, wParam, lParam);
	if (message == WM_NCCREATE)
		frame->window = window;
	// A handler may end in the frame's last reference going (the editor
	// closed from inside an event).
	SharedPointer<Win32Frame> guard (frame);
	return frame->handleMessage (message, wParam, lParam);
}

//------------------------------------------------------------------------
LRESULT Win32Frame::handleMessage (UINT message, WPARAM wParam, LPARAM lParam)
{
	switch (message)
	{
		case WM_PAINT:
			paint ();
			return 0;
		case WM_ERASEBKGND:
			return 1; // everything is painted
		case WM_PRINTCLIENT:
		{
			// PrintWindow and WM_PRINT: the whole window into their context.
			RECT client {};
			GetClientRect (window, &client);
			drawInto (reinterpret_cast<HDC> (wParam), {client});
			return 0;
		}
		case WM_SIZE:
			InvalidateRect (window, nullptr, FALSE);
			return 0;
		case WM_LBUTTONDOWN:
		case WM_LBUTTONDBLCLK:
			mouseDown (kLButton, lParam, message == WM_LBUTTONDBLCLK);
			return 0;
		case WM_MBUTTONDOWN:
		case WM_MBUTTONDBLCLK:
			mouseDown (kMButton, lParam, message == WM_MBUTTONDBLCLK);
			return 0;
		case WM_RBUTTONDOWN:
		case WM_RBUTTONDBLCLK:
			mouseDown (kRButton, lParam, message == WM_RBUTTONDBLCLK);
			return 0;
		case WM_LBUTTONUP:
			mouseUp (kLButton, lParam);
			return 0;
		case WM_MBUTTONUP:
			mouseUp (kMButton, lParam);
			return 0;
		case WM_RBUTTONUP:
			mouseUp (kRButton, lParam);
			return 0;
		case WM_MOUSEMOVE:
		{
			if (!trackingMouse)
			{
				TRACKMOUSEEVENT track {sizeof (track), TME_LEAVE, window, 0};
				trackingMouse = TrackMouseEvent (&track) != FALSE;
			}
			CPoint where = toPoints (lParam);
			int32_t buttons = modifiers () ();
			if (wParam & MK_LBUTTON)
				buttons |= kLButton;
			if (wParam & MK_MBUTTON)
				buttons |= kMButton;
			if (wParam & MK_RBUTTON)
				buttons |= kRButton;
			callback->platformOnMouseMoved (where, buttons);
			return 0;
		}
		case WM_MOUSELEAVE:
		{
			trackingMouse = false;
			POINT p {};
			GetCursorPos (&p);
			ScreenToClient (window, &p);
			CPoint where (p.x / scaleFactor, p.y / scaleFactor);
			callback->platformOnMouseExited (where, modifiers ());
			return 0;
		}
		case WM_CAPTURECHANGED:
			if (reinterpret_cast<HWND> (lParam) != window)
				captured = false;
			return 0;
		case WM_MOUSEWHEEL:
		case WM_MOUSEHWHEEL:
		{
			// The position comes in screen pixels.
			POINT p {GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam)};
			ScreenToClient (window, &p);
			const CPoint where (p.x / scaleFactor, p.y / scaleFactor);
			const float distance =
			    static_cast<float> (GET_WHEEL_DELTA_WPARAM (wParam)) / static_cast<float> (WHEEL_DELTA);
			const auto axis = message == WM_MOUSEWHEEL ? kMouseWheelAxisY : kMouseWheelAxisX;
			if (callback->platformOnMouseWheel (where, axis, distance, modifiers ()))
				return 0;
			break;
		}
		case WM_KEYDOWN:
		case WM_KEYUP:
		case WM_SYSKEYDOWN:
		case WM_SYSKEYUP:
		case WM_CHAR:
		case WM_SYSCHAR:
		{
			const bool character = message == WM_CHAR || message == WM_SYSCHAR;
			const KeyResult result = keyEvent (message, wParam, lParam);
			HWND parent = GetParent (window);
			switch (result)
			{
				case KeyResult::kUsed:
					if (character)
						pendingKeyDown = {};
					return 0;
				case KeyResult::kUnused:
					// The host's own keys (its transport, its shortcuts) keep
					// working while the editor has the focus. A character
					// nobody used brings its key-down along first: hosts take
					// their shortcuts from key-downs.
					if (!parent)
						break;
					if (character && pendingKeyDown.message)
					{
						SendMessageW (parent, pendingKeyDown.message, pendingKeyDown.key, pendingKeyDown.flags);
						// Once per key, however often it repeats; a key-up
						// that went elsewhere leaves its entry, so few are kept.
						if (std::find (keysSentOn.begin (), keysSentOn.end (), pendingKeyDown.key) == keysSentOn.end ())
						{
							if (keysSentOn.size () >= 16)
								keysSentOn.erase (keysSentOn.begin ());
							keysSentOn.push_back (pendingKeyDown.key);
						}
						pendingKeyDown = {};
					}
					return SendMessageW (parent, message, wParam, lParam);
				case KeyResult::kIgnored:
				{
					// The key-up of a key that went on to the host goes there too.
					auto sent = std::find (keysSentOn.begin (), keysSentOn.end (), wParam);
					if ((message == WM_KEYUP || message == WM_SYSKEYUP) && sent != keysSentOn.end ())
					{
						keysSentOn.erase (sent);
						if (parent)
							return SendMessageW (parent, message, wParam, lParam);
					}
					break;
				}
			}
			break;
		}
		case WM_GETDLGCODE:
		{
			// A dialog-based host keeps Tab, Return, Escape and the arrows for
			// its own navigation unless the focused child asks for them: the
			// editor asks while one of its views has the keyboard (a control
			// the arrows move, a text being edited), and leaves Tab to the
			// dialog when no other view of its own is there to go to, so the
			// dialog moves on (and a text is committed). The rest of the time
			// the host's keys stay the host's.
			if (!callback->platformWantsAllKeys ())
				return 0;
			const auto* msg = reinterpret_cast<const MSG*> (lParam);
			if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_TAB &&
			    !callback->platformWantsTab ())
				return DLGC_WANTCHARS | DLGC_WANTARROWS;
			return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
		}
		case WM_SETFOCUS:
			callback->platformOnActivate (true);
			return 0;
		case WM_KILLFOCUS:
			callback->platformOnActivate (false);
			return 0;
		case WM_DPICHANGED_AFTERPARENT:
			// Moved to a monitor of another DPI (per-monitor-aware windows
			// only): the editor picks the new scale and asks the host for
			// the size that goes with it.
			dpi = getWindowDpi (window);
			callback->platformOnScaleFactorChanged (dpi.scale ());
			return 0;
		case WM_NCDESTROY:
			// The host destroyed its window with the editor still in it.
			SetWindowLongPtrW (window, GWLP_USERDATA, 0);
			target.reset ();
			forgetOpenFrame (this);
			window = nullptr;
			return 0;
		default:
			break;
	}
	return DefWindowProcW (window, message, wParam, lParam);
}

} // namespace VSTGUI
