// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's run loop on Linux.
//------------------------------------------------------------------------
#include "x11runloop.h"

#include <atomic>

using namespace Steinberg;

namespace VSTGUI {
namespace X11 {

namespace {

struct CurrentLoop
{
	IPtr<Linux::IRunLoop> loop;
	int32_t count {0};
};

CurrentLoop& current ()
{
	static CurrentLoop instance;
	return instance;
}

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
void RunLoop::init (Linux::IRunLoop* runLoop)
{
	auto& c = current ();
	if (runLoop && runLoop != c.loop.get ())
		c.loop = runLoop; // what registered with the earlier loop keeps it
	++c.count;
}

//------------------------------------------------------------------------
void RunLoop::exit ()
{
	auto& c = current ();
	if (c.count > 0 && --c.count == 0)
		c.loop = nullptr;
}

//------------------------------------------------------------------------
Linux::IRunLoop* RunLoop::get ()
{
	return current ().loop;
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
	return true;
}

//------------------------------------------------------------------------
void RunLoopTimer::stop ()
{
	if (!handler)
		return;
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
	return true;
}

//------------------------------------------------------------------------
void RunLoopEventHandler::stop ()
{
	if (!handler)
		return;
	auto* h = handler;
	handler = nullptr;
	h->armed = false;
	loop->unregisterEventHandler (h);
	loop = nullptr;
	h->release ();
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
