// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the editor, drawn offscreen from the built bundle's resources
// with the product's controller: opening it (description read and parsed,
// views built and bound, first frame drawn; the first open of the process
// at 1x, or at 2x when run alone, and warm ones), one full redraw, and the redraw
// after one knob moved, at 1x and 2x; one step of a host's resize drag (onSize
// and the redraw of the whole window it takes) at 2x and at 250 % zoom. For
// the knob the counters give the area redrawn (the sum of the rectangles the
// frame drew, each on its own) beside the knob's own and that of the views
// that changed (points squared); after the table, the views each way of
// moving the knob invalidated are listed, and the rectangles redrawn. The response display animating from a running
// processor: the CPU of one frame (the UI timer's ask and answer, and the
// drawing of the display), and what that is at 30 frames a second; after the
// table, the display's timer in each idle state.
//
// With an X display ($DISPLAY; skipped without one), the built bundle's editor
// in a host window of our test host, on its run loop: how often an idle open
// editor wakes the process (per second, after it settled), and the time from
// a host's parameter change to the change shown in the window.
#include "paramids.h"
#include "plugcontroller.h"
#include "plugprocessor.h"
#include "responsefeed.h"
#include "uidesclayout.h"

#include "vst3host/connection.h"
#include "vst3host/editorhost.h"
#include "vst3host/module.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/platform/offscreen/offscreenframe.h"
#include "vstgui/lib/platform/offscreen/offscreentimer.h"
#include "vstgui/lib/platform/platformfactory.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <ctime>
#include <vector>

#include <unistd.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace {

//------------------------------------------------------------------------
/** The product's controller, initialised, for the length of one benchmark. */
struct Controller
{
	Controller ()
	{
		controller = Steinberg::owned (new PlugController);
		controller->initialize (nullptr);
	}
	~Controller () { controller->terminate (); }
	IPtr<PlugController> controller;
};

//------------------------------------------------------------------------
/** CPU time of this thread, in ms: the phases of an open are told apart by
    it, less disturbed than the clock by whatever else the machine runs. */
