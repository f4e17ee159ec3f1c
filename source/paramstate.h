// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The saved state: 68 bytes, little-endian. A reserved 64-bit word (written 0,
// ignored on reading), the seven normalized doubles in id order, then Bypass as
// a 32-bit integer. Processor and controller read it with the same reader.
//------------------------------------------------------------------------
#pragma once

#include "paramids.h"

#include "pluginterfaces/base/ibstream.h"

namespace Steinberg {
namespace Vst {

struct ParamState
{
	double level = kDefaultNormLevel;
	double frequency = kDefaultNormFrequency;
	double depth = kDefaultNormDepth;
	double degree = kDefaultNormDegree;
	double rate = kDefaultNormRate;
	double feedback = kDefaultNormFeedback;
	double mix = kDefaultNormMix;
	bool bypass = false;

	static constexpr int32 kStreamSize = 68;

	/** Writes the record; kResultFalse at the first write the stream reports short. */
	tresult write (IBStream* stream) const;

	/** Reads the record, all or nothing: kResultFalse, and this record unchanged,
	    for a null stream, a stream that ends early, or a value that is not finite. */
	tresult read (IBStream* stream);
};

} // namespace Vst
} // namespace Steinberg
