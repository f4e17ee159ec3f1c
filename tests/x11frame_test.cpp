// SPDX-License-Identifier: GPL-3.0-or-later
// The editor library's Linux window under Xvfb: a CFrame opened as a child
// of a host window, driven only through the host's run loop (ours, from the
// host library), with real X input through XTest. What it must do: draw
// only what was invalidated, report buttons, modifiers, wheel, double
// clicks and keys as the views expect them, take the keyboard focus when a
// view asks, size the window in device pixels, and leave nothing
// registered in the host's loop when it closes.
#include "xinput.h"
#include "xvfb.h"

#include "vst3host/hostrunloop.h"
#include "vst3host/hostwindow.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/cvstguitimer.h"
#include "vstgui/lib/platform/linux/x11runloop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace VSTGUI;
using namespace std::chrono_literals;

static ::testing::Environment* const xvfb = ::testing::AddGlobalTestEnvironment (new XvfbServer);

namespace {

//------------------------------------------------------------------------
// A view that fills itself with one colour and records what reaches it.
class ProbeView : public CView
{
public:
	struct MouseEvent
	{
		std::string what;
		CPoint where;
		int32_t buttons;
		float distance;
	};

	ProbeView (const CRect& r, const CColor& c) : CView (r), color (c) {}

	void draw (CDrawContext* context) override
	{
		++draws;
		context->setFillColor (color);
		context->drawRect (getViewSize (), kDrawFilled);
	}
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override
	{
		mouse.push_back ({"down", where, buttons (), 0.f});
		if (takesFocus && getFrame ())
			getFrame ()->setFocusView (this);
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override
	{
		mouse.push_back ({"moved", where, buttons (), 0.f});
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override
	{
		mouse.push_back ({"up", where, buttons (), 0.f});
		return kMouseEventHandled;
	}
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override
	{
		mouse.push_back ({axis == kMouseWheelAxisX ? "wheel x" : "wheel y", where, buttons (), distance});
		return true;
	}
	int32_t onKeyDown (VstKeyCode& keyCode) override
	{
		keys.push_back (keyCode);
		return 1;
	}

	CColor color;
	int draws {0};
	bool takesFocus {false};
	std::vector<MouseEvent> mouse;
	std::vector<VstKeyCode> keys;
};

uint32_t argb (const CColor& c)
{
	return 0xff000000u | (uint32_t (c.red) << 16) | (uint32_t (c.green) << 8) | c.blue;
}

//------------------------------------------------------------------------
// A 200 x 100 point frame with two probe views side by side, in a host
// window at the screen's top-left corner.
class X11FrameTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		ASSERT_XVFB_RUNNING ();
		ASSERT_TRUE (input.ok ()) << "the X server has no XTest extension";
		loop = new vst3host::RunLoop ();
		X11::RunLoop::init (loop);
	}

	void TearDown () override
	{
		close ();
		X11::RunLoop::exit ();
		EXPECT_EQ (X11::RunLoop::get (), nullptr);
		hostWindow.reset ();
		if (loop)
			loop->release ();
	}

	void open (double scale)
	{
		std::string error;
		vst3host::HostWindow::Options options;
		options.overrideRedirect = true;
		hostWindow = vst3host::HostWindow::create (int (200 * scale), int (100 * scale), options, error);
		ASSERT_TRUE (hostWindow) << error;
		hostWindow->show ();

		frame = new CFrame (CRect (0, 0, 200, 100));
		left = new ProbeView (CRect (0, 0, 100, 100), kRedCColor);
		right = new ProbeView (CRect (100, 0, 200, 100), kBlueCColor);
		frame->addView (left);
		frame->addView (right);
		const auto parent = reinterpret_cast<void*> (static_cast<uintptr_t> (hostWindow->window ()));
		ASSERT_TRUE (frame->open (parent, PlatformType::kX11EmbedWindowID, scale));
		// Drawn when the screen shows it: the window's requests travel on
		// its own connection, read back here on the host's.
		const int x = int (50 * scale), y = int (50 * scale);
		ASSERT_TRUE (loop->runUntil (
		    [&] {
			    vst3host::Image image;
			    std::string e;
			    return hostWindow->hasViewableChild () && hostWindow->capture (image, e) &&
			           image.at (x, y) == argb (kRedCColor);
		    },
		    5s))
		    << "the window did not appear and draw";
	}

