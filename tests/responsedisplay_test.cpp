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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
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
		const VSTGUI::CRect rect = t.display->getPlotRect ();

		// Open and active, nothing processed: it asks, then looks now and then.
		EXPECT_EQ (t.feed->timerInterval (), PhaserResponseFeed::kFrameInterval);
		fireUITimers ();
		EXPECT_FALSE (t.feed->isLive ());
		EXPECT_EQ (t.feed->timerInterval (), PhaserResponseFeed::kProbeInterval);

		// The engine runs: every frame shows where the sweep is now, and
		// redraws the display's plot and nothing else, the rounded corners
		// (what lies below shows there) apart from the rest.
		t.play (0.5, {{kRateId, 1.}, {kFeedbackId, 0.8}});
		t.editor->image ()->drawDirty ();
		fireUITimers ();
		EXPECT_TRUE (t.feed->isLive ());
		EXPECT_EQ (t.feed->timerInterval (), PhaserResponseFeed::kFrameInterval);
		EXPECT_EQ (t.editor->image ()->getDirtyRect (), rect);
		EXPECT_EQ (t.editor->image ()->getDirtyRects ().size (), 3u);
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

namespace {

// Keeps the paths drawn through it and draws nothing.
class PathRecorder : public VSTGUI::CDrawContext
{
public:
	explicit PathRecorder (double scale) : CDrawContext (scale) {}
	void drawLine (const VSTGUI::CPoint&, const VSTGUI::CPoint&) override {}
	void drawRect (const VSTGUI::CRect&, VSTGUI::CDrawStyle) override {}
	void drawRoundRect (const VSTGUI::CRect&, VSTGUI::CCoord, VSTGUI::CDrawStyle) override {}
	void drawEllipse (const VSTGUI::CRect&, VSTGUI::CDrawStyle) override {}
	void drawArc (const VSTGUI::CRect&, float, float, VSTGUI::CDrawStyle) override {}
	void drawBitmap (VSTGUI::CBitmap*, const VSTGUI::CRect&, const VSTGUI::CPoint&, float) override {}
	void drawString (const VSTGUI::UTF8String&, const VSTGUI::CRect&, VSTGUI::CHoriTxtAlign, bool) override {}
	VSTGUI::CCoord getStringWidth (const VSTGUI::UTF8String&) override { return 0.; }
	void drawGraphicsPath (const VSTGUI::CGraphicsPath& path, VSTGUI::CDrawStyle) override { paths.push_back (path); }
	void clearRect (const VSTGUI::CRect&) override {}

