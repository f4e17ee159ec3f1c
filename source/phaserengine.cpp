// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The phaser engine. One LFO sweeps both channels (the right one leading by
// the Degree), each sweep glides through a 15 Hz low-pass into the coefficient
// of six all-pass stages inside a feedback loop, and the wet chain output is
// mixed with the dry input.
//
// Every result must stay the same to the last bit in any block size and in
// 32-bit or 64-bit: the arithmetic below is written in the order it must run.
//------------------------------------------------------------------------
#include "phaserengine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Steinberg {
namespace Vst {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Added to both inputs: keeps the feedback loop out of denormal numbers when
// the input decays to silence.
constexpr double kDenormalOffset = 1e-18;

// Level and Mix reach about 89 % of a step (10 % to 90 %) in smoothTime ms.
constexpr double kSmoothRise = 2200.;

// The swept frequency glides through a low-pass with its corner here.
constexpr double kGlideCornerHz = 15.;
constexpr double kGlideOmegaPerRate = kTwoPi * kGlideCornerHz;

// A smoother's memory beyond this (+120 dB of Level, or a Mix of two million)
// comes only from a value far out of range, and multiplied with the signal it
// would overflow: the smoother starts afresh at its target instead of gliding
// down from there.
constexpr double kSmootherLimit = 1e6;

bool smootherRanAway (double memory)
{
	return !(std::fabs (memory) <= kSmootherLimit);
}

// The LFO index counts samples in 32 bits; this leaves room for one more step.
constexpr int32 kMaxLfoIndex = std::numeric_limits<int32>::max ();
constexpr double kIndexLimit = 2147483647.;

// The phase less whole turns, within half a turn of zero, as the nearest index
// for angle: the LFO goes on from there at most half a step off.
int32 indexForPhase (double phase, double angle)
{
	double turnPhase = std::fmod (phase, kTwoPi);
	if (turnPhase > kPi)
		turnPhase -= kTwoPi;
	else if (turnPhase < -kPi)
		turnPhase += kTwoPi;
	const double index = std::floor (turnPhase / angle + 0.5);
	if (std::isnan (index))
		return 0;
	// A period longer than the count can hold: the nearest phase it reaches.
	return static_cast<int32> (std::clamp (index, -kIndexLimit + 1., kIndexLimit - 1.));
}

} // namespace

//------------------------------------------------------------------------
void PhaserEngine::updateTargets (const ParamState& values, bool restart)
{
	// The two powers are most of this function's cost, and automation usually
	// moves one or two parameters: each is computed again only when its own
	// value moved (the first time, the remembered values are NaN).
	if (!(values.norm[kFrequencyId] == centreFromNorm))
	{
		centreFromNorm = values.norm[kFrequencyId];
		centreHz = PhaserMap::centreHz (centreFromNorm);
	}
	if (!(values.norm[kLevelId] == levelFromNorm))
	{
		levelFromNorm = values.norm[kLevelId];
		levelTarget = PhaserMap::levelGain (levelFromNorm);
	}
	const double rateHz = PhaserMap::rateHz (values.norm[kRateId]);
	depthHz = PhaserMap::depthHz (values.norm[kDepthId], centreHz);
	lfoAngle = rateHz * angleScale;
	phaseOffset = PhaserMap::phaseOffset (values.norm[kDegreeId]);
	mixTarget = PhaserMap::wetShare (values.norm[kMixId]);
	feedbackGain = PhaserMap::feedbackGain (values.norm[kFeedbackId]);

	if (restart)
	{
		// Start at the targets: no ramp, and no rescale of the LFO index.
		lastLfoAngle = lfoAngle;
		levelState = smootherStart (levelTarget);
		mixState = smootherStart (mixTarget);
	}
}

//------------------------------------------------------------------------
double PhaserEngine::smootherStart (double target) const
{
	// The memory whose next smoothed value is the target, but for the last bits.
	return (target * (1. - smoothA)) * (1. / smoothB);
}

