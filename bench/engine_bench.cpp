// SPDX-License-Identifier: GPL-3.0-or-later
// Nanoseconds per stereo frame and realtime factor of the phaser at 48 kHz,
// driven through the built bundle, beside a baseline that only computes the
// two sines per frame the algorithm needs. The summary at the end prints the
// ratios: engine / baseline, block 32 / block 4096 (plain and automated),
// decaying silence / noise, bypassed and flagged silent / processing, and 64
// instances processing in turn / one alone; then the memory each instance
// adds, without and with an open editor. BlockTimes times each of 100 000
// automated 64-frame blocks on its own while a UI thread works the
// controller, the editor and the state: the mean, the 99.9th percentile and
// the slowest block, and their ratios to the mean.
#include "../source/responsemessage.h"
#include "vst3host/connection.h"
#include "vst3host/module.h"
#include "vst3host/parameterchanges.h"
#include "vst3host/plugin.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kSampleRate = 48000.0;
constexpr int32 kFramesPerIteration = 16384; // a multiple of every block size below
const int32 kBlockSizes[] = {32, 128, 512, 4096};
constexpr ParamID kBypassParamId = 7;
// A session's worth of instances, as a host runs them: one after the other in
// each period, at its block size.
constexpr int kManyInstances = 64;
constexpr int32 kHostBlockSize = 128;

std::unique_ptr<vst3host::Module> gModule;

enum class Input
{
	Noise,
	DecayingSilence, // zeros (not flagged silent) after noise: the loop rings down
	Bypassed,        // noise, with Bypass on
	FlaggedSilent,   // zeros, both channels flagged silent by the host
};

template <typename Sample>
struct Buffers
{
	std::vector<Sample> in[2], out[2];

	explicit Buffers (Input input)
	{
		std::mt19937 random (7);
		std::uniform_real_distribution<double> noise (-0.5, 0.5);
		for (int c = 0; c < 2; ++c)
		{
			in[c].resize (kFramesPerIteration);
			out[c].resize (kFramesPerIteration);
			const bool zeros = input == Input::DecayingSilence || input == Input::FlaggedSilent;
			for (auto& x : in[c])
				x = zeros ? Sample (0) : static_cast<Sample> (noise (random));
		}
	}
};

/** Dense host automation: every parameter but Bypass moves every block. The
    queues of a cycle of blocks are made before the timing, as a host reads
    its automation lanes ahead; the plug-in reads them in each block. */
class Automation
{
public:
	static constexpr int kCycle = 512; // blocks; the values differ in each

	Automation ()
	{
		blocks.reserve (kCycle);
		for (int block = 0; block < kCycle; ++block)
		{
			blocks.emplace_back (8);
			const double phase = 0.5 + 0.4 * std::sin (block * 0.01);
			for (ParamID id = 0; id < 7; ++id)
				blocks.back ().addChange (id, 0, phase);
		}
	}
	vst3host::ParameterChanges* block (int index) { return &blocks[static_cast<size_t> (index % kCycle)]; }

private:
	std::vector<vst3host::ParameterChanges> blocks;
};

template <typename Sample>
void processFrames (vst3host::Plugin& plugin, Buffers<Sample>& buffers, int32 blockSize,
                    Automation* automation, int block, uint64 silenceFlags = 0)
{
	for (int32 start = 0; start < kFramesPerIteration; start += blockSize, ++block)
	{
		Sample* in[2] = {buffers.in[0].data () + start, buffers.in[1].data () + start};
		Sample* out[2] = {buffers.out[0].data () + start, buffers.out[1].data () + start};
		plugin.process (in, out, blockSize, automation ? automation->block (block) : nullptr, silenceFlags);
	}
}

