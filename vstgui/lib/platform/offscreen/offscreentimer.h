// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Timers without a run loop: they fire only when fireOffscreenTimers is
// called, so a test decides when the editor's timers run.
//------------------------------------------------------------------------
#pragma once

#include "../iplatformtimer.h"

namespace VSTGUI {

class OffscreenTimer : public IPlatformTimer
{
public:
	explicit OffscreenTimer (IPlatformTimerCallback* callback) : callback (callback) {}
	~OffscreenTimer () noexcept override;

	bool start (uint32_t milliseconds) override;
	bool stop () override;
	bool isRunning () const { return running; }
	uint32_t getInterval () const { return interval; }
	void fire ();

private:
	IPlatformTimerCallback* callback;
	uint32_t interval {0};
	bool running {false};
};

/** Fires every running offscreen timer once, in the order they were
    started; a timer started by one of the callbacks waits for the next
    call. Returns how many fired. */
uint32_t fireOffscreenTimers ();
/** How many offscreen timers are running. */
uint32_t countRunningOffscreenTimers ();

} // namespace VSTGUI
