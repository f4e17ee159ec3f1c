// SPDX-License-Identifier: GPL-3.0-or-later
// The editor library's Windows backend, under Wine in the Windows build:
// Direct2D drawing where Wine differs from Windows (arcs, text under a scale
// factor, fonts the system lacks), WIC images and their 2x twins, the
// offscreen frame against the window printed the way Windows prints it, and
// the child window itself driven with real input (SetCursorPos, SendInput):
// mouse in points at any scale, capture during drags, wheel, keys after the
// focus, keys left to the host, a value box's and a focused knob's keys in
// a dialog-based host, partial redraws, timers; and long file paths.
#include "tempresources.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/controls/ctextlabel.h"
#include "vstgui/lib/cvstguitimer.h"
#include "vstgui/lib/platform/platformfactory.h"
#include "vstgui/lib/platform/platformoffscreen.h"
#include "vstgui/lib/platform/win32/win32factory.h"
#include "vstgui/lib/platform/win32/win32filepath.h"
#include "platformenvironment.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

//------------------------------------------------------------------------
// A view that draws through a function and records what reaches it.
class Probe : public CView
{
public:
	using DrawFunc = std::function<void (CDrawContext*, const CRect&)>;

	explicit Probe (const CRect& size, DrawFunc drawFunc = {}) : CView (size), drawFunc (std::move (drawFunc))
	{
	}

	void draw (CDrawContext* context) override
	{
		++draws;
		if (drawFunc)
			drawFunc (context, getViewSize ());
	}
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override
	{
		record ("down", where, buttons);
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override
	{
		if (buttons.isLeftButton ())
			record ("drag", where, buttons);
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override
	{
		record ("up", where, buttons);
		return kMouseEventHandled;
	}
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState&) override
	{
		wheel.push_back ({axis, distance, where});
		return true;
	}
	int32_t onKeyDown (VstKeyCode& key) override
	{
		keys.push_back (key);
		return useKeys ? 1 : -1;
	}

	struct Mouse
	{
		std::string what;
		CPoint where;
		int32_t buttons;
	};
	struct Wheel
	{
		CMouseWheelAxis axis;
		float distance;
		CPoint where;
	};
	std::vector<Mouse> mouse;
	std::vector<Wheel> wheel;
	std::vector<VstKeyCode> keys;
	bool useKeys {true};
	int draws {0};

private:
	void record (const char* what, const CPoint& where, const CButtonState& buttons)
	{
		mouse.push_back ({what, where, buttons ()});
	}
	DrawFunc drawFunc;
};

// A host built on dialog windows: its loop gives every message to
// IsDialogMessage first, which keeps Tab, Return, Escape and the arrows
// unless the focused child asks for them.
HWND dialogHost = nullptr;

void pump (std::chrono::milliseconds time)
{
	const auto end = std::chrono::steady_clock::now () + time;
	do
	{
		MSG message;
		while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
		{
			if (dialogHost && IsDialogMessageW (dialogHost, &message))
				continue;
			TranslateMessage (&message);
			DispatchMessageW (&message);
		}
		MsgWaitForMultipleObjects (0, nullptr, FALSE, 5, QS_ALLINPUT);
	} while (std::chrono::steady_clock::now () < end);
}

bool pumpUntil (const std::function<bool ()>& done, std::chrono::milliseconds timeout)
{
	const auto end = std::chrono::steady_clock::now () + timeout;
	while (!done ())
	{
		if (std::chrono::steady_clock::now () > end)
			return false;
		pump (std::chrono::milliseconds (10));
	}
	return true;
}

//------------------------------------------------------------------------
// A frame of its own size drawn offscreen; pixels read in device pixels.
struct Offscreen
{
	Offscreen (const CRect& size, double scale)
	{
		frame = new CFrame (size);
		frame->setBackgroundColor (kBlackCColor);
		EXPECT_TRUE (frame->open (nullptr, PlatformType::kOffscreen, scale));
	}
	~Offscreen () { frame->close (); }
	OffscreenFrame* image () const { return static_cast<OffscreenFrame*> (frame->getPlatformFrame ()); }
	void draw () const
	{
		ASSERT_TRUE (image ()->canDraw ()) << "Direct2D cannot draw here (under Wine: no X display)";
		image ()->drawAll ();
	}
	bool lit (int x, int y) const
	{
		const CColor c = image ()->getPixel (x, y);
		return c.red > 128 || c.green > 128 || c.blue > 128;
	}
	// The box of lit pixels inside r (device pixels); empty when none.
	CRect inkBox (const CRect& r) const
	{
		CRect box (1e9, 1e9, -1e9, -1e9);
		for (int y = int (r.top); y < int (r.bottom); ++y)
			for (int x = int (r.left); x < int (r.right); ++x)
				if (lit (x, y))
					box = CRect (std::min (box.left, CCoord (x)), std::min (box.top, CCoord (y)),
					             std::max (box.right, CCoord (x + 1)), std::max (box.bottom, CCoord (y + 1)));
		return box.left > box.right ? CRect () : box;
	}

