// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle's editor in the ways Linux hosts embed it and the things
// they do to it, one case each: a strict XEmbed embedder (the SDK reference
// host's sequence; the keyboard in it), one that hands its keys to the
// editor, and a host that sends nothing; a window destroyed before
// removed (); removed () then attached () again; size changes before and
// after attached (); the module released with the view still attached; two
// editors on one run loop; a host that stops running its loop; an idle editor
// that holds no timer yet follows a change made on another thread; the ways
// hosts size an editor (resizing to the view's answer, dragging and keeping
// their own size, resizeView without onSize, refusing, answering late, a
// size before attached (), at 2x, the zoom restored from the controller's
// state before attached ()), and the zoomed panel's pixels against the
// 100 % picture; and a hundred open/close cycles that must leave no file
// descriptor, X window or heap memory behind. Built with AddressSanitizer.
#include "bundle.h"
#include "editorstatebytes.h"
#include "uidesclayout.h"
#include "xinput.h"
#include "xvfb.h"

#include "vst3host/editorhost.h"
#include "vst3host/module.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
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

void setControllerState (EditorHost& host, const std::vector<uint8_t>& bytes)
{
	auto* stream = new Steinberg::MemoryStream ();
	Steinberg::int32 written = 0;
	stream->write (const_cast<uint8_t*> (bytes.data ()), static_cast<Steinberg::int32> (bytes.size ()), &written);
	stream->seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
	host.controller ()->setState (stream);
	stream->release ();
}

