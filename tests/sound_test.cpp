// SPDX-License-Identifier: GPL-3.0-or-later
// What the phaser must sound like, heard through the built bundle: notches
// where the all-pass chain turns the phase by an odd multiple of pi, the same
// samples whatever the block size, sample size or buffer layout, smoothing
// times, and an engine that stands still while it is not fed.
#include "processorhost.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include "../source/paramids.h"

#include <complex>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kPi = 3.141592653589793;

// Settings under which the engine works hard: fast LFO, deep sweep, strong feedback.
const ParamList kBusySettings = {{kRateId, 0.8}, {kDepthId, 0.9}, {kFeedbackId, 1.0}, {kDegreeId, 0.3}};

// Phase (radians, 0 down to -pi) of one first-order all-pass stage with
// coefficient f at angular frequency theta (radians per sample).
double stagePhase (double f, double theta)
{
	const std::complex<double> z1 = std::polar (1., -theta);
	return std::arg ((z1 - f) / (1. - f * z1));
}

// The frequency in Hz at which one stage turns the phase by target radians.
double frequencyOfStagePhase (double f, double target, double sampleRate)
{
	double low = 0., high = kPi;
	for (int i = 0; i < 200; ++i)
	{
		const double mid = 0.5 * (low + high);
		(stagePhase (f, mid) > target ? low : high) = mid;
	}
	return 0.5 * (low + high) * sampleRate / (2. * kPi);
}

double decibels (double ratio)
{
	return 20. * std::log10 (ratio);
}

} // namespace

TEST (SoundTest, NotchesWhereSixStagesTurnThePhaseByAnOddMultipleOfPi)
{
	const double sampleRate = 44100.;
	const double normFrequency = 0.5;
	// With the LFO stopped and Degree 0, both channels sit at the centre frequency.
	const double centreHz = 100. * std::pow (40., normFrequency);
	const double w = kPi * centreHz / sampleRate;
	const double f = (1. - w) / (1. + w);

	struct Case
	{
		double totalPhase; // of all six stages
		bool notch;
	};
	const Case cases[] = {
	    {-kPi, true}, {-2. * kPi, false}, {-3. * kPi, true}, {-4. * kPi, false}, {-5. * kPi, true},
	};
	for (const Case& c : cases)
	{
		const double frequency = frequencyOfStagePhase (f, c.totalPhase / 6., sampleRate);
		SCOPED_TRACE (frequency);
		ProcessorHost host (sampleRate);
		host.set ({{kFrequencyId, normFrequency}, {kRateId, 0.}, {kFeedbackId, 0.}, {kMixId, 1.},
		           {kDegreeId, 0.}, {kLevelId, 0.75}});
		const Stereo in = sine (frequency, sampleRate, 88200);
		const Stereo out = host.process (in);
		// Skip the first second: the glide rises from 0 Hz after activation.
		const size_t settled = 44100;
		for (const auto* channel : {&out.left, &out.right})
		{
			const double gain = decibels (rms (*channel, settled) / rms (in.left, settled));
			if (c.notch)
				EXPECT_LT (gain, -40.);
			else
				EXPECT_NEAR (gain, 0., 0.5);
		}
	}
}

TEST (SoundTest, RightChannelLeadsTheLeftByTheDegree)
{
	// With the LFO stopped at phase 0 the left sweep sits at the centre and the
	// right one, a quarter turn ahead at Degree 90, at centre + depth: its first
	// notch lies higher than the left's.
	const double sampleRate = 44100.;
	const double centreHz = 100. * std::pow (40., 0.5);
	const double depthHz = (0.5 * 0.86 + 0.1) * centreHz;
	auto firstNotch = [&] (double sweepHz) {
		const double w = kPi * sweepHz / sampleRate;
		return frequencyOfStagePhase ((1. - w) / (1. + w), -kPi / 6., sampleRate);
	};
	struct Case
	{
		double frequency;
		bool notchLeft, notchRight;
	};
	const Case cases[] = {
	    {firstNotch (centreHz), true, false},
	    {firstNotch (centreHz + depthHz), false, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.frequency);
		ProcessorHost host (sampleRate);
		host.set ({{kFrequencyId, 0.5}, {kDepthId, 0.5}, {kDegreeId, 0.5}, {kRateId, 0.},
		           {kFeedbackId, 0.}, {kMixId, 1.}, {kLevelId, 0.75}});
		const Stereo in = sine (c.frequency, sampleRate, 88200);
		const Stereo out = host.process (in);
		const size_t settled = 44100; // past the glide up from 0 Hz
		const double left = decibels (rms (out.left, settled) / rms (in.left, settled));
		const double right = decibels (rms (out.right, settled) / rms (in.right, settled));
		EXPECT_EQ (left < -40., c.notchLeft) << left;
		EXPECT_EQ (right < -40., c.notchRight) << right;
	}
}