	CFrame* frame;
};

//------------------------------------------------------------------------
TEST (Direct2DDrawingTest, ArcsAreCurvesNotChords)
{
	Offscreen off (CRect (0, 0, 100, 50), 1.);
	off.frame->addView (new Probe (CRect (0, 0, 100, 50), [] (CDrawContext* c, const CRect&) {
		c->setFillColor (kRedCColor);
		c->drawArc (CRect (0, 0, 40, 40), 0.f, 90.f, kDrawFilled); // the lower right quarter
		c->setFrameColor (kGreenCColor);
		c->setLineWidth (2.);
		c->drawArc (CRect (50, 0, 90, 40), 180.f, 0.f, kDrawStroked); // the upper half, clockwise
	}));
	off.draw ();
	EXPECT_TRUE (off.lit (22, 22)) << "inside the pie";
	// Beyond the chord from (40, 20) to (20, 40), inside the circle.
	EXPECT_TRUE (off.lit (32, 31));
	EXPECT_FALSE (off.lit (15, 15)) << "the upper left quarter stays empty";
	EXPECT_FALSE (off.lit (38, 38)) << "outside the circle";
	EXPECT_TRUE (off.lit (70, 0) || off.lit (70, 1)) << "the top of the half circle";
	EXPECT_TRUE (off.lit (50, 18) || off.lit (50, 19)) << "its left end";
	EXPECT_FALSE (off.lit (70, 20)) << "its centre";
	EXPECT_FALSE (off.lit (70, 39)) << "the lower half";
}

//------------------------------------------------------------------------
TEST (Direct2DDrawingTest, TextOfAFamilyTheSystemLacksStillShows)
{
	// Wine's DirectWrite draws nothing for a family it does not have; the
	// backend asks and takes one it has.
	for (const char* family : {"No Such Family Zelk", "Arial", "DejaVu Sans"})
	{
		SCOPED_TRACE (family);
		const std::wstring resolved = getWin32Factory ().getFontCache ().resolveFamily (family);
		ComPtr<IDWriteFontCollection> fonts;
		ASSERT_TRUE (SUCCEEDED (getDWriteFactory ()->GetSystemFontCollection (fonts.put (), FALSE)));
		UINT32 index = 0;
		BOOL exists = FALSE;
		fonts->FindFamilyName (resolved.c_str (), &index, &exists);
		EXPECT_TRUE (exists);

		auto font = makeOwned<CFontDesc> (family, 14., kBoldFace);
		Offscreen off (CRect (0, 0, 120, 30), 1.);
		auto* label = new CTextLabel (CRect (0, 0, 120, 30), "Hello");
		label->setFont (font);
		label->setFontColor (kWhiteCColor);
		label->setBackColor (kBlackCColor);
		off.frame->addView (label);
		off.draw ();
		const CRect ink = off.inkBox (CRect (0, 0, 120, 30));
		EXPECT_GT (ink.getWidth (), 20.);
		EXPECT_GT (ink.getHeight (), 6.);
	}
}

//------------------------------------------------------------------------
TEST (Direct2DDrawingTest, TextGrowsWithTheScaleFactor)
{
	// Small text under a scale factor: Wine draws the glyphs of a scaled
	// target at their unscaled size unless they are laid out in pixels.
	CRect ink[2];
	for (int i = 0; i < 2; ++i)
	{
		const double scale = i + 1.;
		Offscreen off (CRect (0, 0, 120, 30), scale);
		auto* label = new CTextLabel (CRect (0, 0, 120, 30), "Degree 90");
		label->setFont (kNormalFontSmall);
		label->setFontColor (kWhiteCColor);
		label->setBackColor (kBlackCColor);
		off.frame->addView (label);
		off.draw ();
		ink[i] = off.inkBox (CRect (0, 0, 120 * scale, 30 * scale));
	}
	ASSERT_GT (ink[0].getWidth (), 10.);
	EXPECT_NEAR (ink[1].getWidth (), 2 * ink[0].getWidth (), 4.);
	EXPECT_NEAR (ink[1].getHeight (), 2 * ink[0].getHeight (), 3.);
	// Centred the same way at both scales.
	EXPECT_NEAR (ink[1].getCenter ().x, 2 * ink[0].getCenter ().x, 3.);
	EXPECT_NEAR (ink[1].getCenter ().y, 2 * ink[0].getCenter ().y, 3.);
}

//------------------------------------------------------------------------
// PNG files written by the offscreen frame: a solid colour of a size.
void writeSolidPng (const TempResources& resources, const std::string& name, int size, const CColor& color)
{
	Offscreen off (CRect (0, 0, size, size), 1.);
	off.frame->setBackgroundColor (color);
	off.draw ();
	ASSERT_TRUE (off.image ()->writePNG ((resources.path () / name).u8string ()));
}

TEST (WICBitmapTest, TwinDrawnAboveOne)
{
	TempResources resources;
	writeSolidPng (resources, "dot.png", 4, kRedCColor);
	writeSolidPng (resources, "dot_2.0x.png", 8, kBlueCColor);
	auto bitmap = makeOwned<CBitmap> ("dot.png");
	ASSERT_TRUE (bitmap->isLoaded ());
	EXPECT_EQ (bitmap->getWidth (), 4.);

	struct Case
	{
		double scale;
		CColor expected;
	};
	// Never a stretched 1x: from above 1 the finer version, drawn smaller.
	const Case cases[] = {{1., kRedCColor}, {1.25, kBlueCColor}, {1.5, kBlueCColor}, {2., kBlueCColor}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.scale);
		Offscreen off (CRect (0, 0, 20, 20), c.scale);
		off.frame->addView (new Probe (CRect (0, 0, 20, 20), [&] (CDrawContext* context, const CRect&) {
			context->drawBitmap (bitmap, CRect (2, 2, 6, 6));
			context->drawBitmap (bitmap, CRect (10, 10, 14, 14), CPoint (), 0.5f);
		}));
		off.draw ();
		EXPECT_EQ (off.image ()->getPixel (int (4 * c.scale), int (4 * c.scale)), c.expected);
		EXPECT_EQ (off.image ()->getPixel (int (8 * c.scale), int (8 * c.scale)), kBlackCColor);
		const CColor half = off.image ()->getPixel (int (12 * c.scale), int (12 * c.scale));
		EXPECT_NEAR (half.red + half.blue, 128, 2) << "half the colour over black";
	}
}