double threadCpuMs ()
{
	timespec t {};
	clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
	return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

/** Resident memory of the process, in KB. */
double residentKb ()
{
	long pages = 0, resident = 0;
	if (FILE* f = std::fopen ("/proc/self/statm", "r"))
	{
		if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
			resident = 0;
		std::fclose (f);
	}
	return double (resident) * double (sysconf (_SC_PAGESIZE)) / 1024.;
}

/** CPU ms of the phases of opening editors, added up. */
struct OpenTimes
{
	double parse {0.}; // createView: the description read and parsed
	double build {0.}; // attached: views built with their images, bound, frame opened
	double draw {0.};  // the first frame
};

bool gEditorOpened = false; // in this process, by any benchmark

//------------------------------------------------------------------------
/** One editor of the controller attached offscreen, not yet drawn. */
class Editor
{
public:
	Editor (PlugController* controller, double scale, OpenTimes* times = nullptr)
	{
		const double t0 = threadCpuMs ();
		view = Steinberg::owned (controller->createView (ViewType::kEditor));
		editor = dynamic_cast<VST3Editor*> (view.get ());
		if (!editor)
			return;
		if (scale != 1.)
			editor->setContentScaleFactor (static_cast<float> (scale));
		const double t1 = threadCpuMs ();
		gEditorOpened = true;
		if (view->attached (nullptr, kPlatformTypeOffscreen) != kResultOk)
			editor = nullptr;
		if (times)
		{
			times->parse += t1 - t0;
			times->build += threadCpuMs () - t1;
		}
	}
	~Editor ()
	{
		if (editor)
			view->removed ();
	}
	Editor (const Editor&) = delete;
	Editor& operator= (const Editor&) = delete;

	bool isOpen () const { return editor && editor->getFrame () && editor->getFrame ()->getNbViews () > 0; }
	IPlugView* plugView () const { return view; }
	CFrame* frame () const { return editor->getFrame (); }
	OffscreenFrame* image () const { return static_cast<OffscreenFrame*> (frame ()->getPlatformFrame ()); }

	/** The first knob bound to the parameter, and its place in the frame. */
	CKnob* knob (ParamID id, CRect& inFrame) const
	{
		CKnob* found = nullptr;
		forEachView (frame (), [&] (CView* view, const CRect& r) {
			auto* k = dynamic_cast<CKnob*> (view);
			if (!found && k && k->getTag () == static_cast<int32_t> (id))
			{
				found = k;
				inFrame = r;
			}
		});
		return found;
	}

	/** Every view marked dirty (a control whose value changed) and its place
	    in the frame. */
	std::vector<std::pair<CView*, CRect>> dirtyViews () const
	{
		std::vector<std::pair<CView*, CRect>> result;
		forEachView (frame (), [&] (CView* view, const CRect& r) {
			if (view->isDirty ())
				result.emplace_back (view, r);
		});
		return result;
	}

private:
	template <typename Proc>
	static void forEachView (CViewContainer* container, Proc&& proc, CPoint origin = CPoint ())
	{
		container->forEachChild ([&] (CView* child) {
			CRect r (child->getViewSize ());
			r.offset (origin);
			proc (child, r);
			if (auto* inner = child->asViewContainer ())
				forEachView (inner, proc, r.getTopLeft ());
		});
	}

	IPtr<IPlugView> view;
	VST3Editor* editor {nullptr};
};

double area (const CRect& r)
{
	return r.getWidth () * r.getHeight ();
}

/** Draws what is dirty; the area drawn: the sum of the rectangles the
    frame drew one by one. */
double drawDirtyArea (OffscreenFrame* image)
{
	image->drawDirty ();
	double sum = 0.;
	for (const CRect& r : image->getDrawnRects ())
		sum += area (r);
	return sum;
}

const char* kindOf (CView* view)
{
	if (dynamic_cast<CKnob*> (view))
		return "knob";
	if (dynamic_cast<CTextEdit*> (view))
		return "text edit";
	return "view";
}

//------------------------------------------------------------------------
/** The whole open is timed; the counters split its CPU time into the
    description read and parsed (createView), the views built with their
    images and bound (attached), and the first frame drawn. kept_kb: what
    the process still holds once the editors are closed (decoded images,
    font caches, library pages first touched): a first open's memory. */
void BM_Open (benchmark::State& state, double scale, bool first = false)
{
	// Fonts, images and caches are cold only for the process's first editor.
	if (first && gEditorOpened)
	{
		state.SkipWithError ("not the first editor of the process: run it alone (--benchmark_filter)");
		return;
	}
	Controller c;
	OpenTimes times;
	const double residentBefore = residentKb ();
	for (auto _ : state)
	{
		auto editor = std::make_unique<Editor> (c.controller, scale, &times);
		if (!editor->isOpen ())
		{
			state.SkipWithError ("the editor did not open with the bundle's description");
			break;
		}
		const double t = threadCpuMs ();
		editor->image ()->drawDirty ();
		times.draw += threadCpuMs () - t;
		state.PauseTiming ();
		editor.reset ();
		state.ResumeTiming ();
	}
	state.counters["parse_cpu_ms"] = benchmark::Counter (times.parse, benchmark::Counter::kAvgIterations);
	state.counters["build_cpu_ms"] = benchmark::Counter (times.build, benchmark::Counter::kAvgIterations);
	state.counters["draw_cpu_ms"] = benchmark::Counter (times.draw, benchmark::Counter::kAvgIterations);
	state.counters["kept_kb"] = residentKb () - residentBefore;
}

//------------------------------------------------------------------------
void BM_FullRedraw (benchmark::State& state, double scale)
{
	Controller c;
	Editor editor (c.controller, scale);
	if (!editor.isOpen ())
	{
		state.SkipWithError ("the editor did not open with the bundle's description");
		return;
	}
	editor.image ()->drawDirty ();
	for (auto _ : state)
	{
		editor.frame ()->invalid ();
		editor.image ()->drawDirty ();
	}
}

//------------------------------------------------------------------------
/** One step of a host's resize drag, as the hosts that call onSize on
    every step do: onSize with a size a few pixels from the last (the panel
    zooms to fit it), then the whole window drawn again. Around zoom at the
    content scale factor scale; the counters split the CPU time into onSize
    and the drawing. */
void BM_ResizeStep (benchmark::State& state, double scale, double zoom)
{
	Controller c;
	Editor editor (c.controller, scale);
	if (!editor.isOpen ())
	{
		state.SkipWithError ("the editor did not open with the bundle's description");
		return;
	}
	CRect panel = editor.frame ()->getView (0)->getViewSize ();
	const int32 width = static_cast<int32> (std::lround (panel.getWidth () * scale * zoom));
	const int32 height = static_cast<int32> (std::lround (panel.getHeight () * scale * zoom));
	double onSizeMs = 0., drawMs = 0.;
	int step = 0;
	for (auto _ : state)
	{
		// Back and forth by 6 device pixels, in both directions, as a
		// corner drag goes.
		const int32 d = (step++ % 2) * 6;
		ViewRect r (0, 0, width - d, height - d);
		const double t0 = threadCpuMs ();
		editor.plugView ()->onSize (&r);
		const double t1 = threadCpuMs ();
		editor.image ()->drawDirty ();
		onSizeMs += t1 - t0;
		drawMs += threadCpuMs () - t1;
	}
	state.counters["onSize_cpu_ms"] = benchmark::Counter (onSizeMs, benchmark::Counter::kAvgIterations);
	state.counters["draw_cpu_ms"] = benchmark::Counter (drawMs, benchmark::Counter::kAvgIterations);
}

//------------------------------------------------------------------------
/** How the knob moves: its value set alone (the view on its own), a drag
    with the mouse (the editor then sets the parameter and moves the other
    controls bound to it), host automation (the parameter set, the editor's
    UI timer moving the controls), or automation by so little that the
    value's text stays the same. */
enum class KnobMove
{
	Value,
	Drag,
	Automation,
	Nudge,
};

class KnobMover
{
public:
	KnobMover (Editor& editor, PlugController* controller, KnobMove how)
	: editor (editor), controller (controller), how (how)
	{
		knob = editor.knob (kFrequencyId, knobRect);
		if (knob && how == KnobMove::Drag)
		{
			CPoint p (knobRect.getCenter ());
			editor.frame ()->platformOnMouseDown (p, CButtonState (kLButton));
		}
	}
	~KnobMover ()
	{
		if (knob && how == KnobMove::Drag)
		{
			CPoint p (knobRect.getCenter ());
			editor.frame ()->platformOnMouseUp (p, CButtonState (kLButton));
		}
	}

	/** One step of the move, back and forth, and what the UI timer does
	    after it; nothing drawn yet. */
	void step ()
	{
		forward = !forward;
		switch (how)
		{
			case KnobMove::Value: knob->setValueNormalized (forward ? 0.6f : 0.4f); break;
			case KnobMove::Drag:
			{
				CPoint p (knobRect.getCenter ());
				p.y += forward ? -10. : 10.;
				editor.frame ()->platformOnMouseMoved (p, CButtonState (kLButton));
				break;
			}
			case KnobMove::Automation:
				controller->setParamNormalized (kFrequencyId, forward ? 0.6 : 0.4);
				break;
			case KnobMove::Nudge:
				controller->setParamNormalized (kFrequencyId, forward ? 0.5 : 0.50001);
				break;
		}
		fireOffscreenTimers ();
	}

	CKnob* knob {nullptr};
	CRect knobRect;

private:
	Editor& editor;
	PlugController* controller;
	KnobMove how;
	bool forward {false};
};

void BM_KnobRedraw (benchmark::State& state, double scale, KnobMove how)
{
	Controller c;
	Editor editor (c.controller, scale);
	if (!editor.isOpen ())
	{
		state.SkipWithError ("the editor did not open with the bundle's description");
		return;
	}
	editor.image ()->drawDirty ();
	KnobMover mover (editor, c.controller, how);
	if (!mover.knob)
	{
		state.SkipWithError ("no knob of the Frequency parameter in the editor");
		return;
	}
	fireOffscreenTimers ();
	editor.image ()->drawDirty ();
	// Before the timed steps, one that shows what changed: the views whose
	// value moved, beside the area the frame redraws (each dirty rectangle
	// on its own, as a window does).
	mover.step ();
	double changed = 0.;
	for (const auto& entry : editor.dirtyViews ())
		changed += area (entry.second);
	double redrawn = drawDirtyArea (editor.image ());
	for (auto _ : state)
	{
		mover.step ();
		redrawn = std::max (redrawn, drawDirtyArea (editor.image ()));
	}
	state.counters["knob_pt2"] = area (mover.knobRect);
	state.counters["changed_pt2"] = changed;
	state.counters["redrawn_pt2"] = redrawn;
	state.counters["redrawn_per_knob"] = redrawn / area (mover.knobRect);
}

//------------------------------------------------------------------------
/** A processor connected to the controller as a host connects them, active,
    its blocks of audio run on this thread between the editor's frames. */
struct RunningProcessor
{
	explicit RunningProcessor (PlugController* controller) : controller (controller)
	{
		host = std::make_unique<HostApplication> ();
		processor = Steinberg::owned (new PlugProcessor ());
		processor->initialize (host.get ());
		controller->terminate ();
		controller->initialize (host.get ());
		ProcessSetup setup {kRealtime, kSample32, 1600, 48000.};
		processor->setupProcessing (setup);
		connection = std::make_unique<vst3host::Connection> (
		    static_cast<IComponent*> (processor.get ()), static_cast<IEditController*> (controller),
		    vst3host::Connection::Kind::kProxy);
		processor->setActive (true);
	}
	~RunningProcessor ()
	{
		processor->setActive (false);
		connection.reset ();
		processor->terminate ();
		// The controller lives on without the host context that goes now.
		controller->terminate ();
		controller->initialize (nullptr);
	}
	/** One 30th of a second at 48 kHz. */
	void play ()
	{
		float* channels[] = {left.data (), right.data ()};
		AudioBusBuffers bus;
		bus.numChannels = 2;
		bus.channelBuffers32 = channels;
		ProcessData data;
		data.symbolicSampleSize = kSample32;
		data.numSamples = 1600;
		data.numInputs = data.numOutputs = 1;
		data.inputs = data.outputs = &bus;
		processor->process (data);
	}

	// Not reference counted: the host owns it outright.
	std::unique_ptr<HostApplication> host;
	PlugController* controller;
	IPtr<PlugProcessor> processor;
	std::unique_ptr<vst3host::Connection> connection;
	std::vector<float> left = std::vector<float> (1600, 0.1f);
	std::vector<float> right = std::vector<float> (1600, -0.1f);
};

//------------------------------------------------------------------------
/** One frame of the animating display: audio processed (not timed), then
    the UI timers fired (the ask, the answer, the display invalidated) and
    what they invalidated drawn. */
void BM_LiveDisplay (benchmark::State& state, double scale)
{
	Controller c;
	RunningProcessor audio (c.controller);
	Editor editor (c.controller, scale);
	PhaserResponseFeed* feed = c.controller->getResponseFeed ();
	if (!editor.isOpen () || !feed)
	{
		state.SkipWithError ("the editor has no response display");
		return;
	}
	editor.image ()->drawDirty ();
	double cpuMs = 0.;
	double redrawn = 0.;
	bool live = true;
	for (auto _ : state)
	{
		state.PauseTiming ();
		audio.play ();
		state.ResumeTiming ();
		const double t = threadCpuMs ();
		fireOffscreenTimers ();
		redrawn = std::max (redrawn, drawDirtyArea (editor.image ()));
		cpuMs += threadCpuMs () - t;
		live = live && feed->isLive ();
	}
	if (!live)
		state.SkipWithError ("the display did not animate");
	const double frameMs = cpuMs / static_cast<double> (state.iterations ());
	state.counters["frame_cpu_us"] = frameMs * 1e3;
	state.counters["core_pct_at_30fps"] = frameMs * 30. / 1000. * 100.;
	state.counters["redrawn_pt2"] = redrawn;
}

//------------------------------------------------------------------------
/** The display's timer in each idle state, and over the whole editor how
    many offscreen timers still run. */
void printIdleTimers ()
{
	Controller c;
	RunningProcessor audio (c.controller);
	Editor editor (c.controller, 1.);
	PhaserResponseFeed* feed = c.controller->getResponseFeed ();
	if (!editor.isOpen () || !feed)
		return;
	auto report = [&] (const char* what) {
		const uint32_t interval = feed->timerInterval ();
		std::printf ("  %-44s display timer %s", what,
		             interval ? (std::to_string (interval) + " ms").c_str () : "stopped");
		std::printf (" (%.0f wake-ups/s); timers running in the editor: %u\n",
		             interval ? 1000. / interval : 0., countRunningOffscreenTimers ());
	};
	std::printf ("\nResponse display, 1x:\n");
	audio.play ();
	fireOffscreenTimers ();
	report ("engine running:");
	fireOffscreenTimers ();
	report ("processor active, no blocks since:");
	audio.processor->setActive (false);
	fireOffscreenTimers ();
	report ("processor inactive:");
}

//------------------------------------------------------------------------
/** Which views each way of moving the knob marks dirty, and what the
    offscreen frame then redraws. */
void printInvalidations ()
{
	const char* names[] = {"value set", "mouse drag", "automation", "nudge"};
	std::printf ("Knob Frequency moved at 1x:\n");
	for (KnobMove how : {KnobMove::Value, KnobMove::Drag, KnobMove::Automation, KnobMove::Nudge})
	{
		Controller c;
		Editor editor (c.controller, 1.);
		if (!editor.isOpen ())
			return;
		editor.image ()->drawDirty ();
		KnobMover mover (editor, c.controller, how);
		if (!mover.knob)
			return;
		fireOffscreenTimers ();
		editor.image ()->drawDirty ();
		mover.step (); // the second step is the one looked at: back and forth
		editor.image ()->drawDirty ();
		mover.step ();
		std::printf ("  %-10s dirty:", names[static_cast<int> (how)]);
		for (const auto& [view, r] : editor.dirtyViews ())
		{
			std::printf (" %s (%g, %g, %g, %g)", kindOf (view), r.left, r.top, r.right, r.bottom);
			if (auto* text = dynamic_cast<CTextEdit*> (view))
				std::printf (" \"%s\"", text->getText ().data ());
		}
		const double drawn = drawDirtyArea (editor.image ());
		std::printf ("; redrawn");
		for (const CRect& r : editor.image ()->getDrawnRects ())
			std::printf (" (%g, %g, %g, %g)", r.left, r.top, r.right, r.bottom);
		std::printf (" = %g pt2, knob %g pt2\n", drawn, area (mover.knobRect));
	}
}

//------------------------------------------------------------------------
/** The bundle's editor in a host window, or the reason there is none. */
struct WindowedEditor
{
	WindowedEditor ()
	{
		if (!std::getenv ("DISPLAY"))
		{
			error = "needs an X display ($DISPLAY)";
			return;
		}
		module = vst3host::Module::load (ZELK_BUNDLE_PATH, error);
		if (!module)
			return;
		vst3host::EditorHost::Options options;
		options.forCapture = true;
		host = vst3host::EditorHost::open (*module, options, error);
		if (host && !host->waitUntilDrawn ())
			error = "the editor's window did not appear";
	}
	~WindowedEditor ()
	{
		host.reset ();
		module.reset ();
	}
	bool ok () const { return host && error.empty (); }

	std::string error;
	std::unique_ptr<vst3host::Module> module;
	std::unique_ptr<vst3host::EditorHost> host;
};

//------------------------------------------------------------------------
/** Each iteration: one second of the host's loop with the editor open and
    nothing changing; the counter is the plug-in's wake-ups per second. */
void BM_IdleWakeups (benchmark::State& state)
{
	WindowedEditor e;
	if (!e.ok ())
	{
		state.SkipWithError (e.error.c_str ());
		return;
	}
	auto& loop = e.host->runLoop ();
	loop.runFor (std::chrono::milliseconds (2000)); // the last redraws settle
	const uint64_t before = loop.plugInCalls ();
	double seconds = 0.;
	for (auto _ : state)
	{
		const auto start = std::chrono::steady_clock::now ();
		loop.runFor (std::chrono::milliseconds (1000));
		const std::chrono::duration<double> d = std::chrono::steady_clock::now () - start;
		seconds += d.count ();
		state.SetIterationTime (d.count ());
	}
	state.counters["wakeups_per_s"] = double (loop.plugInCalls () - before) / seconds;
}

//------------------------------------------------------------------------
/** The host sets Frequency (as automation or a preset does, on its UI
    thread); the time until the value box shows it in the window. */
void BM_ParameterChangeToRedraw (benchmark::State& state)
{
	WindowedEditor e;
	if (!e.ok ())
	{
		state.SkipWithError (e.error.c_str ());
		return;
	}
	UIDescLayout layout;
	std::string error;
	const LayoutView* box = layout.load (ZELK_BUNDLE_PATH "/Contents/Resources", error)
	                            ? layout.find ("CTextEdit", int (kFrequencyId))
	                            : nullptr;
	if (!box)
	{
		state.SkipWithError ("no Frequency value box in the description");
		return;
	}
	xcb_connection_t* c = e.host->window ().connection ();
	const xcb_window_t w = e.host->window ().window ();
	auto pixels = [&] {
		std::vector<uint8_t> result;
		auto* image = xcb_get_image_reply (
		    c,
		    xcb_get_image (c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t (box->left), int16_t (box->top),
		                   uint16_t (box->right - box->left), uint16_t (box->bottom - box->top), ~0u),
		    nullptr);
		if (image)
			result.assign (xcb_get_image_data (image), xcb_get_image_data (image) + xcb_get_image_data_length (image));
		std::free (image);
		return result;
	};
	auto& loop = e.host->runLoop ();
	auto* controller = e.host->controller ();
	bool high = false;
	for (auto _ : state)
	{
		const auto before = pixels ();
		high = !high;
		const auto start = std::chrono::steady_clock::now ();
		controller->setParamNormalized (kFrequencyId, high ? 0.8 : 0.2);
		const bool shown = loop.runUntil ([&] { return pixels () != before; }, std::chrono::seconds (2));
		const std::chrono::duration<double> d = std::chrono::steady_clock::now () - start;
		if (!shown)
		{
			state.SkipWithError ("the change did not show");
			break;
		}
		state.SetIterationTime (d.count ());
		loop.runFor (std::chrono::milliseconds (50));
	}
}

} // namespace