template <typename Sample>
void BM_Engine (benchmark::State& state, int32 blockSize, bool automate, Input input)
{
	std::string error;
	auto plugin = vst3host::Plugin::create (*gModule, error);
	if (!plugin)
	{
		state.SkipWithError (error.c_str ());
		return;
	}
	if (plugin->start (kSampleRate, sizeof (Sample) == 4 ? kSample32 : kSample64, blockSize) != kResultOk)
	{
		state.SkipWithError ("the processor refused the processing setup");
		return;
	}
	Automation automation;
	Buffers<Sample> buffers (input);
	if (input == Input::DecayingSilence)
	{
		// One second of noise, then three of zeros: far past the point where the
		// feedback loop's ringing would otherwise have decayed into denormals.
		Buffers<Sample> noise (Input::Noise);
		for (int i = 0; i < 3; ++i)
			processFrames (*plugin, noise, blockSize, nullptr, 0);
		for (int i = 0; i < 9; ++i)
			processFrames (*plugin, buffers, blockSize, nullptr, 0);
	}
	if (input == Input::Bypassed)
	{
		vst3host::ParameterChanges bypass (1);
		bypass.addChange (kBypassParamId, 0, 1.);
		Sample* in[2] = {buffers.in[0].data (), buffers.in[1].data ()};
		Sample* out[2] = {buffers.out[0].data (), buffers.out[1].data ()};
		plugin->process (in, out, blockSize, &bypass);
	}
	const uint64 silenceFlags = input == Input::FlaggedSilent ? 3 : 0;
	int block = 0;
	for (auto _ : state)
	{
		processFrames (*plugin, buffers, blockSize, automate ? &automation : nullptr, block, silenceFlags);
		block += kFramesPerIteration / blockSize;
		benchmark::DoNotOptimize (buffers.out[0].data ());
		benchmark::ClobberMemory ();
	}
	state.counters["ns_per_frame"] =
	    benchmark::Counter (kFramesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
	                                                 benchmark::Counter::kInvert);
	state.counters["realtime"] = benchmark::Counter (kFramesPerIteration / kSampleRate,
	                                                 benchmark::Counter::kIsIterationInvariantRate);
}

// What a host's UI thread does while audio runs, over and over until told to
// stop: the editor opened (offscreen) and closed, controls moved as the
// editor does, a preset loaded into processor and controller, the display's
// request answered, the state saved. A few milliseconds' rest between rounds,
// as a UI thread waits for its next frame.
void uiThreadRounds (vst3host::Plugin& plugin, IEditController* controller, const std::atomic<bool>& stop)
{
	FUnknownPtr<IConnectionPoint> processorPoint (plugin.component ());
	auto request = owned (new HostMessage ());
	request->setMessageID (ResponseMessage::kRequestId);
	std::vector<uint8_t> saved;
	IPtr<IPlugView> view;
	for (int round = 0; !stop; ++round)
	{
		if (round % 10 == 0)
		{
			if (view)
			{
				view->removed ();
				view = nullptr;
			}
			else if ((view = owned (controller->createView ("editor"))))
				view->attached (nullptr, "VSTGUIOffscreen");
		}
		for (ParamID id = 0; id < 7; ++id)
			controller->setParamNormalized (id, 0.5 + 0.4 * std::sin (round * 0.1 + id));
		if (round % 7 == 0)
		{
			plugin.getState (saved);
			plugin.setState (saved);
			MemoryStream stream (saved.data (), static_cast<TSize> (saved.size ()));
			controller->setComponentState (&stream);
		}
		if (processorPoint)
			processorPoint->notify (request);
		std::this_thread::sleep_for (std::chrono::milliseconds (3));
	}
	if (view)
		view->removed ();
}

// Mean, 99.9th percentile and maximum of a set of block times.
struct TimeStats
{
	double mean = 0., p999 = 0., max = 0.;

	explicit TimeStats (std::vector<double> ns)
	{
		if (ns.empty ())
			return;
		double sum = 0.;
		for (double t : ns)
			sum += t;
		mean = sum / static_cast<double> (ns.size ());
		std::sort (ns.begin (), ns.end ());
		p999 = ns[ns.size () - 1 - ns.size () / 1000];
		max = ns.back ();
	}

	void report (benchmark::State& state, const std::string& prefix) const
	{
		state.counters[prefix + "mean_ns"] = mean;
		state.counters[prefix + "p99.9_ns"] = p999;
		state.counters[prefix + "max_ns"] = max;
		state.counters[prefix + "p99.9/mean"] = p999 / mean;
		state.counters[prefix + "max/mean"] = max / mean;
	}
};

//------------------------------------------------------------------------
/** CPU time of this thread, in ns. */
double threadCpuNs ()
{
	timespec t {};
	clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
	return double (t.tv_sec) * 1e9 + double (t.tv_nsec);
}

/** Automated small blocks against automated large ones, taken in turns in
    each iteration (two instances, the same frames), so that whatever else
    the machine runs weighs on both alike: the counter small_per_large is
    the ratio of their CPU time per frame. */