TEST (WICBitmapTest, OffsetShowsAnotherPartAndNothingBeyondTheImage)
{
	TempResources resources;
	// Two frames stacked: red above, green below, as a button's images are.
	{
		Offscreen off (CRect (0, 0, 4, 8), 1.);
		off.frame->addView (new Probe (CRect (0, 0, 4, 8), [] (CDrawContext* c, const CRect&) {
			c->setFillColor (kRedCColor);
			c->drawRect (CRect (0, 0, 4, 4), kDrawFilled);
			c->setFillColor (kGreenCColor);
			c->drawRect (CRect (0, 4, 4, 8), kDrawFilled);
		}));
		off.draw ();
		ASSERT_TRUE (off.image ()->writePNG ((resources.path () / "frames.png").u8string ()));
	}
	auto bitmap = makeOwned<CBitmap> ("frames.png");
	ASSERT_TRUE (bitmap->isLoaded ());
	Offscreen off (CRect (0, 0, 20, 20), 1.);
	off.frame->addView (new Probe (CRect (0, 0, 20, 20), [&] (CDrawContext* c, const CRect&) {
		c->drawBitmap (bitmap, CRect (0, 0, 4, 4), CPoint (0, 4)); // the lower frame
		c->drawBitmap (bitmap, CRect (10, 10, 20, 20), CPoint (2, 6)); // mostly beyond it
	}));
	off.draw ();
	EXPECT_EQ (off.image ()->getPixel (1, 1), kGreenCColor);
	EXPECT_EQ (off.image ()->getPixel (11, 11), kGreenCColor);
	EXPECT_EQ (off.image ()->getPixel (15, 11), kBlackCColor);
	EXPECT_EQ (off.image ()->getPixel (11, 15), kBlackCColor);
}

TEST (WICBitmapTest, OnlyPngDecodes)
{
	const std::string notAnImage = "plug.uidesc";
	EXPECT_FALSE (getPlatformFactory ().createBitmapFromMemory (notAnImage.data (), notAnImage.size (), 1.));
	EXPECT_FALSE (getPlatformFactory ().createBitmapFromMemory (nullptr, 0, 1.));
	// A BMP header: WIC could read it, the library takes PNG only.
	const std::string bmp ("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
	                       "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xff\0",
	                       58);
	EXPECT_FALSE (getPlatformFactory ().createBitmapFromMemory (bmp.data (), bmp.size (), 1.));
}

//------------------------------------------------------------------------
// The child window inside a top-level window of the test, at the screen's
// top-left corner, so screen pixels are window pixels.
class WindowTest : public ::testing::TestWithParam<double>
{
protected:
	static LRESULT CALLBACK hostProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
	{
		if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
			hostKeys ().push_back (static_cast<UINT> (wParam));
		if (message == WM_COMMAND && (LOWORD (wParam) == IDOK || LOWORD (wParam) == IDCANCEL))
			hostCommands ().push_back (LOWORD (wParam));
		return DefWindowProcW (window, message, wParam, lParam);
	}
	static std::vector<UINT>& hostKeys ()
	{
		static std::vector<UINT> keys;
		return keys;
	}
	// What a dialog's Return and Escape became: IDOK, IDCANCEL.
	static std::vector<WORD>& hostCommands ()
	{
		static std::vector<WORD> commands;
		return commands;
	}