	std::vector<VSTGUI::CGraphicsPath> paths;
};

// The phaser's response at one moment of its sweep.
class StateSource : public VSTGUI::CFrequencyResponseView::Source
{
public:
	int getNumCurves () const override { return 2; }
	void getGains (int curve, const double* hz, double* gains, size_t count) const override
	{
		asked += count;
		for (size_t i = 0; i < count; ++i)
			gains[i] = phaserMagnitude (state, curve, hz[i]);
	}
	bool getBand (double&, double&) const override { return false; }
	PhaserResponseState state;
	mutable size_t asked {0};
};

double distanceToSegment (const VSTGUI::CPoint& p, const VSTGUI::CPoint& a, const VSTGUI::CPoint& b)
{
	const double dx = b.x - a.x, dy = b.y - a.y;
	const double lengthSquared = dx * dx + dy * dy;
	const double t =
	    lengthSquared > 0. ? std::clamp (((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0., 1.) : 0.;
	return std::hypot (p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

// The curves drawn are the polylines through the response at every device
// column, thinned: each corner lies on the response at a column, and the
// response at every column lies within a tenth of a device pixel of them.
// Random states over the whole range of the parameters and sample rates, at
// the editor's size, at three scales.
TEST (ResponseDisplayTest, CurvesStayWithinATenthOfADevicePixelOfTheResponseAtEveryColumn)
{
	constexpr int kRounds = 150;
	std::mt19937 random (20261214);
	std::uniform_real_distribution<double> unit (0., 1.);
	const double sampleRates[] = {44100., 48000., 96000., 192000.};
	for (double scale : {1., 1.5, 2.})
	{
		SCOPED_TRACE (scale);
		VSTGUI::CFrequencyResponseView display (VSTGUI::CRect (24, 84, 576, 196));
		display.setDbRange (-36., 18.);
		StateSource source;
		display.setSource (&source);
		const VSTGUI::CRect plot = display.getPlotRect ();
		const size_t columns = static_cast<size_t> (std::ceil (plot.getWidth () * scale)) + 1;
		double worst = 0.;
		size_t corners = 0;
		for (int round = 0; round < kRounds; ++round)
		{
			PhaserResponseState& state = source.state;
			state.sampleRate = sampleRates[round % 4];
			const double centre = PhaserMap::centreHz (unit (random));
			const double depth = PhaserMap::depthHz (unit (random), centre);
			state.sweepHz[0] = centre + depth * (2. * unit (random) - 1.);
			state.sweepHz[1] = centre + depth * (2. * unit (random) - 1.);
			// The extremes as often as any value between.
			auto pick = [&] (double max) { const int k = round % 3; return k == 0 ? max : k == 1 ? 0. : max * unit (random); };
			state.feedbackGain = pick (PhaserMap::kMaxFeedback);
			state.wetShare = pick (PhaserMap::kMaxWetShare);
			state.levelGain = PhaserMap::levelGain (unit (random));

			display.invalid ();
			PathRecorder recorder (scale);
			display.draw (&recorder);
			ASSERT_EQ (recorder.paths.size (), 2u);
			for (int curve = 0; curve < 2; ++curve)
			{
				// Drawn right first.
				const auto& subpaths = recorder.paths[1 - curve].getSubpaths ();
				ASSERT_EQ (subpaths.size (), 1u);
				const std::vector<VSTGUI::CPoint>& corner = subpaths[0].points;
				corners += corner.size ();
				std::vector<VSTGUI::CPoint> response (columns);
				for (size_t i = 0; i < columns; ++i)
				{
					const double t = static_cast<double> (i) / (columns - 1);
					const double gain = phaserMagnitude (state, curve, 20. * std::pow (1000., t));
					const double db = gain > 0. ? 20. * std::log10 (gain) : -42.;
					response[i] = VSTGUI::CPoint (plot.left + plot.getWidth () * t,
					                              display.yOfDb (std::clamp (std::isfinite (db) ? db : -42., -42., 24.)));
				}
				ASSERT_EQ (corner.front (), response.front ());
				ASSERT_EQ (corner.back (), response.back ());
				size_t segment = 0;
				for (size_t i = 0; i < columns; ++i)
				{
					while (segment + 2 < corner.size () && corner[segment + 1].x <= response[i].x)
						++segment;
					const double offBy =
					    distanceToSegment (response[i], corner[segment], corner[segment + 1]) * scale;
					worst = std::max (worst, offBy);
					ASSERT_LE (offBy, 0.1 + 1e-9) << "column " << i << " of curve " << curve << ", round " << round;
				}
				for (const VSTGUI::CPoint& p : corner)
				{
					const auto i = static_cast<size_t> (std::lround ((p.x - plot.left) / plot.getWidth () * (columns - 1)));
					ASSERT_LT (i, columns);
					EXPECT_NEAR (p.x, response[i].x, 1e-9);
					EXPECT_NEAR (p.y, response[i].y, 1e-9);
				}
			}
		}
		std::printf ("scale %g: %zu columns, %.1f asked and %.1f corners a curve, at most %.3f device pixels off\n",
		             scale, columns, source.asked / (2. * kRounds), corners / (2. * kRounds), worst);
		display.setSource (nullptr);
	}
}