template <typename Sample>
void BM_BlockRatio (benchmark::State& state, int32 smallBlock, int32 largeBlock)
{
	std::string error;
	auto small = vst3host::Plugin::create (*gModule, error);
	auto large = vst3host::Plugin::create (*gModule, error);
	const int32 sampleSize = sizeof (Sample) == 4 ? kSample32 : kSample64;
	if (!small || !large || small->start (kSampleRate, sampleSize, smallBlock) != kResultOk ||
	    large->start (kSampleRate, sampleSize, largeBlock) != kResultOk)
	{
		state.SkipWithError ("the processors did not start");
		return;
	}
	Automation automation;
	Buffers<Sample> buffers (Input::Noise);
	double smallNs = 0.;
	double largeNs = 0.;
	int smallBlockIndex = 0;
	int largeBlockIndex = 0;
	for (auto _ : state)
	{
		const double t0 = threadCpuNs ();
		processFrames (*small, buffers, smallBlock, &automation, smallBlockIndex);
		const double t1 = threadCpuNs ();
		processFrames (*large, buffers, largeBlock, &automation, largeBlockIndex);
		const double t2 = threadCpuNs ();
		smallBlockIndex += kFramesPerIteration / smallBlock;
		largeBlockIndex += kFramesPerIteration / largeBlock;
		smallNs += t1 - t0;
		largeNs += t2 - t1;
		benchmark::DoNotOptimize (buffers.out[0].data ());
	}
	const double frames = double (kFramesPerIteration) * double (state.iterations ());
	state.counters["small_ns_per_frame"] = smallNs / frames;
	state.counters["large_ns_per_frame"] = largeNs / frames;
	state.counters["small_per_large"] = smallNs / largeNs;
}

//------------------------------------------------------------------------
/** count instances, each with its own block-sized buffers (a track's),
    processing one 128-frame block after the other in each period as a
    host's audio thread does. ns_per_frame is per instance: the period's
    time over count. */
void BM_Instances (benchmark::State& state, int count)
{
	std::string error;
	std::vector<std::unique_ptr<vst3host::Plugin>> plugins;
	std::vector<std::vector<float>> buffers; // in left, in right, out left, out right
	std::mt19937 random (7);
	std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
	for (int i = 0; i < count; ++i)
	{
		plugins.push_back (vst3host::Plugin::create (*gModule, error));
		if (!plugins.back () || plugins.back ()->start (kSampleRate, kSample32, kHostBlockSize) != kResultOk)
		{
			state.SkipWithError (error.empty () ? "the processor refused the processing setup" : error.c_str ());
			return;
		}
		for (int c = 0; c < 4; ++c)
		{
			buffers.emplace_back (kHostBlockSize);
			for (float& x : buffers.back ())
				x = noise (random);
		}
	}
	for (auto _ : state)
	{
		for (int32 start = 0; start < kFramesPerIteration; start += kHostBlockSize)
			for (int i = 0; i < count; ++i)
			{
				float* in[2] = {buffers[4 * i].data (), buffers[4 * i + 1].data ()};
				float* out[2] = {buffers[4 * i + 2].data (), buffers[4 * i + 3].data ()};
				plugins[i]->process (in, out, kHostBlockSize);
			}
		benchmark::ClobberMemory ();
	}
	state.counters["ns_per_frame"] =
	    benchmark::Counter (double (kFramesPerIteration) * count, benchmark::Counter::kIsIterationInvariantRate |
	                                                              benchmark::Counter::kInvert);
}

//------------------------------------------------------------------------
/** The process's resident memory and its heap in use, in bytes. */
struct MemoryUse
{
	double resident = 0.;
	double heap = 0.;

	static MemoryUse now ()
	{
		MemoryUse use;
		std::ifstream statm ("/proc/self/statm");
		double pages = 0., residentPages = 0.;
		if (statm >> pages >> residentPages)
			use.resident = residentPages * double (sysconf (_SC_PAGESIZE));
		use.heap = double (mallinfo2 ().uordblks);
		return use;
	}
};

/** What each of 64 instances adds to the process: started for processing
    (with its controller, connected, as a host keeps them), then with the
    editor of each attached offscreen (the bundle's own offscreen platform:
    the views, images and the frame's drawing surface). */