	void SetUp () override
	{
		scale = GetParam ();
		WNDCLASSW wc {};
		wc.lpfnWndProc = hostProc;
		wc.hInstance = GetModuleHandleW (nullptr);
		wc.lpszClassName = L"ZelkTestHost";
		RegisterClassW (&wc);
		host = CreateWindowExW (WS_EX_TOPMOST, L"ZelkTestHost", L"", WS_POPUP | WS_VISIBLE, 0, 0,
		                        int (300 * scale), int (200 * scale), nullptr, nullptr, wc.hInstance, nullptr);
		ASSERT_TRUE (host);
		SetForegroundWindow (host);
		frame = new CFrame (CRect (0, 0, 300, 200));
		frame->setBackgroundColor (CColor (0, 0, 128));
		probe = new Probe (CRect (50, 50, 150, 100), [] (CDrawContext* c, const CRect& r) {
			c->setFillColor (kRedCColor);
			c->drawRect (r, kDrawFilled);
		});
		other = new Probe (CRect (200, 50, 250, 100));
		frame->addView (probe);
		frame->addView (other);
		ASSERT_TRUE (frame->open (host, PlatformType::kHWND, scale));
		child = static_cast<HWND> (frame->getPlatformFrame ()->getPlatformRepresentation ());
		ASSERT_TRUE (child);
		ASSERT_TRUE (pumpUntil ([this] { return probe->draws > 0 && !GetUpdateRect (child, nullptr, FALSE); },
		                        std::chrono::seconds (10)));
		hostKeys ().clear ();
		hostCommands ().clear ();
	}

	void TearDown () override
	{
		dialogHost = nullptr;
		if (frame)
			frame->close ();
		if (host)
			DestroyWindow (host);
		pump (std::chrono::milliseconds (20));
	}

	int px (double points) const { return int (points * scale); }

	void moveTo (double x, double y)
	{
		SetCursorPos (px (x), px (y));
		pump (std::chrono::milliseconds (30));
	}

	static void send (std::vector<INPUT> inputs)
	{
		SendInput (static_cast<UINT> (inputs.size ()), inputs.data (), sizeof (INPUT));
		pump (std::chrono::milliseconds (60));
	}
	static INPUT mouse (DWORD flags, DWORD data = 0)
	{
		INPUT in {};
		in.type = INPUT_MOUSE;
		in.mi.dwFlags = flags;
		in.mi.mouseData = data;
		return in;
	}
	static INPUT key (WORD vk, bool down, WORD unicode = 0)
	{
		INPUT in {};
		in.type = INPUT_KEYBOARD;
		in.ki.wVk = unicode ? 0 : vk;
		in.ki.wScan = unicode;
		in.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (unicode ? KEYEVENTF_UNICODE : 0);
		return in;
	}

	double scale {1.};
	HWND host {nullptr};
	HWND child {nullptr};
	CFrame* frame {nullptr};
	Probe* probe {nullptr};
	Probe* other {nullptr};
};

TEST_P (WindowTest, ChildWindowOfItsSizeInPixels)
{
	EXPECT_EQ (GetParent (child), host);
	RECT client {};
	GetClientRect (child, &client);
	EXPECT_EQ (client.right, px (300));
	EXPECT_EQ (client.bottom, px (200));
	frame->setScaleFactor (scale * 2);
	GetClientRect (child, &client);
	EXPECT_EQ (client.right, int (300 * scale * 2));
	frame->close ();
	frame = nullptr;
	EXPECT_FALSE (IsWindow (child));
}

