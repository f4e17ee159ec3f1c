// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's run loop on Linux.
//------------------------------------------------------------------------
#include "x11runloop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>

using namespace Steinberg;

namespace VSTGUI {
namespace X11 {

namespace {

// Plain pointers, no static objects: a host that calls exit () with an
// editor open runs the module's static destructors before it removes the
// editor, and the removal must still find the loop and the lists intact.
struct CurrentLoop
{
	Linux::IRunLoop* loop; // one reference held
	int32_t count;
};
CurrentLoop currentLoop {nullptr, 0};

RunLoopTimer* firstRunningTimer = nullptr;
RunLoopEventHandler* firstRunningHandler = nullptr;

//------------------------------------------------------------------------
// The reference counting the host sees on our handlers.
template <class Interface>
class RefCounted : public Interface
{
public:
	virtual ~RefCounted () = default;

	tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
	{
		if (FUnknownPrivate::iidEqual (iid, Interface::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
		{
			addRef ();
			*obj = static_cast<Interface*> (this);
			return kResultOk;
		}
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return ++refCount; }
	uint32 PLUGIN_API release () override
	{
		const uint32 left = --refCount;
		if (left == 0)
			delete this;
		return left;
	}

private:
	std::atomic<uint32> refCount {1};
};

} // namespace

//------------------------------------------------------------------------
template <class T>
void RunLoop::link (T* item, T*& first)
{
	item->nextRunning = first;
	item->prevRunning = nullptr;
	if (first)
		first->prevRunning = item;
	first = item;
}

template <class T>
void RunLoop::unlink (T* item, T*& first)
{
	if (item->prevRunning)
		item->prevRunning->nextRunning = item->nextRunning;
	else if (first == item)
		first = item->nextRunning;
	if (item->nextRunning)
		item->nextRunning->prevRunning = item->prevRunning;
	item->prevRunning = item->nextRunning = nullptr;
}

//------------------------------------------------------------------------
void RunLoop::init (Linux::IRunLoop* runLoop)
{
	auto& c = currentLoop;
	if (runLoop && runLoop != c.loop)
	{
		// What registered with the earlier loop keeps a reference of its own.
		runLoop->addRef ();
		if (c.loop)
			c.loop->release ();
		c.loop = runLoop;
	}
	++c.count;
}

//------------------------------------------------------------------------
void RunLoop::exit ()
{
	auto& c = currentLoop;
	if (c.count > 0 && --c.count == 0 && c.loop)
	{
		c.loop->release ();
		c.loop = nullptr;
	}
}

//------------------------------------------------------------------------
Linux::IRunLoop* RunLoop::get ()
{
	return currentLoop.loop;
}

//------------------------------------------------------------------------
void RunLoop::shutdown ()
{
	while (firstRunningTimer)
		firstRunningTimer->stop ();
	while (firstRunningHandler)
		firstRunningHandler->stop ();
	if (currentLoop.loop)
		currentLoop.loop->release ();
	currentLoop = {nullptr, 0};
}

//------------------------------------------------------------------------
// The host may hold a handler a little longer than we do (a loop that
// releases it after the call that unregistered it): a stopped handler is
// disarmed and calls nothing. A call holds a reference of its own, so a
// function that stops its own timer is not destroyed while it runs.
class RunLoopTimer::Handler : public RefCounted<Linux::ITimerHandler>
{
public:
	explicit Handler (std::function<void ()> f) : onTimerFunc (std::move (f)) {}
	void PLUGIN_API onTimer () override
	{
		addRef ();
		if (armed)
			onTimerFunc ();
		release ();
	}
	std::function<void ()> onTimerFunc;
	bool armed {true};
};

//------------------------------------------------------------------------
bool RunLoopTimer::start (uint32_t milliseconds, std::function<void ()> onTimer)
{
	stop ();
	Linux::IRunLoop* runLoop = RunLoop::get ();
	if (!runLoop)
		return false;
	auto* h = new Handler (std::move (onTimer));
	if (runLoop->registerTimer (h, milliseconds < 1 ? 1 : milliseconds) != kResultOk)
	{
		h->release ();
		return false;
	}
	loop = runLoop;
	handler = h;
	RunLoop::link (this, firstRunningTimer);
	return true;
}

//------------------------------------------------------------------------
void RunLoopTimer::stop ()
{
	if (!handler)
		return;
	RunLoop::unlink (this, firstRunningTimer);
	auto* h = handler;
	handler = nullptr;
	h->armed = false;
	loop->unregisterTimer (h);
	loop = nullptr;
	h->release ();
}

//------------------------------------------------------------------------
class RunLoopEventHandler::Handler : public RefCounted<Linux::IEventHandler>
{
public:
	explicit Handler (std::function<void ()> f) : onReadable (std::move (f)) {}
	void PLUGIN_API onFDIsSet (Linux::FileDescriptor) override
	{
		addRef ();
		if (armed)
			onReadable ();
		release ();
	}
	std::function<void ()> onReadable;
	bool armed {true};
};

//------------------------------------------------------------------------
bool RunLoopEventHandler::start (int fd, std::function<void ()> onReadable)
{
	stop ();
	Linux::IRunLoop* runLoop = RunLoop::get ();
	if (!runLoop || fd < 0)
		return false;
	auto* h = new Handler (std::move (onReadable));
	if (runLoop->registerEventHandler (h, fd) != kResultOk)
	{
		h->release ();
		return false;
	}
	loop = runLoop;
	handler = h;
	RunLoop::link (this, firstRunningHandler);
	return true;
}

//------------------------------------------------------------------------
void RunLoopEventHandler::stop ()
{
	if (!handler)
		return;
	RunLoop::unlink (this, firstRunningHandler);
	auto* h = handler;
	handler = nullptr;
	h->armed = false;
	loop->unregisterEventHandler (h);
	loop = nullptr;
	h->release ();
}

//------------------------------------------------------------------------
SharedPointer<EventWaker> EventWaker::create (std::function<void ()> onWake)
{
	auto waker = owned (new EventWaker (std::move (onWake)));
	waker->fd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
	if (waker->fd < 0)
		return nullptr;
	EventWaker* self = waker;
	if (!waker->handler.start (waker->fd, [self] { self->onReadable (); }))
		return nullptr;
	return waker;
}

//------------------------------------------------------------------------
EventWaker::~EventWaker () noexcept
{
	handler.stop ();
	if (fd >= 0)
		::close (fd);
}

//------------------------------------------------------------------------
void EventWaker::wake ()
{
	const uint64_t one = 1;
	// A full counter already wakes the loop: a failed write loses nothing.
	[[maybe_unused]] const auto written = ::write (fd, &one, sizeof (one));
}

//------------------------------------------------------------------------
void EventWaker::stop ()
{
	handler.stop ();
	onWake = nullptr;
}

//------------------------------------------------------------------------
void EventWaker::onReadable ()
{
	uint64_t count = 0;
	if (::read (fd, &count, sizeof (count)) != sizeof (count) || !onWake)
		return;
	auto guard = shared (this);
	onWake ();
}

//------------------------------------------------------------------------
bool Timer::start (uint32_t milliseconds)
{
	return timer.start (milliseconds, [this] { callback->fire (); });
}

//------------------------------------------------------------------------
bool Timer::stop ()
{
	const bool wasRunning = timer.isRunning ();
	timer.stop ();
	return wasRunning;
}

} // namespace X11
} // namespace VSTGUI
