// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Saved state from a project file into the processor's setState and the
// controller's setComponentState: any length, any bytes, streams that give out
// part-way. A refused stream changes nothing; an accepted one is what getState
// then writes back (and the controller shows), and it reads back the same.
//
// Input: byte 0 chooses (bit 0) whether a state other than the defaults is set
// first, (bit 1) how the stream reports a short read, (bit 2) the result code
// of a short read, (bit 3) whether getState also writes into a stream that
// gives out; byte 1 is the number of bytes after which the stream gives out
// (255: never); the rest is the stream.
//------------------------------------------------------------------------
#include "hoststream.h"
#include "paramids.h"
#include "paramstate.h"
#include "plugcontroller.h"
#include "plugprocessor.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kStateSize = static_cast<size_t> (ParamState::kStreamSize);
constexpr size_t kNumDoubles = 7;
constexpr size_t kDoublesOffset = 8;
constexpr size_t kBypassOffset = 64;
constexpr unsigned kNoLimit = 255;

void check (bool condition, const char* what)
{
	if (condition)
		return;
	std::fprintf (stderr, "state_fuzz: %s\n", what);
	std::abort ();
}

double doubleAt (const Bytes& bytes, size_t offset)
{
	double value;
	std::memcpy (&value, bytes.data () + offset, sizeof value);
	return value;
}

int32_t int32At (const Bytes& bytes, size_t offset)
{
	int32_t value;
	std::memcpy (&value, bytes.data () + offset, sizeof value);
	return value;
}

// A state unlike the defaults, so that "nothing changed" means something.
Bytes otherState ()
{
	ParamState state {{0.125, 0.875, 0., 1., 0.625, 0.3, 0.4}, true};
	MemoryStream stream;
	state.write (&stream);
	return Bytes (stream.getData (), stream.getData () + stream.getSize ());
}

Bytes stateOf (PlugProcessor& processor)
{
	MemoryStream stream;
	check (processor.getState (&stream) == kResultOk, "getState into a memory stream failed");
	return Bytes (stream.getData (), stream.getData () + stream.getSize ());
}

tresult setStateFrom (const Bytes& bytes, PlugProcessor& processor)
{
	HostStream stream (bytes.data (), bytes.size (), bytes.size (), HostStream::Shortfall::kPartial,
	                   kResultFalse);
	return processor.setState (&stream);
}

// What a reader must make of the stream: accepted when the first 68 bytes
// arrive and the seven doubles are finite; then what getState writes back.
struct Expected
{
	bool accepted = false;
	Bytes state;
};

Expected expectedFor (const Bytes& stream, size_t limit)
{
	Expected expected;
	if (std::min (stream.size (), limit) < kStateSize)
		return expected;
	for (size_t i = 0; i < kNumDoubles; ++i)
		if (!std::isfinite (doubleAt (stream, kDoublesOffset + i * 8)))
			return expected;
	expected.accepted = true;
	expected.state.assign (kDoublesOffset, 0); // the reserved word is written 0
	expected.state.insert (expected.state.end (), stream.begin () + kDoublesOffset,
	                       stream.begin () + kBypassOffset);
	const unsigned char bypass = int32At (stream, kBypassOffset) > 0 ? 1 : 0;
	const unsigned char bypassBytes[] = {bypass, 0, 0, 0};
	expected.state.insert (expected.state.end (), bypassBytes, bypassBytes + 4);
	return expected;
}

