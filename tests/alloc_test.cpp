// SPDX-License-Identifier: GPL-3.0-or-later
// process runs on the host's audio thread, where taking memory from the heap
// can wait on a lock: it must allocate nothing, ever. This program replaces
// the C and C++ allocation functions (the loaded module uses them too) and
// counts the calls made while process runs.
#include "bundle.h"
#include "vst3host/module.h"
#include "vst3host/parameterchanges.h"
#include "vst3host/plugin.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include "../source/paramids.h"
#include "../source/responsemessage.h"
#include "vst3host/connection.h"

#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

extern "C" {
void* __libc_malloc (size_t size);
void* __libc_calloc (size_t count, size_t size);
void* __libc_realloc (void* pointer, size_t size);
void* __libc_memalign (size_t alignment, size_t size);
void __libc_free (void* pointer);
}

namespace {

std::atomic<bool> counting {false};
std::atomic<long> heapCalls {0};

void count ()
{
	if (counting.load (std::memory_order_relaxed))
		heapCalls.fetch_add (1, std::memory_order_relaxed);
}

} // namespace

extern "C" {
void* malloc (size_t size)
{
	count ();
	return __libc_malloc (size);
}
void* calloc (size_t n, size_t size)
{
	count ();
	return __libc_calloc (n, size);
}
void* realloc (void* pointer, size_t size)
{
	count ();
	return __libc_realloc (pointer, size);
}
void* aligned_alloc (size_t alignment, size_t size)
{
	count ();
	return __libc_memalign (alignment, size);
}
void* memalign (size_t alignment, size_t size)
{
	count ();
	return __libc_memalign (alignment, size);
}
int posix_memalign (void** pointer, size_t alignment, size_t size)
{
	count ();
	*pointer = __libc_memalign (alignment, size);
	return *pointer ? 0 : ENOMEM;
}
void free (void* pointer)
{
	count ();
	__libc_free (pointer);
}
}

void* operator new (size_t size)
{
	count ();
	if (void* p = __libc_malloc (size ? size : 1))
		return p;
	throw std::bad_alloc ();
}
void* operator new[] (size_t size)
{
	return operator new (size);
}
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
	count ();
	return __libc_malloc (size ? size : 1);
}
void* operator new[] (size_t size, const std::nothrow_t& tag) noexcept
{
	return operator new (size, tag);
}
void* operator new (size_t size, std::align_val_t alignment)
{
	count ();
	if (void* p = __libc_memalign (static_cast<size_t> (alignment), size ? size : 1))
		return p;
	throw std::bad_alloc ();
}
void* operator new[] (size_t size, std::align_val_t alignment)
{
	return operator new (size, alignment);
}
void operator delete (void* p) noexcept
{
	free (p);
}
void operator delete[] (void* p) noexcept
{
	free (p);
}
void operator delete (void* p, size_t) noexcept
{
	free (p);
}
void operator delete[] (void* p, size_t) noexcept
{
	free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
	free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
	free (p);
}
void operator delete (void* p, size_t, std::align_val_t) noexcept
{
	free (p);
}
void operator delete[] (void* p, size_t, std::align_val_t) noexcept
{
	free (p);
}

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

std::vector<uint8_t> stateWithLevel (double level, bool bypass)
{
	std::vector<uint8_t> bytes (68, 0);
	uint64 bits;
	std::memcpy (&bits, &level, 8);
	for (int i = 0; i < 8; ++i)
		bytes[8 + static_cast<size_t> (i)] = static_cast<uint8_t> (bits >> (8 * i));
	bytes[64] = bypass ? 1 : 0;
	return bytes;
}

