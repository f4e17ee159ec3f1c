// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The two range-parameter types.
//------------------------------------------------------------------------
#include "zelkrangeparameter.h"

#include "pluginterfaces/base/ustring.h"

#include <cmath>
#include <cstdio>

namespace Steinberg {
namespace Vst {

namespace {

// Construction shared by both types, up to the default. The object starts as an
// empty RangeParameter (info zeroed, value 0, precision 4, range 0 to 1).
void setUp (RangeParameter& parameter, ParameterInfo& info, const TChar* title, ParamID tag,
            const TChar* units, ParamValue minPlain, ParamValue maxPlain, int32 flags)
{
	parameter.setMin (minPlain);
	parameter.setMax (maxPlain);
	UString (info.title, str16BufferSize (String128)).assign (title);
	if (units)
		UString (info.units, str16BufferSize (String128)).assign (units);
	info.flags = flags;
	info.id = tag;
	info.stepCount = 0;
	info.unitId = kRootUnitId;
}

// Writes a plain value with the given number of decimals ("%.*lf"); empty text
// when formatting fails or the text would not fit. A host may ask for the text
// of any value, and the SDK's formatter writes a text that does not fit past
// the end of the buffer.
void printPlain (ParamValue plain, int32 precision, String128 string)
{
	const int length = std::snprintf (nullptr, 0, "%.*f", static_cast<int> (precision), plain);
	if (length < 0 || length >= static_cast<int> (str16BufferSize (String128)))
	{
		string[0] = 0;
		return;
	}
	UString wrapper (string, str16BufferSize (String128));
	if (!wrapper.printFloat (plain, precision))
		string[0] = 0;
}

} // namespace

//------------------------------------------------------------------------
// ZelkRangeParameter
//------------------------------------------------------------------------
ZelkRangeParameter::ZelkRangeParameter (const TChar* title, ParamID tag, const TChar* units,
                                        ParamValue minPlain, ParamValue maxPlain,
                                        ParamValue defaultValuePlain, int32 flags)
: RangeParameter ()
{
	setUp (*this, info, title, tag, units, minPlain, maxPlain, flags);
	// Not clamped: the default is whatever the linear mapping makes of it.
	info.defaultNormalizedValue = valueNormalized = RangeParameter::toNormalized (defaultValuePlain);
}

//------------------------------------------------------------------------
void ZelkRangeParameter::toString (ParamValue valueNormalized, String128 string) const
{
	ParamValue plain = toPlain (valueNormalized);
	if (std::isnan (plain) || std::fabs (plain) < kZeroBand)
		plain = 0.;
	printPlain (plain, getPrecision (), string);
}

//------------------------------------------------------------------------
// ZelkExpRangeParameter
//------------------------------------------------------------------------
ZelkExpRangeParameter::ZelkExpRangeParameter (const TChar* title, ParamID tag, const TChar* units,
                                              ParamValue minPlain, ParamValue maxPlain,
                                              ParamValue defaultValuePlain, int32 flags)
: RangeParameter ()
{
	setUp (*this, info, title, tag, units, minPlain, maxPlain, flags);
	info.defaultNormalizedValue = valueNormalized =
	    ZelkExpRangeParameter::toNormalized (defaultValuePlain);
}

//------------------------------------------------------------------------
void ZelkExpRangeParameter::toString (ParamValue valueNormalized, String128 string) const
{
	printPlain (toPlain (valueNormalized), getPrecision (), string);
}

//------------------------------------------------------------------------
ParamValue ZelkExpRangeParameter::toPlain (ParamValue valueNormalized) const
{
	// min and max are read on every call, so setMin/setMax take effect at once.
	return getMin () * std::exp (std::log (getMax () / getMin ()) * valueNormalized);
}

//------------------------------------------------------------------------
ParamValue ZelkExpRangeParameter::toNormalized (ParamValue plainValue) const
{
	return std::log (plainValue / getMin ()) / std::log (getMax () / getMin ());
}

} // namespace Vst
} // namespace Steinberg
