// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle's editor in host windows of each DPI awareness a Windows
// host's thread may have, on a screen of 144 DPI (the test's Wine prefix is
// set to it; tests/CMakeLists.txt). Windows gives a child window its
// parent's awareness, so the host's awareness decides what the editor sees:
// a per-monitor-aware or system-aware window at 144 DPI draws at 1.5; an
// unaware one is stretched by Windows itself and must draw at 1, whatever
// content scale factor the host hands it. Wine 8 has the thread contexts
// (per-monitor version 1 only) and GetDpiForWindow but stretches nothing,
// has no mixed hosting (SetThreadDpiHostingBehavior) and no monitors of
// different DPI: a move between monitors is the message Windows sends then,
// sent here by hand.
#include "win32plughost.h"

#include "bundle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plughost;
using namespace std::chrono_literals;

namespace {

// What the thread has when nobody set it: Wine makes processes
// per-monitor-aware, Windows unaware; the test sets it for each host.
DPI_AWARENESS awarenessOf (DPI_AWARENESS_CONTEXT context)
{
	return GetAwarenessFromDpiAwarenessContext (context);
}

class EditorDpiTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		std::string error;
		module = vst3host::Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
		{
			ThreadContext aware (DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
			ASSERT_EQ (GetDpiForSystem (), 144u) << "the test's Wine prefix is not set to 144 DPI";
		}
		// The template's size in pixels at 1.
		auto editor = PlugEditor::create (*module, error);
		ASSERT_TRUE (editor) << error;
		baseSize = editor->size ();
		ASSERT_GT (baseSize.getWidth (), 0);
	}

	void TearDown () override
	{
		editor.reset ();
		window.reset ();
		hostThread.reset ();
		module.reset ();
	}

	struct ThreadContext
	{
		explicit ThreadContext (DPI_AWARENESS_CONTEXT context)
		: previous (SetThreadDpiAwarenessContext (context))
		{
		}
		~ThreadContext () { SetThreadDpiAwarenessContext (previous); }
		DPI_AWARENESS_CONTEXT previous;
	};

	// A host whose thread has the awareness given (for the rest of the test)
	// makes its window and opens the editor in it, after handing it factor
	// (none when 0).
	void open (DPI_AWARENESS_CONTEXT host, double factor)
	{
		hostThread = std::make_unique<ThreadContext> (host);
		std::string error;
		editor = PlugEditor::create (*module, error);
		ASSERT_TRUE (editor) << error;
		if (factor > 0)
		{
			ASSERT_EQ (editor->setContentScaleFactor (factor), kResultTrue);
		}
		const ViewRect first = editor->size ();
		window = makeWindow (first.getWidth (), first.getHeight (), error);
		ASSERT_TRUE (window) << error;
		editor->container = window->window ();
		ASSERT_EQ (editor->attach (window->window ()), kResultOk);
		ASSERT_TRUE (editor->editorWindow);
		EXPECT_EQ (awarenessOf (GetThreadDpiAwarenessContext ()), awarenessOf (host))
		    << "attached left the host's thread in another DPI awareness";
		EXPECT_EQ (awarenessOf (GetWindowDpiAwarenessContext (editor->editorWindow)), awarenessOf (host));
	}

	ViewRect scaled (double scale) const
	{
		return ViewRect (0, 0, int32 (std::lround (baseSize.getWidth () * scale)),
		                 int32 (std::lround (baseSize.getHeight () * scale)));
	}

	// The editor's window has the size, the view reports it, and the window
	// shows the editor all over (its last quarter too).
	::testing::AssertionResult showsAt (const ViewRect& expected)
	{
		if (!runUntil ([this] { return !GetUpdateRect (editor->editorWindow, nullptr, FALSE); }, 10s))
			return ::testing::AssertionFailure () << "the editor's window was never drawn";
		RECT client {};
		GetClientRect (editor->editorWindow, &client);
		const ViewRect reported = editor->size ();
		if (client.right != expected.getWidth () || client.bottom != expected.getHeight ())
			return ::testing::AssertionFailure () << "window " << client.right << " x " << client.bottom
			                                      << ", expected " << expected.getWidth () << " x "
			                                      << expected.getHeight ();
		if (reported.getWidth () != expected.getWidth () || reported.getHeight () != expected.getHeight ())
			return ::testing::AssertionFailure () << "the view reports " << reported.getWidth () << " x "
			                                      << reported.getHeight ();
		int width = 0, height = 0;
		const auto pixels = printClient (editor->editorWindow, width, height);
		if (pixels.empty ())
			return ::testing::AssertionFailure () << "the window cannot be printed";
		size_t differing = 0, count = 0;
		const uint32_t first = pixels[size_t (height / 2) * width + width / 2];
		for (int y = height / 2; y < height; ++y)
			for (int x = width / 2; x < width; ++x, ++count)
				differing += (pixels[size_t (y) * width + x] & 0xffffff) != (first & 0xffffff);
		if (differing < count / 4)
			return ::testing::AssertionFailure () << "the bottom-right quarter is blank";
		return ::testing::AssertionSuccess ();
	}