	void close ()
	{
		if (!frame)
			return;
		frame->close ();
		frame = nullptr;
		left = right = nullptr;
	}

	xcb_window_t frameWindow () const
	{
		return static_cast<xcb_window_t> (
		    reinterpret_cast<uintptr_t> (frame->getPlatformFrame ()->getPlatformRepresentation ()));
	}

	// Sends what XInput queued, then runs the loop until done or 2 s passed.
	bool deliver (const std::function<bool ()>& done)
	{
		input.sync ();
		return loop->runUntil (done, 2s);
	}

	// Where the X input focus is, as the server has it now.
	xcb_window_t focusWindow ()
	{
		auto* focus = xcb_get_input_focus_reply (input.connection (), xcb_get_input_focus (input.connection ()),
		                                         nullptr);
		const xcb_window_t window = focus ? focus->focus : 0;
		std::free (focus);
		return window;
	}

	vst3host::Image capture ()
	{
		vst3host::Image image;
		std::string error;
		EXPECT_TRUE (hostWindow->capture (image, error)) << error;
		return image;
	}

	XInput input;
	vst3host::RunLoop* loop {nullptr};
	std::unique_ptr<vst3host::HostWindow> hostWindow;
	CFrame* frame {nullptr};
	ProbeView* left {nullptr};
	ProbeView* right {nullptr};
};

//------------------------------------------------------------------------
TEST_F (X11FrameTest, RedrawsOnlyWhatWasInvalidated)
{
	open (1.);
	auto image = capture ();
	EXPECT_EQ (image.at (50, 50), argb (kRedCColor));
	EXPECT_EQ (image.at (150, 50), argb (kBlueCColor));

	// Nothing moving: nothing drawn.
	left->draws = right->draws = 0;
	loop->runFor (200ms);
	EXPECT_EQ (left->draws, 0);
	EXPECT_EQ (right->draws, 0);

	// One view changed: only that one is drawn, on the next timer.
	right->color = kGreenCColor;
	right->invalid ();
	ASSERT_TRUE (loop->runUntil ([this] { return capture ().at (150, 50) == argb (kGreenCColor); }, 2s));
	EXPECT_EQ (left->draws, 0);
	EXPECT_EQ (right->draws, 1);
	EXPECT_EQ (capture ().at (50, 50), argb (kRedCColor));
}

//------------------------------------------------------------------------
TEST_F (X11FrameTest, ExposureCopiesTheBackBufferWithoutDrawing)
{
	open (1.);
	left->draws = right->draws = 0;
	// Covering and uncovering the window makes the server ask for its content.
	vst3host::HostWindow::Options options;
	options.overrideRedirect = true;
	std::string error;
	auto cover = vst3host::HostWindow::create (200, 100, options, error);
	ASSERT_TRUE (cover) << error;
	cover->show ();
	loop->runFor (50ms);
	cover.reset ();
	EXPECT_TRUE (loop->runUntil (
	    [this] {
		    const auto image = capture ();
		    return image.at (50, 50) == argb (kRedCColor) && image.at (150, 50) == argb (kBlueCColor);
	    },
	    2s));
	EXPECT_EQ (left->draws + right->draws, 0);
}

//------------------------------------------------------------------------
TEST_F (X11FrameTest, MouseButtonsModifiersAndWheel)
{
	open (2.);
	struct Case
	{
		const char* name;
		uint32_t modifierKey; // keysym held during the click, or 0
		int button;
		std::vector<std::string> expected; // the events, in order
		int32_t buttons;                   // of the first event
		float distance;
	};
	const Case cases[] = {
	    {"left", 0, 1, {"down", "up"}, kLButton, 0.f},
	    {"middle", 0, 2, {"down", "up"}, kMButton, 0.f},
	    {"right", 0, 3, {"down", "up"}, kRButton, 0.f},
	    {"Shift left", 0xffe1, 1, {"down", "up"}, kLButton | kShift, 0.f},
	    {"Alt left", 0xffe9, 1, {"down", "up"}, kLButton | kAlt, 0.f},
	    {"Ctrl left", 0xffe3, 1, {"down", "up"}, kLButton | kControl, 0.f},
	    {"wheel up", 0, 4, {"wheel y"}, 0, 1.f},
	    {"wheel down", 0, 5, {"wheel y"}, 0, -1.f},
	    {"wheel left", 0, 6, {"wheel x"}, 0, 1.f},
	    {"Shift wheel right", 0xffe1, 7, {"wheel x"}, kShift, -1.f},
	};
	int x = 220;
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.name);
		// Each click 16 pixels from the last one: no double clicks.
		x += 16;
		right->mouse.clear ();
		if (c.modifierKey)
		{
			ASSERT_TRUE (input.keyDown (c.modifierKey));
		}
		// At scale 2, device pixel (x, 60) is point (x / 2, 30): the right view.
		input.click (x, 60, c.button);
		if (c.modifierKey)
			input.keyUp (c.modifierKey);
		ASSERT_TRUE (deliver ([&] { return right->mouse.size () >= c.expected.size (); }));
		loop->runFor (30ms);
		ASSERT_EQ (right->mouse.size (), c.expected.size ());
		for (size_t i = 0; i < c.expected.size (); ++i)
			EXPECT_EQ (right->mouse[i].what, c.expected[i]);
		EXPECT_EQ (right->mouse[0].buttons, c.buttons);
		EXPECT_EQ (right->mouse[0].distance, c.distance);
		// In the view's parent (the frame): points, not device pixels.
		EXPECT_EQ (right->mouse[0].where, CPoint (x / 2, 30));
		EXPECT_TRUE (left->mouse.empty ());
	}
}

