// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle's editor in a host window under Xvfb, opened by the same
// host code as `zelk-host editor` (its own run loop, a component handler
// recording the edits) and driven with XTest as a person would: knob and
// slider gestures, the default-value click, the about box, the slider's
// grab-or-jump click, the value boxes' keys, the keyboard control of the
// whole editor and its focus ring, and zelk-host's own editor and snapshot
// commands.
// Where controls lie is read from the bundle's plug.uidesc.
#include "bundle.h"
#include "keyboardcases.h"
#include "uidesclayout.h"
#include "valueboxcases.h"
#include "xinput.h"
#include "xvfb.h"

#include "vst3host/editorhost.h"
#include "vst3host/module.h"
#include "vst3host/text.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace vst3host;
using namespace std::chrono_literals;

static ::testing::Environment* const xvfb = ::testing::AddGlobalTestEnvironment (new XvfbServer);

namespace {

constexpr uint32_t kAltKey = 0xffe9;     // Alt_L
constexpr uint32_t kShiftKey = 0xffe1;   // Shift_L
constexpr uint32_t kControlKey = 0xffe3; // Control_L
constexpr uint32_t kReturnKey = 0xff0d;
constexpr uint32_t kEscapeKey = 0xff1b;

std::string resourcesFolder ()
{
	return bundlePath () + "/Contents/Resources";
}

// The edits form one gesture on id: begin, at least one perform, end.
::testing::AssertionResult isOneGesture (const std::vector<Edit>& edits, Steinberg::Vst::ParamID id)
{
	if (edits.size () < 3)
		return ::testing::AssertionFailure () << edits.size () << " edits";
	if (edits.front ().type != Edit::kBegin || edits.back ().type != Edit::kEnd)
		return ::testing::AssertionFailure () << "not begin ... end";
	for (size_t i = 0; i < edits.size (); ++i)
	{
		if (edits[i].id != id)
			return ::testing::AssertionFailure () << "edit " << i << " is for id " << edits[i].id;
		if (i > 0 && i + 1 < edits.size () && edits[i].type != Edit::kPerform)
			return ::testing::AssertionFailure () << "edit " << i << " is no performEdit";
	}
	return ::testing::AssertionSuccess ();
}

//------------------------------------------------------------------------
class EditorWindowTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		ASSERT_XVFB_RUNNING ();
		ASSERT_TRUE (input.ok ()) << "the X server has no XTest extension";
		std::string error;
		ASSERT_TRUE (layout.load (resourcesFolder (), error)) << error;
		module = Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
		EditorHost::Options options;
		options.forCapture = true; // at the screen's top-left: window pixels are screen pixels
		host = EditorHost::open (*module, options, error);
		ASSERT_TRUE (host) << error;
		ASSERT_TRUE (host->waitUntilDrawn ()) << "the editor's window did not appear";
	}

	void TearDown () override
	{
		host.reset ();
		module.reset ();
	}

	const LayoutView& control (const char* viewClass, int tag)
	{
		const LayoutView* v = layout.find (viewClass, tag);
		EXPECT_TRUE (v) << "plug.uidesc has no " << viewClass << " with tag " << tag;
		static const LayoutView none;
		return v ? *v : none;
	}

	// Runs the host's loop until the gesture that started has ended.
	bool waitForGestureEnd ()
	{
		input.sync ();
		return host->runLoop ().runUntil (
		    [this] {
			    int open = 0;
			    for (const auto& e : host->edits ())
				    open += e.type == Edit::kBegin ? 1 : e.type == Edit::kEnd ? -1 : 0;
			    return !host->edits ().empty () && open == 0;
		    },
		    2s);
	}

	void settle ()
	{
		input.sync ();
		host->runLoop ().runFor (150ms);
	}

	// A press, a few moves and a release, as a hand makes them.
	void drag (int x0, int y0, int x1, int y1)
	{
		input.moveTo (x0, y0);
		input.press ();
		input.sync ();
		host->runLoop ().runFor (20ms);
		for (int i = 1; i <= 4; ++i)
		{
			input.moveTo (x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
			input.sync ();
			host->runLoop ().runFor (20ms);
		}
		input.release ();
	}

	void altClick (int x, int y, bool withShift = false)
	{
		input.keyDown (kAltKey);
		if (withShift)
			input.keyDown (kShiftKey);
		input.click (x, y);
		if (withShift)
			input.keyUp (kShiftKey);
		input.keyUp (kAltKey);
	}

	double value (Steinberg::Vst::ParamID id) const { return host->controller ()->getParamNormalized (id); }

	Image capture ()
	{
		Image image;
		std::string error;
		EXPECT_TRUE (host->window ().capture (image, error)) << error;
		return image;
	}

	/** Whether the X input focus is on the editor's window (the host
	    window's child). */
	bool editorWindowHasFocus ()
	{
		xcb_connection_t* c = input.connection ();
		auto* focus = xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr);
		const xcb_window_t window = focus ? focus->focus : 0;
		std::free (focus);
		auto* tree = window > 1 ? xcb_query_tree_reply (c, xcb_query_tree (c, window), nullptr) : nullptr;
		const bool child = tree && tree->parent == host->window ().window ();
		std::free (tree);
		return child;
	}

	static std::vector<uint32_t> crop (const Image& image, const LayoutView& v)
	{
		std::vector<uint32_t> pixels;
		for (int y = int (v.top); y < int (v.bottom); ++y)
			for (int x = int (v.left); x < int (v.right); ++x)
				pixels.push_back (image.at (x, y));
		return pixels;
	}

	XInput input;
	UIDescLayout layout;
	std::unique_ptr<Module> module;
	std::unique_ptr<EditorHost> host;
};

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, OpensAtTheDescriptionsSizeAndLeavesNothingBehind)
{
	EXPECT_EQ (host->viewSize ().getWidth (), int (layout.width));
	EXPECT_EQ (host->viewSize ().getHeight (), int (layout.height));
	const Image image = capture ();
	ASSERT_EQ (image.width, int (layout.width));
	size_t differing = 0;
	for (auto p : image.pixels)
		differing += p != image.pixels[0];
	EXPECT_GT (differing, image.pixels.size () / 2) << "the window shows no editor";

	EXPECT_GE (host->runLoop ().eventHandlerCount (), 1u) << "the editor did not register its X connection";
	host->closeView ();
	EXPECT_EQ (host->runLoop ().eventHandlerCount (), 0u);
	EXPECT_EQ (host->runLoop ().timerCount (), 0u);
	// The editor's window goes on its own connection: it may take a moment.
	EXPECT_TRUE (host->runLoop ().runUntil ([this] { return !host->window ().hasViewableChild (); }, 2s));
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, ScaleChangeWhileOpenResizesTheWindow)
{
	// As a host does when its window moves to a screen of another density.
	Steinberg::IPlugViewContentScaleSupport* scaling = nullptr;
	ASSERT_EQ (host->view ()->queryInterface (Steinberg::IPlugViewContentScaleSupport::iid,
	                                          reinterpret_cast<void**> (&scaling)),
	           Steinberg::kResultOk);
	for (double scale : {2.0, 1.5, 1.0})
	{
		SCOPED_TRACE (scale);
		EXPECT_EQ (scaling->setContentScaleFactor (Steinberg::IPlugViewContentScaleSupport::ScaleFactor (scale)),
		           Steinberg::kResultOk);
		const int width = int (std::lround (layout.width * scale));
		const int height = int (std::lround (layout.height * scale));
		EXPECT_EQ (host->viewSize ().getWidth (), width) << "the editor asked for no new size";
		EXPECT_EQ (host->viewSize ().getHeight (), height);
		// The editor fills the whole new size: its bottom-right quarter too.
		auto cornerDrawn = [&] {
			const Image image = capture ();
			if (image.width != width || image.height != height)
				return false;
			std::vector<uint32_t> corner;
			for (int y = height / 2; y < height; ++y)
				for (int x = width / 2; x < width; ++x)
					corner.push_back (image.at (x, y));
			size_t differing = 0;
			for (auto p : corner)
				differing += p != corner[0];
			return differing > corner.size () / 2;
		};
		input.sync ();
		EXPECT_TRUE (host->runLoop ().runUntil (cornerDrawn, 3s));
	}
	scaling->release ();
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, KnobDragIsOneGesture)
{
	const auto& knob = control ("CKnob", 1); // Frequency
	const double before = value (1);
	// Linear knob mode: straight up raises the value.
	drag (int (knob.centerX ()), int (knob.centerY ()), int (knob.centerX ()), int (knob.centerY ()) - 40);
	ASSERT_TRUE (waitForGestureEnd ());
	const auto& edits = host->edits ();
	EXPECT_TRUE (isOneGesture (edits, 1));
	for (size_t i = 2; i + 1 < edits.size (); ++i)
		EXPECT_GE (edits[i].value, edits[i - 1].value);
	EXPECT_GT (edits[edits.size () - 2].value, before);
	EXPECT_DOUBLE_EQ (value (1), edits[edits.size () - 2].value);
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, SliderDragIsOneGesture)
{
	const auto& slider = control ("CSlider", 6); // Mix, 100 % at the right end
	const double before = value (6);
	drag (int (slider.right) - 6, int (slider.centerY ()), int (slider.left) + 40, int (slider.centerY ()));
	ASSERT_TRUE (waitForGestureEnd ());
	const auto& edits = host->edits ();
	EXPECT_TRUE (isOneGesture (edits, 6));
	EXPECT_LT (edits[edits.size () - 2].value, before);
	EXPECT_DOUBLE_EQ (value (6), edits[edits.size () - 2].value);
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, AltClickSetsTheDefaultAsOneEdit)
{
	struct Case
	{
		const char* viewClass;
		Steinberg::Vst::ParamID id;
		double defaultValue;
	};
	const Case cases[] = {
	    {"CSlider", 0, 0.75}, // Level
	    {"CKnob", 2, 0.5},    // Depth
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.viewClass);
		const auto& v = control (c.viewClass, int (c.id));
		// Away from the default first: a drag to the left or down.
		drag (int (v.centerX ()), int (v.centerY ()), int (v.left) + 8, int (v.bottom) + 30);
		ASSERT_TRUE (waitForGestureEnd ());
		ASSERT_NE (value (c.id), c.defaultValue);
		settle ();

		// Alt with Shift is no default-value click.
		host->clearEdits ();
		altClick (int (v.left) + 10, int (v.centerY ()), true);
		waitForGestureEnd ();
		settle ();
		for (const auto& e : host->edits ())
			EXPECT_FALSE (e.type == Edit::kPerform && e.value == c.defaultValue);
		EXPECT_NE (value (c.id), c.defaultValue);

		host->clearEdits ();
		altClick (int (v.left) + 10, int (v.centerY ()));
		ASSERT_TRUE (waitForGestureEnd ());
		settle ();
		const auto& edits = host->edits ();
		ASSERT_EQ (edits.size (), 3u);
		EXPECT_TRUE (isOneGesture (edits, c.id));
		EXPECT_DOUBLE_EQ (edits[1].value, c.defaultValue);
		EXPECT_DOUBLE_EQ (value (c.id), c.defaultValue);
	}
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, AboutButtonShowsAndHidesTheText)
{
	const LayoutView* label = layout.find ("CTextLabel", -1, "AboutController");
	const LayoutView* button = layout.find ("COnOffButton", -1, "AboutController");
	ASSERT_TRUE (label && button) << "plug.uidesc has no about box";

	const auto hidden = crop (capture (), *label);
	auto labelChanged = [&] (bool expectShown) {
		return host->runLoop ().runUntil ([&] { return (crop (capture (), *label) != hidden) == expectShown; },
		                                  2s);
	};
	input.click (int (button->centerX ()), int (button->centerY ()));
	input.sync ();
	ASSERT_TRUE (labelChanged (true)) << "the about text did not show";
	const auto shown = crop (capture (), *label);
	size_t textPixels = 0;
	for (size_t i = 0; i < shown.size (); ++i)
		textPixels += shown[i] != hidden[i];
	EXPECT_GT (textPixels, 50u) << "too little drawn for a line of text";

	input.click (int (button->centerX ()), int (button->centerY ()));
	input.sync ();
	EXPECT_TRUE (labelChanged (false)) << "the about text did not go";
	EXPECT_TRUE (host->edits ().empty ()) << "the about button is no parameter";
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, SliderClickGrabsTheHandleOrJumps)
{
	const auto& slider = control ("CSlider", 3); // Degree, in the middle at first
	int handleWidth = 0, handleHeight = 0;
	ASSERT_TRUE (layout.bitmapSize (slider.attributes.at ("handle-bitmap"), handleWidth, handleHeight));
	double offsetX = 0, offsetY = 0;
	UIDescLayout::parsePair (slider.attributes.count ("handle-offset") ? slider.attributes.at ("handle-offset") : "0, 0",
	                         offsetX, offsetY);
	ASSERT_EQ (slider.attributes.at ("orientation"), "horizontal");
	const double base = slider.left + offsetX;
	const double range = slider.right - slider.left - (handleWidth + 2 * offsetX);
	const int y = int (slider.top + offsetY + handleHeight / 2);

	for (int beside : {3, -3})
	{
		SCOPED_TRACE (beside);
		const double before = value (3);
		const double handleCenter = base + std::trunc (before * range) + handleWidth / 2.;
		host->clearEdits ();
		input.click (int (handleCenter) + beside, y);
		ASSERT_TRUE (waitForGestureEnd ());
		settle ();
		// begin and end, with a perform only if the whole-pixel position moved it
		EXPECT_EQ (host->edits ().front ().type, Edit::kBegin);
		// Grabbed where it is: the value moves by less than one pixel's worth.
		EXPECT_NEAR (value (3), before, 1. / range);
	}

	// Elsewhere the handle's centre jumps to the mouse.
	const int x = int (slider.left) + 20;
	host->clearEdits ();
	input.click (x, y);
	ASSERT_TRUE (waitForGestureEnd ());
	const double expected = (x - (base + handleWidth / 2. - 1.)) / range;
	EXPECT_TRUE (isOneGesture (host->edits (), 3));
	EXPECT_NEAR (value (3), expected, 1e-6);
}