template <typename Sample>
long heapCallsWhileProcessing (vst3host::Plugin& plugin, const std::function<void ()>& betweenBlocks = {})
{
	std::vector<Sample> left (512), right (512);
	Sample* channels[] = {left.data (), right.data ()};
	vst3host::ParameterChanges changes;
	const std::vector<uint8_t> states[] = {stateWithLevel (0.6, false), stateWithLevel (0.8, true)};
	std::vector<uint8_t> saved;
	long calls = 0;
	for (int block = 0; block < 4000; ++block)
	{
		for (int i = 0; i < 512; ++i)
		{
			left[static_cast<size_t> (i)] = static_cast<Sample> (((block * 31 + i * 17) % 200) * 0.005 - 0.5);
			right[static_cast<size_t> (i)] = -left[static_cast<size_t> (i)];
		}
		// Automation of every parameter, several points to a queue.
		changes.clear ();
		for (ParamID id = 0; id < kNumParams; ++id)
			for (int32 point = 0; point < 3; ++point)
				changes.addChange (id, point * 10, ((block + static_cast<int> (id) + point) % 11) * 0.1);
		// The main thread's doings, between blocks: a state for the audio thread to take.
		if (block % 50 == 0)
			plugin.setState (states[(block / 50) % 2]);
		if (block % 70 == 0)
			plugin.getState (saved);
		if (betweenBlocks)
			betweenBlocks ();

		const int32 frames = block % 13 == 0 ? 0 : 1 + (block * 37) % 512;
		const uint64 silence = block % 9 == 0 ? 1 : 0;
		heapCalls = 0;
		counting = true;
		plugin.process (channels, channels, frames, &changes, silence);
		counting = false;
		calls += heapCalls;
	}
	return calls;
}

} // namespace

TEST (AllocationTest, CounterSeesHeapCalls)
{
	void* (*volatile allocate) (size_t) = malloc;
	heapCalls = 0;
	counting = true;
	free (allocate (16));
	counting = false;
	EXPECT_EQ (heapCalls, 2);
}

TEST (AllocationTest, ProcessNeverTouchesTheHeap)
{
	std::string error;
	auto module = vst3host::Module::load (bundlePath (), error);
	ASSERT_TRUE (module) << error;
	for (int32 sampleSize : {kSample32, kSample64})
	{
		SCOPED_TRACE (sampleSize);
		auto plugin = vst3host::Plugin::create (*module, error);
		ASSERT_TRUE (plugin) << error;
		ASSERT_EQ (plugin->start (48000., sampleSize, 512), kResultOk);
		const long calls = sampleSize == kSample32 ? heapCallsWhileProcessing<float> (*plugin)
		                                           : heapCallsWhileProcessing<double> (*plugin);
		EXPECT_EQ (calls, 0);
	}
}

TEST (AllocationTest, ProcessNeverTouchesTheHeapWhileTheEditorShowsItsResponse)
{
	std::string error;
	auto module = vst3host::Module::load (bundlePath (), error);
	ASSERT_TRUE (module) << error;
	auto plugin = vst3host::Plugin::create (*module, error);
	ASSERT_TRUE (plugin) << error;
	auto controller = plugin->createController ();
	ASSERT_TRUE (controller);
	{
		vst3host::Connection connection (plugin->component (), controller, vst3host::Connection::Kind::kProxy);
		ASSERT_TRUE (connection.isConnected ());
		auto view = owned (controller->createView ("editor"));
		ASSERT_TRUE (view);
		ASSERT_EQ (view->attached (nullptr, "VSTGUIOffscreen"), kResultOk);
		ASSERT_EQ (plugin->start (48000., kSample32, 512), kResultOk);

		// What the display's UI timer does between blocks: ask, and take the answer.
		FUnknownPtr<IConnectionPoint> processorPoint (plugin->component ());
		auto request = owned (new HostMessage ());
		request->setMessageID (ResponseMessage::kRequestId);
		const uint64_t before = connection.messagesPassed ();
		const long calls = heapCallsWhileProcessing<float> (*plugin, [&] { processorPoint->notify (request); });
		EXPECT_EQ (calls, 0);
		// Every request was answered through the host's proxy.
		EXPECT_GE (connection.messagesPassed () - before, 4000u);
		plugin->stop ();
		view->removed ();
	}
	controller->terminate ();
}
