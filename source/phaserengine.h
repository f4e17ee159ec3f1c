// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The phaser engine: targets from the normalized values, the rate constants
// of an activation, and the per-sample loop over a block. The processor owns
// one and hands it the blocks that are neither silent nor bypassed.
//------------------------------------------------------------------------
#pragma once

#include "paramstate.h"
#include "phaserchannel.h"
#include "phaserresponse.h"

#include "pluginterfaces/vst/vsttypes.h"

#include <limits>

namespace Steinberg {
namespace Vst {

class PhaserEngine
{
public:
	/** Clears the memory, sets the rate constants for the sample rate and the
	    smoothing time (ms), and starts at the targets of values: no ramp. */
	void reset (double sampleRate, double smoothTimeMs, const ParamState& values);
	/** New targets from values: the smoothers and the glide move towards them,
	    and the LFO keeps its phase. With restart, the smoothers start at them. */
	void updateTargets (const ParamState& values, bool restart = false);
	/** Filters one block of two channels (in place works). A channel flagged
	    silent is read as zeros, whatever its buffer holds. */
	template <typename Sample>
	void process (Sample** inputs, Sample** outputs, int32 numSamples, bool silentLeft = false,
	              bool silentRight = false);
	/** What the response display needs of the engine now. */
	PhaserResponseState responseState (double sampleRate) const;

	//--- state, in plain fields (the engine test looks at them) ---

	// Rate constants, set by reset.
	double smoothA = 0.;
	double smoothB = 0.;
	double filterScale = 0.;
	double angleScale = 0.;
	double glidePole = 0.;
	double glideGain = 0.;

	// Targets derived from the normalized values.
	double centreHz = 0.;
	double depthHz = 0.;
	double lfoAngle = 0.;
	double phaseOffset = 0.;
	double feedbackGain = 0.;
	double mixTarget = 0.;
	double levelTarget = 0.;
	// The values centreHz and levelTarget were computed from.
	double centreFromNorm = std::numeric_limits<double>::quiet_NaN ();
	double levelFromNorm = std::numeric_limits<double>::quiet_NaN ();

	// Memory.
	int32 lfoIndex = 0;
	double lastLfoAngle = 0.;
	double levelState = 0.;
	double mixState = 0.;
	PhaserChannel channel[2];

private:
	// Left in lane 0, right in lane 1: one SSE2 instruction does the same
	// operation for both channels, each lane exactly as a lone double would.
	using Stereo = double __attribute__ ((vector_size (16)));

	// The memory of both channels side by side, as the per-sample loop works on
	// it for the length of a block; the two PhaserChannels hold it in between.
	struct ChannelPair
	{
		struct Node
		{
			Stereo p1;
			Stereo p2;
		};
		Stereo glideIn;
		Stereo glideOut;
		Node chainNode[PhaserChannel::kNumNodes];
	};

	double smootherStart (double target) const;
	Stereo sweepLfo ();
	void rescaleLfoIndex ();
	ChannelPair loadChannels () const;
	void storeChannels (const ChannelPair& pair);
	Stereo filterSample (ChannelPair& pair, Stereo sweepHz, Stereo dry) const;
	/** 0 in a lane whose memory is all finite, NaN in one that is not. */
	static Stereo finiteCheck (const ChannelPair& pair);
};

//------------------------------------------------------------------------
// Inline: the processor fills its hand-over slot with it after every block.
inline PhaserResponseState PhaserEngine::responseState (double sampleRate) const
{
	PhaserResponseState response;
	response.sampleRate = sampleRate;
	response.sweepHz[0] = channel[0].glideOut;
	response.sweepHz[1] = channel[1].glideOut;
	response.feedbackGain = feedbackGain;
	response.wetShare = mixState;
	response.levelGain = levelState;
	response.sweepLowHz = centreHz - depthHz;
	response.sweepHighHz = centreHz + depthHz;
	return response;
}

extern template void PhaserEngine::process<Sample32> (Sample32**, Sample32**, int32, bool, bool);
extern template void PhaserEngine::process<Sample64> (Sample64**, Sample64**, int32, bool, bool);

} // namespace Vst
} // namespace Steinberg