//------------------------------------------------------------------------
// The value boxes with real key events: the shared table of key sequences
// (tests/valueboxcases.h) played into the Frequency box. A click into the
// box gives the editor's window the keyboard; the keys then come as X key
// events to that window, with the pointer away from it.
TEST_F (EditorWindowTest, ValueBoxKeySequencesCommitWhatAMusicianExpects)
{
	const auto& box = control ("CTextEdit", 1); // Frequency
	const int boxX = int (box.centerX ()), boxY = int (box.centerY ());
	auto tap = [this] (uint32_t keysym, uint32_t modifier = 0) {
		if (modifier)
		{
			EXPECT_TRUE (input.keyDown (modifier));
		}
		EXPECT_TRUE (input.keyDown (keysym)) << "no key for keysym " << keysym;
		input.keyUp (keysym);
		if (modifier)
			input.keyUp (modifier);
	};
	auto typeText = [&] (const char* text) {
		for (const char* c = text; *c; ++c)
			tap (uint32_t (*c));
	};
	// A click into the box moves the X input focus to the editor's window
	// (an ended edit gives it back to the host); the window asks for it on
	// its own connection, after the host's loop ran, so keys wait for it.
	auto editorHasFocus = [this] { return editorWindowHasFocus (); };
	auto clickBox = [&] {
		input.click (boxX, boxY);
		input.moveTo (int (layout.width) + 50, int (layout.height) + 50);
		input.sync ();
		EXPECT_TRUE (host->runLoop ().runUntil (editorHasFocus, 2s)) << "the editor's window took no keyboard focus";
	};
	auto committedText = [this] {
		const auto& edits = host->edits ();
		if (edits.size () != 3 || !isOneGesture (edits, 1))
			return std::to_string (edits.size ()) + " edits";
		Steinberg::Vst::String128 text {};
		host->controller ()->getParamStringByValue (1, edits[1].value, text);
		return utf16ToUtf8 (text);
	};
	// The box to kValueBoxStart, as one edit and the only one since the
	// last clearEdits (none when it shows that already): whatever a case
	// left must have committed nothing.
	bool showsStart = false;
	auto start = [&] {
		clickBox ();
		tap (0x61, kControlKey); // Ctrl+A
		typeText (kValueBoxStart);
		tap (kReturnKey);
		if (showsStart)
		{
			settle ();
			EXPECT_TRUE (host->edits ().empty ()) << "a case went on editing";
		}
		else
		{
			EXPECT_TRUE (waitForGestureEnd ());
			settle ();
			EXPECT_EQ (committedText (), kValueBoxStart) << "a case went on editing or committed more";
		}
		host->clearEdits ();
	};

	clickBox ();
	tap (kEscapeKey);
	settle ();
	host->clearEdits ();

	for (const auto& c : valueBoxCases ())
	{
		SCOPED_TRACE (c.name);
		start ();
		clickBox ();
		for (const auto& step : c.steps)
		{
			using S = ValueBoxStep;
			switch (step.kind)
			{
				case S::kType: typeText (step.text); break;
				case S::kHome: tap (0xff50); break;
				case S::kEnd: tap (0xff57); break;
				case S::kLeft: tap (0xff51); break;
				case S::kRight: tap (0xff53); break;
				case S::kShiftLeft: tap (0xff51, kShiftKey); break;
				case S::kShiftHome: tap (0xff50, kShiftKey); break;
				case S::kBackspace: tap (0xff08); break;
				case S::kDelete: tap (0xffff); break;
				case S::kSelectAll: tap (0x61, kControlKey); break;
				case S::kReturn: tap (kReturnKey); break;
				case S::kKeypadEnter: tap (0xff8d); break;
				case S::kEscape: tap (kEscapeKey); break;
				case S::kClickElsewhere: input.click (10, int (box.bottom) + 20); break;
			}
		}
		showsStart = !c.committed;
		if (c.committed)
		{
			ASSERT_TRUE (waitForGestureEnd ()) << "no edit from the typed text";
			EXPECT_EQ (committedText (), c.committed);
			host->clearEdits ();
		}
		else
		{
			// Keys after leaving reach no box; were it still editing, this
			// would commit, and the next start would see it.
			typeText ("7");
			tap (kReturnKey);
		}
	}
	start ();
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, WindowManagersCloseButtonEndsTheSession)
{
	EXPECT_FALSE (host->closeRequested ());
	auto atom = [this] (const char* name) {
		auto* reply = xcb_intern_atom_reply (
		    input.connection (), xcb_intern_atom (input.connection (), 0, uint16_t (strlen (name)), name), nullptr);
		const xcb_atom_t a = reply ? reply->atom : 0;
		std::free (reply);
		return a;
	};
	xcb_client_message_event_t message {};
	message.response_type = XCB_CLIENT_MESSAGE;
	message.format = 32;
	message.window = host->window ().window ();
	message.type = atom ("WM_PROTOCOLS");
	message.data.data32[0] = atom ("WM_DELETE_WINDOW");
	xcb_send_event (input.connection (), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
	                reinterpret_cast<const char*> (&message));
	input.sync ();
	EXPECT_TRUE (host->runLoop ().runUntil ([this] { return host->closeRequested (); }, 2s));
}

