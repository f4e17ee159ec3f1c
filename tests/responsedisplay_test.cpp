// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's response display fed from a running processor: processor and
// controller from the product code, connected directly or through a host's
// proxy connection points, the editor attached offscreen with the bundle's
// own description, its timers fired by hand between blocks of audio.
#include "bundle.h"
#include "editorfixture.h"
#include "paramids.h"
#include "paramstate.h"
#include "phaserresponse.h"
#include "plugcontroller.h"
#include "plugprocessor.h"
#include "responsefeed.h"
#include "stereoblock.h"
#include "vst3host/connection.h"
#include "vst3host/parameterchanges.h"

#include "vstgui/lib/controls/cfrequencyresponseview.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/lib/platform/offscreen/offscreentimer.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using Kind = vst3host::Connection::Kind;

VSTGUI::CFrequencyResponseView* findDisplay (VSTGUI::CViewContainer* container)
{
	for (uint32_t i = 0; i < container->getNbViews (); ++i)
	{
		VSTGUI::CView* view = container->getView (i);
		if (auto* display = dynamic_cast<VSTGUI::CFrequencyResponseView*> (view))
			return display;
		if (auto* inner = view->asViewContainer ())
			if (auto* display = findDisplay (inner))
				return display;
	}
	return nullptr;
}

// The pixels of a rectangle of the editor (points), every other point.
std::vector<uint32_t> pixelsOf (const OffscreenEditor& editor, const VSTGUI::CRect& r)
{
	std::vector<uint32_t> pixels;
	for (double y = r.top; y < r.bottom; y += 2.)
		for (double x = r.left; x < r.right; x += 2.)
		{
			const VSTGUI::CColor c = editor.pixelAt (x, y);
			pixels.push_back (static_cast<uint32_t> (c.red) << 24 | c.green << 16 | c.blue << 8 | c.alpha);
		}
	return pixels;
}

class ResponseDisplay
{
public:
	explicit ResponseDisplay (Kind kind, bool connect = true)
	{
		VSTGUI::getPlatformFactory ().setResourceBasePath (bundlePath () + "/Contents/Resources");
		host = std::make_unique<HostApplication> ();
		processor = owned (new PlugProcessor ());
		EXPECT_EQ (processor->initialize (host.get ()), kResultOk);
		ProcessSetup setup {kRealtime, kSample64, 4096, 48000.};
		EXPECT_EQ (processor->setupProcessing (setup), kResultOk);
		controller = owned (new PlugController ());
		EXPECT_EQ (controller->initialize (host.get ()), kResultOk);
		if (connect)
		{
			connection = std::make_unique<vst3host::Connection> (
			    static_cast<IComponent*> (processor.get ()),
			    static_cast<IEditController*> (controller.get ()), kind);
			EXPECT_TRUE (connection->isConnected ());
		}
		EXPECT_EQ (processor->setActive (true), kResultOk);
		editor = std::make_unique<OffscreenEditor> (controller.get ());
		EXPECT_TRUE (editor->isOpen ());
		feed = controller->getResponseFeed ();
		display = findDisplay (editor->frame ());
	}
	~ResponseDisplay ()
	{
		editor.reset ();
		connection.reset ();
		processor->setActive (false);
		processor->terminate ();
		controller->terminate ();
		VSTGUI::getPlatformFactory ().setResourceBasePath ("");
	}

	/** Audio through the processor, with changes in the first block. */
	void play (double seconds, std::initializer_list<std::pair<ParamID, double>> params = {})
	{
		changes.clear ();
		for (const auto& param : params)
			changes.addChange (param.first, 0, param.second);
		std::vector<double> l (480, 0.1), r (480, -0.1);
		double* channels[] = {l.data (), r.data ()};
		const int blocks = static_cast<int> (seconds * 100.);
		for (int b = 0; b < blocks; ++b)
		{
			StereoBlock block (channels, 480);
			block.data.inputParameterChanges = b == 0 ? &changes : nullptr;
			processor->process (block.data);
		}
	}

	// Not reference counted: the host owns it outright.
	std::unique_ptr<HostApplication> host;
	IPtr<PlugProcessor> processor;
	IPtr<PlugController> controller;
	std::unique_ptr<vst3host::Connection> connection;
	std::unique_ptr<OffscreenEditor> editor;
	PhaserResponseFeed* feed {nullptr};
	VSTGUI::CFrequencyResponseView* display {nullptr};
	vst3host::ParameterChanges changes;
};

} // namespace