TEST (SoundTest, SameSamplesWhateverTheBlockSize)
{
	const Stereo in = noise (9000);
	auto render = [&] (std::vector<size_t> schedule) {
		ProcessorHost host;
		host.set (kBusySettings);
		Stereo out (in.frames ());
		size_t start = 0;
		for (size_t i = 0; start < in.frames (); ++i)
		{
			const size_t frames = std::min (schedule[i % schedule.size ()], in.frames () - start);
			host.processBlock (in, out, start, frames);
			start += frames;
		}
		return out;
	};
	const Stereo reference = render ({4096});
	const std::vector<std::vector<size_t>> schedules = {
	    {1}, {7}, {63}, {64}, {65}, {1000}, {1, 130, 64, 2, 511, 3000},
	};
	for (const auto& schedule : schedules)
	{
		SCOPED_TRACE (schedule.size () == 1 ? schedule[0] : 0);
		const Stereo out = render (schedule);
		EXPECT_EQ (out.left, reference.left);
		EXPECT_EQ (out.right, reference.right);
	}
}

TEST (SoundTest, ThirtyTwoBitGivesTheSixtyFourBitResultRounded)
{
	ProcessorHost host64 (48000., kSample64);
	ProcessorHost host32 (48000., kSample32);
	const Stereo in = noise (6000, 7);
	Stereo out64 (in.frames ()), out32 (in.frames ());
	size_t start = 0;
	for (size_t block = 0; start < in.frames (); ++block)
	{
		// Automation in some blocks, the same for both.
		host64.changes.clear ();
		host32.changes.clear ();
		if (block % 3 == 0)
		{
			const double value = 0.1 * static_cast<double> (block % 10);
			for (auto* changes : {&host64.changes, &host32.changes})
				for (ParamID id : {kLevelId, kFrequencyId, kRateId, kFeedbackId, kMixId})
					changes->addChange (id, 0, value);
		}
		const size_t frames = std::min<size_t> (333, in.frames () - start);
		host64.processBlock (in, out64, start, frames, &host64.changes);
		host32.processBlock (in, out32, start, frames, &host32.changes);
		start += frames;
	}
	for (size_t i = 0; i < in.frames (); ++i)
	{
		ASSERT_EQ (static_cast<float> (out64.left[i]), out32.left[i]) << i;
		ASSERT_EQ (static_cast<float> (out64.right[i]), out32.right[i]) << i;
	}
}

TEST (SoundTest, InPlaceGivesTheSameSamplesAsSeparateBuffers)
{
	const Stereo in = noise (2048, 3);
	ProcessorHost inPlace;
	ProcessorHost separate;
	inPlace.set (kBusySettings);
	separate.set (kBusySettings);

	const Stereo expected = inPlace.process (in);
	Stereo out (in.frames ());
	ASSERT_EQ (separate.processBlock (in, out, 0, in.frames (), nullptr, 0, nullptr, false), kResultOk);
	EXPECT_EQ (out.left, expected.left);
	EXPECT_EQ (out.right, expected.right);
}

TEST (SoundTest, DegreeZeroGivesEqualChannels)
{
	Stereo in = noise (5000, 5);
	in.right = in.left;
	for (double degree : {0., 0.5})
	{
		ProcessorHost host;
		host.set (kBusySettings);
		host.set ({{kDegreeId, degree}});
		const Stereo out = host.process (in);
		if (degree == 0.)
			EXPECT_EQ (out.left, out.right);
		else
			EXPECT_NE (out.left, out.right);
	}
}

TEST (SoundTest, LevelAndMixCoverAboutEightyNinePercentOfAStepInFiveMilliseconds)
{
	for (double sampleRate : {44100., 48000., 96000.})
	{
		SCOPED_TRACE (sampleRate);
		const size_t fiveMs = static_cast<size_t> (std::lround (0.005 * sampleRate));
		Stereo ones (static_cast<size_t> (sampleRate));
		std::fill (ones.left.begin (), ones.left.end (), 1.);
		std::fill (ones.right.begin (), ones.right.end (), 1.);

		// Level, on the dry signal alone: from -36 dB to 0 dB.
		{
			ProcessorHost host (sampleRate);
			host.set ({{kMixId, 0.}, {kLevelId, 0.}});
			host.process (ones);
			host.set ({{kLevelId, 0.75}});
			const Stereo out = host.process (ones);
			const double low = std::pow (10., -1.8);
			EXPECT_NEAR ((out.left[fiveMs - 1] - low) / (1. - low), 0.889, 0.01);
		}
		// Mix, on DC through full feedback, where the wet signal is four times the dry.
		{
			ProcessorHost host (sampleRate);
			host.set ({{kMixId, 0.}, {kRateId, 0.}, {kFeedbackId, 1.}});
			host.process (ones);
			host.set ({{kMixId, 1.}});
			const Stereo out = host.process (ones);
			EXPECT_NEAR ((out.left[fiveMs - 1] - 1.) / 1.5, 0.889, 0.01);
			EXPECT_NEAR (out.left.back (), 2.5, 1e-9); // half dry, half wet
		}
	}
}

