// SPDX-License-Identifier: GPL-3.0-or-later
// Nanoseconds per stereo frame and realtime factor of the phaser at 48 kHz,
// driven through the built bundle, beside a baseline that only computes the
// two sines per frame the algorithm needs. The summary at the end prints the
// ratios: engine / baseline, block 32 / block 4096, decaying silence / noise.
#include "vst3host/module.h"
#include "vst3host/parameterchanges.h"
#include "vst3host/plugin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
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
