// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's run loop on Linux. A plug-in has no event loop of its own:
// the host's IPlugFrame answers Steinberg::Linux::IRunLoop, and every X
// event and timer of the editor arrives through it, on the UI thread.
// The editor sets the loop while a frame is open (init/exit, counted);
// windows and timers register with the loop that is current when they
// start and unregister from that same loop.
//------------------------------------------------------------------------
#pragma once

#include "../iplatformtimer.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <cstdint>
#include <functional>

namespace VSTGUI {
namespace X11 {

class RunLoop
{
public:
	/** Sets the loop (a newer one replaces the one before); counted. */
	static void init (Steinberg::Linux::IRunLoop* runLoop);
	/** Undoes one init; the last one lets the loop go. */
	static void exit ();
	/** The current loop; null when no editor is open. */
	static Steinberg::Linux::IRunLoop* get ();
};

//------------------------------------------------------------------------
/** A repeating timer registered with the current run loop. */
class RunLoopTimer
{
public:
	RunLoopTimer () = default;
	~RunLoopTimer () { stop (); }
	RunLoopTimer (const RunLoopTimer&) = delete;
	RunLoopTimer& operator= (const RunLoopTimer&) = delete;

	/** false when there is no run loop or it refuses the timer. */
	bool start (uint32_t milliseconds, std::function<void ()> onTimer);
	void stop ();
	bool isRunning () const { return handler != nullptr; }

private:
	class Handler;
	Steinberg::IPtr<Steinberg::Linux::IRunLoop> loop;
	Handler* handler {nullptr};
};

//------------------------------------------------------------------------
/** Calls a function whenever a file descriptor is readable. */
class RunLoopEventHandler
{
public:
	RunLoopEventHandler () = default;
	~RunLoopEventHandler () { stop (); }
	RunLoopEventHandler (const RunLoopEventHandler&) = delete;
	RunLoopEventHandler& operator= (const RunLoopEventHandler&) = delete;

	bool start (int fd, std::function<void ()> onReadable);
	void stop ();
	bool isRunning () const { return handler != nullptr; }

private:
	class Handler;
	Steinberg::IPtr<Steinberg::Linux::IRunLoop> loop;
	Handler* handler {nullptr};
};

//------------------------------------------------------------------------
/** The platform timer while an editor is open: the host's run loop. */
class Timer : public IPlatformTimer
{
public:
	explicit Timer (IPlatformTimerCallback* callback) : callback (callback) {}

	bool start (uint32_t milliseconds) override;
	bool stop () override;

private:
	IPlatformTimerCallback* callback;
	RunLoopTimer timer;
};

} // namespace X11
} // namespace VSTGUI