//------------------------------------------------------------------------
// zelk-host itself, as a user runs it.
class ZelkHostEditorTest : public ::testing::Test
{
protected:
	void SetUp () override { ASSERT_XVFB_RUNNING (); }

	// Runs zelk-host with the arguments; its output goes to outFd's pipe.
	pid_t spawn (const std::vector<std::string>& args, int& outFd)
	{
		int fds[2];
		if (::pipe (fds) != 0)
			return -1;
		const pid_t pid = ::fork ();
		if (pid == 0)
		{
			::dup2 (fds[1], 1);
			::close (fds[0]);
			std::vector<char*> argv;
			argv.push_back (const_cast<char*> (ZELK_HOST_PATH));
			for (const auto& a : args)
				argv.push_back (const_cast<char*> (a.c_str ()));
			argv.push_back (nullptr);
			::execv (ZELK_HOST_PATH, argv.data ());
			::_exit (127);
		}
		::close (fds[1]);
		outFd = fds[0];
		::fcntl (outFd, F_SETFL, O_NONBLOCK);
		return pid;
	}

	// Reads what the process wrote until text appears or time is up.
	static bool readUntil (int fd, std::string& output, const std::string& text,
	                       std::chrono::milliseconds timeout = 5s)
	{
		const auto end = std::chrono::steady_clock::now () + timeout;
		while (output.find (text) == std::string::npos)
		{
			if (std::chrono::steady_clock::now () > end)
				return false;
			char buffer[256];
			const ssize_t n = ::read (fd, buffer, sizeof (buffer));
			if (n > 0)
				output.append (buffer, size_t (n));
			else if (n == 0)
				return output.find (text) != std::string::npos;
			else
				::usleep (10000);
		}
		return true;
	}