TEST_P (WindowTest, ClicksArriveInPoints)
{
	moveTo (60, 70);
	send ({mouse (MOUSEEVENTF_LEFTDOWN), mouse (MOUSEEVENTF_LEFTUP)});
	ASSERT_EQ (probe->mouse.size (), 2u);
	EXPECT_EQ (probe->mouse[0].what, "down");
	EXPECT_NEAR (probe->mouse[0].where.x, 60., 1.);
	EXPECT_NEAR (probe->mouse[0].where.y, 70., 1.);
	EXPECT_EQ (probe->mouse[0].buttons, kLButton);
	EXPECT_EQ (probe->mouse[1].what, "up");

	// Alt held through the click: the default-value gesture's modifier.
	// (Each click waits out the double-click time of the one before.)
	pump (std::chrono::milliseconds (GetDoubleClickTime () + 50));
	probe->mouse.clear ();
	send ({key (VK_MENU, true), mouse (MOUSEEVENTF_LEFTDOWN), mouse (MOUSEEVENTF_LEFTUP), key (VK_MENU, false)});
	ASSERT_GE (probe->mouse.size (), 1u);
	EXPECT_EQ (probe->mouse[0].buttons, kLButton | kAlt);

	pump (std::chrono::milliseconds (GetDoubleClickTime () + 50));
	probe->mouse.clear ();
	send ({mouse (MOUSEEVENTF_RIGHTDOWN), mouse (MOUSEEVENTF_RIGHTUP)});
	ASSERT_GE (probe->mouse.size (), 1u);
	EXPECT_EQ (probe->mouse[0].buttons, kRButton);

	pump (std::chrono::milliseconds (GetDoubleClickTime () + 50));
	probe->mouse.clear ();
	send ({mouse (MOUSEEVENTF_LEFTDOWN), mouse (MOUSEEVENTF_LEFTUP), mouse (MOUSEEVENTF_LEFTDOWN),
	       mouse (MOUSEEVENTF_LEFTUP)});
	ASSERT_EQ (probe->mouse.size (), 4u);
	EXPECT_FALSE (probe->mouse[0].buttons & kDoubleClick);
	EXPECT_TRUE (probe->mouse[2].buttons & kDoubleClick);
}

TEST_P (WindowTest, DragKeepsTheMouseBeyondTheWindow)
{
	moveTo (100, 75);
	send ({mouse (MOUSEEVENTF_LEFTDOWN)});
	EXPECT_EQ (GetCapture (), child);
	moveTo (400, 260); // beyond the host window
	send ({mouse (MOUSEEVENTF_LEFTUP)});
	ASSERT_GE (probe->mouse.size (), 3u);
	EXPECT_EQ (probe->mouse.front ().what, "down");
	EXPECT_EQ (probe->mouse.back ().what, "up");
	const auto& last = probe->mouse[probe->mouse.size () - 2];
	EXPECT_EQ (last.what, "drag");
	EXPECT_NEAR (last.where.x, 400., 1.);
	EXPECT_NEAR (last.where.y, 260., 1.);
	EXPECT_EQ (GetCapture (), nullptr);
}

TEST_P (WindowTest, WheelBothWays)
{
	moveTo (100, 75);
	send ({mouse (MOUSEEVENTF_WHEEL, static_cast<DWORD> (WHEEL_DELTA)),
	       mouse (MOUSEEVENTF_WHEEL, static_cast<DWORD> (-2 * WHEEL_DELTA)),
	       mouse (MOUSEEVENTF_HWHEEL, static_cast<DWORD> (WHEEL_DELTA))});
	ASSERT_EQ (probe->wheel.size (), 3u);
	EXPECT_EQ (probe->wheel[0].axis, kMouseWheelAxisY);
	EXPECT_EQ (probe->wheel[0].distance, 1.f);
	EXPECT_NEAR (probe->wheel[0].where.x, 100., 1.);
	EXPECT_EQ (probe->wheel[1].distance, -2.f);
	EXPECT_EQ (probe->wheel[2].axis, kMouseWheelAxisX);
}

