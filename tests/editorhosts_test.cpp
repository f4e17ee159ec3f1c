// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle's editor in the ways Linux hosts embed it and the things
// they do to it, one case each: a strict XEmbed embedder (the SDK reference
// host's sequence; the keyboard in it), one that hands its keys to the
// editor, and a host that sends nothing; a window destroyed before
// removed (); removed () then attached () again; size changes before and
// after attached (); the module released with the view still attached; two
// editors on one run loop; a host that stops running its loop; an idle editor
// that holds no timer yet follows a change made on another thread; and a hundred
// open/close cycles that must leave no file descriptor, X window or heap
// memory behind. Built with AddressSanitizer.
#include "bundle.h"
#include "uidesclayout.h"
#include "xinput.h"
#include "xvfb.h"

#include "vst3host/editorhost.h"
#include "vst3host/module.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

using namespace vst3host;
using namespace std::chrono_literals;

// The sanitizer's count of heap bytes in use, over the whole process (the
// loaded module's allocations too); GCC installs no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes ();

static ::testing::Environment* const xvfb = ::testing::AddGlobalTestEnvironment (new XvfbServer);

namespace {

enum XEmbedMessage : uint32_t
{
	kFocusOut = 5,
};

std::unique_ptr<Module> loadModule ()
{
	std::string error;
	auto module = Module::load (bundlePath (), error);
	EXPECT_TRUE (module) << error;
	return module;
}

std::unique_ptr<EditorHost> openEditor (const Module& module, EditorHost::Options options = {})
{
	std::string error;
	options.forCapture = true; // at the screen's top-left, where the clicks go
	auto host = EditorHost::open (module, options, error);
	EXPECT_TRUE (host) << error;
	return host;
}

bool shown (EditorHost& host)
{
	return host.runLoop ().runUntil ([&] { return host.window ().hasViewableChild (); }, 5s);
}

// The size of the host window's first child (the editor's window).
bool childSize (xcb_connection_t* c, xcb_window_t parent, int& width, int& height)
{
	auto* tree = xcb_query_tree_reply (c, xcb_query_tree (c, parent), nullptr);
	if (!tree || xcb_query_tree_children_length (tree) < 1)
	{
		std::free (tree);
		return false;
	}
	const xcb_window_t child = xcb_query_tree_children (tree)[0];
	std::free (tree);
	auto* geometry = xcb_get_geometry_reply (c, xcb_get_geometry (c, child), nullptr);
	if (!geometry)
		return false;
	width = geometry->width;
	height = geometry->height;
	std::free (geometry);
	return true;
}

size_t countWindows (xcb_connection_t* c, xcb_window_t window)
{
	auto* tree = xcb_query_tree_reply (c, xcb_query_tree (c, window), nullptr);
	if (!tree)
		return 0;
	size_t count = 1;
	const xcb_window_t* children = xcb_query_tree_children (tree);
	for (int i = 0; i < xcb_query_tree_children_length (tree); ++i)
		count += countWindows (c, children[i]);
	std::free (tree);
	return count;
}

size_t countFileDescriptors ()
{
	size_t count = 0;
	if (DIR* dir = ::opendir ("/proc/self/fd"))
	{
		while (::readdir (dir))
			++count;
		::closedir (dir);
	}
	return count;
}

bool hasEnd (const std::vector<Edit>& edits, Steinberg::Vst::ParamID id)
{
	for (const auto& e : edits)
		if (e.type == Edit::kEnd && e.id == id)
			return true;
	return false;
}

struct Case
{
	const char* name;
	std::function<void ()> run;
};

//------------------------------------------------------------------------
TEST (EditorInHosts, EveryEmbeddingAndQuirk)
{
	ASSERT_XVFB_RUNNING ();
	XInput input;
	ASSERT_TRUE (input.ok ()) << "the X server has no XTest extension";
	UIDescLayout layout;
	std::string error;
	ASSERT_TRUE (layout.load (bundlePath () + "/Contents/Resources", error)) << error;
	const LayoutView* frequencyBox = layout.find ("CTextEdit", 1);
	ASSERT_TRUE (frequencyBox);

	const Case cases[] = {
	    {"strict XEmbed embedder",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.xembed = true;
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     auto& window = host->window ();
		     EXPECT_TRUE (host->runLoop ().runUntil (
		         [&] { return window.hasViewableChild () || !window.embedError ().empty (); }, 5s));
		     ASSERT_EQ (window.embedError (), "");
		     EXPECT_NE (window.embeddedChild (), 0u);
		     // A click into a value box asks the embedder for the focus.
		     input.click (int (frequencyBox->centerX ()), int (frequencyBox->centerY ()));
		     input.sync ();
		     EXPECT_TRUE (host->runLoop ().runUntil ([&] { return window.focusRequestsAnswered () > 0; }, 3s));
		     // Text typed, then the embedder takes the focus away: the edit ends.
		     input.keyDown ('5');
		     input.keyUp ('5');
		     input.sync ();
		     host->runLoop ().runFor (100ms);
		     EXPECT_FALSE (hasEnd (host->edits (), 1)) << "the value box committed before it lost the focus";
		     window.sendXEmbed (kFocusOut);
		     EXPECT_TRUE (host->runLoop ().runUntil ([&] { return hasEnd (host->edits (), 1); }, 3s))
		         << "XEMBED_FOCUS_OUT did not end the text edit";
	     }},
	    {"strict XEmbed embedder: a knob's keys, and the host's",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.xembed = true;
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     auto& window = host->window ();
		     ASSERT_TRUE (shown (*host));
		     const LayoutView* depth = layout.find ("CKnob", 2);
		     ASSERT_TRUE (depth);
		     // A click on a knob asks the embedder for the focus, as a box does.
		     input.click (int (depth->centerX ()), int (depth->centerY ()));
		     input.sync ();
		     EXPECT_TRUE (host->runLoop ().runUntil ([&] { return window.focusRequestsAnswered () > 0; }, 3s));
		     host->runLoop ().runFor (100ms);
		     host->clearEdits ();
		     window.clearKeysReceived ();
		     const uint32_t kUp = 0xff52, kF5 = 0xffc2;
		     input.keyDown (kUp);
		     input.keyUp (kUp);
		     input.sync ();
		     EXPECT_TRUE (host->runLoop ().runUntil ([&] { return hasEnd (host->edits (), 2); }, 3s));
		     EXPECT_NEAR (host->controller ()->getParamNormalized (2), 0.51, 1e-6);
		     input.keyDown (kF5);
		     input.keyUp (kF5);
		     input.sync ();
		     const uint8_t f5 = uint8_t (input.keycode (kF5)), up = uint8_t (input.keycode (kUp));
		     auto received = [&] (uint8_t code) {
			     const auto& keys = window.keysReceived ();
			     return std::find (keys.begin (), keys.end (), code) != keys.end ();
		     };
		     EXPECT_TRUE (host->runLoop ().runUntil ([&] { return received (f5); }, 3s)) << "F5 did not reach the host";
		     EXPECT_FALSE (received (up)) << "the host got a key the editor used";
	     }},
	    {"XEmbed embedder that hands every key to its client, sent-back ones too",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.xembed = true;
		     options.forwardKeys = true;
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     auto& window = host->window ();
		     ASSERT_TRUE (shown (*host));
		     // The host keeps the keyboard; the editor has no focus, and the
		     // pointer is away from it (keys would go to the window under it).
		     input.moveTo (1500, 1200);
		     xcb_set_input_focus (input.connection (), XCB_INPUT_FOCUS_PARENT, window.window (),
		                          XCB_CURRENT_TIME);
		     input.sync ();
		     host->runLoop ().runFor (100ms);
		     window.clearKeysReceived ();
		     const uint32_t kF5 = 0xffc2;
		     const uint8_t f5 = uint8_t (input.keycode (kF5));
		     input.keyDown (kF5);
		     input.keyUp (kF5);
		     input.sync ();
		     auto count = [&] {
			     const auto& keys = window.keysReceived ();
			     return std::count (keys.begin (), keys.end (), f5);
		     };
		     // Typed, handed to the editor, sent back once; the host hands
		     // that on again, and the editor knows it: no more.
		     EXPECT_TRUE (host->runLoop ().runUntil ([&] { return count () >= 2; }, 3s));
		     host->runLoop ().runFor (300ms);
		     EXPECT_EQ (count (), 2);
	     }},
	    {"host that sends nothing",
	     [&] {
		     auto module = loadModule ();
		     auto host = openEditor (*module);
		     ASSERT_TRUE (host);
		     EXPECT_TRUE (shown (*host));
	     }},
	    {"host destroys its window before removed ()",
	     [&] {
		     auto module = loadModule ();
		     auto host = openEditor (*module);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     host->window ().destroyWindow ();
		     host->runLoop ().runFor (200ms);
		     host->closeView ();
		     EXPECT_EQ (host->runLoop ().eventHandlerCount (), 0u);
		     EXPECT_EQ (host->runLoop ().timerCount (), 0u);
	     }},
	    {"removed () then attached () again, in both embeddings",
	     [&] {
		     auto module = loadModule ();
		     for (bool xembed : {false, true})
		     {
			     SCOPED_TRACE (xembed ? "XEmbed" : "silent");
			     EditorHost::Options options;
			     options.xembed = xembed;
			     auto host = openEditor (*module, options);
			     ASSERT_TRUE (host);
			     ASSERT_TRUE (shown (*host));
			     std::string reason;
			     for (int i = 0; i < 3; ++i)
			     {
				     ASSERT_TRUE (host->reattachView (reason)) << reason;
				     EXPECT_TRUE (shown (*host));
				     EXPECT_EQ (host->window ().embedError (), "");
			     }
			     EXPECT_GE (host->runLoop ().eventHandlerCount (), 1u);
			     host->closeView ();
			     EXPECT_EQ (host->runLoop ().eventHandlerCount (), 0u);
			     EXPECT_EQ (host->runLoop ().timerCount (), 0u);
		     }
	     }},
	    {"size changes before and after attached ()",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.scale = 2.0; // before attached
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     int width = 0, height = 0;
		     EXPECT_TRUE (childSize (input.connection (), host->window ().window (), width, height));
		     EXPECT_EQ (width, int (layout.width) * 2);
		     EXPECT_EQ (height, int (layout.height) * 2);
		     Steinberg::IPlugViewContentScaleSupport* scaling = nullptr;
		     ASSERT_EQ (host->view ()->queryInterface (Steinberg::IPlugViewContentScaleSupport::iid,
		                                               reinterpret_cast<void**> (&scaling)),
		                Steinberg::kResultOk);
		     scaling->setContentScaleFactor (1.5f); // after
		     scaling->release ();
		     const int w15 = int (std::lround (layout.width * 1.5)), h15 = int (std::lround (layout.height * 1.5));
		     EXPECT_EQ (host->viewSize ().getWidth (), w15);
		     EXPECT_EQ (host->window ().width (), w15);
		     EXPECT_TRUE (host->runLoop ().runUntil (
		         [&] {
			         return childSize (input.connection (), host->window ().window (), width, height) &&
			                width == w15 && height == h15;
		         },
		         3s))
		         << width << " x " << height;
	     }},
	    {"module released with the view attached",
	     [&] {
		     auto module = loadModule ();
		     auto host = openEditor (*module);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     host->abandonPlugin ();
		     module.reset (); // ModuleExit, then the code is unloaded
		     // Nothing of the plug-in may stay in the loop: it would call into
		     // unloaded code.
		     EXPECT_EQ (host->runLoop ().eventHandlerCount (), 0u);
		     EXPECT_EQ (host->runLoop ().timerCount (), 0u);
		     EXPECT_TRUE (host->runLoop ().runUntil ([&] { return !host->window ().hasViewableChild (); }, 2s))
		         << "the editor's window stayed";
	     }},
	    {"two editors on one run loop",
	     [&] {
		     auto module = loadModule ();
		     auto* loop = new RunLoop ();
		     EditorHost::Options options;
		     options.runLoop = loop;
		     auto first = openEditor (*module, options);
		     auto second = openEditor (*module, options);
		     ASSERT_TRUE (first && second);
		     EXPECT_TRUE (shown (*first));
		     EXPECT_TRUE (shown (*second));
		     EXPECT_GE (loop->eventHandlerCount (), 2u);
		     first.reset ();
		     EXPECT_GE (loop->eventHandlerCount (), 1u) << "closing one editor took the other's registrations";
		     // The other still follows its parameters and draws.
		     second->controller ()->setParamNormalized (1, 0.9);
		     loop->runFor (100ms);
		     EXPECT_TRUE (second->window ().hasViewableChild ());
		     second.reset ();
		     EXPECT_EQ (loop->eventHandlerCount (), 0u);
		     EXPECT_EQ (loop->timerCount (), 0u);
		     loop->release ();
	     }},
	    {"host that stops running its loop before removed ()",
	     [&] {
		     auto module = loadModule ();
		     auto host = openEditor (*module);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     // The host's loop runs no more: removed () alone must end every
		     // registration, since nothing else will.
		     host->closeView ();
		     EXPECT_EQ (host->runLoop ().eventHandlerCount (), 0u);
		     EXPECT_EQ (host->runLoop ().timerCount (), 0u);
		     host.reset ();
		     module.reset ();
	     }},
	    {"idle editor holds no timer; a change from another thread still shows",
	     [&] {
		     auto module = loadModule ();
		     auto host = openEditor (*module);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (host->waitUntilDrawn ());
		     // Settled with nothing changing: nothing may wake the process.
		     EXPECT_TRUE (host->runLoop ().runUntil ([&] { return host->runLoop ().timerCount () == 0; }, 5s))
		         << host->runLoop ().timerCount () << " timers left running";
		     Image before;
		     std::string reason;
		     ASSERT_TRUE (host->window ().capture (before, reason)) << reason;
		     // Some hosts set parameters from a thread of their own.
		     std::thread ([&] { host->controller ()->setParamNormalized (1, 0.95); }).join ();
		     EXPECT_TRUE (host->runLoop ().runUntil (
		         [&] {
			         Image now;
			         return host->window ().capture (now, reason) && now.pixels != before.pixels;
		         },
		         3s))
		         << "the change did not reach the window";
	     }},
	    {"a hundred open/close cycles leave nothing behind",
	     [&] {
		     auto module = loadModule ();
		     xcb_connection_t* c = input.connection ();
		     const xcb_window_t root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
		     auto cycle = [&] {
			     auto host = openEditor (*module);
			     ASSERT_TRUE (host);
			     ASSERT_TRUE (shown (*host));
			     host->runLoop ().runFor (20ms);
		     };
		     // The font libraries' caches fill over the first hundred or so
		     // editors (measured: about 19 KB, flat from the 105th on).
		     for (int i = 0; i < 120 && !::testing::Test::HasFatalFailure (); ++i)
			     cycle ();
		     const size_t fds = countFileDescriptors ();
		     const size_t windows = countWindows (c, root);
		     const size_t heap = __sanitizer_get_current_allocated_bytes ();
		     for (int i = 0; i < 100 && !::testing::Test::HasFatalFailure (); ++i)
		     {
			     cycle ();
			     if (i % 25 == 24)
				     std::printf ("heap after %d cycles: %+lld bytes\n", i + 1,
				                  (long long) __sanitizer_get_current_allocated_bytes () - (long long) heap);
		     }
		     EXPECT_EQ (countFileDescriptors (), fds);
		     // The editors' windows go through connections of their own, which
		     // the server may read after ours on a busy machine: give it a moment.
		     const auto deadline = std::chrono::steady_clock::now () + 2s;
		     while (countWindows (c, root) != windows && std::chrono::steady_clock::now () < deadline)
			     std::this_thread::sleep_for (10ms);
		     EXPECT_EQ (countWindows (c, root), windows);
		     const size_t after = __sanitizer_get_current_allocated_bytes ();
		     const size_t grown = after > heap ? after - heap : 0;
		     // Below what even one small object left behind per editor adds up to.
		     EXPECT_LT (grown, size_t (2048)) << "the heap grew by " << grown << " bytes";
	     }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.name);
		c.run ();
	}
}

} // namespace
