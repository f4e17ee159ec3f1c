// SPDX-License-Identifier: GPL-3.0-or-later
// Nanoseconds per stereo frame and realtime factor of the phaser at 48 kHz,
// driven through the built bundle, beside a baseline that only computes the
// two sines per frame the algorithm needs. The summary at the end prints the
// ratios: engine / baseline, block 32 / block 4096, decaying silence / noise.
// BlockTimes times each of 100 000 automated 64-frame blocks on its own while
// a UI thread works the controller, the editor and the state: the mean, the
// 99.9th percentile and the slowest block, and their ratios to the mean.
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
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kSampleRate = 48000.0;
constexpr int32 kFramesPerIteration = 16384; // a multiple of every block size below
const int32 kBlockSizes[] = {32, 128, 512, 4096};

std::unique_ptr<vst3host::Module> gModule;

enum class Input
{
	Noise,
	DecayingSilence, // zeros (not flagged silent) after noise: the loop rings down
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
			for (auto& x : in[c])
				x = input == Input::Noise ? static_cast<Sample> (noise (random)) : Sample (0);
		}
	}
};

template <typename Sample>
void processFrames (vst3host::Plugin& plugin, Buffers<Sample>& buffers, int32 blockSize,
                    vst3host::ParameterChanges* changes, int block)
{
	for (int32 start = 0; start < kFramesPerIteration; start += blockSize, ++block)
	{
		Sample* in[2] = {buffers.in[0].data () + start, buffers.in[1].data () + start};
		Sample* out[2] = {buffers.out[0].data () + start, buffers.out[1].data () + start};
		if (changes)
		{
			// Every parameter but Bypass moves every block, as dense host automation does.
			changes->clear ();
			const double phase = 0.5 + 0.4 * std::sin (block * 0.01);
			for (ParamID id = 0; id < 7; ++id)
				changes->addChange (id, 0, phase);
		}
		plugin.process (in, out, blockSize, changes);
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
	vst3host::ParameterChanges changes (8);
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
	int block = 0;
	for (auto _ : state)
	{
		processFrames (*plugin, buffers, blockSize, automate ? &changes : nullptr, block);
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

double threadCpuNs ()
{
	timespec t {};
	clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
	return static_cast<double> (t.tv_sec) * 1e9 + static_cast<double> (t.tv_nsec);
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
			const auto found = run.counters.find ("ns_per_frame");
			if (run.error_occurred || found == run.counters.end ())
				continue;
			const std::string name = run.benchmark_name ();
			// The best of the repetitions where there are any (the least disturbed
			// by whatever else the machine runs), else the single run.
			if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min")
				continue;
			nsPerFrame[name.substr (0, name.find ("_min"))] = found->second.value * 1e9;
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
			printRatio (prefix + "block:512/silence", prefix + "block:512/plain", "decaying silence / noise");
		}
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
};

} // namespace

int main (int argc, char** argv)
{
	std::string error;
	gModule = vst3host::Module::load (ZELK_BUNDLE_PATH, error);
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
	all.push_back (benchmark::RegisterBenchmark ("SinBaseline/again", BM_SinBaseline));
	// One run of 100 000 blocks: its own statistics, not Google Benchmark's.
	benchmark::RegisterBenchmark ("BlockTimes/block:64/automated/ui", BM_BlockTimes)
	    ->Iterations (1)
	    ->Unit (benchmark::kMillisecond);
	for (auto* bench : all)
		bench->ComputeStatistics ("min", [] (const std::vector<double>& v) {
			return *std::min_element (v.begin (), v.end ());
		});

	benchmark::Initialize (&argc, argv);
	SummaryReporter reporter;
	benchmark::RunSpecifiedBenchmarks (&reporter);
	benchmark::Shutdown ();
	gModule.reset ();
	return 0;
}