TEST_P (WindowTest, KeysReachTheFocusView)
{
	frame->setFocusView (probe);
	pump (std::chrono::milliseconds (30));
	EXPECT_EQ (GetFocus (), child) << "the window took the keyboard focus";

	struct Case
	{
		const char* what;
		std::vector<INPUT> input;
		int32_t character;
		unsigned char virt;
		unsigned char modifier;
	};
	const Case cases[] = {
	    {"a", {key ('A', true), key ('A', false)}, 'a', 0, 0},
	    {"Shift+a", {key (VK_SHIFT, true), key ('A', true), key ('A', false), key (VK_SHIFT, false)}, 'A', 0, 0},
	    {"Return", {key (VK_RETURN, true), key (VK_RETURN, false)}, 0, VKEY_RETURN, 0},
	    {"Escape", {key (VK_ESCAPE, true), key (VK_ESCAPE, false)}, 0, VKEY_ESCAPE, 0},
	    {"Backspace", {key (VK_BACK, true), key (VK_BACK, false)}, 0, VKEY_BACK, 0},
	    {"Delete", {key (VK_DELETE, true), key (VK_DELETE, false)}, 0, VKEY_DELETE, 0},
	    {"Left", {key (VK_LEFT, true), key (VK_LEFT, false)}, 0, VKEY_LEFT, 0},
	    {"Shift+End", {key (VK_SHIFT, true), key (VK_END, true), key (VK_END, false), key (VK_SHIFT, false)}, 0,
	     VKEY_END, MODIFIER_SHIFT},
	    {"Ctrl+a", {key (VK_CONTROL, true), key ('A', true), key ('A', false), key (VK_CONTROL, false)}, 'a', 0,
	     MODIFIER_COMMAND},
	    {"e acute", {key (0, true, 0xE9), key (0, false, 0xE9)}, 0xE9, 0, 0},
	    {"a grinning face", {key (0, true, 0xD83D), key (0, true, 0xDE00), key (0, false, 0xDE00), key (0, false, 0xD83D)},
	     0x1F600, 0, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		probe->keys.clear ();
		send (c.input);
		ASSERT_EQ (probe->keys.size (), 1u);
		EXPECT_EQ (probe->keys[0].character, c.character);
		EXPECT_EQ (probe->keys[0].virt, c.virt);
		EXPECT_EQ (probe->keys[0].modifier, c.modifier);
	}
	EXPECT_TRUE (hostKeys ().empty ());

	// A key no view uses goes on to the host's window.
	probe->useKeys = false;
	send ({key (VK_F5, true), key (VK_F5, false)});
	EXPECT_NE (std::find (hostKeys ().begin (), hostKeys ().end (), UINT (VK_F5)), hostKeys ().end ());
}

// A dialog-based host: while a value box is being edited, the editor's
// window asks for every key (WM_GETDLGCODE) but Tab, so Return, Escape and
// the arrows edit the box and Tab moves on to the dialog's next control,
// committing the text; a key the box does not use still reaches the host.
// The rest of the time the dialog keeps its keys.
TEST_P (WindowTest, DialogHostLeavesTheKeysToAValueBoxWhileItIsEdited)
{
	auto* edit = new CTextEdit (CRect (50, 120, 150, 140), nullptr, -1, "1500");
	edit->setMax (10000.f);
	frame->addView (edit);
	HWND button = CreateWindowExW (0, L"BUTTON", L"next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, px (200), px (120),
	                               px (60), px (20), host, nullptr, GetModuleHandleW (nullptr), nullptr);
	ASSERT_TRUE (button);
	dialogHost = host;
	auto typed = [] (const char* text) {
		std::vector<INPUT> inputs;
		for (const char* c = text; *c; ++c)
		{
			inputs.push_back (key (static_cast<WORD> (*c), true));
			inputs.push_back (key (static_cast<WORD> (*c), false));
		}
		return inputs;
	};
	auto clickEdit = [&] {
		moveTo (100, 130);
		send ({mouse (MOUSEEVENTF_LEFTDOWN), mouse (MOUSEEVENTF_LEFTUP)});
		ASSERT_TRUE (edit->isTextEditing ());
		ASSERT_EQ (GetFocus (), child);
	};

	// No box being edited: Escape and Return are the dialog's.
	SetFocus (child);
	pump (std::chrono::milliseconds (30));
	send ({key (VK_ESCAPE, true), key (VK_ESCAPE, false), key (VK_RETURN, true), key (VK_RETURN, false)});
	EXPECT_EQ (hostCommands (), (std::vector<WORD> {IDCANCEL, IDOK}));
	hostCommands ().clear ();

	// Typing replaces the value; Return commits it, not the dialog.
	clickEdit ();
	send (typed ("1000"));
	send ({key (VK_RETURN, true), key (VK_RETURN, false)});
	EXPECT_FALSE (edit->isTextEditing ());
	EXPECT_EQ (edit->getText (), "1000");
	EXPECT_EQ (edit->getValue (), 1000.f);

	// Escape restores the value, and is not the dialog's Cancel.
	clickEdit ();
	send (typed ("2"));
	send ({key (VK_ESCAPE, true), key (VK_ESCAPE, false)});
	EXPECT_FALSE (edit->isTextEditing ());
	EXPECT_EQ (edit->getText (), "1000");
	EXPECT_TRUE (hostCommands ().empty ());

	// The arrows move the caret, not the dialog's focus; F5 is the host's.
	clickEdit ();
	send ({key (VK_LEFT, true), key (VK_LEFT, false), key (VK_RIGHT, true), key (VK_RIGHT, false),
	       key (VK_DELETE, true), key (VK_DELETE, false)});
	EXPECT_EQ (edit->getEditText (), "100");
	EXPECT_EQ (GetFocus (), child);
	hostKeys ().clear ();
	send ({key (VK_F5, true), key (VK_F5, false)});
	EXPECT_NE (std::find (hostKeys ().begin (), hostKeys ().end (), UINT (VK_F5)), hostKeys ().end ());
	EXPECT_TRUE (edit->isTextEditing ());

	// Tab: the dialog's next control, and the text committed.
	send ({key (VK_TAB, true), key (VK_TAB, false)});
	EXPECT_EQ (GetFocus (), button);
	EXPECT_FALSE (edit->isTextEditing ());
	EXPECT_EQ (edit->getText (), "100");
	EXPECT_TRUE (hostCommands ().empty ());
}

// A dialog-based host while a control of the editor has the keyboard (a
// click on a knob): the arrows and Return are the editor's, Tab goes to its
// other knob rather than the dialog's next control; a key no view uses
// (F5) still reaches the host; Escape ends the editor's keyboard use, and
// the next Escape is the dialog's Cancel again.
TEST_P (WindowTest, DialogHostLeavesAFocusedControlItsKeysAndTheHostTheRest)
{
	auto* first = new CKnob (CRect (50, 120, 90, 160), nullptr, -1, nullptr, nullptr);
	auto* second = new CKnob (CRect (120, 120, 160, 160), nullptr, -1, nullptr, nullptr);
	frame->addView (first);
	frame->addView (second);
	HWND button = CreateWindowExW (0, L"BUTTON", L"next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, px (200), px (120),
	                               px (60), px (20), host, nullptr, GetModuleHandleW (nullptr), nullptr);
	ASSERT_TRUE (button);
	dialogHost = host;

	moveTo (70, 140);
	send ({mouse (MOUSEEVENTF_LEFTDOWN), mouse (MOUSEEVENTF_LEFTUP)});
	ASSERT_EQ (frame->getFocusView (), first);
	ASSERT_EQ (GetFocus (), child);
	const float start = first->getValue ();
	send ({key (VK_DOWN, true), key (VK_DOWN, false)});
	EXPECT_NEAR (first->getValue (), std::max (start - 0.01f, 0.f), 1e-6);
	EXPECT_EQ (GetFocus (), child);

	send ({key (VK_TAB, true), key (VK_TAB, false)});
	EXPECT_EQ (frame->getFocusView (), second);
	EXPECT_EQ (GetFocus (), child);
	send ({key (VK_HOME, true), key (VK_HOME, false)});
	EXPECT_EQ (second->getValue (), 0.f);
	send ({key (VK_RETURN, true), key (VK_RETURN, false)});
	EXPECT_TRUE (hostCommands ().empty ());

	hostKeys ().clear ();
	send ({key (VK_F5, true), key (VK_F5, false)});
	EXPECT_NE (std::find (hostKeys ().begin (), hostKeys ().end (), UINT (VK_F5)), hostKeys ().end ());

	send ({key (VK_ESCAPE, true), key (VK_ESCAPE, false)});
	EXPECT_EQ (frame->getFocusView (), nullptr);
	EXPECT_TRUE (hostCommands ().empty ());
	send ({key (VK_ESCAPE, true), key (VK_ESCAPE, false)});
	EXPECT_EQ (hostCommands (), (std::vector<WORD> {IDCANCEL}));
}

TEST_P (WindowTest, RedrawsOnlyWhatWasInvalidated)
{
	const int probeDraws = probe->draws;
	const int otherDraws = other->draws;
	other->invalid ();
	ASSERT_TRUE (pumpUntil ([&] { return other->draws > otherDraws; }, std::chrono::seconds (5)));
	pump (std::chrono::milliseconds (50));
	EXPECT_EQ (probe->draws, probeDraws);
	EXPECT_EQ (other->draws, otherDraws + 1);

	// Two far apart in one paint: each drawn, not the view between them.
	auto* between = new Probe (CRect (160, 60, 190, 90));
	frame->addView (between);
	ASSERT_TRUE (pumpUntil ([&] { return between->draws > 0 && !GetUpdateRect (child, nullptr, FALSE); },
	                        std::chrono::seconds (5)));
	const int betweenDraws = between->draws;
	probe->invalid ();
	other->invalid ();
	ASSERT_TRUE (pumpUntil ([&] { return probe->draws > probeDraws && other->draws > otherDraws + 1; },
	                        std::chrono::seconds (5)));
	pump (std::chrono::milliseconds (50));
	EXPECT_EQ (between->draws, betweenDraws);
}

TEST_P (WindowTest, PrintedWindowShowsWhatOffscreenDrawingShows)
{
	// What PrintWindow gets (the window drawn into a device context) is what
	// an offscreen frame of the same views shows.
	RECT client {};
	GetClientRect (child, &client);
	BITMAPINFO info {};
	info.bmiHeader.biSize = sizeof (info.bmiHeader);
	info.bmiHeader.biWidth = client.right;
	info.bmiHeader.biHeight = -client.bottom;
	info.bmiHeader.biPlanes = 1;
	info.bmiHeader.biBitCount = 32;
	HDC dc = CreateCompatibleDC (nullptr);
	void* bits = nullptr;
	HBITMAP dib = CreateDIBSection (dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
	ASSERT_TRUE (dib && bits);
	HGDIOBJ old = SelectObject (dc, dib);
	EXPECT_TRUE (PrintWindow (child, dc, PW_CLIENTONLY));
	GdiFlush ();

	Offscreen off (CRect (0, 0, 300, 200), scale);
	off.frame->setBackgroundColor (CColor (0, 0, 128));
	off.frame->addView (new Probe (CRect (50, 50, 150, 100), [] (CDrawContext* c, const CRect& r) {
		c->setFillColor (kRedCColor);
		c->drawRect (r, kDrawFilled);
	}));
	off.draw ();
	int differing = 0;
	for (int y = 0; y < client.bottom; y += 3)
		for (int x = 0; x < client.right; x += 3)
		{
			const auto* p = static_cast<const uint8_t*> (bits) + (y * client.right + x) * 4;
			const CColor expected = off.image ()->getPixel (x, y);
			differing += p[2] != expected.red || p[1] != expected.green || p[0] != expected.blue;
		}
	EXPECT_EQ (differing, 0);
	SelectObject (dc, old);
	DeleteObject (dib);
	DeleteDC (dc);
}

INSTANTIATE_TEST_SUITE_P (Scales, WindowTest, ::testing::Values (1., 1.5));

//------------------------------------------------------------------------
TEST (Win32TimerTest, FireFromTheMessageLoopUntilStopped)
{
	int fired = 0;
	auto timer = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { ++fired; }, 10);
	EXPECT_TRUE (pumpUntil ([&] { return fired >= 3; }, std::chrono::seconds (5)));
	timer->stop ();
	const int stoppedAt = fired;
	pump (std::chrono::milliseconds (100));
	EXPECT_EQ (fired, stoppedAt);
}

TEST (Win32TimerTest, FiredByHandInTheOrderStarted)
{
	std::string order;
	auto first = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { order += "1"; }, 100000);
	auto second = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { order += "2"; }, 100000);
	SharedPointer<CVSTGUITimer> third;
	// One that stops the next one and starts a new one while it fires.
	auto restarting = makeOwned<CVSTGUITimer> (
	    [&] (CVSTGUITimer*) {
		    order += "r";
		    if (!third)
			    third = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { order += "3"; }, 100000);
	    },
	    100000);
	EXPECT_EQ (countRunningOffscreenTimers (), 3u);
	EXPECT_EQ (fireOffscreenTimers (), 3u);
	EXPECT_EQ (order, "12r");
	second->stop ();
	EXPECT_EQ (fireOffscreenTimers (), 3u);
	EXPECT_EQ (order, "12r1r3");
}