//------------------------------------------------------------------------
TEST_F (X11FrameTest, DoubleClickAndDrag)
{
	open (1.);
	input.click (40, 40);
	input.click (41, 40);
	input.click (41, 41);
	ASSERT_TRUE (deliver ([this] { return left->mouse.size () >= 6; }));
	ASSERT_EQ (left->mouse.size (), 6u);
	EXPECT_EQ (left->mouse[0].buttons & kDoubleClick, 0);
	EXPECT_EQ (left->mouse[2].what, "down");
	EXPECT_NE (left->mouse[2].buttons & kDoubleClick, 0);
	// A third click starts a new pair.
	EXPECT_EQ (left->mouse[4].buttons & kDoubleClick, 0);

	// A drag stays with the view that took the mouse-down, even outside it.
	loop->runFor (450ms);
	left->mouse.clear ();
	input.moveTo (20, 20);
	input.press ();
	input.moveTo (150, 50);
	input.release ();
	ASSERT_TRUE (deliver ([this] { return !left->mouse.empty () && left->mouse.back ().what == "up"; }));
	EXPECT_EQ (left->mouse.front ().what, "down");
	bool movedOutside = false;
	for (const auto& e : left->mouse)
		if (e.what == "moved" && e.where == CPoint (150, 50) && (e.buttons & kLButton))
			movedOutside = true;
	EXPECT_TRUE (movedOutside);
	EXPECT_EQ (left->mouse.back ().where, CPoint (150, 50));
	EXPECT_TRUE (right->mouse.empty ());
}

