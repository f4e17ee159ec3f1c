// SPDX-License-Identifier: GPL-3.0-or-later
// process runs on the host's audio thread, where a system call can wait on
// the kernel for longer than a block lasts: it must make none, ever. The
// built bundle's process runs here on a thread fenced by seccomp
// (tests/syscallfence.h) through what a host does while audio runs:
// automation of every parameter in every block, stray values among it,
// Bypass and silence flags switching, blocks of every length in both sample
// sizes, the state set and saved on the main thread while a block runs, the
// editor open in a window, dragged with the mouse, following automation and
// asking for its display through the host's connection. Every call the fence
// catches is named. (The allocations that make no call are counted by
// alloc_test.)
#include "bundle.h"
#include "fuzz/edgevalues.h"
#include "syscallfence.h"
#include "uidesclayout.h"
#include "xinput.h"
#include "xvfb.h"

#include "vst3host/editorhost.h"
#include "vst3host/module.h"
#include "vst3host/parameterchanges.h"

#include "../source/paramids.h"
#include "../source/responsemessage.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace std::chrono_literals;

static ::testing::Environment* const xvfb = ::testing::AddGlobalTestEnvironment (new XvfbServer);

#if ZELK_SYSCALL_FENCE

namespace {

// "3 system call(s): futex x2, write (outside process) x1"; only the first
// calls caught are kept, the total counts all.
std::string describe (const std::vector<SyscallFence::Caught>& caught, int total)
{
	std::map<std::string, int> counts;
	for (const auto& c : caught)
		++counts[SyscallFence::name (c.number) + (c.inJob ? "" : " (outside process)")];
	std::ostringstream text;
	text << total << " system call(s)";
	if (static_cast<size_t> (total) > caught.size ())
		text << ", the first " << caught.size () << " of them";
	text << ":";
	const char* separator = " ";
	for (const auto& [name, count] : counts)
	{
		text << separator << name << " x" << count;
		separator = ", ";
	}
	return text.str ();
}

bool caughtOne (const SyscallFence& fence, long number)
{
	for (const auto& c : fence.caught ())
		if (c.number == number && c.inJob)
			return true;
	return false;
}

std::vector<uint8_t> stateBytes (double value, bool bypass)
{
	std::vector<uint8_t> bytes (68, 0);
	for (int v = 0; v < 7; ++v)
		std::memcpy (&bytes[8 + 8 * static_cast<size_t> (v)], &value, 8);
	bytes[64] = bypass ? 1 : 0;
	return bytes;
}

// One block as the audio thread runs it.
struct Block
{
	vst3host::Plugin* plugin = nullptr;
	void* inputs[2] {};
	void* outputs[2] {};
	int32 frames = 0;
	bool is64 = false;
	IParameterChanges* changes = nullptr;
	uint64 silence = 0;

	static void run (void* context)
	{
		Block& b = *static_cast<Block*> (context);
		if (b.is64)
			b.plugin->process (reinterpret_cast<double**> (b.inputs), reinterpret_cast<double**> (b.outputs),
			                   b.frames, b.changes, b.silence);
		else
			b.plugin->process (reinterpret_cast<float**> (b.inputs), reinterpret_cast<float**> (b.outputs),
			                   b.frames, b.changes, b.silence);
	}
};

} // namespace

