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
	// Level to Mix: the ids 0 to 6, in the order they are saved.
	static constexpr int32 kNumValues = kBypassId;

	// Normalized values indexed by parameter id.
	double norm[kNumValues] = {kDefaultNormLevel, kDefaultNormFrequency, kDefaultNormDepth,
	                           kDefaultNormDegree, kDefaultNormRate,      kDefaultNormFeedback,
	                           kDefaultNormMix};
	bool bypass = false;

	/** The normalized value of any parameter (Bypass 0 or 1); 0 for an unknown id. */
	double normalized (ParamID id) const
	{
		if (id < kNumValues)
			return norm[id];
		return id == kBypassId && bypass ? 1. : 0.;
	}
	/** Stores a normalized value (Bypass is on above kBypassThreshold); an
	    unknown id stores nothing. */
	void setNormalized (ParamID id, double value)
	{
		if (id < kNumValues)
			norm[id] = value;
		else if (id == kBypassId)
			bypass = value > kBypassThreshold;
	}

	static constexpr int32 kStreamSize = 68;

	/** Writes the record; kResultFalse at the first write the stream reports short. */
	tresult write (IBStream* stream) const;

	/** Reads the record, all or nothing: kResultFalse, and this record unchanged,
	    for a null stream, a stream that ends early, or a value that is not finite. */
	tresult read (IBStream* stream);
};

static_assert (kLevelId == 0 && kMixId == ParamState::kNumValues - 1 && kBypassId == kNumParams - 1,
               "the values are indexed by id, Bypass after them");

} // namespace Vst
} // namespace Steinberg