//------------------------------------------------------------------------
TEST_F (X11FrameTest, KeysReachTheFocusViewAfterItTookTheFocus)
{
	open (1.);
	left->takesFocus = true;
	input.click (30, 30);
	ASSERT_TRUE (deliver ([this] { return frame->getFocusView () == left; }));
	// The window's request travels on its own connection: it may arrive a
	// little after ours.
	EXPECT_TRUE (loop->runUntil ([&] { return focusWindow () == frameWindow (); }, 1s))
	    << "the window did not take the X input focus";

	struct Case
	{
		const char* name;
		uint32_t modifierKey;
		uint32_t keysym;
		int32_t character;
		unsigned char virt;
		unsigned char modifier;
	};
	const Case cases[] = {
	    {"a", 0, 'a', 'a', 0, 0},
	    {"Shift a", 0xffe1, 'a', 'A', 0, MODIFIER_SHIFT},
	    {"7", 0, '7', '7', 0, 0},
	    {"Ctrl c", 0xffe3, 'c', 'c', 0, MODIFIER_COMMAND},
	    {"Alt x", 0xffe9, 'x', 'x', 0, MODIFIER_ALTERNATE},
	    {"period", 0, '.', '.', 0, 0},
	    {"Return", 0, 0xff0d, 0, VKEY_RETURN, 0},
	    {"BackSpace", 0, 0xff08, 0, VKEY_BACK, 0},
	    {"Escape", 0, 0xff1b, 0, VKEY_ESCAPE, 0},
	    {"Left", 0, 0xff51, 0, VKEY_LEFT, 0},
	    {"Shift Right", 0xffe1, 0xff53, 0, VKEY_RIGHT, MODIFIER_SHIFT},
	    {"Delete", 0, 0xffff, 0, VKEY_DELETE, 0},
	    {"Tab", 0, 0xff09, 0, VKEY_TAB, 0},
	    {"space", 0, ' ', ' ', VKEY_SPACE, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.name);
		left->keys.clear ();
		if (c.modifierKey)
		{
			ASSERT_TRUE (input.keyDown (c.modifierKey));
		}
		ASSERT_TRUE (input.keyDown (c.keysym));
		input.keyUp (c.keysym);
		if (c.modifierKey)
			input.keyUp (c.modifierKey);
		ASSERT_TRUE (deliver ([this] { return !left->keys.empty (); }));
		loop->runFor (20ms);
		ASSERT_EQ (left->keys.size (), 1u) << "modifier keys alone make no key events";
		EXPECT_EQ (left->keys[0].character, c.character);
		EXPECT_EQ (left->keys[0].virt, c.virt);
		EXPECT_EQ (left->keys[0].modifier, c.modifier);
	}
}

//------------------------------------------------------------------------
TEST_F (X11FrameTest, TheKeyboardGoesBackToTheHostWhenTheFocusViewLetsGo)
{
	// A host that sends nothing keeps its shortcuts only if the window hands
	// the X focus back once the text edit that took it has ended.
	open (1.);
	xcb_set_input_focus (input.connection (), XCB_INPUT_FOCUS_PARENT, hostWindow->window (), XCB_CURRENT_TIME);
	ASSERT_TRUE (loop->runUntil ([&] { return focusWindow () == hostWindow->window (); }, 1s));

	left->takesFocus = true;
	input.click (30, 30);
	ASSERT_TRUE (deliver ([this] { return frame->getFocusView () == left; }));
	ASSERT_TRUE (loop->runUntil ([&] { return focusWindow () == frameWindow (); }, 1s))
	    << "the window did not take the X input focus";

	frame->setFocusView (nullptr);
	EXPECT_TRUE (loop->runUntil ([&] { return focusWindow () == hostWindow->window (); }, 1s))
	    << "the host's window did not get the keyboard back";

	// Taken again and let go after the user clicked into the host: the host
	// keeps what it chose.
	input.click (30, 30);
	ASSERT_TRUE (deliver ([this] { return frame->getFocusView () == left; }));
	ASSERT_TRUE (loop->runUntil ([&] { return focusWindow () == frameWindow (); }, 1s));
	xcb_set_input_focus (input.connection (), XCB_INPUT_FOCUS_PARENT, XCB_INPUT_FOCUS_POINTER_ROOT,
	                     XCB_CURRENT_TIME);
	ASSERT_TRUE (loop->runUntil ([&] { return focusWindow () == XCB_INPUT_FOCUS_POINTER_ROOT; }, 1s));
	frame->setFocusView (nullptr);
	loop->runFor (50ms);
	EXPECT_EQ (focusWindow (), xcb_window_t (XCB_INPUT_FOCUS_POINTER_ROOT));
}

