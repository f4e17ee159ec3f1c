// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The phaser's magnitude response.
//------------------------------------------------------------------------
#include "phaserresponse.h"

#include "paramstate.h"

#include <complex>

namespace Steinberg {
namespace Vst {

//------------------------------------------------------------------------
PhaserResponseState phaserRestingResponse (const ParamState& values, double sampleRate)
{
	PhaserResponseState state;
	state.sampleRate = sampleRate;
	// Norm 0 gives 100 Hz and norm 1 gives 4000 Hz, on a logarithmic scale.
	const double centre = PhaserMap::centreHz (values.norm[kFrequencyId]);
	const double depth = PhaserMap::depthHz (values.norm[kDepthId], centre);
	// The engine's sweep at LFO phase 0, in its own order of operations.
	state.sweepHz[0] = std::sin (0.) * depth + centre;
	// The right channel's sweep is ahead by the Degree offset, so the two channels rest at
	// different points of the sine.
	state.sweepHz[1] = std::sin (0. + PhaserMap::phaseOffset (values.norm[kDegreeId])) * depth + centre;
	state.feedbackGain = PhaserMap::feedbackGain (values.norm[kFeedbackId]);
	state.wetShare = PhaserMap::wetShare (values.norm[kMixId]);
	state.levelGain = PhaserMap::levelGain (values.norm[kLevelId]);
	state.sweepLowHz = centre - depth;
	state.sweepHighHz = centre + depth;
	return state;
}

//------------------------------------------------------------------------
double phaserMagnitude (const PhaserResponseState& state, int channel, double hz)
{
	// The phase is negative because the one-sample delay is exp(-j 2 pi hz / fs).
	const double angle = -2. * PhaserMap::kPi * hz / state.sampleRate;
	return phaserMagnitude (state, channel, std::cos (angle), std::sin (angle));
}

//------------------------------------------------------------------------
double phaserMagnitude (const PhaserResponseState& state, int channel, double delayRe, double delayIm)
{
	using Complex = std::complex<double>;
	// Quotients written out: the library's division guards against
	// infinities that cannot occur here, at several times the cost.
	auto divide = [] (const Complex& a, const Complex& b) { return a * std::conj (b) / std::norm (b); };
	// Any nonzero channel reads the right sweep. For example, at 44100 Hz and a 1000 Hz sweep, w
	// is about 0.0712 and f is about 0.867.
	const double f = PhaserMap::allpassCoefficient (PhaserMap::filterScale (state.sampleRate),
	                                                state.sweepHz[channel != 0 ? 1 : 0]);
	const Complex delay (delayRe, delayIm);
	// One first-order all-pass stage: (f - z^-1) / (1 - f z^-1).
	const Complex stage = divide (f - delay, 1. - f * delay);
	const Complex section = stage * stage;
	// The three squared sections give six stages in all.
	const Complex chain = section * section * section;
	// The feedback loop sends the chain's output back with one sample of delay, scaled by
	// feedbackGain.
	const Complex wet = divide (chain, 1. - state.feedbackGain * delay * chain);
	const Complex out = ((1. - state.wetShare) + state.wetShare * wet) * state.levelGain;
	// The square root of the squared norm is the complex magnitude.
	return std::sqrt (std::norm (out));
}

} // namespace Vst
} // namespace Steinberg
