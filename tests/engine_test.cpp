// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the engine, where the sound alone cannot show it: the glide's corner
// frequency, the LFO index reaching the end of its 32-bit count, and the
// arithmetic on a host's stray counts and values (this test also runs under
// UndefinedBehaviorSanitizer).
#include "plugprocessor.h"
#include "stereoblock.h"
#include "strayqueue.h"
#include "vst3host/parameterchanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kPi = 3.141592653589793;

// The processor with its engine's state in view.
class EngineProbe : public PlugProcessor
{
public:
	PhaserChannel (&channel)[2] = engine.channel;
	double& lfoAngle = engine.lfoAngle;
	int32& lfoIndex = engine.lfoIndex;

	explicit EngineProbe (double rate)
	{
		initialize (nullptr);
		ProcessSetup setup {kRealtime, kSample64, 4096, rate};
		setupProcessing (setup);
		setActive (true);
	}
	~EngineProbe () override { terminate (); }

	/** One frame of silence, with changes given as (id, value) pairs. */
	void frame (std::initializer_list<std::pair<ParamID, double>> params = {})
	{
		changes.clear ();
		for (const auto& param : params)
			changes.addChange (param.first, 0, param.second);
		double l = 0., r = 0.;
		double* channels[] = {&l, &r};
		StereoBlock block (channels, 1);
		block.data.inputParameterChanges = &changes;
		process (block.data);
	}

	/** The LFO phase of the frame just processed, less whole turns. */
	double lastPhase () const
	{
		return std::remainder (static_cast<double> (lfoIndex - 1) * lfoAngle, 2. * kPi);
	}

	vst3host::ParameterChanges changes;
};

// Amplitude of the component of signal at frequency (an integer number of periods long).
double amplitudeAt (const std::vector<double>& signal, double frequency, double sampleRate)
{
	double c = 0., s = 0.;
	for (size_t n = 0; n < signal.size (); ++n)
	{
		const double phase = 2. * kPi * frequency * static_cast<double> (n) / sampleRate;
		c += signal[n] * std::cos (phase);
		s += signal[n] * std::sin (phase);
	}
	return 2. * std::hypot (c, s) / static_cast<double> (signal.size ());
}

} // namespace

TEST (EngineTest, GlideOfTheSweptFrequencyIsThreeDecibelsDownAtFifteenHertz)
{
	// With the LFO stopped and Degree 90, the right channel's swept frequency
	// is proportional to Depth: wobble Depth and watch what the glide makes of it.
	struct Case
	{
		double wobbleHz;
		double gain; // of a first-order low-pass with its corner at 15 Hz
	};
	const Case cases[] = {{5., 0.949}, {15., std::sqrt (0.5)}, {45., 0.316}};
	for (double sampleRate : {44100., 96000.})
		for (const Case& c : cases)
		{
			SCOPED_TRACE (sampleRate);
			SCOPED_TRACE (c.wobbleHz);
			auto probe = owned (new EngineProbe (sampleRate));
			const size_t second = static_cast<size_t> (sampleRate);
			std::vector<double> swept, glided;
			for (size_t n = 0; n < 2 * second; ++n)
			{
				const double wobble = std::sin (2. * kPi * c.wobbleHz * static_cast<double> (n) / sampleRate);
				probe->frame ({{kRateId, 0.}, {kDegreeId, 0.5}, {kDepthId, 0.5 + 0.1 * wobble}});
				if (n >= second) // settled
				{
					swept.push_back (probe->channel[1].glideIn);
					glided.push_back (probe->channel[1].glideOut);
				}
			}
			const double gain = amplitudeAt (glided, c.wobbleHz, sampleRate) /
			                    amplitudeAt (swept, c.wobbleHz, sampleRate);
			EXPECT_NEAR (gain, c.gain, 0.01);
		}
}

TEST (EngineTest, LfoPhaseGoesOnWhenTheIndexCountRunsOut)
{
	struct Case
	{
		const char* what;
		double rateBefore;
		double rateAfter; // set 50 frames before the count would run out
	};
	const Case cases[] = {
	    {"steady rate", 1., 1.},
	    {"rate falls a hundredfold", 1., 0.01},
	    {"rate rises", 0.01, 1.},
	    {"LFO stopped", 0., 0.},
	};
	const int32 kMax = std::numeric_limits<int32>::max ();
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		auto probe = owned (new EngineProbe (44100.));
		probe->frame ({{kRateId, c.rateBefore}});
		probe->lfoIndex = kMax - 100;
		probe->frame ();
		double before = probe->lastPhase ();
		double step = probe->lfoAngle;
		for (int n = 0; n < 300; ++n)
		{
			if (n == 50)
				probe->frame ({{kRateId, c.rateAfter}});
			else
				probe->frame ();
			const double phase = probe->lastPhase ();
			// Within one sample's step of where the last frame's step leads.
			const double slip = std::remainder (phase - before - step, 2. * kPi);
			ASSERT_LE (std::fabs (slip), std::max (step, probe->lfoAngle)) << n;
			before = phase;
			step = probe->lfoAngle;
		}
		EXPECT_LT (probe->lfoIndex, kMax - 1000); // it did go round
	}
}

TEST (EngineTest, StrayCountsAndValuesKeepTheArithmeticDefined)
{
	auto probe = owned (new EngineProbe (44100.));
	for (int32 count : {std::numeric_limits<int32>::min (), -1, 0, std::numeric_limits<int32>::max ()})
	{
		SCOPED_TRACE (count);
		StrayQueue queue; // a count, and no points
		queue.count = count;
		StrayChanges changes ({&queue});
		double l = 0.5, r = -0.5;
		double* channels[] = {&l, &r};
		StereoBlock block (channels, 1);
		block.data.inputParameterChanges = &changes;
		EXPECT_EQ (probe->process (block.data), kResultOk);
	}
	// Values far out of range and back, every parameter at once.
	for (double stray : {1e300, -1e300, std::numeric_limits<double>::max (), 0.5})
	{
		SCOPED_TRACE (stray);
		for (int n = 0; n < 64; ++n)
			probe->frame ({{kLevelId, stray}, {kFrequencyId, stray}, {kDepthId, stray}, {kDegreeId, stray},
			               {kRateId, stray}, {kFeedbackId, stray}, {kMixId, stray}});
	}
	for (const PhaserChannel& channel : probe->channel)
		EXPECT_TRUE (channel.isFinite ());
}

// The sweep's frequency map spans the parameter table's range (the other
// maps' constants are checked where they are defined).
TEST (EngineTest, FrequencyMapSpansTheParametersRange)
{
	EXPECT_DOUBLE_EQ (PhaserMap::kLog10FrequencyRatio,
	                  std::log10 (kFrequencyRange.maxPlain / kFrequencyRange.minPlain));
	EXPECT_DOUBLE_EQ (PhaserMap::centreHz (1.), kFrequencyRange.maxPlain);
}
