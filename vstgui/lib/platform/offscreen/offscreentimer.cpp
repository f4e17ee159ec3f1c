// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Offscreen timers: a list of the running ones, pumped by hand.
//------------------------------------------------------------------------
#include "offscreentimer.h"

#include <algorithm>
#include <vector>

namespace VSTGUI {

namespace {

// The UI thread's running timers.
std::vector<OffscreenTimer*>& runningTimers ()
{
	// The function-local static is built on first use.
	static std::vector<OffscreenTimer*> timers;
	return timers;
}

bool isRunningTimer (OffscreenTimer* timer)
{
	const auto& timers = runningTimers ();
	// This is a linear search; the list holds only the timers now running.
	return std::find (timers.begin (), timers.end (), timer) != timers.end ();
}

} // namespace

//------------------------------------------------------------------------
OffscreenTimer::~OffscreenTimer () noexcept
{
	// Stopping here takes the timer out of the list, so no destroyed timer stays in it.
	stop ();
}

//------------------------------------------------------------------------
bool OffscreenTimer::start (uint32_t milliseconds)
{
	// Restarting a running timer only changes its interval and keeps its place in the firing
	// order; start never fails.
	interval = milliseconds;
	if (!running)
	{
		running = true;
		runningTimers ().push_back (this);
	}
	return true;
}

//------------------------------------------------------------------------
bool OffscreenTimer::stop ()
{
	// Stopping a timer that is not running does nothing and gives false.
	if (!running)
		return false;
	running = false;
	auto& timers = runningTimers ();
	timers.erase (std::remove (timers.begin (), timers.end (), this), timers.end ());
	return true;
}

//------------------------------------------------------------------------
void OffscreenTimer::fire ()
{
	// A stopped timer or one without a callback fires nothing.
	if (running && callback)
		callback->fire ();
}

//------------------------------------------------------------------------
uint32_t fireOffscreenTimers ()
{
	// This copies the list, so callbacks that start or stop timers do not change the loop, and a
	// newly started timer waits for the next call.
	const auto due = runningTimers ();
	uint32_t fired = 0;
	for (auto* timer : due)
	{
		// An earlier callback may have stopped or destroyed this one.
		if (!isRunningTimer (timer))
			continue;
		// The guard keeps the timer alive through its own callback even if that callback drops the
		// last other reference.
		auto guard = shared (timer);
		timer->fire ();
		// Only the timers whose fire was actually called are counted.
		++fired;
	}
	return fired;
}

//------------------------------------------------------------------------
uint32_t countRunningOffscreenTimers ()
{
	return static_cast<uint32_t> (runningTimers ().size ());
}

} // namespace VSTGUI
