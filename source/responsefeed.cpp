// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Feeds the editor's response displays.
//------------------------------------------------------------------------
#include "responsefeed.h"

#include "paramids.h"
#include "paramstate.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {

//------------------------------------------------------------------------
PhaserResponseFeed::PhaserResponseFeed (EditController& controller, std::function<bool ()> request)
: controller (controller), request (std::move (request))
{
}

//------------------------------------------------------------------------
PhaserResponseFeed::~PhaserResponseFeed () noexcept
{
	// Stopping the timer first keeps its callback, which captures this, from running once the feed
	// is gone.
	if (timer)
		timer->stop ();
	for (auto* view : views)
	{
		// Each view that may outlive the feed drops its listener and source, so it no longer calls
		// into the feed.
		view->unregisterViewListener (this);
		view->setSource (nullptr);
	}
}

//------------------------------------------------------------------------
void PhaserResponseFeed::addView (VSTGUI::CFrequencyResponseView* view)
{
	// A null view or one already shown is ignored, so each view is registered once.
	if (!view || std::find (views.begin (), views.end (), view) != views.end ())
		return;
	// The thread that adds views is taken as the UI thread; parameterChanged compares against it.
	uiThread = std::this_thread::get_id ();
	views.push_back (view);
	view->registerViewListener (this);
	view->setSource (this);
	// Ask at once whether the engine runs.
	runTimer (kFrameInterval);
}

//------------------------------------------------------------------------
void PhaserResponseFeed::viewWillDelete (VSTGUI::CView* view)
{
	auto it = std::find (views.begin (), views.end (), view);
	if (it == views.end ())
		return;
	view->unregisterViewListener (this);
	// The listener was removed before the erase; the destructor sees only the views still listed.
	views.erase (it);
	// No display left: no timer either.
	if (views.empty ())
		runTimer (0);
}

//------------------------------------------------------------------------
uint32_t PhaserResponseFeed::timerInterval () const
{
	// 0 both when there is no timer and when it has stopped.
	return timer && timer->isRunning () ? timer->getFireTime () : 0;
}

//------------------------------------------------------------------------
void PhaserResponseFeed::runTimer (uint32_t interval)
{
	// An unchanged interval keeps the running timer; restarting it at every 33 ms tick would
	// restart its countdown each time.
	if (interval == timerInterval ())
		return;
	if (timer)
	{
		timer->stop ();
		timer = nullptr;
	}
	// runTimer (0) only stops; with no view left, no timer is made whatever the interval.
	if (interval > 0 && !views.empty ())
		timer = VSTGUI::makeOwned<VSTGUI::CVSTGUITimer> ([this] (VSTGUI::CVSTGUITimer*) { tick (); },
		                                                 interval);
}

//------------------------------------------------------------------------
void PhaserResponseFeed::tick ()
{
	// Remembered so the tick after the engine stops redraws once more, switching to the resting
	// response.
	const bool wasLive = live;
	inTick = true;
	// onReply sets this if the answer arrives within request ().
	replied = false;
	// The answer usually arrives inside the call; a host that delivers it
	// later wakes the timer then (onReply).
	if (!request () || !replied)
	{
		// No request sent, or no answer during the call: the feed counts as idle, and the interval
		// chosen below is 0 until a later reply restarts the timer.
		live = false;
		active = false;
	}
	inTick = false;

	// The exchange clears the flag, so a parameter change from another thread is drawn once.
	if (live || wasLive || parametersDirty.exchange (false, std::memory_order_acq_rel))
		redraw ();
	// 33 ms while the engine runs, 250 ms while the processor is active but idle, otherwise
	// stopped.
	runTimer (live ? kFrameInterval : active ? kProbeInterval : 0);
}

//------------------------------------------------------------------------
void PhaserResponseFeed::onReply (const ResponseMessage::Reply& reply)
{
	replied = true;
	live = reply.live;
	active = reply.active;
	// The sample rate is kept from every reply, so the resting response uses the last rate
	// reported.
	sampleRate = reply.state.sampleRate;
	if (reply.live)
		liveState = reply.state;
	// Within a tick, tick picks the interval itself afterwards; a reply arriving later restarts
	// the timer at the frame interval.
	if (!inTick && (live || active))
		runTimer (kFrameInterval);
}

//------------------------------------------------------------------------
void PhaserResponseFeed::parameterChanged ()
{
	// The static response follows at once when the change comes on the UI
	// thread; from any other thread the next tick draws it.
	if (!views.empty () && std::this_thread::get_id () == uiThread && !live)
		redraw ();
	else
		parametersDirty.store (true, std::memory_order_release);
}

//------------------------------------------------------------------------
void PhaserResponseFeed::redraw ()
{
	for (auto* view : views)
		view->invalidCurves ();
}

//------------------------------------------------------------------------
PhaserResponseState PhaserResponseFeed::currentState () const
{
	// Outside a live run the curves are worked out from the controller's current normalized
	// values.
	if (live)
		return liveState;
	ParamState values;
	for (ParamID id = 0; id < kNumParams; ++id)
		values.setNormalized (id, controller.getParamNormalized (id));
	return phaserRestingResponse (values, sampleRate);
}

//------------------------------------------------------------------------
void PhaserResponseFeed::getGains (int curve, const double* hz, double* gains, size_t count) const
{
	// A display asks for a few columns at a time, others each frame: the
	// delays are worked out for each.
	const PhaserResponseState state = currentState ();
	// One gain per requested frequency, for the given curve.
	for (size_t i = 0; i < count; ++i)
		gains[i] = phaserMagnitude (state, curve, hz[i]);
}

//------------------------------------------------------------------------
bool PhaserResponseFeed::getBand (double& lowHz, double& highHz) const
{
	const PhaserResponseState state = currentState ();
	lowHz = state.sweepLowHz;
	highHz = state.sweepHighHz;
	// False when the sweep band is empty or inverted.
	return highHz > lowHz;
}

//------------------------------------------------------------------------
bool PhaserResponseFeed::isDimmed () const
{
	return controller.getParamNormalized (kBypassId) > kBypassThreshold;
}

} // namespace Vst
} // namespace Steinberg
