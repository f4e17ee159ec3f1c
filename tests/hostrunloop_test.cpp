// SPDX-License-Identifier: GPL-3.0-or-later
// The host's run loop that editors get through IPlugFrame on Linux: it
// calls timers and descriptor handlers on the caller's thread, survives
// handlers that unregister themselves or others while it dispatches, and
// sleeps between events instead of spinning.
#include "vst3host/hostrunloop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <functional>

using namespace Steinberg;
using namespace std::chrono_literals;

namespace {

//------------------------------------------------------------------------
// A plug-in's handler: counts its calls and runs an optional action.
class Handler : public Linux::ITimerHandler, public Linux::IEventHandler
{
public:
	virtual ~Handler () = default;
	void PLUGIN_API onTimer () override
	{
		++timerCalls;
		if (action)
			action ();
	}
	void PLUGIN_API onFDIsSet (Linux::FileDescriptor fd) override
	{
		++fdCalls;
		char buffer[64];
		while (::read (fd, buffer, sizeof (buffer)) > 0)
			;
		if (action)
			action ();
	}
	tresult PLUGIN_API queryInterface (const TUID, void** obj) override
	{
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return ++refCount; }
	uint32 PLUGIN_API release () override { return --refCount; } // on the stack

	int timerCalls {0};
	int fdCalls {0};
	uint32 refCount {1};
	std::function<void ()> action;
};

double threadCpuSeconds ()
{
	timespec t {};
	clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
	return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Pipe
{
	int fds[2] {-1, -1};
	Pipe () { EXPECT_EQ (::pipe2 (fds, O_NONBLOCK), 0); }
	~Pipe ()
	{
		::close (fds[0]);
		::close (fds[1]);
	}
	void signal () { EXPECT_EQ (::write (fds[1], "x", 1), 1); }
};

//------------------------------------------------------------------------
TEST (HostRunLoopTest, TimersFireAndStopWhenUnregistered)
{
	vst3host::RunLoop loop;
	Handler fast, slow;
	ASSERT_EQ (loop.registerTimer (&fast, 10), kResultOk);
	ASSERT_EQ (loop.registerTimer (&slow, 100), kResultOk);
	EXPECT_EQ (loop.registerTimer (&fast, 0), kInvalidArgument);
	EXPECT_EQ (fast.refCount, 2u);
	loop.runFor (250ms);
	EXPECT_GE (fast.timerCalls, 5);
	EXPECT_GE (slow.timerCalls, 1);
	EXPECT_LE (slow.timerCalls, 3);

	EXPECT_EQ (loop.unregisterTimer (&fast), kResultOk);
	EXPECT_EQ (loop.unregisterTimer (&fast), kResultFalse);
	EXPECT_EQ (fast.refCount, 1u);
	const int calls = fast.timerCalls;
	loop.runFor (50ms);
	EXPECT_EQ (fast.timerCalls, calls);
	EXPECT_EQ (loop.unregisterTimer (&slow), kResultOk);
	EXPECT_EQ (loop.timerCount (), 0u);
}

//------------------------------------------------------------------------
TEST (HostRunLoopTest, HandlersMayUnregisterWhileTheLoopDispatches)
{
	vst3host::RunLoop loop;
	Handler first, second;
	// The first timer takes out itself and the second one, due at the same time.
	first.action = [&] {
		loop.unregisterTimer (&first);
		loop.unregisterTimer (&second);
	};
	ASSERT_EQ (loop.registerTimer (&first, 10), kResultOk);
	ASSERT_EQ (loop.registerTimer (&second, 10), kResultOk);
	loop.runFor (100ms);
	EXPECT_EQ (first.timerCalls, 1);
	EXPECT_EQ (second.timerCalls, 0);
	EXPECT_EQ (first.refCount, 1u);
	EXPECT_EQ (second.refCount, 1u);

	Pipe pipe;
	Handler reader;
	reader.action = [&] { loop.unregisterEventHandler (&reader); };
	ASSERT_EQ (loop.registerEventHandler (&reader, pipe.fds[0]), kResultOk);
	EXPECT_EQ (loop.registerEventHandler (&reader, pipe.fds[0]), kResultFalse);
	pipe.signal ();
	loop.runFor (50ms);
	pipe.signal ();
	loop.runFor (50ms);
	EXPECT_EQ (reader.fdCalls, 1);
	EXPECT_EQ (loop.eventHandlerCount (), 0u);
	EXPECT_EQ (reader.refCount, 1u);
}

//------------------------------------------------------------------------
TEST (HostRunLoopTest, WaitsForDescriptorsAndTimersWithoutSpinning)
{
	vst3host::RunLoop loop;
	Handler timer, reader;
	ASSERT_EQ (loop.registerTimer (&timer, 16), kResultOk);
	Pipe pipe;
	ASSERT_EQ (loop.registerEventHandler (&reader, pipe.fds[0]), kResultOk);
	bool hostSaw = false;
	Pipe hostPipe;
	loop.addHostHandler (hostPipe.fds[0], [&] {
		char c;
		while (::read (hostPipe.fds[0], &c, 1) > 0)
			hostSaw = true;
	});

	pipe.signal ();
	hostPipe.signal ();
	const double cpuBefore = threadCpuSeconds ();
	loop.runFor (500ms);
	const double cpu = threadCpuSeconds () - cpuBefore;
	EXPECT_EQ (reader.fdCalls, 1);
	EXPECT_TRUE (hostSaw);
	EXPECT_GE (timer.timerCalls, 20);
	// Sleeping in poll between a 16 ms timer's calls costs well under a
	// millisecond here; a loop that polls with no time to wait, even only in
	// the last millisecond before each call, burns some 30.
	EXPECT_LT (cpu, 0.012) << "the loop spins";

	loop.removeHostHandler (hostPipe.fds[0]);
	loop.unregisterTimer (&timer);
	loop.unregisterEventHandler (&reader);
}

} // namespace