//------------------------------------------------------------------------
void PhaserEngine::reset (double sampleRate, double smoothTime, const ParamState& values)
{
	lfoIndex = 0;
	for (PhaserChannel& ch : channel)
		ch.clear ();
	levelState = 0.;
	mixState = 0.;

	const double inv = 1. / sampleRate;
	smoothB = std::exp ((-kSmoothRise / smoothTime) * inv);
	smoothA = 1. - smoothB;
	filterScale = PhaserMap::filterScale (sampleRate);
	angleScale = inv * kTwoPi;
	const double omega = inv * kGlideOmegaPerRate;
	glidePole = (1. - std::sin (omega)) / std::cos (omega);
	glideGain = (1. - glidePole) * 0.5;

	updateTargets (values, true);
}

//------------------------------------------------------------------------
void PhaserEngine::rescaleLfoIndex ()
{
	const double oldAngle = lastLfoAngle;
	lastLfoAngle = lfoAngle;
	if (lfoAngle == 0.)
	{
		lfoIndex = 0;
		return;
	}
	// The same phase, to the nearest sample, at the new step.
	const double scaled = static_cast<double> (lfoIndex) * oldAngle / lfoAngle + 0.5;
	if (scaled > -kIndexLimit && scaled < kIndexLimit)
		lfoIndex = static_cast<int32> (scaled);
	else
		lfoIndex = indexForPhase (static_cast<double> (lfoIndex) * oldAngle, lfoAngle);
}

//------------------------------------------------------------------------
inline PhaserEngine::Stereo PhaserEngine::sweepLfo ()
{
	// A new Rate keeps the phase; so does the end of the index's count.
	if (lfoAngle != lastLfoAngle || lfoIndex == kMaxLfoIndex)
		rescaleLfoIndex ();
	const double a = static_cast<double> (lfoIndex) * lfoAngle;
	++lfoIndex;
	return Stereo {std::sin (a), std::sin (a + phaseOffset)} * depthHz + centreHz;
}

//------------------------------------------------------------------------
PhaserEngine::ChannelPair PhaserEngine::loadChannels () const
{
	// Left into lane 0, right into lane 1.
	const PhaserChannel& left = channel[0];
	const PhaserChannel& right = channel[1];
	ChannelPair pair;
	pair.glideIn = Stereo {left.glideIn, right.glideIn};
	pair.glideOut = Stereo {left.glideOut, right.glideOut};
	for (int k = 0; k < PhaserChannel::kNumNodes; ++k)
	{
		pair.chainNode[k].p1 = Stereo {left.chainNode[k].p1, right.chainNode[k].p1};
		pair.chainNode[k].p2 = Stereo {left.chainNode[k].p2, right.chainNode[k].p2};
	}
	return pair;
}

//------------------------------------------------------------------------
void PhaserEngine::storeChannels (const ChannelPair& pair)
{
	// Back to one channel each: the recovery from a NaN clears only its own.
	for (int lane = 0; lane < 2; ++lane)
	{
		PhaserChannel& ch = channel[lane];
		ch.glideIn = pair.glideIn[lane];
		ch.glideOut = pair.glideOut[lane];
		for (int k = 0; k < PhaserChannel::kNumNodes; ++k)
		{
			ch.chainNode[k].p1 = pair.chainNode[k].p1[lane];
			ch.chainNode[k].p2 = pair.chainNode[k].p2[lane];
		}
	}
}

//------------------------------------------------------------------------
PhaserEngine::Stereo PhaserEngine::finiteCheck (const ChannelPair& pair)
{
	// Zero times a number is zero, times a NaN or an infinity NaN: the sum of
	// those products is 0 in a lane whose memory is finite, NaN otherwise. Both
	// channels in a few instructions, once a block.
	Stereo sum = pair.glideIn * 0. + pair.glideOut * 0.;
	for (const ChannelPair::Node& node : pair.chainNode)
		sum += node.p1 * 0. + node.p2 * 0.;
	return sum;
}