void printMemoryPerInstance ()
{
	struct Instance
	{
		std::unique_ptr<vst3host::Plugin> plugin;
		IPtr<IEditController> controller;
		std::unique_ptr<vst3host::Connection> connection;
		IPtr<IPlugView> editor;
	};
	std::string error;
	// The first instance loads what all share (fonts, the description's
	// cache): not counted.
	auto warmUp = vst3host::Plugin::create (*gModule, error);
	if (!warmUp)
		return;
	warmUp->start (kSampleRate, kSample32, kHostBlockSize);
	std::vector<Instance> instances (kManyInstances);
	malloc_trim (0);
	const MemoryUse before = MemoryUse::now ();
	for (Instance& instance : instances)
	{
		instance.plugin = vst3host::Plugin::create (*gModule, error);
		if (!instance.plugin)
			return;
		instance.plugin->start (kSampleRate, kSample32, kHostBlockSize);
		instance.controller = instance.plugin->createController ();
		if (instance.controller)
			instance.connection = std::make_unique<vst3host::Connection> (
			    instance.plugin->component (), instance.controller.get (), vst3host::Connection::Kind::kDirect);
	}
	const MemoryUse processing = MemoryUse::now ();
	int editors = 0;
	for (Instance& instance : instances)
	{
		if (!instance.controller)
			continue;
		instance.editor = owned (instance.controller->createView (ViewType::kEditor));
		if (instance.editor && instance.editor->attached (nullptr, "VSTGUIOffscreen") == kResultOk)
			++editors;
	}
	const MemoryUse withEditors = MemoryUse::now ();
	std::printf ("\nmemory per instance (%d instances)          resident KB    heap KB\n", kManyInstances);
	std::printf ("%-40s %10.1f %10.1f\n", "processing, with its controller",
	             (processing.resident - before.resident) / kManyInstances / 1024.,
	             (processing.heap - before.heap) / kManyInstances / 1024.);
	if (editors == kManyInstances)
		std::printf ("%-40s %10.1f %10.1f\n", "and an editor open (offscreen)",
		             (withEditors.resident - before.resident) / kManyInstances / 1024.,
		             (withEditors.heap - before.heap) / kManyInstances / 1024.);
	else
		std::printf ("the editors did not open offscreen (%d of %d)\n", editors, kManyInstances);
	for (Instance& instance : instances)
	{
		if (instance.editor && editors == kManyInstances)
			instance.editor->removed ();
		instance.editor = nullptr;
		instance.connection.reset ();
		if (instance.controller)
			instance.controller->terminate ();
		instance.controller = nullptr;
		instance.plugin.reset ();
	}
}

// Each block timed twice: by the clock on the wall, which also counts the
// time the thread was not running (another thread or program had the core),
// and by the audio thread's own CPU time, which counts only the work (and the
// clock's own system call, a few hundred nanoseconds).
void BM_BlockTimes (benchmark::State& state)
{
	constexpr int32 kBlock = 64;
	constexpr size_t kBlocks = 100000, kWarmUpBlocks = 1000;
	std::string error;
	auto plugin = vst3host::Plugin::create (*gModule, error);
	auto controller = plugin ? plugin->createController () : nullptr;
	if (!plugin || !controller)
	{
		state.SkipWithError (plugin ? "no controller" : error.c_str ());
		return;
	}
	std::vector<double> wallNs (kBlocks), cpuNs (kBlocks);
	{
		vst3host::Connection connection (plugin->component (), controller, vst3host::Connection::Kind::kProxy);
		if (plugin->start (kSampleRate, kSample32, kBlock) != kResultOk)
		{
			state.SkipWithError ("the processor refused the processing setup");
			return;
		}
		vst3host::ParameterChanges changes (8);
		Buffers<float> buffers (Input::Noise);
		for (auto _ : state)
		{
			std::atomic<bool> stop {false};
			std::thread ui ([&] { uiThreadRounds (*plugin, controller, stop); });
			// The first blocks are left out: they bind the module's calls and
			// touch the buffers for the first time, once in a session.
			for (size_t b = 0; b < kWarmUpBlocks + kBlocks; ++b)
			{
				const size_t start = (b * kBlock) % kFramesPerIteration;
				float* in[2] = {buffers.in[0].data () + start, buffers.in[1].data () + start};
				float* out[2] = {buffers.out[0].data () + start, buffers.out[1].data () + start};
				changes.clear ();
				const double phase = 0.5 + 0.4 * std::sin (static_cast<double> (b) * 0.01);
				for (ParamID id = 0; id < 7; ++id)
					changes.addChange (id, 0, phase);
				const double cpu0 = threadCpuNs ();
				const auto t0 = std::chrono::steady_clock::now ();
				plugin->process (in, out, kBlock, &changes);
				const auto t1 = std::chrono::steady_clock::now ();
				if (b < kWarmUpBlocks)
					continue;
				cpuNs[b - kWarmUpBlocks] = threadCpuNs () - cpu0;
				wallNs[b - kWarmUpBlocks] = std::chrono::duration<double, std::nano> (t1 - t0).count ();
			}
			stop = true;
			ui.join ();
		}
		plugin->stop ();
	}
	controller->terminate ();
	const TimeStats wall (wallNs), cpu (cpuNs);
	wall.report (state, "wall_");
	cpu.report (state, "cpu_");
	// The budget of a 64-frame block at 48 kHz is 1333 us.
	state.counters["wall_max/budget"] = wall.max / (kBlock / kSampleRate * 1e9);
	std::printf ("\n64-frame blocks, %zu of them, UI thread running (ns):\n", kBlocks);
	std::printf ("%-6s %10s %10s %12s %11s %10s\n", "clock", "mean", "p99.9", "max", "p99.9/mean", "max/mean");
	for (const auto& [name, s] : {std::pair<const char*, const TimeStats&> ("wall", wall), {"cpu", cpu}})
		std::printf ("%-6s %10.0f %10.0f %12.0f %11.2f %10.2f\n", name, s.mean, s.p999, s.max, s.p999 / s.mean,
		             s.max / s.mean);
}

