// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's run loop on Linux: the Linux::IRunLoop a plug-in's editor gets
// from the host's IPlugFrame, and the loop that drives it. One poll () over
// the registered file descriptors, timers fired when due, all on the calling
// thread. The host adds its own descriptors (its X connection, signals)
// beside the plug-in's.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace vst3host {

class RunLoop : public Steinberg::Linux::IRunLoop
{
public:
	using Clock = std::chrono::steady_clock;

	RunLoop () = default;
	/** Releases whatever a plug-in left registered. */
	virtual ~RunLoop ();

	//--- Linux::IRunLoop ---
	Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
	                                                    Steinberg::Linux::FileDescriptor fd) override;
	Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
	Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
	                                             Steinberg::Linux::TimerInterval milliseconds) override;
	Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

	//--- FUnknown ---
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override;
	Steinberg::uint32 PLUGIN_API release () override;

	//--- the host's side ---
	/** A descriptor of the host's own, called when readable; one per fd.
	    hasPending, if given, tells of input already read from the
	    descriptor (an X connection's queue): the handler is then called
	    without waiting. */
	void addHostHandler (int fd, std::function<void ()> onReadable,
	                     std::function<bool ()> hasPending = nullptr);
	void removeHostHandler (int fd);

	/** Waits at most maxWait for a descriptor or the next timer, then
	    dispatches what is ready. Never waits past a due timer. */
	void runOnce (std::chrono::milliseconds maxWait);
	/** Runs until done () is true, checking after every dispatch, or until
	    the time is up. Returns done (). */
	bool runUntil (const std::function<bool ()>& done, std::chrono::milliseconds timeout);
	/** Runs for the whole duration. */
	void runFor (std::chrono::milliseconds duration);

	/** What the plug-in has registered: all of it must go when its editor closes. */
	size_t eventHandlerCount () const { return eventHandlers.size (); }
	size_t timerCount () const { return timers.size (); }
	/** How often the loop has called the plug-in (a timer or a descriptor):
	    each call is a wake-up of the process on its behalf. */
	uint64_t plugInCalls () const { return calls; }

private:
	struct EventHandler
	{
		Steinberg::Linux::IEventHandler* handler; // one reference held
		int fd;
	};
	struct Timer
	{
		Steinberg::Linux::ITimerHandler* handler; // one reference held
		Clock::duration interval;
		Clock::time_point due;
	};
	struct HostHandler
	{
		int fd;
		std::function<void ()> onReadable;
		std::function<bool ()> hasPending;
	};

	void fireDueTimers ();
	bool isRegistered (Steinberg::Linux::IEventHandler* handler, int fd) const;

	std::vector<EventHandler> eventHandlers;
	std::vector<Timer> timers;
	std::vector<HostHandler> hostHandlers;
	Steinberg::uint32 refCount {1};
	uint64_t calls {0};
};

} // namespace vst3host