	// The exit status, or -1 when it has not ended within the time.
	static int waitForExit (pid_t pid, std::chrono::milliseconds timeout = 5s)
	{
		const auto end = std::chrono::steady_clock::now () + timeout;
		int status = 0;
		while (::waitpid (pid, &status, WNOHANG) == 0)
		{
			if (std::chrono::steady_clock::now () > end)
			{
				::kill (pid, SIGKILL);
				::waitpid (pid, &status, 0);
				return -1;
			}
			::usleep (10000);
		}
		return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
	}
};

//------------------------------------------------------------------------
TEST_F (ZelkHostEditorTest, EditorPrintsEditsAndQuitsOnSigterm)
{
	XInput input;
	ASSERT_TRUE (input.ok ()) << "the X server has no XTest extension";
	UIDescLayout layout;
	std::string error;
	ASSERT_TRUE (layout.load (resourcesFolder (), error)) << error;
	const LayoutView* level = layout.find ("CSlider", 0);
	ASSERT_TRUE (level);

	int out = -1;
	const pid_t pid = spawn ({"editor", bundlePath ()}, out);
	ASSERT_GT (pid, 0);
	std::string output;
	ASSERT_TRUE (readUntil (out, output, "editor open")) << output;
	// Without a window manager the window sits at the screen's top-left;
	// the click waits until the editor's own window (the host window's
	// child) covers the slider.
	const auto end = std::chrono::steady_clock::now () + 5s;
	auto depthAt = [&] (int x, int y) {
		xcb_connection_t* c = input.connection ();
		xcb_window_t w = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
		int depth = 0;
		for (;;)
		{
			auto* reply = xcb_translate_coordinates_reply (
			    c, xcb_translate_coordinates (c, w, w, int16_t (x), int16_t (y)), nullptr);
			const xcb_window_t child = reply ? reply->child : 0;
			if (reply)
				x = reply->dst_x, y = reply->dst_y;
			std::free (reply);
			if (child == 0)
				return depth;
			// Coordinates relative to the child from here on.
			auto* geometry = xcb_get_geometry_reply (c, xcb_get_geometry (c, child), nullptr);
			if (geometry)
				x -= geometry->x, y -= geometry->y;
			std::free (geometry);
			w = child;
			++depth;
		}
	};
	while (depthAt (int (level->left) + 10, int (level->centerY ())) < 2 && std::chrono::steady_clock::now () < end)
		::usleep (20000);
	::usleep (100000);
	input.click (int (level->left) + 10, int (level->centerY ()));
	input.sync ();
	EXPECT_TRUE (readUntil (out, output, "endEdit     0 Level")) << output;
	EXPECT_NE (output.find ("beginEdit   0 Level"), std::string::npos) << output;
	EXPECT_NE (output.find ("performEdit 0 Level"), std::string::npos) << output;
	::kill (pid, SIGTERM);
	EXPECT_EQ (waitForExit (pid), 0);
	::close (out);
}