// Only what the algorithm cannot avoid: the left and right LFO sines per frame.
void BM_SinBaseline (benchmark::State& state)
{
	const double lfoAngle = 0.3 * 2.0 * M_PI / kSampleRate;
	const double phaseOffset = M_PI / 2;
	int32 lfoIndex = 0;
	for (auto _ : state)
	{
		double sum = 0.0;
		for (int32 i = 0; i < kFramesPerIteration; ++i)
		{
			const double a = static_cast<double> (lfoIndex++) * lfoAngle;
			sum += std::sin (a) + std::sin (a + phaseOffset);
		}
		benchmark::DoNotOptimize (sum);
	}
	state.counters["ns_per_frame"] =
	    benchmark::Counter (kFramesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
	                                                 benchmark::Counter::kInvert);
	state.counters["realtime"] = benchmark::Counter (kFramesPerIteration / kSampleRate,
	                                                 benchmark::Counter::kIsIterationInvariantRate);
}

// The console table as usual, then the ratios that matter, from the same run.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns (const std::vector<Run>& runs) override
	{
		ConsoleReporter::ReportRuns (runs);
		for (const Run& run : runs)
		{
			const std::string name = run.benchmark_name ();
			const auto ratio = run.counters.find ("small_per_large");
			if (!run.error_occurred && ratio != run.counters.end () &&
			    (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median"))
				blockRatios[name.substr (0, name.find ('/'))] = ratio->second.value;
			const auto found = run.counters.find ("ns_per_frame");
			if (run.error_occurred || found == run.counters.end ())
				continue;
			// The median of the repetitions where there are any (a busy
			// neighbour on the machine moves it least), else the single run.
			if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
				continue;
			nsPerFrame[name.substr (0, name.find ("_median"))] = found->second.value * 1e9;
		}
	}

	void Finalize () override
	{
		ConsoleReporter::Finalize ();
		// The baseline runs first and last; the faster of the two is the one
		// least disturbed by the rest of the machine.
		double baseline = 0.;
		for (const char* name : {"SinBaseline", "SinBaseline/again"})
		{
			const auto found = nsPerFrame.find (name);
			if (found != nsPerFrame.end () && (baseline == 0. || found->second < baseline))
				baseline = found->second;
		}
		if (baseline == 0.)
			return;
		std::printf ("\n%-40s %10s %10s\n", "per stereo frame", "ns", "/baseline");
		std::printf ("%-40s %10.2f %10.2f\n", "SinBaseline", baseline, 1.0);
		for (const auto& [name, ns] : nsPerFrame)
			if (name.rfind ("SinBaseline", 0) != 0)
				std::printf ("%-40s %10.2f %10.2f\n", name.c_str (), ns, ns / baseline);

		std::printf ("\n");
		for (const char* size : {"32", "64"})
		{
			const std::string prefix = std::string ("Engine") + size + "/";
			printRatio (prefix + "block:32/plain", prefix + "block:4096/plain", "block 32 / block 4096");
			printRatio (prefix + "block:32/automated", prefix + "block:4096/automated",
			            "automated 32 / 4096");
			printRatio (prefix + "block:512/silence", prefix + "block:512/plain", "decaying silence / noise");
		}
		for (const auto& [name, ratio] : blockRatios)
			std::printf ("%-26s %-28s %6.3f\n", "automated 32 / 4096, in turns", name.c_str (), ratio);
		printRatio ("Engine32/block:128/bypassed", "Engine32/block:128/plain", "bypassed / processing");
		printRatio ("Engine32/block:128/flagged-silent", "Engine32/block:128/plain", "flagged silent / processing");
		printRatio ("Instances/64/block:128", "Instances/1/block:128", "64 instances / one");
	}

private:
	void printRatio (const std::string& a, const std::string& b, const char* what)
	{
		const auto x = nsPerFrame.find (a);
		const auto y = nsPerFrame.find (b);
		if (x != nsPerFrame.end () && y != nsPerFrame.end ())
			std::printf ("%-26s %-28s %6.3f\n", what, a.substr (0, a.find ('/')).c_str (), x->second / y->second);
	}

	std::map<std::string, double> nsPerFrame;
	std::map<std::string, double> blockRatios;
};

} // namespace

