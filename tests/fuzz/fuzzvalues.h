// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Numbers a host or a file may hand over, taken from the fuzzer's input:
// ordinary ones, the edges, and any bit pattern at all.
//------------------------------------------------------------------------
#pragma once

#include "edgevalues.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace fuzzvalues {

//------------------------------------------------------------------------
template <typename T>
T rawBits (FuzzedDataProvider& input)
{
	// ConsumeBytes may give fewer than sizeof (T) bytes, or none, when the input runs out. The
	// bytes it does give fill the start of value, and the rest stays zero from its initializer.
	const std::vector<uint8_t> bytes = input.ConsumeBytes<uint8_t> (sizeof (T));
	T value {};
	// Skipping the copy on empty avoids handing memcpy the data pointer of an empty vector.
	if (!bytes.empty ())
		std::memcpy (&value, bytes.data (), bytes.size ());
	return value;
}

//------------------------------------------------------------------------
/** A normalized parameter value: mostly in [0, 1], often an edge, sometimes anything. */
inline double normalized (FuzzedDataProvider& input)
{
	const auto& edges = edgevalues::kNormalized;
	// Four equal choices: 0 and 1 give half the draws an ordinary value, 2 a listed edge, and 3
	// any bit pattern, such as NaN payloads or subnormals. Once the input is spent, the draw falls
	// to 0.
	switch (input.ConsumeIntegralInRange (0, 3))
	{
		case 0:
		// ConsumeProbability gives a value in [0, 1], and 0 once the input is spent.
		case 1: return input.ConsumeProbability<double> ();
		// The index range is inclusive, so size - 1 reaches the last edge, NaN.
		case 2: return edges[input.ConsumeIntegralInRange<size_t> (0, std::size (edges) - 1)];
		default: return rawBits<double> (input);
	}
}

//------------------------------------------------------------------------
/** An audio sample: mostly within full scale, sometimes far outside, NaN or infinite. */
inline double sample (FuzzedDataProvider& input)
{
	// Built once, on the first call. The list reaches beyond full scale to values that can
	// overflow arithmetic, and to non-numbers.
	static const double edges[] = {0.,
	                               1.,
	                               -1.,
	                               1e-310,
	                               1e30,
	                               -1e30,
	                               3.4028234663852886e38,
	                               1e300,
	                               std::numeric_limits<double>::max (),
	                               std::numeric_limits<double>::infinity (),
	                               -std::numeric_limits<double>::infinity (),
	                               std::numeric_limits<double>::quiet_NaN ()};
	switch (input.ConsumeIntegralInRange (0, 3))
	{
		case 0:
		// Half the draws fall within full scale, [-1, 1].
		case 1: return input.ConsumeFloatingPointInRange (-1., 1.);
		case 2: return edges[input.ConsumeIntegralInRange<size_t> (0, std::size (edges) - 1)];
		default: return rawBits<double> (input);
	}
}

//------------------------------------------------------------------------
/** The same for a 32-bit sample. */
inline float sample32 (FuzzedDataProvider& input)
{
	// Kept separate from the double list because values like 1e300 have no float form; 1e-40f is a
	// float subnormal.
	static const float edges[] = {0.f,
	                              1.f,
	                              -1.f,
	                              1e-40f,
	                              1e30f,
	                              std::numeric_limits<float>::max (),
	                              -std::numeric_limits<float>::max (),
	                              std::numeric_limits<float>::infinity (),
	                              -std::numeric_limits<float>::infinity (),
	                              std::numeric_limits<float>::quiet_NaN ()};
	switch (input.ConsumeIntegralInRange (0, 3))
	{
		case 0:
		case 1: return input.ConsumeFloatingPointInRange (-1.f, 1.f);
		case 2: return edges[input.ConsumeIntegralInRange<size_t> (0, std::size (edges) - 1)];
		// Four bytes of any pattern, so NaNs with payloads and subnormals appear here too.
		default: return rawBits<float> (input);
	}
}

} // namespace fuzzvalues
