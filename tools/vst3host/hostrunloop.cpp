// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's run loop on Linux.
//------------------------------------------------------------------------
#include "vst3host/hostrunloop.h"

#include <poll.h>

#include <algorithm>

using namespace Steinberg;

namespace vst3host {

//------------------------------------------------------------------------
RunLoop::~RunLoop ()
{
	// Each entry holds the one reference taken when it was registered, so the destructor gives
	// back exactly those, whatever the plug-in left registered.
	for (auto& e : eventHandlers)
		e.handler->release ();
	for (auto& t : timers)
		t.handler->release ();
}

//------------------------------------------------------------------------
tresult PLUGIN_API RunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
	// A null handler or a negative descriptor is refused before any reference is taken.
	if (!handler || fd < 0)
		return kInvalidArgument;
	// The same handler on the same fd twice is refused with kResultFalse; the same handler on
	// another fd becomes a second entry.
	if (isRegistered (handler, fd))
		return kResultFalse;
	// This reference belongs to the new entry until unregisterEventHandler or the destructor
	// releases it.
	handler->addRef ();
	eventHandlers.push_back ({handler, fd});
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API RunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
	if (!handler)
		return kInvalidArgument;
	// Every entry of this handler goes, whatever its fd, so one call undoes all its registrations;
	// kResultFalse only when none matched.
	bool found = false;
	for (auto it = eventHandlers.begin (); it != eventHandlers.end ();)
	{
		if (it->handler == handler)
		{
			// The reference goes after the entry, in case it was the last one
			// and the handler's destructor calls back in.
			auto* h = it->handler;
			it = eventHandlers.erase (it);
			h->release ();
			found = true;
		}
		else
			++it;
	}
	return found ? kResultOk : kResultFalse;
}

//------------------------------------------------------------------------
tresult PLUGIN_API RunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
	// A zero interval would make the timer due on every pass, so it is refused.
	if (!handler || milliseconds == 0)
		return kInvalidArgument;
	// A timer handler registered twice gets two entries, each with its own reference;
	// unregisterTimer removes both.
	handler->addRef ();
	const auto interval = std::chrono::milliseconds (milliseconds);
	// The first firing is one interval away: a 100 ms timer registered at t is first due at t +
	// 100 ms.
	timers.push_back ({handler, interval, Clock::now () + interval});
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API RunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
	if (!handler)
		return kInvalidArgument;
	bool found = false;
	for (auto it = timers.begin (); it != timers.end ();)
	{
		if (it->handler == handler)
		{
			auto* h = it->handler;
			it = timers.erase (it);
			h->release ();
			found = true;
		}
		else
			++it;
	}
	return found ? kResultOk : kResultFalse;
}

//------------------------------------------------------------------------
tresult PLUGIN_API RunLoop::queryInterface (const TUID iid, void** obj)
{
	// Only IRunLoop and FUnknown are answered, and each answer adds a reference the caller must
	// release.
	if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
	{
		addRef ();
		*obj = static_cast<Linux::IRunLoop*> (this);
		return kResultOk;
	}
	*obj = nullptr;
	return kNoInterface;
}

//------------------------------------------------------------------------
uint32 PLUGIN_API RunLoop::addRef ()
{
	// refCount starts at 1, so the creator owns one reference and the last release deletes the
	// loop.
	return ++refCount;
}

//------------------------------------------------------------------------
uint32 PLUGIN_API RunLoop::release ()
{
	if (--refCount == 0)
	{
		delete this;
		return 0;
	}
	return refCount;
}

//------------------------------------------------------------------------
void RunLoop::addHostHandler (int fd, std::function<void ()> onReadable, std::function<bool ()> hasPending)
{
	// Removing first keeps one handler per fd: adding an fd again replaces its callbacks.
	removeHostHandler (fd);
	hostHandlers.push_back ({fd, std::move (onReadable), std::move (hasPending)});
}

//------------------------------------------------------------------------
void RunLoop::removeHostHandler (int fd)
{
	hostHandlers.erase (std::remove_if (hostHandlers.begin (), hostHandlers.end (),
	                                    [fd] (const HostHandler& h) { return h.fd == fd; }),
	                    hostHandlers.end ());
}

//------------------------------------------------------------------------
bool RunLoop::isRegistered (Linux::IEventHandler* handler, int fd) const
{
	return std::any_of (eventHandlers.begin (), eventHandlers.end (),
	                    [&] (const EventHandler& e) { return e.handler == handler && e.fd == fd; });
}