// The user drags the host window's corner: the window changes size from
// outside the host, which hears of it as a window manager would tell it.
void dragWindowTo (xcb_connection_t* c, xcb_window_t window, int width, int height)
{
	const uint32_t values[] = {static_cast<uint32_t> (width), static_cast<uint32_t> (height)};
	xcb_configure_window (c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
	xcb_flush (c);
}

// Runs the loop until the editor's window has that size.
bool childReaches (EditorHost& host, xcb_connection_t* c, int width, int height, int& w, int& h)
{
	return host.runLoop ().runUntil (
	    [&] { return childSize (c, host.window ().window (), w, h) && w == width && h == height; }, 3s);
}

// Colour distance of two 0x00RRGGBB pixels, largest channel difference.
int distance (uint32_t a, uint32_t b)
{
	int d = 0;
	for (int shift = 0; shift < 24; shift += 8)
		d = std::max (d, std::abs (int ((a >> shift) & 0xff) - int ((b >> shift) & 0xff)));
	return d;
}

double luma (uint32_t p)
{
	return 0.3 * ((p >> 16) & 0xff) + 0.59 * ((p >> 8) & 0xff) + 0.11 * (p & 0xff);
}

// The panel's colour (its template's background), where the window is
// wider or taller than the panel.
constexpr uint32_t kPanelColour = 0x1A1C21;
uint32_t rgb (uint32_t pixel)
{
	return pixel & 0xFFFFFF;
}

// How a zoomed picture compares with the 100 % one scaled by zoom: the
// share of pixels within a small colour distance of the reference pixel
// they stand for, and sharpness: the energy of the steps between
// neighbouring pixels over the reference's, per unit of edge length (1 for
// edges as crisp as at 100 %, about 1 / zoom for a stretched 1x picture).
struct Comparison
{
	double matching = 0.;
	double sharpness = 0.;
};

Comparison compare (const Image& zoomed, const Image& reference, double zoom,
                    const std::vector<const LayoutView*>& drawnFromImages)
{
	Comparison result;
	size_t near = 0, count = 0;
	for (int y = 0; y < zoomed.height; ++y)
		for (int x = 0; x < zoomed.width; ++x)
		{
			const int rx = std::min (reference.width - 1, int ((x + 0.5) / zoom));
			const int ry = std::min (reference.height - 1, int ((y + 0.5) / zoom));
			// Pixels at the edge of a drawn thing may fall either way.
			int best = 255;
			for (int dy = -1; dy <= 1; ++dy)
				for (int dx = -1; dx <= 1; ++dx)
				{
					const int sx = std::clamp (rx + dx, 0, reference.width - 1);
					const int sy = std::clamp (ry + dy, 0, reference.height - 1);
					best = std::min (best, distance (zoomed.at (x, y), reference.at (sx, sy)));
				}
			near += best <= 24;
			++count;
		}
	result.matching = count ? double (near) / count : 0.;
	// Over the views drawn from images only: text and lines are drawn at
	// every size anyway.
	auto energy = [&] (const Image& image, double scale) {
		double sum = 0.;
		for (const LayoutView* view : drawnFromImages)
			for (int y = int (view->top * scale); y + 1 < int (view->bottom * scale); ++y)
				for (int x = int (view->left * scale); x + 1 < int (view->right * scale); ++x)
				{
					const double p = luma (image.at (x, y));
					const double dx = luma (image.at (x + 1, y)) - p, dy = luma (image.at (x, y + 1)) - p;
					sum += dx * dx + dy * dy;
				}
		return sum;
	};
	const double referenceEnergy = energy (reference, 1.);
	result.sharpness = referenceEnergy > 0. ? energy (zoomed, zoom) / (referenceEnergy * zoom) : 0.;
	return result;
}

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
	    {"resize to the answer: the nearest size of the panel's shape",
	     [&] {
		     auto module = loadModule ();
		     auto host = openEditor (*module);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     EXPECT_EQ (host->view ()->canResize (), Steinberg::kResultTrue);
		     xcb_connection_t* c = input.connection ();
		     dragWindowTo (c, host->window ().window (), 1000, 700);
		     // Nearest on the line of the panel's aspect, in least squares.
		     const double zoom =
		         (1000. * layout.width + 700. * layout.height) / (layout.width * layout.width + layout.height * layout.height);
		     const int w = int (std::lround (layout.width * zoom)), h = int (std::lround (layout.height * zoom));
		     int width = 0, height = 0;
		     EXPECT_TRUE (childReaches (*host, c, w, h, width, height)) << width << " x " << height;
		     EXPECT_EQ (host->window ().width (), w);
		     EXPECT_EQ (host->window ().height (), h);
		     EXPECT_NEAR (savedZoom (host->controller ()), zoom, 2e-3);
	     }},
	    {"drag and keep: onSize on every step, the window never resized to the answer",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.userResize = EditorOpener::Options::UserResize::kDragAndKeep;
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     xcb_connection_t* c = input.connection ();
		     const int w0 = int (layout.width), h0 = int (layout.height);
		     // A corner dragged out and back, wider than the panel's shape on
		     // the way out and taller on the way back.
		     for (int step = 1; step <= 24 && !::testing::Test::HasFailure (); ++step)
		     {
			     const double t = step <= 12 ? step / 12. : (24 - step) / 12.;
			     const int w = w0 + int (t * 900) - (step > 12 ? 150 : 0);
			     const int h = h0 + int (t * (step > 12 ? 700 : 300));
			     SCOPED_TRACE (testing::Message () << "step " << step << ": " << w << " x " << h);
			     dragWindowTo (c, host->window ().window (), w, h);
			     int width = 0, height = 0;
			     // The editor's window is the host's, never larger: nothing overhangs.
			     EXPECT_TRUE (childReaches (*host, c, w, h, width, height)) << width << " x " << height;
			     const double fits = std::min (w / layout.width, h / layout.height);
			     EXPECT_NEAR (savedZoom (host->controller ()), std::clamp (fits, 0.75, 2.5), 1e-9);
		     }
		     // The last step is taller than the panel: bars of its colour above
		     // and below, the panel whole between them.
		     const int w = host->window ().width (), h = host->window ().height ();
		     ASSERT_TRUE (host->waitUntilDrawn ());
		     Image image;
		     std::string reason;
		     ASSERT_TRUE (host->window ().capture (image, reason)) << reason;
		     const int panelHeight = int (layout.height * w / layout.width);
		     const int bar = (h - panelHeight) / 2;
		     ASSERT_GT (bar, 2);
		     EXPECT_EQ (rgb (image.at (w / 2, 1)), kPanelColour);
		     EXPECT_EQ (rgb (image.at (w / 2, h - 2)), kPanelColour);
		     EXPECT_NE (rgb (image.at (w / 2, bar + panelHeight / 2)), kPanelColour) << "no panel in the middle";
	     }},
	    {"resizeView only: the window resized, onSize never called",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.resizeViewAnswer = EditorOpener::Options::ResizeViewAnswer::kResizeOnly;
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     // A session or an undo brings another zoom while the editor is open.
		     setControllerState (*host, editorStateBytes (1, 1.5));
		     const int w = int (std::lround (layout.width * 1.5)), h = int (std::lround (layout.height * 1.5));
		     ASSERT_EQ (host->opener ().resizeRequests ().size (), 1u);
		     EXPECT_EQ (host->window ().width (), w);
		     int width = 0, height = 0;
		     EXPECT_TRUE (childReaches (*host, input.connection (), w, h, width, height)) << width << " x " << height;
		     EXPECT_EQ (savedZoom (host->controller ()), 1.5);
	     }},
	    {"a host that refuses resizeView keeps its window and the panel its zoom",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.resizeViewAnswer = EditorOpener::Options::ResizeViewAnswer::kRefuse;
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     setControllerState (*host, editorStateBytes (1, 2.));
		     EXPECT_EQ (host->opener ().resizeRequests ().size (), 1u);
		     host->runLoop ().runFor (100ms);
		     int width = 0, height = 0;
		     EXPECT_TRUE (childSize (input.connection (), host->window ().window (), width, height));
		     EXPECT_EQ (width, int (layout.width));
		     EXPECT_EQ (height, int (layout.height));
		     EXPECT_EQ (savedZoom (host->controller ()), 1.);
	     }},
	    {"a host that answers resizeView late",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.resizeViewAnswer = EditorOpener::Options::ResizeViewAnswer::kLater;
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     setControllerState (*host, editorStateBytes (1, 1.25));
		     host->runLoop ().runFor (100ms);
		     const int w = int (std::lround (layout.width * 1.25)), h = int (std::lround (layout.height * 1.25));
		     EXPECT_TRUE (host->opener ().deliverLateResize ());
		     int width = 0, height = 0;
		     EXPECT_TRUE (childReaches (*host, input.connection (), w, h, width, height)) << width << " x " << height;
		     EXPECT_EQ (host->window ().width (), w);
		     EXPECT_EQ (savedZoom (host->controller ()), 1.25);
	     }},
	    {"a size before attached ()",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.sizeBeforeAttached = Steinberg::ViewRect (0, 0, 900, 600);
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     int width = 0, height = 0;
		     EXPECT_TRUE (childReaches (*host, input.connection (), 900, 600, width, height)) << width << " x " << height;
		     EXPECT_NEAR (savedZoom (host->controller ()), 600. / layout.height, 1e-9);
		     ASSERT_TRUE (host->waitUntilDrawn ());
		     Image image;
		     std::string reason;
		     ASSERT_TRUE (host->window ().capture (image, reason)) << reason;
		     // Wider than the panel: bars of its colour left and right.
		     EXPECT_EQ (rgb (image.at (1, 300)), kPanelColour);
		     EXPECT_EQ (rgb (image.at (898, 300)), kPanelColour);
	     }},
	    {"dragged at 2x",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.scale = 2.0;
		     options.userResize = EditorOpener::Options::UserResize::kDragAndKeep;
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     xcb_connection_t* c = input.connection ();
		     int width = 0, height = 0;
		     for (const auto& [w, h] : {std::pair {1500, 1100}, std::pair {2400, 1500}, std::pair {900, 800}})
		     {
			     SCOPED_TRACE (testing::Message () << w << " x " << h);
			     dragWindowTo (c, host->window ().window (), w, h);
			     EXPECT_TRUE (childReaches (*host, c, w, h, width, height)) << width << " x " << height;
			     const double fits = std::min (w / (2 * layout.width), h / (2 * layout.height));
			     EXPECT_NEAR (savedZoom (host->controller ()), std::clamp (fits, 0.75, 2.5), 1e-9);
		     }
	     }},
	    {"zoom restored from the controller's state before attached ()",
	     [&] {
		     auto module = loadModule ();
		     EditorHost::Options options;
		     options.controllerState = editorStateBytes (1, 1.5);
		     auto host = openEditor (*module, options);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (shown (*host));
		     // The host made its window at the size it read before the state;
		     // the editor asks for the zoomed one when it opens.
		     const int w = int (std::lround (layout.width * 1.5)), h = int (std::lround (layout.height * 1.5));
		     int width = 0, height = 0;
		     EXPECT_TRUE (childReaches (*host, input.connection (), w, h, width, height)) << width << " x " << height;
		     EXPECT_EQ (host->window ().width (), w);
		     EXPECT_EQ (host->window ().height (), h);
		     EXPECT_EQ (savedZoom (host->controller ()), 1.5);
	     }},
	    {"the panel's zoom menu, clicked: the host resizes to the zoom picked",
	     [&] {
		     auto module = loadModule ();
		     auto host = openEditor (*module);
		     ASSERT_TRUE (host);
		     ASSERT_TRUE (host->waitUntilDrawn ());
		     const LayoutView* menu = layout.find ("COptionMenu", -1, "ZoomController");
		     ASSERT_TRUE (menu);
		     xcb_connection_t* c = input.connection ();
		     // Its list of six 20-point rows opens above it (no room below),
		     // 2 points away, inside a 1-point border.
		     auto pick = [&] (int index, double zoom) {
			     input.click (int (menu->centerX () * zoom), int (menu->centerY () * zoom));
			     input.sync ();
			     host->runLoop ().runFor (100ms);
			     const double rowY = menu->top - 2. - 122. + 1. + 20. * index + 10.;
			     input.click (int (menu->centerX () * zoom), int (rowY * zoom));
			     input.sync ();
		     };
		     int width = 0, height = 0;
		     pick (3, 1.); // 150 %
		     const int w15 = int (std::lround (layout.width * 1.5)), h15 = int (std::lround (layout.height * 1.5));
		     EXPECT_TRUE (childReaches (*host, c, w15, h15, width, height)) << width << " x " << height;
		     EXPECT_EQ (host->window ().width (), w15);
		     EXPECT_EQ (savedZoom (host->controller ()), 1.5);
		     ASSERT_TRUE (host->waitUntilDrawn ());
		     pick (0, 1.5); // 75 %
		     const int w75 = int (std::lround (layout.width * 0.75)), h75 = int (std::lround (layout.height * 0.75));
		     EXPECT_TRUE (childReaches (*host, c, w75, h75, width, height)) << width << " x " << height;
		     EXPECT_EQ (savedZoom (host->controller ()), 0.75);
		     EXPECT_TRUE (host->edits ().empty ()) << "zooming is no parameter edit";
	     }},
	    {"75, 100 and 250 %: the 100 % picture scaled, as sharp",
	     [&] {
		     auto module = loadModule ();
		     auto picture = [&] (double zoom, Image& image) {
			     EditorHost::Options options;
			     options.controllerState = editorStateBytes (1, zoom);
			     auto host = openEditor (*module, options);
			     ASSERT_TRUE (host);
			     ASSERT_TRUE (host->waitUntilDrawn ());
			     std::string reason;
			     ASSERT_TRUE (host->window ().capture (image, reason)) << reason;
		     };
		     // The sliders and the Bypass button are images and nothing else.
		     std::vector<const LayoutView*> drawnFromImages;
		     for (const auto& view : layout.views)
			     if (view.viewClass == "CSlider" || view.viewClass == "COnOffButton")
				     drawnFromImages.push_back (&view);
		     ASSERT_GE (drawnFromImages.size (), 2u);
		     Image reference;
		     picture (1., reference);
		     ASSERT_EQ (reference.width, int (layout.width));
		     for (double zoom : {0.75, 1.25, 2.5})
		     {
			     SCOPED_TRACE (zoom);
			     Image zoomed;
			     picture (zoom, zoomed);
			     ASSERT_EQ (zoomed.width, int (std::lround (layout.width * zoom)));
			     const Comparison result = compare (zoomed, reference, zoom, drawnFromImages);
			     std::printf ("zoom %.2f: %.1f %% of pixels match, sharpness %.2f\n", zoom,
			                  100. * result.matching, result.sharpness);
			     EXPECT_GT (result.matching, 0.9);
			     // Drawn from an image with enough pixels, not a stretched 1x one
			     // (measured: 0.73 at 125 % and 0.83 at 250 %).
			     if (zoom > 1.)
			     {
				     EXPECT_GT (result.sharpness, 0.65) << "a stretched 1x image measures 0.5 at 125 %, 0.3 at 250 %";
			     }
		     }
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
		     // editors (measured: about 19 KB, flat from the 105th on), and
		     // the sanitizer's quarantine (64 MB, set by the build) fills
		     // well within the warm-up: until then every editor's parameters get new
		     // addresses, and the SDK's dependency table keeps a small slot
		     // for each new address page.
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