int main (int argc, char** argv)
{
	// The built bundle's own description and images.
	getPlatformFactory ().setResourceBasePath (ZELK_BUNDLE_PATH "/Contents/Resources");

	std::vector<benchmark::internal::Benchmark*> all;
	// The first editor of the process: fonts and caches are still cold, as
	// when a host opens the plug-in's editor for the first time.
	all.push_back (benchmark::RegisterBenchmark ("EditorOpen/1x/first", BM_Open, 1., true)
	                   ->Iterations (1)
	                   ->Repetitions (1));
	// Only when run alone: --benchmark_filter=EditorOpen/2x/first
	all.push_back (benchmark::RegisterBenchmark ("EditorOpen/2x/first", BM_Open, 2., true)
	                   ->Iterations (1)
	                   ->Repetitions (1));
	for (const double scale : {1., 2.})
	{
		const std::string x = scale == 1. ? "/1x" : "/2x";
		all.push_back (benchmark::RegisterBenchmark (("EditorOpen" + x).c_str (), BM_Open, scale, false));
		all.push_back (benchmark::RegisterBenchmark (("EditorFullRedraw" + x).c_str (), BM_FullRedraw, scale));
		all.push_back (benchmark::RegisterBenchmark (("KnobRedraw" + x + "/value").c_str (), BM_KnobRedraw,
		                                             scale, KnobMove::Value));
		all.push_back (benchmark::RegisterBenchmark (("KnobRedraw" + x + "/drag").c_str (), BM_KnobRedraw,
		                                             scale, KnobMove::Drag));
		all.push_back (benchmark::RegisterBenchmark (("KnobRedraw" + x + "/automation").c_str (),
		                                             BM_KnobRedraw, scale, KnobMove::Automation));
		all.push_back (benchmark::RegisterBenchmark (("LiveDisplay" + x).c_str (), BM_LiveDisplay, scale));
	}
	// Resize drags: at 2x around 100 %, at 250 % on a 1x screen, and 250 %
	// at 2x (the largest the panel gets).
	all.push_back (benchmark::RegisterBenchmark ("EditorResizeStep/2x", BM_ResizeStep, 2., 1.));
	all.push_back (benchmark::RegisterBenchmark ("EditorResizeStep/250%", BM_ResizeStep, 1., 2.5));
	all.push_back (benchmark::RegisterBenchmark ("EditorResizeStep/250%/2x", BM_ResizeStep, 2., 2.5));
	all.push_back (benchmark::RegisterBenchmark ("Window/IdleWakeups", BM_IdleWakeups)
	                   ->UseManualTime ()
	                   ->Iterations (3));
	all.push_back (benchmark::RegisterBenchmark ("Window/ParameterChangeToRedraw", BM_ParameterChangeToRedraw)
	                   ->UseManualTime ()
	                   ->Iterations (20));
	for (auto* bench : all)
	{
		bench->Unit (benchmark::kMicrosecond);
		bench->ComputeStatistics ("min", [] (const std::vector<double>& v) {
			return *std::min_element (v.begin (), v.end ());
		});
	}

	benchmark::Initialize (&argc, argv);
	benchmark::RunSpecifiedBenchmarks ();
	std::printf ("\n");
	printInvalidations ();
	printIdleTimers ();
	benchmark::Shutdown ();
	return 0;
}