//------------------------------------------------------------------------
TEST_F (ZelkHostEditorTest, SnapshotAtOneAndTwoTimes)
{
	UIDescLayout layout;
	std::string error;
	ASSERT_TRUE (layout.load (resourcesFolder (), error)) << error;
	for (int scale : {1, 2})
	{
		SCOPED_TRACE (scale);
		// Kept in the build directory for a person to look at.
		const std::string path = std::string (ZELK_SCREENSHOT_DIR) + "/editor-" + std::to_string (scale) + "x.png";
		std::remove (path.c_str ());
		int out = -1;
		const pid_t pid = spawn ({"snapshot", bundlePath (), path, "--scale", std::to_string (scale)}, out);
		ASSERT_GT (pid, 0);
		std::string output;
		readUntil (out, output, "wrote");
		EXPECT_EQ (waitForExit (pid, 10s), 0) << output;
		::close (out);

		cairo_surface_t* png = cairo_image_surface_create_from_png (path.c_str ());
		ASSERT_EQ (cairo_surface_status (png), CAIRO_STATUS_SUCCESS) << "no PNG at " << path;
		EXPECT_EQ (cairo_image_surface_get_width (png), int (layout.width) * scale);
		EXPECT_EQ (cairo_image_surface_get_height (png), int (layout.height) * scale);
		cairo_surface_destroy (png);
	}
}