//------------------------------------------------------------------------
void RunLoop::fireDueTimers ()
{
	const auto now = Clock::now ();
	// Due handlers are gathered first and called after the walk, so an onTimer that registers or
	// unregisters timers does not change the vector being walked.
	std::vector<Linux::ITimerHandler*> due;
	for (auto& t : timers)
	{
		if (t.due > now)
			continue;
		// A late loop fires once, not once per missed interval.
		t.due = std::max (t.due + t.interval, now + t.interval / 2);
		// With a 100 ms interval due at 1000 ms and checked at 1350 ms, the next due time is max
		// (1100, 1400) = 1400 ms; the extra reference keeps the handler alive through its call
		// even if it is unregistered meanwhile.
		t.handler->addRef ();
		due.push_back (t.handler);
	}
	for (auto* handler : due)
	{
		// An earlier timer of this round may have unregistered this one.
		const bool stillRegistered = std::any_of (timers.begin (), timers.end (),
		                                          [handler] (const Timer& t) { return t.handler == handler; });
		if (stillRegistered)
		{
			// Only handlers actually called count toward plugInCalls.
			++calls;
			handler->onTimer ();
		}
		handler->release ();
	}
}

//------------------------------------------------------------------------
void RunLoop::runOnce (std::chrono::milliseconds maxWait)
{
	// With maxWait 50 ms and a timer due in 12.3 ms, the wait becomes 13 ms; an overdue timer
	// makes it 0.
	auto wait = maxWait;
	const auto now = Clock::now ();
	for (const auto& t : timers)
	{
		// Rounded up: a wait cut to 0 ms would spin until the timer is due.
		const auto untilDue = std::chrono::ceil<std::chrono::milliseconds> (t.due - now);
		wait = std::min (wait, std::max (untilDue, std::chrono::milliseconds (0)));
	}

	std::vector<pollfd> fds;
	std::vector<bool> pending;
	for (const auto& h : hostHandlers)
	{
		fds.push_back ({h.fd, POLLIN, 0});
		// Input already queued on the host's side makes poll return at once, and its handler runs
		// even if poll reports nothing on that fd.
		pending.push_back (h.hasPending && h.hasPending ());
		if (pending.back ())
			wait = std::chrono::milliseconds (0);
	}
	// Host fds come first and the plug-in's follow from this index, so fds[i] matches hostCopy[i]
	// or plugHandlers[i - firstPlugFd].
	const size_t firstPlugFd = fds.size ();
	for (const auto& e : eventHandlers)
		fds.push_back ({e.fd, POLLIN, 0});

	// The plug-in's handlers, copied with a reference each: a handler may
	// unregister itself or another one while they run.
	std::vector<EventHandler> plugHandlers = eventHandlers;
	for (auto& e : plugHandlers)
		e.handler->addRef ();
	// The host handlers are copied too, so an onReadable that adds or removes host handlers does
	// not disturb this dispatch.
	const std::vector<HostHandler> hostCopy = hostHandlers;

	// On a timeout (0) or an error (-1), only host handlers with pending input run, then the
	// timers.
	const int n = ::poll (fds.data (), fds.size (), static_cast<int> (wait.count ()));
	for (size_t i = 0; i < firstPlugFd; ++i)
		if ((n > 0 && fds[i].revents != 0) || pending[i])
			hostCopy[i].onReadable ();
	if (n > 0)
	{
		for (size_t i = firstPlugFd; i < fds.size (); ++i)
		{
			const auto& e = plugHandlers[i - firstPlugFd];
			// A handler unregistered by an earlier callback of this round is skipped, checked
			// against the live list rather than the copy.
			if (fds[i].revents != 0 && isRegistered (e.handler, e.fd))
			{
				++calls;
				e.handler->onFDIsSet (e.fd);
			}
		}
	}
	for (auto& e : plugHandlers)
		e.handler->release ();
	// Timers are fired once per pass, after the descriptors, including when poll only waited for
	// them.
	fireDueTimers ();
}

//------------------------------------------------------------------------
bool RunLoop::runUntil (const std::function<bool ()>& done, std::chrono::milliseconds timeout)
{
	const auto end = Clock::now () + timeout;
	while (!done ())
	{
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now ());
		// Once the deadline passes, done () is asked once more, so a condition met by the last
		// dispatch still counts.
		if (left.count () <= 0)
			return done ();
		// Each pass waits at most 50 ms, so done () is checked at least that often even when
		// nothing happens.
		runOnce (std::min (left, std::chrono::milliseconds (50)));
	}
	return true;
}

//------------------------------------------------------------------------
void RunLoop::runFor (std::chrono::milliseconds duration)
{
	// A condition that is never true makes runUntil run to its timeout; its result is ignored.
	runUntil ([] { return false; }, duration);
}

} // namespace vst3host