//------------------------------------------------------------------------
void fuzzProcessor (const Bytes& stream, size_t limit, HostStream::Shortfall shortfall,
                    tresult shortResult, bool presetFirst, bool failingWrite)
{
	IPtr<PlugProcessor> processor = Steinberg::owned (new PlugProcessor ());
	check (processor->initialize (nullptr) == kResultOk, "initialize failed");
	if (presetFirst)
		check (setStateFrom (otherState (), *processor) == kResultOk, "a valid state was refused");

	const Bytes before = stateOf (*processor);
	HostStream input (stream.data (), stream.size (), limit, shortfall, shortResult);
	const tresult result = processor->setState (&input);
	const Bytes after = stateOf (*processor);

	const Expected expected = expectedFor (stream, limit);
	check ((result == kResultOk) == expected.accepted, "setState accepted or refused wrongly");
	if (!expected.accepted)
		check (after == before, "a refused state changed the processor");
	else
		check (after == expected.state, "getState does not give back the state just set");

	// What getState writes reads back as itself, into a fresh processor.
	IPtr<PlugProcessor> other = Steinberg::owned (new PlugProcessor ());
	check (setStateFrom (after, *other) == kResultOk, "the processor's own state was refused");
	check (stateOf (*other) == after, "the processor's own state does not read back the same");

	if (failingWrite)
	{
		// A stream that gives out while getState writes: failure reported, and
		// what arrived is the start of the state.
		HostStream output (nullptr, 0, limit, shortfall, shortResult);
		const tresult written = processor->getState (&output);
		check ((written == kResultOk) == (limit >= kStateSize), "getState misreports a short write");
		const Bytes& partial = output.bytes ();
		check (partial.size () <= after.size () &&
		           std::equal (partial.begin (), partial.end (), after.begin ()),
		       "getState wrote something other than the start of the state");
	}
	processor->terminate ();
}

//------------------------------------------------------------------------
void fuzzController (const Bytes& stream, size_t limit, HostStream::Shortfall shortfall,
                     tresult shortResult, bool presetFirst)
{
	IPtr<PlugController> controller = Steinberg::owned (new PlugController ());
	check (controller->initialize (nullptr) == kResultOk, "initialize failed");
	if (presetFirst)
	{
		const Bytes preset = otherState ();
		HostStream presetStream (preset.data (), preset.size (), preset.size (),
		                         HostStream::Shortfall::kPartial, kResultFalse);
		check (controller->setComponentState (&presetStream) == kResultOk,
		       "a valid state was refused");
	}

	ParamValue before[kNumParams];
	for (ParamID id = 0; id < kNumParams; ++id)
		before[id] = controller->getParamNormalized (id);

	HostStream input (stream.data (), stream.size (), limit, shortfall, shortResult);
	const tresult result = controller->setComponentState (&input);

	const Expected expected = expectedFor (stream, limit);
	check ((result == kResultOk) == expected.accepted,
	       "setComponentState accepted or refused wrongly");
	for (ParamID id = 0; id < kNumParams; ++id)
	{
		const ParamValue now = controller->getParamNormalized (id);
		if (!expected.accepted)
		{
			check (std::memcmp (&now, &before[id], sizeof now) == 0,
			       "a refused state changed the controller");
			continue;
		}
		// The parameters hold the stored values, clamped to [0, 1] as they are
		// set; Bypass is 1 or 0.
		double shown = id == kBypassId ? (int32At (stream, kBypassOffset) > 0 ? 1. : 0.)
		                               : doubleAt (stream, kDoublesOffset + id * 8);
		shown = std::fmin (std::fmax (shown, 0.), 1.);
		check (now == shown, "the controller does not show the state just set");
	}
	controller->terminate ();
}

} // namespace

//------------------------------------------------------------------------
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	if (size < 2)
		return 0;
	const unsigned options = data[0];
	const size_t limit = data[1] == kNoLimit ? SIZE_MAX : data[1];
	const Bytes stream (data + 2, data + size);

	const bool presetFirst = options & 1;
	const auto shortfall = options & 2 ? HostStream::Shortfall::kNothing
	                                   : HostStream::Shortfall::kPartial;
	// Only the byte count may decide: the result code of a short read varies.
	const tresult shortResult = options & 4 ? kResultOk : kResultFalse;
	const bool failingWrite = options & 8;

	fuzzProcessor (stream, limit, shortfall, shortResult, presetFirst, failingWrite);
	fuzzController (stream, limit, shortfall, shortResult, presetFirst);
	return 0;
}
