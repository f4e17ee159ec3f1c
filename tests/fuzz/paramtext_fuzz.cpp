// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Text a user types into a host's parameter field, handed to the controller's
// getParamValueByString and to the range types' fromString; and any value a
// host asks the text of (getParamStringByValue, toString).
//
// Never a crash, an exception or a write past the 128-unit text buffer. Typed
// text either fails or gives a normalized value within [0, 1], Bypass's too;
// the text shown for that value reads back to the same value, to the precision
// shown (Bypass shows On or Off, which read as no number). A text that
// the controller refuses may reach fromString only from our own code, which
// hands it well-formed text.
//
// Input: the last bytes choose the parameter and the value whose text is
// asked for; the rest is the text, one byte per character or, when the last
// byte is odd, UTF-16 as it comes.
//------------------------------------------------------------------------
#include "paramids.h"
#include "plugcontroller.h"
#include "zelkrangeparameter.h"

#include "pluginterfaces/base/ustring.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

void check (bool condition, const char* what)
{
	if (condition)
		return;
	std::fprintf (stderr, "paramtext_fuzz: %s\n", what);
	std::abort ();
}

// The controller as a host has it after initialize; typing and asking for
// texts changes nothing in it, so one serves every input.
PlugController& controller ()
{
	static PlugController* instance = [] {
		auto* created = new PlugController ();
		created->initialize (nullptr);
		return created;
	}();
	return *instance;
}

// The range types on their own, as the table makes them.
template <typename ParamType>
ParamType& standalone (const ParamRange& range)
{
	static ParamType* instance = [&range] {
		auto* created = new ParamType (UString128 (range.title), 0, UString128 (range.units),
		                               range.minPlain, range.maxPlain, range.defaultPlain,
		                               ParameterInfo::kCanAutomate);
		created->setPrecision (range.precision);
		return created;
	}();
	return *instance;
}

int32 precisionOf (ParamID id)
{
	static const ParamRange* const ranges[] = {&kLevelRange, &kFrequencyRange, &kDepthRange,
	                                           &kDegreeRange, &kRateRange, &kFeedbackRange,
	                                           &kMixRange};
	return ranges[id]->precision;
}

// A text buffer with room behind it, so that a write past its 128 units is
// caught even where ASan's stack redzones would not reach.
struct TextBuffer
{
	String128 text;
	TChar guard[256];
};

bool wellFormed (const TChar* text)
{
	for (; *text; ++text)
	{
		if (*text >= 0xDC00 && *text <= 0xDFFF)
			return false;
		if (*text >= 0xD800 && *text <= 0xDBFF)
		{
			if (!(text[1] >= 0xDC00 && text[1] <= 0xDFFF))
				return false;
			++text;
		}
	}
	return true;
}

void checkValueText (const TChar* text)
{
	bool terminated = false;
	for (int i = 0; i < 128 && !terminated; ++i)
		terminated = text[i] == 0;
	check (terminated, "value text not terminated within 128 units");
}

//------------------------------------------------------------------------
void fuzzController (ParamID id, TChar* typed, ParamValue asked)
{
	PlugController& edit = controller ();

	auto buffer = std::make_unique<TextBuffer> ();
	const TChar fill = 0x5a5a;
	std::fill (std::begin (buffer->guard), std::end (buffer->guard), fill);
	if (edit.getParamStringByValue (id, asked, buffer->text) == kResultTrue)
		checkValueText (buffer->text);
	for (TChar unit : buffer->guard)
		check (unit == fill, "getParamStringByValue wrote past the text buffer");

	ParamValue value = 0.5;
	const tresult result = edit.getParamValueByString (id, typed, value);
	check (result == kResultTrue || result == kResultFalse, "unexpected result code");
	if (id >= kNumParams)
	{
		check (result == kResultFalse, "text accepted for an unknown parameter");
		return;
	}
	if (result != kResultTrue)
		return;
	check (!std::isnan (value), "typed text gave NaN");
	check (value >= 0. && value <= 1., "typed text gave a value outside [0, 1]");
	if (id == kBypassId)
		return;

	// The text shown for that value reads back to it, to the precision shown.
	String128 shown {};
	check (edit.getParamStringByValue (id, value, shown) == kResultTrue, "no text for a value");
	ParamValue again = -1.;
	check (edit.getParamValueByString (id, shown, again) == kResultTrue,
	       "the text shown for a value does not read back");
	const double plain = edit.normalizedParamToPlain (id, value);
	const double plainAgain = edit.normalizedParamToPlain (id, again);
	const double resolution = 0.5 * std::pow (10., -precisionOf (id));
	check (std::fabs (plain - plainAgain) <= resolution * (1. + 1e-9) + 1e-9 * std::fabs (plain),
	       "the text shown for a value reads back to another value");
}

//------------------------------------------------------------------------
template <typename ParamType>
void fuzzRangeType (ParamType& parameter, TChar* typed, ParamValue asked)
{
	auto buffer = std::make_unique<TextBuffer> ();
	const TChar fill = 0x5a5a;
	std::fill (std::begin (buffer->guard), std::end (buffer->guard), fill);
	parameter.toString (asked, buffer->text);
	checkValueText (buffer->text);
	for (TChar unit : buffer->guard)
		check (unit == fill, "toString wrote past the text buffer");

	// The SDK's parser, which the types keep, takes well-formed text only and
	// reads "nan" as NaN; the controller refuses both before a host sees them.
	if (!wellFormed (typed))
		return;
	ParamValue value = 0.5;
	if (parameter.fromString (typed, value))
		check (std::isnan (value) || (value >= 0. && value <= 1.),
		       "fromString gave a value outside [0, 1]");
}

} // namespace

//------------------------------------------------------------------------
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	FuzzedDataProvider input (data, size);
	const uint8_t choice = input.ConsumeIntegral<uint8_t> ();
	const bool utf16 = choice & 1;
	const unsigned target = (choice >> 1) % 12;
	const uint64_t bits = input.ConsumeIntegral<uint64_t> ();
	ParamValue asked;
	std::memcpy (&asked, &bits, sizeof asked);

	const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t> ();
	std::vector<TChar> typed;
	if (utf16)
		for (size_t i = 0; i + 1 < bytes.size (); i += 2)
			typed.push_back (static_cast<TChar> (bytes[i] | bytes[i + 1] << 8));
	else
		for (uint8_t byte : bytes)
			typed.push_back (static_cast<TChar> (byte));
	typed.push_back (0);

	if (target < 10)
	{
		// 0 to 7 the table, 8 and 9 ids it does not have.
		const ParamID id = target < 8 ? target : target == 8 ? kNumParams : 0xffffffffu;
		fuzzController (id, typed.data (), asked);
	}
	else if (target == 10)
		fuzzRangeType (standalone<ZelkRangeParameter> (kLevelRange), typed.data (), asked);
	else
		fuzzRangeType (standalone<ZelkExpRangeParameter> (kFrequencyRange), typed.data (), asked);
	return 0;
}