TEST (SoundTest, EngineStandsStillWhileNotProcessing)
{
	const Stereo first = noise (3000, 11);
	const Stereo second = noise (3000, 12);
	// What a block that does not reach the engine looks like.
	enum Pause { kBypassBlock, kSilentBlock, kEmptyBlock };
	auto render = [&] (bool pause, Pause kind) {
		ProcessorHost host;
		host.set (kBusySettings);
		host.process (first);
		if (pause)
		{
			Stereo out (first.frames ());
			if (kind == kBypassBlock)
			{
				host.set ({{kBypassId, 1.}});
				host.process (first);
				host.set ({{kBypassId, 0.}});
			}
			else if (kind == kSilentBlock)
				host.processBlock (first, out, 0, first.frames (), nullptr, 3);
			else
				host.processBlock (first, out, 0, 0);
		}
		return host.process (second);
	};
	const Stereo straight = render (false, kBypassBlock);
	for (Pause kind : {kBypassBlock, kSilentBlock, kEmptyBlock})
	{
		SCOPED_TRACE (kind);
		const Stereo resumed = render (true, kind);
		EXPECT_EQ (resumed.left, straight.left);
		EXPECT_EQ (resumed.right, straight.right);
	}
	// A fresh engine would not continue the old phase.
	ProcessorHost fresh;
	fresh.set (kBusySettings);
	EXPECT_NE (fresh.process (second).left, straight.left);
}

TEST (SoundTest, OneNonFiniteInputSampleDoesNotSilenceTheSession)
{
	const Stereo in = noise (8192, 13);
	ProcessorHost clean;
	clean.set (kBusySettings);
	const Stereo expected = clean.process (in, 1024);

	for (double poison : {std::numeric_limits<double>::quiet_NaN (), std::numeric_limits<double>::infinity ()})
	{
		SCOPED_TRACE (poison);
		Stereo poisoned = in;
		poisoned.left[2100] = poison; // in the third block, left channel only
		ProcessorHost host;
		host.set (kBusySettings);
		const Stereo out = host.process (poisoned, 1024);
		// The right channel never notices; blocks before the fault are untouched.
		EXPECT_EQ (out.right, expected.right);
		for (size_t i = 0; i < 2048; ++i)
			ASSERT_EQ (out.left[i], expected.left[i]) << i;
		// From the next block on the left channel is finite again.
		for (size_t i = 3072; i < in.frames (); ++i)
			ASSERT_TRUE (std::isfinite (out.left[i])) << i;
		EXPECT_GT (rms (out.left, 4096), 0.1);
	}
}

TEST (SoundTest, OnlyTheLastPointOfAQueueCountsFromTheFirstSample)
{
	const Stereo in = noise (1024, 17);
	auto render = [&] (std::vector<std::pair<int32, double>> levelPoints) {
		ProcessorHost host;
		host.changes.clear ();
		int32 index = 0;
		host.changes.addParameterData (kLevelId, index);
		for (const auto& point : levelPoints)
			host.changes.addChange (kLevelId, point.first, point.second);
		Stereo out (in.frames ());
		host.processBlock (in, out, 0, in.frames (), &host.changes);
		return out;
	};
	const Stereo expected = render ({{0, 0.3}});
	EXPECT_EQ (render ({{0, 0.}, {100, 1.}, {200, 0.3}}).left, expected.left);
	EXPECT_EQ (render ({{900, 0.3}}).left, expected.left);
	EXPECT_NE (render ({{0, 0.31}}).left, expected.left);

	// A point that is not a number does not count: the one before does, and
	// without one the value stays.
	const Stereo unchanged = ProcessorHost ().process (in, in.frames ());
	EXPECT_EQ (render ({}).left, unchanged.left);
	EXPECT_EQ (render ({{0, 0.3}, {10, std::numeric_limits<double>::quiet_NaN ()}}).left, expected.left);
	EXPECT_EQ (render ({{0, std::numeric_limits<double>::infinity ()}}).left, unchanged.left);
}