//------------------------------------------------------------------------
TEST (AudioThreadTest, TheFenceCatchesAndNamesEveryCall)
{
	SyscallFence fence;
	ASSERT_TRUE (fence.fenced ()) << fence.error ();

	auto nothing = [] {};
	fence.run (nothing);
	EXPECT_EQ (fence.caughtTotal (), 0) << describe (fence.caught (), fence.caughtTotal ());

	// Plain calls, a mapping made and taken away, a write that fails, a yield.
	auto calls = [] {
		::syscall (SYS_getpid);
		void* pages = ::mmap (nullptr, 1 << 16, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		::munmap (pages, 1 << 16);
		[[maybe_unused]] const ssize_t written = ::write (-1, "x", 1);
		std::this_thread::yield ();
	};
	fence.run (calls);
	for (long number : {__NR_getpid, __NR_mmap, __NR_munmap, __NR_write, __NR_sched_yield})
		EXPECT_TRUE (caughtOne (fence, number))
		    << SyscallFence::name (number) << " not among " << describe (fence.caught (), fence.caughtTotal ());

	// A lock another thread holds: the wait is a futex call, caught, and the
	// caught thread still gets the lock once it is let go.
	fence.forget ();
	std::mutex lock;
	bool gotIt = false;
	auto waitForLock = [&] {
		std::lock_guard<std::mutex> guard (lock);
		gotIt = true;
	};
	lock.lock ();
	fence.start ([] (void* f) { (*static_cast<decltype (waitForLock)*> (f)) (); }, &waitForLock);
	while (fence.caughtTotal () == 0) // it waits now
		std::this_thread::yield ();
	lock.unlock ();
	fence.wait ();
	EXPECT_TRUE (gotIt);
	EXPECT_TRUE (caughtOne (fence, __NR_futex)) << describe (fence.caught (), fence.caughtTotal ());
}

//------------------------------------------------------------------------
TEST (AudioThreadTest, ProcessMakesNoSystemCallWhileAHostDoesEverythingElse)
{
	ASSERT_XVFB_RUNNING ();
	XInput input;
	ASSERT_TRUE (input.ok ()) << "the X server has no XTest extension";
	UIDescLayout layout;
	std::string error;
	ASSERT_TRUE (layout.load (bundlePath () + "/Contents/Resources", error)) << error;
	const LayoutView* knob = layout.find ("CKnob", kFrequencyId);
	const LayoutView* slider = layout.find ("CSlider", kMixId);
	ASSERT_TRUE (knob && slider);

	auto module = vst3host::Module::load (bundlePath (), error);
	ASSERT_TRUE (module) << error;
	vst3host::EditorHost::Options options;
	options.forCapture = true; // at the screen's top-left, where the drags go
	auto host = vst3host::EditorHost::open (*module, options, error);
	ASSERT_TRUE (host) << error;
	ASSERT_TRUE (host->waitUntilDrawn ());
	vst3host::Plugin& plugin = host->processor ();
	IEditController* controller = host->controller ();

	// The editor's edits reach the processor in the next block, as a host sends them.
	std::vector<std::pair<ParamID, ParamValue>> edits;
	host->componentHandler ().setPerformListener ([&] (ParamID id, ParamValue value) {
		edits.emplace_back (id, value);
	});
	size_t editsSent = 0;

	FUnknownPtr<IConnectionPoint> processorPoint (plugin.component ());
	ASSERT_TRUE (processorPoint);
	auto request = owned (new HostMessage ());
	request->setMessageID (ResponseMessage::kRequestId);
	const std::vector<uint8_t> states[] = {stateBytes (0.3, false), stateBytes (0.7, true), stateBytes (0.55, false)};
	auto setComponentState = [&] (const std::vector<uint8_t>& bytes) {
		MemoryStream stream (const_cast<uint8_t*> (bytes.data ()), static_cast<TSize> (bytes.size ()));
		controller->setComponentState (&stream);
	};

	// The drags, a step every few blocks: (x, y) in the window, press, release.
	struct DragStep
	{
		int x, y;
		bool press, release;
	};
	const int kx = int (knob->centerX ()), ky = int (knob->centerY ());
	const int sl = int (slider->left) + 10, sr = int (slider->right) - 10, sy = int (slider->centerY ());
	const std::vector<DragStep> drags = {
	    {kx, ky, true, false},      {kx, ky - 10, false, false}, {kx, ky - 25, false, false},
	    {kx, ky - 40, false, true}, {sr, sy, true, false},       {(sl + sr) / 2, sy, false, false},
	    {sl, sy, false, false},     {sl + 20, sy, false, true},  {kx, ky, true, false},
	    {kx, ky + 30, false, true},
	};

	SyscallFence fence;
	ASSERT_TRUE (fence.fenced ()) << fence.error ();

	constexpr int kBlocksPerSize = 2000;
	constexpr int32 kFrames[] = {64, 1, 512, 128, 0, 333, 64, 256, 2048, 32};
	std::vector<double> left (4096), right (4096), outLeft (4096), outRight (4096);
	std::vector<float> left32 (4096), right32 (4096), outLeft32 (4096), outRight32 (4096);
	vst3host::ParameterChanges changes (16);
	std::vector<uint8_t> saved;
	size_t stray = 0;
	int drawnRequests = 0;

	for (const bool is64 : {false, true})
	{
		ASSERT_EQ (plugin.start (48000., is64 ? kSample64 : kSample32, 2048), kResultOk);
		for (int block = 0; block < kBlocksPerSize; ++block)
		{
			Block job;
			job.plugin = &plugin;
			job.is64 = is64;
			job.frames = kFrames[block % std::size (kFrames)];
			const bool inPlace = block % 3 != 0;
			for (int32 n = 0; n < job.frames; ++n)
			{
				const double x = 0.5 * std::sin (0.01 * (block * 4096 + n));
				left[static_cast<size_t> (n)] = x;
				right[static_cast<size_t> (n)] = -x;
				left32[static_cast<size_t> (n)] = static_cast<float> (x);
				right32[static_cast<size_t> (n)] = static_cast<float> (-x);
			}
			if (is64)
			{
				job.inputs[0] = left.data (), job.inputs[1] = right.data ();
				job.outputs[0] = inPlace ? left.data () : outLeft.data ();
				job.outputs[1] = inPlace ? right.data () : outRight.data ();
			}
			else
			{
				job.inputs[0] = left32.data (), job.inputs[1] = right32.data ();
				job.outputs[0] = inPlace ? left32.data () : outLeft32.data ();
				job.outputs[1] = inPlace ? right32.data () : outRight32.data ();
			}

			// Automation of every parameter, up to three points a queue, now
			// and then a stray value; Bypass on for a while every 200 blocks.
			changes.clear ();
			for (ParamID id = 0; id < kBypassId; ++id)
				for (int32 point = 0; point <= (block + static_cast<int> (id)) % 3; ++point)
					changes.addChange (id, point * 20, 0.5 + 0.45 * std::sin (0.003 * block + id + point));
			if (block % 5 == 0)
			{
				const auto& values = edgevalues::kNormalized;
				changes.addChange (static_cast<ParamID> (block / 5 % kBypassId), 50,
				                   values[stray++ % std::size (values)]);
			}
			changes.addChange (kBypassId, 0, block % 200 >= 170 ? 1. : 0.);
			for (; editsSent < edits.size (); ++editsSent)
				changes.addChange (edits[editsSent].first, 0, edits[editsSent].second);
			job.changes = &changes;
			const int silence = block % 11;
			job.silence = silence == 3 ? 1 : silence == 5 ? 2 : silence == 7 ? 3 : 0;

			fence.start (Block::run, &job);

			// The main thread's doings while the block runs.
			if (block % 40 == 0)
			{
				const auto& state = states[static_cast<size_t> (block / 40) % std::size (states)];
				plugin.setState (state);
				setComponentState (state);
			}
			if (block % 40 == 20)
				plugin.getState (saved);
			if (block % 6 == 0)
			{
				processorPoint->notify (request);
				++drawnRequests;
			}
			if (block % 3 == 0)
				controller->setParamNormalized (kDepthId, 0.5 + 0.45 * std::sin (0.003 * block + kDepthId));
			if (block % 50 == 0 && static_cast<size_t> (block / 50) < drags.size ())
			{
				const DragStep& step = drags[static_cast<size_t> (block / 50)];
				input.moveTo (step.x, step.y);
				if (step.press)
					input.press ();
				if (step.release)
					input.release ();
				input.sync ();
			}
			// The UI's events and timers meanwhile; the fenced thread spins
			// on a core of its own, so this one leaves room for the X server.
			do
			{
				host->runLoop ().runOnce (0ms);
				std::this_thread::yield ();
			} while (!fence.done ());
		}
		plugin.stop ();
	}

	EXPECT_EQ (fence.caughtTotal (), 0) << "process made " << describe (fence.caught (), fence.caughtTotal ());
	EXPECT_GT (drawnRequests, 0);
	// The drags reached the editor and through it the processor.
	host->runLoop ().runUntil ([&] { return !edits.empty (); }, 5s);
	EXPECT_FALSE (edits.empty ());
	EXPECT_GT (editsSent, 0u);
}

#else

TEST (AudioThreadTest, ProcessMakesNoSystemCallWhileAHostDoesEverythingElse)
{
	GTEST_SKIP () << "the system-call fence is written for x86-64";
}

#endif