//------------------------------------------------------------------------
inline PhaserEngine::Stereo PhaserEngine::filterSample (ChannelPair& pair, Stereo sweepHz,
                                                        Stereo dry) const
{
	// Glide the swept frequency.
	const Stereo glided = (sweepHz + pair.glideIn) * glideGain + glidePole * pair.glideOut;
	pair.glideIn = sweepHz;
	pair.glideOut = glided;

	// All-pass coefficient, warped with the plain product pi f / fs.
	const Stereo f = PhaserMap::allpassCoefficient (filterScale, glided);
	const Stereo f2 = f * f;
	const Stereo m = f * -2.;

	// Chain input: the dry signal plus the previous wet sample. Then three
	// sections, each the square of the first-order all-pass
	//     y[n] = f x[n] - x[n-1] + f y[n-1],
	// that is y[n] = f^2 (x[n] - y[n-2]) - 2 f (x[n-1] - y[n-1]) + x[n-2],
	// each reading its input node (x) and its output node (y) as they stood
	// before this sample.
	ChannelPair::Node* node = pair.chainNode;
	Stereo value[PhaserChannel::kNumNodes];
	value[0] = feedbackGain * node[3].p1 + dry;
	for (int j = 1; j < PhaserChannel::kNumNodes; ++j)
		value[j] = ((value[j - 1] - node[j].p2) * f2 + (node[j - 1].p1 - node[j].p1) * m) +
		           node[j - 1].p2;
	for (int k = 0; k < PhaserChannel::kNumNodes; ++k)
	{
		node[k].p2 = node[k].p1;
		node[k].p1 = value[k];
	}
	return value[PhaserChannel::kNumNodes - 1];
}

//------------------------------------------------------------------------
template <typename Sample>
void PhaserEngine::process (Sample** inputs, Sample** outputs, int32 numSamples, bool silentLeft,
                            bool silentRight)
{
	// A silent channel reads one zero over and over: its index is masked to 0,
	// which costs the loop one AND and never a branch.
	static const Sample zero = 0;
	const Sample* inL = silentLeft ? &zero : inputs[0];
	const Sample* inR = silentRight ? &zero : inputs[1];
	const int32 maskL = silentLeft ? 0 : -1;
	const int32 maskR = silentRight ? 0 : -1;
	Sample* outL = outputs[0];
	Sample* outR = outputs[1];

	// A Level or Mix far out of range may have sent a smoother to infinity, or
	// so far that it would take seconds to come back: it restarts at its target,
	// as the channels below restart after a NaN.
	if (smootherRanAway (levelState))
		levelState = smootherStart (levelTarget);
	if (smootherRanAway (mixState))
		mixState = smootherStart (mixTarget);

	// Each frame computes the next frame's sweep before it filters its own: the
	// two sine calls can then run while the filters wait on their chain of
	// arithmetic. Within the block only, as the next may bring new targets.
	// (The processor hands over no empty block.) The first sweep comes before
	// the channels are loaded, so no channel memory waits in a register through
	// its calls (every vector register is lost in a call).
	Stereo sweep = sweepLfo ();
	ChannelPair pair = loadChannels ();
	for (int32 n = 0; n < numSamples; ++n)
	{
		const Stereo nextSweep = n + 1 < numSamples ? sweepLfo () : Stereo {};

		// Both inputs are read before either output is written: in place works.
		const Stereo in = {static_cast<double> (inL[n & maskL]), static_cast<double> (inR[n & maskR])};
		const Stereo dry = in + kDenormalOffset;

		const double level = smoothA * levelTarget + smoothB * levelState;
		const double mix = smoothA * mixTarget + smoothB * mixState;
		levelState = level;
		mixState = mix;

		const Stereo wet = filterSample (pair, sweep, dry);

		const double dryShare = 1. - mix;
		const Stereo out = (dryShare * dry + mix * wet) * level;
		outL[n] = static_cast<Sample> (out[0]);
		outR[n] = static_cast<Sample> (out[1]);
		sweep = nextSweep;
	}
	storeChannels (pair);

	// One NaN or infinity in the input would stay in the feedback loop and the
	// glide for good: start such a channel afresh, as an activation does.
	const Stereo check = finiteCheck (pair);
	for (int lane = 0; lane < 2; ++lane)
		if (!(check[lane] == 0.))
			channel[lane].clear ();
}

template void PhaserEngine::process<Sample32> (Sample32**, Sample32**, int32, bool, bool);
template void PhaserEngine::process<Sample64> (Sample64**, Sample64**, int32, bool, bool);

} // namespace Vst
} // namespace Steinberg