//------------------------------------------------------------------------
TEST (Win32FilePathTest, LongAbsolutePathsTakeTheLongForm)
{
	const std::string deep (300, 'd');
	struct Case
	{
		std::string given;
		std::wstring expected;
	};
	const std::wstring wideDeep (deep.begin (), deep.end ());
	const Case cases[] = {
	    {"C:\\Plugins\\a.png", L"C:\\Plugins\\a.png"},
	    {"C:/Plugins/a.png", L"C:/Plugins/a.png"}, // short: the file functions take it as it is
	    {"C:\\" + deep + "\\a.png", L"\\\\?\\C:\\" + wideDeep + L"\\a.png"},
	    {"C:\\" + deep + "/images/a.png", L"\\\\?\\C:\\" + wideDeep + L"\\images\\a.png"},
	    {"\\\\server\\share\\" + deep + "\\a.png", L"\\\\?\\UNC\\server\\share\\" + wideDeep + L"\\a.png"},
	    {"\\\\?\\C:\\" + deep + "\\a.png", L"\\\\?\\C:\\" + wideDeep + L"\\a.png"},
	    {"C:\\M\xC3\xBCsik\\\xE6\x97\xA5.png", L"C:\\M\u00FCsik\\\u65E5.png"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.given.substr (0, 40));
		EXPECT_EQ (toWin32FilePath (c.given), c.expected);
	}
}

