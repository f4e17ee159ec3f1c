// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's response curve against the sound: the spectrum of the built
// module's impulse response with the LFO stopped must be the magnitude the
// display draws from the same parameter values.
#include "paramids.h"
#include "paramstate.h"
#include "phaserresponse.h"
#include "processorhost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kPi = 3.141592653589793;

double toDb (double gain)
{
	return 20. * std::log10 (gain);
}

// |DFT| of a signal at one frequency.
double magnitudeAt (const std::vector<double>& signal, double hz, double sampleRate)
{
	// A rotating phasor, renormalized now and then so it stays on the unit circle.
	const std::complex<double> step = std::polar (1., -2. * kPi * hz / sampleRate);
	std::complex<double> phasor = 1.;
	std::complex<double> sum = 0.;
	for (size_t n = 0; n < signal.size (); ++n)
	{
		sum += signal[n] * phasor;
		phasor *= step;
		if ((n & 1023) == 1023)
			phasor /= std::abs (phasor);
	}
	return std::abs (sum);
}

std::vector<double> logGrid (double from, double to, int points)
{
	std::vector<double> grid;
	for (int i = 0; i < points; ++i)
		grid.push_back (from * std::pow (to / from, i / (points - 1.)));
	return grid;
}

} // namespace

TEST (ResponseTest, CurveIsTheSpectrumOfTheImpulseResponse)
{
	struct Case
	{
		const char* what;
		double sampleRate;
		ParamState values; // level, frequency, depth, degree, rate, feedback, mix
	};
	const Case cases[] = {
	    {"defaults, LFO stopped", 44100., {0.75, 0.527507, 0.5, 0.5, 0., 0.5, 1.}},
	    {"full feedback, Degree 180", 44100., {0.75, 0.2, 1., 1., 0., 1., 1.}},
	    {"low sweep, no feedback", 48000., {0.75, 0., 1., 0.5, 0., 0., 1.}},
	    {"high sweep, part mix, level -12 dB", 96000., {0.5, 0.95, 0.3, 0.25, 0., 0.3, 0.6}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		ProcessorHost host (c.sampleRate);
		const ParamState& v = c.values;
		host.set ({{kLevelId, v.norm[kLevelId]}, {kFrequencyId, v.norm[kFrequencyId]},
		           {kDepthId, v.norm[kDepthId]}, {kDegreeId, v.norm[kDegreeId]}, {kRateId, v.norm[kRateId]},
		           {kFeedbackId, v.norm[kFeedbackId]}, {kMixId, v.norm[kMixId]}});
		// A second of silence for the sweep to glide to its place, then an impulse.
		host.process (Stereo (static_cast<size_t> (c.sampleRate)));
		Stereo impulse (size_t {1} << 17);
		impulse.left[0] = impulse.right[0] = 1.;
		const Stereo response = host.process (impulse);
		// Long enough: the response has died away.
		ASSERT_LT (rms (response.left, response.frames () - 4096), 1e-9);
		ASSERT_LT (rms (response.right, response.frames () - 4096), 1e-9);

		const PhaserResponseState state = phaserRestingResponse (v, c.sampleRate);
		for (int channel = 0; channel < 2; ++channel)
		{
			SCOPED_TRACE (channel == 0 ? "left" : "right");
			const std::vector<double>& ir = channel == 0 ? response.left : response.right;
			auto expectedDb = [&] (double hz) { return toDb (phaserMagnitude (state, channel, hz)); };
			auto measuredDb = [&] (double hz) { return toDb (magnitudeAt (ir, hz, c.sampleRate)); };

			int compared = 0;
			for (double hz : logGrid (20., std::min (20000., c.sampleRate * 0.45), 240))
			{
				const double expected = expectedDb (hz);
				if (expected < -40.)
					continue;
				++compared;
				ASSERT_NEAR (measuredDb (hz), expected, 0.5) << hz << " Hz";
			}
			EXPECT_GT (compared, 200);

			// Every notch of the curve is a notch of the sound, within 1 %.
			const std::vector<double> fine = logGrid (20., std::min (20000., c.sampleRate * 0.45), 6000);
			int notches = 0;
			for (size_t i = 1; i + 1 < fine.size (); ++i)
			{
				const double here = expectedDb (fine[i]);
				if (!(here < expectedDb (fine[i - 1]) && here < expectedDb (fine[i + 1]) &&
				      here < toDb (state.levelGain) - 3.))
					continue;
				++notches;
				double deepestHz = 0.;
				double deepest = 1e300;
				for (int k = -50; k <= 50; ++k)
				{
					const double hz = fine[i] * (1. + 0.0004 * k);
					const double m = measuredDb (hz);
					if (m < deepest)
						deepest = m, deepestHz = hz;
				}
				EXPECT_NEAR (deepestHz / fine[i], 1., 0.01) << "notch at " << fine[i] << " Hz";
			}
			// Six all-pass stages make three notches where the sweep sits low enough.
			EXPECT_GE (notches, 1);
		}
	}
}
