// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The phaser's formulas in one place: how the normalized values become the
// engine's targets, the all-pass coefficient of a swept frequency, and the
// magnitude response those give. The engine sweeps with the first two; the
// editor's display draws the third from the values the engine publishes.
//------------------------------------------------------------------------
#pragma once

#include "paramids.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

struct ParamState;

namespace PhaserMap {

constexpr double kPi = 3.141592653589793;
// The plain ranges are the parameter table's; the mapping tests check that the
// frequency ratio matches them too (log10 is no constant expression).
constexpr double kMinFrequencyHz = kFrequencyRange.minPlain;
constexpr double kLog10FrequencyRatio = 1.6020599913279623; // log10 (4000 Hz / 100 Hz)
constexpr double kDepthScale = 0.86; // the sweep reaches 0.1 to 0.96 times the centre
constexpr double kMinDepth = 0.1;
constexpr double kMaxDegree = kDegreeRange.maxPlain;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kMaxWetShare = 0.5; // full Mix is dry and wet in equal parts
constexpr double kMaxFeedback = 0.75;
constexpr double kMaxRateHz = kRateRange.maxPlain;
constexpr double kLevelSpanDb = kLevelRange.maxPlain - kLevelRange.minPlain;
constexpr double kLevelFloorDb = -kLevelRange.minPlain;
constexpr double kDbToLog10 = 0.05;

inline double centreHz (double normFrequency)
{
	return std::pow (10., normFrequency * kLog10FrequencyRatio) * kMinFrequencyHz;
}
/** normRate times 2 Hz: exactly normRate + normRate, as the engine always had it. */
inline double rateHz (double normRate) { return normRate * kMaxRateHz; }
inline double depthHz (double normDepth, double centre)
{
	return (normDepth * kDepthScale + kMinDepth) * centre;
}
inline double phaseOffset (double normDegree)
{
	const double degree = normDegree * kMaxDegree;
	return degree * kRadiansPerDegree;
}
inline double wetShare (double normMix) { return normMix * kMaxWetShare; }
inline double feedbackGain (double normFeedback) { return normFeedback * kMaxFeedback; }
inline double levelGain (double normLevel)
{
	return std::pow (10., (normLevel * kLevelSpanDb - kLevelFloorDb) * kDbToLog10);
}
/** Turns a frequency in Hz into the all-pass warp value (the engine's filterScale). */
inline double filterScale (double sampleRate)
{
	const double inv = 1. / sampleRate;
	return inv * kPi;
}
/** The coefficient of every first-order all-pass stage at a glided swept
    frequency, warped with the plain product pi f / fs. For a double or for
    both channels side by side. */
template <typename T>
inline T allpassCoefficient (double filterScale, T glidedHz)
{
	const T w = filterScale * glidedHz;
	return (1. - w) / (w + 1.);
}

static_assert (kFrequencyRange.minPlain == 100. && kFrequencyRange.maxPlain == 4000.,
               "kLog10FrequencyRatio is log10 of this range");
static_assert (kMaxRateHz == 2., "rateHz doubles; another range changes the engine's arithmetic");
static_assert (kDegreeRange.minPlain == 0., "phaseOffset starts Degree at 0");

} // namespace PhaserMap

//------------------------------------------------------------------------
/** Everything the magnitude response of the two channels depends on at one
    moment. */
struct PhaserResponseState
{
	double sampleRate = 44100.;
	double sweepHz[2] = {}; // glided swept frequency, left and right
	double feedbackGain = 0.;
	double wetShare = 0.;
	double levelGain = 1.;
	double sweepLowHz = 0.; // the range the LFO sweeps
	double sweepHighHz = 0.;
};

/** The state once the glide has settled with the LFO at rest (Rate 0): left
    at the centre, right at the centre plus the depth times sin (Degree). */
PhaserResponseState phaserRestingResponse (const ParamState& values, double sampleRate);

/** Linear gain of a channel (0 left, 1 right) at hz: the three squared
    first-order all-pass sections in the loop with the one-sample feedback,
    mixed with the dry signal, times the level. */
double phaserMagnitude (const PhaserResponseState& state, int channel, double hz);

/** The same with the delay of one sample at the frequency given as the unit
    phasor exp (-j 2 pi hz / sampleRate), for a caller that keeps them: a
    display draws the same frequencies many times. */
double phaserMagnitude (const PhaserResponseState& state, int channel, double delayRe, double delayIm);

} // namespace Vst
} // namespace Steinberg
