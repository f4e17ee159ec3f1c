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
	const double centre = PhaserMap::centreHz (values.frequency);
	const double depth = PhaserMap::depthHz (values.depth, centre);
	// The engine's sweep at LFO phase 0, in its own order of operations.
	state.sweepHz[0] = std::sin (0.) * depth + centre;
	state.sweepHz[1] = std::sin (0. + PhaserMap::phaseOffset (values.degree)) * depth + centre;
	state.feedbackGain = PhaserMap::feedbackGain (values.feedback);
	state.wetShare = PhaserMap::wetShare (values.mix);
	state.levelGain = PhaserMap::levelGain (values.level);
	state.sweepLowHz = centre - depth;
	state.sweepHighHz = centre + depth;
	return state;
}

//------------------------------------------------------------------------
double phaserMagnitude (const PhaserResponseState& state, int channel, double hz)
{
	using Complex = std::complex<double>;
	const double f = PhaserMap::allpassCoefficient (PhaserMap::filterScale (state.sampleRate),
	                                                state.sweepHz[channel != 0 ? 1 : 0]);
	// One sample's delay at hz.
	const Complex delay = std::polar (1., -2. * PhaserMap::kPi * hz / state.sampleRate);
	const Complex stage = (f - delay) / (1. - f * delay);
	const Complex section = stage * stage;
	const Complex chain = section * section * section;
	const Complex wet = chain / (1. - state.feedbackGain * delay * chain);
	const Complex out = ((1. - state.wetShare) + state.wetShare * wet) * state.levelGain;
	return std::abs (out);
}

} // namespace Vst
} // namespace Steinberg