	std::unique_ptr<vst3host::Module> module;
	std::unique_ptr<ThreadContext> hostThread;
	std::unique_ptr<vst3host::HostWindow> window;
	std::unique_ptr<PlugEditor> editor;
	ViewRect baseSize;
};

//------------------------------------------------------------------------
struct HostCase
{
	const char* name;
	DPI_AWARENESS_CONTEXT awareness;
	double factor; // the host's content scale factor; 0: none
	double scale;  // what the editor draws at
};

class EditorDpiHostTest : public EditorDpiTest, public ::testing::WithParamInterface<HostCase>
{
};

TEST_P (EditorDpiHostTest, DrawsSharpAtTheWindowsScaleAndNeverTwice)
{
	const HostCase& c = GetParam ();
	open (c.awareness, c.factor);
	const double expected = c.scale;
	EXPECT_TRUE (showsAt (scaled (expected)));
	// A size the host had before the editor saw its window came back
	// through resizeView.
	const ViewRect asked = scaled (c.factor > 0 ? c.factor : 1.);
	if (asked.getWidth () != scaled (expected).getWidth ())
	{
		ASSERT_FALSE (editor->resizeRequests.empty ());
		EXPECT_EQ (editor->resizeRequests.back ().getWidth (), scaled (expected).getWidth ());
	}
}

INSTANTIATE_TEST_SUITE_P (
    HostThreads, EditorDpiHostTest,
    ::testing::Values (HostCase {"PerMonitor", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, 0, 1.5},
                       HostCase {"PerMonitorWithFactor", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, 1.5, 1.5},
                       HostCase {"SystemAware", DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, 0, 1.5},
                       HostCase {"SystemAwareWithFactor", DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, 1.5, 1.5},
                       // Windows stretches the window by 1.5 itself.
                       HostCase {"Unaware", DPI_AWARENESS_CONTEXT_UNAWARE, 0, 1.},
                       HostCase {"UnawareWithFactor", DPI_AWARENESS_CONTEXT_UNAWARE, 1.5, 1.}),
    [] (const ::testing::TestParamInfo<HostCase>& info) { return std::string (info.param.name); });

//------------------------------------------------------------------------
TEST_F (EditorDpiTest, MoveToAMonitorOfAnotherDpiRedrawsAndAsksForTheNewSize)
{
	// The host put the window on a monitor of 96 DPI and said so.
	open (DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, 1.);
	ASSERT_TRUE (showsAt (scaled (1.)));
	editor->resizeRequests.clear ();

	// Windows moved it to the 144-DPI monitor.
	SendMessageW (editor->editorWindow, WM_DPICHANGED_AFTERPARENT, 0, 0);
	ASSERT_EQ (editor->resizeRequests.size (), 1u);
	EXPECT_EQ (editor->resizeRequests[0].getWidth (), scaled (1.5).getWidth ());
	EXPECT_EQ (editor->resizeRequests[0].getHeight (), scaled (1.5).getHeight ());
	EXPECT_TRUE (GetUpdateRect (editor->editorWindow, nullptr, FALSE)) << "nothing to redraw";
	EXPECT_TRUE (showsAt (scaled (1.5)));

	// The host moves it on and tells the editor itself.
	editor->resizeRequests.clear ();
	ASSERT_EQ (editor->setContentScaleFactor (2.), kResultTrue);
	ASSERT_EQ (editor->resizeRequests.size (), 1u);
	EXPECT_EQ (editor->resizeRequests[0].getWidth (), scaled (2.).getWidth ());
	EXPECT_TRUE (showsAt (scaled (2.)));

	// The same DPI again asks for nothing.
	editor->resizeRequests.clear ();
	ASSERT_EQ (editor->setContentScaleFactor (2.), kResultTrue);
	EXPECT_TRUE (editor->resizeRequests.empty ());
}

//------------------------------------------------------------------------
TEST_F (EditorDpiTest, UnawareHostChangingItsFactorLeavesTheStretchedWindowAtOne)
{
	open (DPI_AWARENESS_CONTEXT_UNAWARE, 0);
	ASSERT_TRUE (showsAt (scaled (1.)));
	editor->resizeRequests.clear ();
	ASSERT_EQ (editor->setContentScaleFactor (1.5), kResultTrue);
	EXPECT_TRUE (editor->resizeRequests.empty ());
	EXPECT_TRUE (showsAt (scaled (1.)));
}

} // namespace
