// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A repeating timer on the platform's UI-thread timer.
//------------------------------------------------------------------------
#include "cvstguitimer.h"

#include "platform/platformfactory.h"

namespace VSTGUI {

//------------------------------------------------------------------------
CVSTGUITimer::CVSTGUITimer (CallbackFunc callback, uint32_t fireTime, bool doStart)
: callback (std::move (callback)), fireTime (fireTime)
{
	// Without doStart the timer stays idle until start is called.
	if (doStart)
		start ();
}

//------------------------------------------------------------------------
CVSTGUITimer::~CVSTGUITimer () noexcept
{
	// Stops the platform timer if it is running.
	stop ();
}

//------------------------------------------------------------------------
bool CVSTGUITimer::start ()
{
	// A second start is refused and returns false.
	if (running)
		return false;
	// The platform timer is created on the first start and kept for later restarts. If creation
	// fails it stays null and start returns false.
	if (!platformTimer)
		platformTimer = getPlatformFactory ().createTimer (this);
	if (!platformTimer || !platformTimer->start (fireTime))
		return false;
	running = true;
	return true;
}

//------------------------------------------------------------------------
bool CVSTGUITimer::stop ()
{
	if (!running)
		return false;
	// platformTimer is non-null here, since running is set only after it started successfully.
	platformTimer->stop ();
	running = false;
	return true;
}

//------------------------------------------------------------------------
void CVSTGUITimer::fire ()
{
	// Fires that arrive after stop, or with an empty callback, are ignored.
	if (!running || !callback)
		return;
	// The callback may drop the last reference to this timer.
	auto guard = shared (this);
	// The callback receives the timer, for example so it can stop it.
	callback (this);
}

} // namespace VSTGUI