TEST (ResponseDisplayTest, AnimatesWhileTheEngineRunsAndRestsWhenItStops)
{
	for (Kind kind : {Kind::kDirect, Kind::kProxy})
	{
		SCOPED_TRACE (kind == Kind::kDirect ? "direct" : "through the host's proxies");
		ResponseDisplay t (kind);
		ASSERT_TRUE (t.feed);
		ASSERT_TRUE (t.display);
		EXPECT_EQ (t.display->getSource (), t.feed);
		const VSTGUI::CRect rect = t.display->getViewSize ();

		// Open and active, nothing processed: it asks, then looks now and then.
		EXPECT_EQ (t.feed->timerInterval (), PhaserResponseFeed::kFrameInterval);
		fireUITimers ();
		EXPECT_FALSE (t.feed->isLive ());
		EXPECT_EQ (t.feed->timerInterval (), PhaserResponseFeed::kProbeInterval);

		// The engine runs: every frame shows where the sweep is now, and
		// redraws the display's rectangle and nothing else.
		t.play (0.5, {{kRateId, 1.}, {kFeedbackId, 0.8}});
		t.editor->image ()->drawDirty ();
		fireUITimers ();
		EXPECT_TRUE (t.feed->isLive ());
		EXPECT_EQ (t.feed->timerInterval (), PhaserResponseFeed::kFrameInterval);
		EXPECT_EQ (t.editor->image ()->getDirtyRect (), rect);
		const PhaserResponseState first = t.feed->currentState ();
		EXPECT_EQ (first.sampleRate, 48000.);
		EXPECT_EQ (first.feedbackGain, 0.8 * 0.75);
		for (double hz : first.sweepHz)
		{
			EXPECT_GE (hz, first.sweepLowHz * 0.99);
			EXPECT_LE (hz, first.sweepHighHz * 1.01);
		}
		const auto firstPixels = pixelsOf (*t.editor, rect);

		t.play (0.1);
		fireUITimers ();
		const PhaserResponseState second = t.feed->currentState ();
		EXPECT_NE (second.sweepHz[0], first.sweepHz[0]);
		EXPECT_NE (pixelsOf (*t.editor, rect), firstPixels);

		// Processing stops: the response at the controller's values, drawn
		// once more, and the timer slows to a look now and then.
		t.editor->image ()->drawDirty ();
		fireUITimers ();
		EXPECT_FALSE (t.feed->isLive ());
		EXPECT_EQ (t.editor->image ()->getDirtyRect (), rect);
		EXPECT_EQ (t.feed->timerInterval (), PhaserResponseFeed::kProbeInterval);
		ParamState values;
		for (ParamID id : {kFrequencyId, kDepthId, kDegreeId})
			values.norm[id] = t.controller->getParamNormalized (id);
		const PhaserResponseState resting = t.feed->currentState ();
		EXPECT_EQ (resting.sweepHz[0], phaserRestingResponse (values, 48000.).sweepHz[0]);
		EXPECT_EQ (resting.sweepHz[1], phaserRestingResponse (values, 48000.).sweepHz[1]);

		// A knob turned on the UI thread redraws the resting response at once.
		t.editor->image ()->drawDirty ();
		t.controller->setParamNormalized (kFrequencyId, 0.9);
		VSTGUI::CRect dirty = t.editor->image ()->getDirtyRect ();
		EXPECT_EQ (dirty.bound (rect), rect);

		// Bypass on: the curves stand for nothing heard.
		EXPECT_FALSE (t.feed->isDimmed ());
		t.controller->setParamNormalized (kBypassId, 1.);
		EXPECT_TRUE (t.feed->isDimmed ());
		t.controller->setParamNormalized (kBypassId, 0.);

		// Inactive: no more wake-ups until it is active again.
		t.processor->setActive (false);
		fireUITimers ();
		EXPECT_EQ (t.feed->timerInterval (), 0u);
		t.processor->setActive (true);
		EXPECT_EQ (t.feed->timerInterval (), PhaserResponseFeed::kFrameInterval);
		if (kind == Kind::kProxy)
		{
			EXPECT_GT (t.connection->messagesPassed (), 6u);
		}
	}
}

TEST (ResponseDisplayTest, WithoutAConnectionShowsTheParametersAndStops)
{
	ResponseDisplay t (Kind::kDirect, false);
	ASSERT_TRUE (t.feed);
	t.play (0.2, {{kRateId, 1.}});
	fireUITimers ();
	EXPECT_FALSE (t.feed->isLive ());
	EXPECT_EQ (t.feed->timerInterval (), 0u);
	EXPECT_EQ (t.feed->currentState ().sweepHz[0],
	           phaserRestingResponse (ParamState {0.75, std::log (7.) / std::log (40.)}, 44100.).sweepHz[0]);
}

TEST (ResponseDisplayTest, ClosingTheEditorStopsTheFeedsTimer)
{
	ResponseDisplay t (Kind::kProxy);
	ASSERT_TRUE (t.feed);
	const uint32_t withEditor = VSTGUI::countRunningOffscreenTimers ();
	t.editor.reset ();
	EXPECT_EQ (t.feed->timerInterval (), 0u);
	EXPECT_EQ (VSTGUI::countRunningOffscreenTimers (), 0u);
	EXPECT_GT (withEditor, 0u);
	// A reply that still comes finds no display to wake.
	t.processor->setActive (false);
	t.processor->setActive (true);
	EXPECT_EQ (VSTGUI::countRunningOffscreenTimers (), 0u);
}
