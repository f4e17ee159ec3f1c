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

class RunLoopTimer;
class RunLoopEventHandler;

class RunLoop
{
public:
	/** Sets the loop (a newer one replaces the one before); counted. */
	static void init (Steinberg::Linux::IRunLoop* runLoop);
	/** Undoes one init; the last one lets the loop go. */
	static void exit ();
	/** The current loop; null when no editor is open. */
	static Steinberg::Linux::IRunLoop* get ();
	/** The module is going: every timer and descriptor still registered is
	    unregistered and the loop let go, whatever the count. */
	static void shutdown ();

private:
	friend class RunLoopTimer;
	friend class RunLoopEventHandler;
	template <class T>
	static void link (T* item, T*& first);
	template <class T>
	static void unlink (T* item, T*& first);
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
	friend class RunLoop;
	class Handler;
	Steinberg::IPtr<Steinberg::Linux::IRunLoop> loop;
	Handler* handler {nullptr};
	// The running ones, for shutdown.
	RunLoopTimer* prevRunning {nullptr};
	RunLoopTimer* nextRunning {nullptr};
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
	friend class RunLoop;
	class Handler;
	Steinberg::IPtr<Steinberg::Linux::IRunLoop> loop;
	Handler* handler {nullptr};
	RunLoopEventHandler* prevRunning {nullptr};
	RunLoopEventHandler* nextRunning {nullptr};
};

//------------------------------------------------------------------------
/** A waker on the host's run loop: an eventfd registered as an event
    handler, written by wake () on any thread. Nothing runs while idle. */
class EventWaker : public IPlatformWaker
{
public:
	/** Null when there is no run loop or no eventfd. */
	static SharedPointer<EventWaker> create (std::function<void ()> onWake);
	~EventWaker () noexcept override;

	void wake () override;
	void stop () override;

private:
	explicit EventWaker (std::function<void ()> f) : onWake (std::move (f)) {}
	void onReadable ();

	std::function<void ()> onWake;
	int fd {-1};
	RunLoopEventHandler handler;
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
