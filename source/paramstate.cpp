// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The saved state.
//------------------------------------------------------------------------
#include "paramstate.h"

#include "base/source/fstreamer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Steinberg {
namespace Vst {

//------------------------------------------------------------------------
tresult ParamState::write (IBStream* stream) const
{
	if (!stream)
		return kResultFalse;
	IBStreamer s (stream, kLittleEndian);
	// Only the byte count the stream reports decides whether a write succeeded.
	if (!s.writeInt64 (0))
		return kResultFalse;
	for (double value : norm)
		if (!s.writeDouble (value))
			return kResultFalse;
	if (!s.writeInt32 (bypass ? 1 : 0))
		return kResultFalse;
	return kResultOk;
}

//------------------------------------------------------------------------
tresult ParamState::read (IBStream* stream)
{
	if (!stream)
		return kResultFalse;
	IBStreamer s (stream, kLittleEndian);
	int64 reserved = 0;
	double values[kNumValues] = {};
	int32 bypassValue = 0;
	if (!s.readInt64 (reserved))
		return kResultFalse;
	for (double& value : values)
		if (!s.readDouble (value))
			return kResultFalse;
	if (!s.readInt32 (bypassValue))
		return kResultFalse;
	// A NaN or infinity would reach every later output sample: refuse the stream
	// as a whole, as if it were short. Finite values outside [0, 1] are kept.
	for (double value : values)
		if (!std::isfinite (value))
			return kResultFalse;

	std::copy (std::begin (values), std::end (values), std::begin (norm));
	bypass = bypassValue > 0;
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