int main (int argc, char** argv)
{
	std::string error;
	// ZELK_BENCH_BUNDLE names another build's bundle, so two builds can be
	// compared by the same benchmark program.
	const char* bundle = std::getenv ("ZELK_BENCH_BUNDLE");
	gModule = vst3host::Module::load (bundle && *bundle ? bundle : ZELK_BUNDLE_PATH, error);
	if (!gModule)
	{
		std::fprintf (stderr, "engine_bench: %s\n", error.c_str ());
		return 1;
	}

	std::vector<benchmark::internal::Benchmark*> all;
	all.push_back (benchmark::RegisterBenchmark ("SinBaseline", BM_SinBaseline));
	for (int32 block : kBlockSizes)
	{
		for (const bool automate : {false, true})
		{
			const std::string suffix = "/block:" + std::to_string (block) + (automate ? "/automated" : "/plain");
			all.push_back (benchmark::RegisterBenchmark (("Engine32" + suffix).c_str (), BM_Engine<float>, block,
			                                             automate, Input::Noise));
			all.push_back (benchmark::RegisterBenchmark (("Engine64" + suffix).c_str (), BM_Engine<double>, block,
			                                             automate, Input::Noise));
		}
	}
	all.push_back (benchmark::RegisterBenchmark ("Engine32/block:512/silence", BM_Engine<float>, 512, false,
	                                             Input::DecayingSilence));
	all.push_back (benchmark::RegisterBenchmark ("Engine64/block:512/silence", BM_Engine<double>, 512, false,
	                                             Input::DecayingSilence));
	all.push_back (benchmark::RegisterBenchmark ("BlockRatio32/automated:32/4096", BM_BlockRatio<float>, 32, 4096));
	all.push_back (benchmark::RegisterBenchmark ("BlockRatio64/automated:32/4096", BM_BlockRatio<double>, 32, 4096));
	all.push_back (benchmark::RegisterBenchmark ("Engine32/block:128/bypassed", BM_Engine<float>, 128, false,
	                                             Input::Bypassed));
	all.push_back (benchmark::RegisterBenchmark ("Engine32/block:128/flagged-silent", BM_Engine<float>, 128,
	                                             false, Input::FlaggedSilent));
	for (const int count : {1, kManyInstances})
		all.push_back (benchmark::RegisterBenchmark (
		    ("Instances/" + std::to_string (count) + "/block:128").c_str (), BM_Instances, count));
	all.push_back (benchmark::RegisterBenchmark ("SinBaseline/again", BM_SinBaseline));
	// One run of 100 000 blocks: its own statistics, not Google Benchmark's.
	benchmark::RegisterBenchmark ("BlockTimes/block:64/automated/ui", BM_BlockTimes)
	    ->Iterations (1)
	    ->Unit (benchmark::kMillisecond);
	for (auto* bench : all)
		bench->ComputeStatistics ("min", [] (const std::vector<double>& v) {
			return *std::min_element (v.begin (), v.end ());
		});

	// --memory: also the memory per instance (it opens 64 editors).
	bool printMemory = false;
	for (int i = 1; i < argc; ++i)
		if (std::string (argv[i]) == "--memory")
		{
			printMemory = true;
			std::copy (argv + i + 1, argv + argc, argv + i);
			--argc;
			break;
		}
	benchmark::Initialize (&argc, argv);
	SummaryReporter reporter;
	benchmark::RunSpecifiedBenchmarks (&reporter);
	if (printMemory)
		printMemoryPerInstance ();
	benchmark::Shutdown ();
	gModule.reset ();
	return 0;
}
