// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The two range-parameter types: a linear range with a zero band in
// its text, and an exponential (logarithmic-mapping) range for Frequency. Both
// take their default as a plain value; neither sets a step count, unit or short
// title, and their text is always the plain value with the parameter's precision.
//------------------------------------------------------------------------
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {

//------------------------------------------------------------------------
/** Continuous parameter with a linear plain range. The mapping is the SDK's
    RangeParameter rule for step count 0; the text writes plain values within
    0.00005 of zero (and NaN) as 0, so no "-0.00" appears at zero. */
class ZelkRangeParameter : public RangeParameter
{
public:
	ZelkRangeParameter (const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
	                    ParamValue maxPlain, ParamValue defaultValuePlain, int32 flags);

	void toString (ParamValue valueNormalized, String128 string) const SMTG_OVERRIDE;

	/** Plain values of smaller magnitude are written as 0. */
	static constexpr ParamValue kZeroBand = 0.00005;
};

//------------------------------------------------------------------------
/** Continuous parameter whose plain value grows exponentially with the
    normalized value: plain = min * exp (ln (max / min) * x). Needs 0 < min < max. */
class ZelkExpRangeParameter : public RangeParameter
{
public:
	ZelkExpRangeParameter (const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
	                       ParamValue maxPlain, ParamValue defaultValuePlain, int32 flags);

	void toString (ParamValue valueNormalized, String128 string) const SMTG_OVERRIDE;
	ParamValue toPlain (ParamValue valueNormalized) const SMTG_OVERRIDE;
	ParamValue toNormalized (ParamValue plainValue) const SMTG_OVERRIDE;
};

} // namespace Vst
} // namespace Steinberg