//------------------------------------------------------------------------
TEST_F (ZelkHostEditorTest, SnapshotWhilePlayingShowsTheEngineInTheResponseDisplay)
{
	UIDescLayout layout;
	std::string error;
	ASSERT_TRUE (layout.load (resourcesFolder (), error)) << error;
	const LayoutView* display = layout.find ("CFrequencyResponseView");
	const LayoutView* knob = layout.find ("CKnob", 1);
	ASSERT_TRUE (display && knob);
	const std::string dir = std::string (ZELK_SCREENSHOT_DIR) + "/";
	auto run = [&] (const std::vector<std::string>& args) {
		int out = -1;
		const pid_t pid = spawn (args, out);
		std::string output;
		readUntil (out, output, "wrote");
		const int status = waitForExit (pid, 20s);
		::close (out);
		return status;
	};
	ASSERT_EQ (run ({"demo-input", dir + "play-in.wav", "2"}), 0);
	ASSERT_EQ (run ({"snapshot", bundlePath (), dir + "play-rest.png"}), 0);
	ASSERT_EQ (run ({"snapshot", bundlePath (), dir + "play.png", "--play", dir + "play-in.wav", "--frames", "2"}), 0);

	// The same panel, but the display shows where the LFO has taken the sweep
	// a second into the file, not the response at rest.
	auto region = [] (const std::string& path, const LayoutView& v) {
		cairo_surface_t* png = cairo_image_surface_create_from_png (path.c_str ());
		std::vector<uint32_t> pixels;
		if (cairo_surface_status (png) == CAIRO_STATUS_SUCCESS)
		{
			const int stride = cairo_image_surface_get_stride (png);
			const unsigned char* data = cairo_image_surface_get_data (png);
			for (int y = int (v.top); y < int (v.bottom); ++y)
				for (int x = int (v.left); x < int (v.right); ++x)
					pixels.push_back (*reinterpret_cast<const uint32_t*> (data + y * stride + x * 4));
		}
		cairo_surface_destroy (png);
		return pixels;
	};
	const auto rest = region (dir + "play-rest.png", *display);
	ASSERT_FALSE (rest.empty ());
	EXPECT_NE (region (dir + "play-000.png", *display), rest);
	EXPECT_FALSE (region (dir + "play-001.png", *display).empty ());
	EXPECT_EQ (region (dir + "play-000.png", *knob), region (dir + "play-rest.png", *knob));
}

} // namespace

