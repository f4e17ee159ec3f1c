// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the editor, drawn offscreen from the built bundle's resources
// with the product's controller: opening it (description read and parsed,
// views built and bound, first frame drawn), one full redraw, and the redraw
// after one knob moved, at 1x and 2x. For the knob the counters give the area
// redrawn beside the knob's own and that of the views that changed (points
// squared); after the table, the views each way of moving the knob
// invalidated are listed.
#include "plugcontroller.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/platform/offscreen/offscreenframe.h"
#include "vstgui/lib/platform/offscreen/offscreentimer.h"
#include "vstgui/lib/platform/platformfactory.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <ctime>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace {

constexpr ParamID kFrequencyId = 1; // the knob that moves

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

/** CPU ms of the phases of opening editors, added up. */
struct OpenTimes
{
	double parse {0.}; // createView: the description read and parsed
	double build {0.}; // attached: views built with their images, bound, frame opened
	double draw {0.};  // the first frame
};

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
    images and bound (attached), and the first frame drawn. */
void BM_Open (benchmark::State& state, double scale)
{
	Controller c;
	OpenTimes times;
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
	// value moved (a window that keeps each dirty area apart redraws just
	// these), beside the one area the offscreen frame redraws.
	mover.step ();
	double changed = 0.;
	for (const auto& entry : editor.dirtyViews ())
		changed += area (entry.second);
	double redrawn = area (editor.image ()->drawDirty ());
	for (auto _ : state)
	{
		mover.step ();
		redrawn = std::max (redrawn, area (editor.image ()->drawDirty ()));
	}
	state.counters["knob_pt2"] = area (mover.knobRect);
	state.counters["changed_pt2"] = changed;
	state.counters["redrawn_pt2"] = redrawn;
	state.counters["redrawn_per_knob"] = redrawn / area (mover.knobRect);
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
		const CRect drawn = editor.image ()->drawDirty ();
		std::printf ("; redrawn (%g, %g, %g, %g) = %g pt2, knob %g pt2\n", drawn.left, drawn.top, drawn.right,
		             drawn.bottom, area (drawn), area (mover.knobRect));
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
	all.push_back (benchmark::RegisterBenchmark ("EditorOpen/1x/first", BM_Open, 1.)
	                   ->Iterations (1)
	                   ->Repetitions (1));
	for (const double scale : {1., 2.})
	{
		const std::string x = scale == 1. ? "/1x" : "/2x";
		all.push_back (benchmark::RegisterBenchmark (("EditorOpen" + x).c_str (), BM_Open, scale));
		all.push_back (benchmark::RegisterBenchmark (("EditorFullRedraw" + x).c_str (), BM_FullRedraw, scale));
		all.push_back (benchmark::RegisterBenchmark (("KnobRedraw" + x + "/value").c_str (), BM_KnobRedraw,
		                                             scale, KnobMove::Value));
		all.push_back (benchmark::RegisterBenchmark (("KnobRedraw" + x + "/drag").c_str (), BM_KnobRedraw,
		                                             scale, KnobMove::Drag));
		all.push_back (benchmark::RegisterBenchmark (("KnobRedraw" + x + "/automation").c_str (),
		                                             BM_KnobRedraw, scale, KnobMove::Automation));
	}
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
	benchmark::Shutdown ();
	return 0;
}