//------------------------------------------------------------------------
TEST_F (X11FrameTest, ScaleFactorSizesTheWindowInDevicePixels)
{
	auto geometry = [this] {
		auto* g = xcb_get_geometry_reply (input.connection (), xcb_get_geometry (input.connection (), frameWindow ()),
		                                  nullptr);
		std::pair<int, int> size (g ? g->width : 0, g ? g->height : 0);
		std::free (g);
		return size;
	};
	open (2.);
	EXPECT_EQ (geometry (), std::make_pair (400, 200));
	auto image = capture ();
	// The boundary between the views, at point 100, is at pixel 200.
	EXPECT_EQ (image.at (199, 100), argb (kRedCColor));
	EXPECT_EQ (image.at (200, 100), argb (kBlueCColor));

	frame->setScaleFactor (1.5);
	hostWindow->resize (300, 150); // as the host does when the editor asks
	EXPECT_TRUE (loop->runUntil (
	    [&] {
		    image = capture ();
		    return image.at (149, 75) == argb (kRedCColor) && image.at (150, 75) == argb (kBlueCColor);
	    },
	    2s));
	EXPECT_EQ (geometry (), std::make_pair (300, 150));
}

//------------------------------------------------------------------------
TEST_F (X11FrameTest, TimersRunOnTheHostsLoopOnlyWhileThereIsWork)
{
	open (1.);
	EXPECT_EQ (loop->eventHandlerCount (), 1u);
	// Nothing moving: after a while the window's redraw timer goes too, so
	// the host's loop sleeps until an event comes.
	EXPECT_TRUE (loop->runUntil ([this] { return loop->timerCount () == 0; }, 3s));

	int fired = 0;
	auto timer = makeOwned<CVSTGUITimer> ([&fired] (CVSTGUITimer*) { ++fired; }, 10);
	EXPECT_EQ (loop->timerCount (), 1u);
	EXPECT_TRUE (loop->runUntil ([&fired] { return fired >= 3; }, 2s));
	timer->stop ();
	EXPECT_EQ (loop->timerCount (), 0u);

	// An invalidation brings the redraw back.
	left->draws = 0;
	left->color = kGreenCColor;
	left->invalid ();
	EXPECT_EQ (loop->timerCount (), 1u);
	EXPECT_TRUE (loop->runUntil ([this] { return left->draws == 1; }, 2s));
	EXPECT_TRUE (loop->runUntil ([this] { return capture ().at (50, 50) == argb (kGreenCColor); }, 2s));

	close ();
	EXPECT_EQ (loop->eventHandlerCount (), 0u);
	EXPECT_EQ (loop->timerCount (), 0u);
	// The window goes on the frame's own connection: it may take a moment.
	EXPECT_TRUE (loop->runUntil ([this] { return !hostWindow->hasViewableChild (); }, 2s));
}

//------------------------------------------------------------------------
TEST_F (X11FrameTest, NoWindowWithoutTheHostsLoop)
{
	X11::RunLoop::exit ();
	vst3host::HostWindow::Options options;
	std::string error;
	hostWindow = vst3host::HostWindow::create (200, 100, options, error);
	ASSERT_TRUE (hostWindow) << error;
	auto* lonely = new CFrame (CRect (0, 0, 200, 100));
	const auto parent = reinterpret_cast<void*> (static_cast<uintptr_t> (hostWindow->window ()));
	EXPECT_FALSE (lonely->open (parent, PlatformType::kX11EmbedWindowID, 1.));
	lonely->forget ();
	X11::RunLoop::init (loop); // for TearDown's exit
}

} // namespace