//------------------------------------------------------------------------
// The keyboard with real key events: the shared table of key sequences
// (tests/keyboardcases.h). A click on a knob gives the editor's window the
// keyboard; the keys then come as X key events to that window, and the ones
// the editor does not use reach the host's window (sent on by the editor).
TEST_F (EditorWindowTest, KeyboardSequencesFromTheTable)
{
	using K = KeyboardKey;
	auto keysymOf = [] (K::Key key) -> uint32_t {
		switch (key)
		{
			case K::kTab: return 0xff09;
			case K::kUp: return 0xff52;
			case K::kDown: return 0xff54;
			case K::kRight: return 0xff53;
			case K::kPageUp: return 0xff55;
			case K::kPageDown: return 0xff56;
			case K::kHome: return 0xff50;
			case K::kEnd: return 0xff57;
			case K::kDelete: return 0xffff;
			case K::kBackspace: return 0xff08;
			case K::kReturn: return kReturnKey;
			case K::kF2: return 0xffbf;
			case K::kSpace: return 0x20;
			case K::kEscape: return kEscapeKey;
			case K::kF5: return 0xffc2;
			case K::kType: return 0;
		}
		return 0;
	};
	auto tap = [this] (uint32_t keysym, uint8_t modifiers) {
		if (modifiers & K::kShift)
		{
			EXPECT_TRUE (input.keyDown (kShiftKey));
		}
		if (modifiers & K::kCtrl)
		{
			EXPECT_TRUE (input.keyDown (kControlKey));
		}
		EXPECT_TRUE (input.keyDown (keysym)) << "no key for keysym " << keysym;
		input.keyUp (keysym);
		if (modifiers & K::kCtrl)
			input.keyUp (kControlKey);
		if (modifiers & K::kShift)
			input.keyUp (kShiftKey);
		input.sync ();
		host->runLoop ().runFor (30ms);
	};
	auto editorHasFocus = [this] { return editorWindowHasFocus (); };
	auto* controller = host->controller ();
	for (const KeyboardCase& c : keyboardCases ())
	{
		SCOPED_TRACE (c.name);
		for (Steinberg::int32 i = 0; i < controller->getParameterCount (); ++i)
		{
			Steinberg::Vst::ParameterInfo info {};
			controller->getParameterInfo (i, info);
			controller->setParamNormalized (info.id, info.defaultNormalizedValue);
		}
		settle ();
		const auto& knob = control ("CKnob", int (c.clickTag));
		input.click (int (knob.centerX ()), int (knob.centerY ()));
		input.sync ();
		ASSERT_TRUE (host->runLoop ().runUntil (editorHasFocus, 2s)) << "the click gave the editor no keyboard";
		settle ();
		host->clearEdits ();
		host->window ().clearKeysReceived ();
		for (const KeyboardKey& k : c.keys)
		{
			if (k.key == K::kType)
				for (const char* t = k.text; *t; ++t)
					tap (uint32_t (*t), k.modifiers);
			else
				tap (keysymOf (k.key), k.modifiers);
		}
		settle ();
		EXPECT_NEAR (controller->getParamNormalized (c.id), c.expected, 1e-6);
		const auto [begins, ends] = countGestures (host->edits (), c.id);
		EXPECT_EQ (begins, c.gestures);
		EXPECT_EQ (ends, c.gestures);
		const auto& received = host->window ().keysReceived ();
		const uint8_t last = uint8_t (input.keycode (keysymOf (c.keys.back ().key)));
		const bool hostGotLast = std::find (received.begin (), received.end (), last) != received.end ();
		EXPECT_EQ (hostGotLast, c.hostGetsLastKey);
	}
}

//------------------------------------------------------------------------
// The focus ring in the real window: none after a click alone, the panel's
// accent colour (plug.uidesc's "accent", #4FD6C8) just outside the knob once
// a key is used, gone again at the next click.
TEST_F (EditorWindowTest, FocusRingShowsOnlyWhileKeysAreUsed)
{
	const auto& knob = control ("CKnob", 2); // Depth
	const int x = int (knob.left) - 2, y = int (knob.centerY ());
	auto pixel = [&] {
		settle ();
		Image image;
		std::string reason;
		EXPECT_TRUE (host->window ().capture (image, reason)) << reason;
		return image.pixels.empty () ? 0u : image.at (x, y) & 0xffffffu;
	};
	constexpr uint32_t kAccent = 0x4fd6c8;
	input.click (int (knob.centerX ()), int (knob.centerY ()));
	const uint32_t clicked = pixel ();
	EXPECT_NE (clicked, kAccent);
	input.keyDown (0xff52); // Up
	input.keyUp (0xff52);
	EXPECT_EQ (pixel (), kAccent);
	input.click (int (knob.centerX ()), int (knob.centerY ()));
	EXPECT_EQ (pixel (), clicked);
}