TEST (Win32FilePathTest, ResourceInAFolderBeyondMaxPath)
{
	TempResources resources;
	std::filesystem::path folder = resources.path ();
	while (folder.wstring ().size () < MAX_PATH + 20)
		folder /= std::wstring (60, L'x');
	std::error_code error;
	std::filesystem::create_directories (L"\\\\?\\" + folder.wstring (), error);
	ASSERT_FALSE (error) << error.message ();
	{
		HANDLE file = CreateFileW ((L"\\\\?\\" + folder.wstring () + L"\\probe.bin").c_str (), GENERIC_WRITE, 0,
		                           nullptr, CREATE_ALWAYS, 0, nullptr);
		ASSERT_NE (file, INVALID_HANDLE_VALUE);
		DWORD written = 0;
		WriteFile (file, "zelk", 4, &written, nullptr);
		CloseHandle (file);
	}
	getPlatformFactory ().setResourceBasePath (folder.u8string ());
	std::string bytes;
	EXPECT_TRUE (getPlatformFactory ().readResource ("probe.bin", bytes));
	EXPECT_EQ (bytes, "zelk");
	getPlatformFactory ().setResourceBasePath (resources.path ().u8string ());
	std::filesystem::remove_all (L"\\\\?\\" + resources.path ().wstring (), error);
}

} // namespace
