// SPDX-License-Identifier: GPL-3.0-or-later
// The processor component as a host meets it through the built bundle: buses
// and their arrangements, sample sizes and rates, the saved state, blocks that
// are silent, bypassed or malformed, and stray values a misbehaving host or an
// old project may send.
#include "processorhost.h"
#include "strayqueue.h"
#include "vst3host/text.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include "../source/paramids.h"

#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using Bytes = std::vector<uint8_t>;

// The state of a processor that has just been made.
const Bytes kDefaultState = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // reserved
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x3F, // Level 0.75
    0x80, 0x27, 0x2D, 0x5C, 0x56, 0xE1, 0xE0, 0x3F, // Frequency 0.527507
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, // Depth 0.5
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, // Degree 0.5
    0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xC3, 0x3F, // Rate 0.15
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, // Feedback 0.5
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // Mix 1.0
    0x00, 0x00, 0x00, 0x00,                         // Bypass off
};

// A 68-byte state with the given values (little-endian, as stored).
Bytes stateBytes (std::vector<double> values, int32 bypass, uint64 reserved = 0)
{
	Bytes bytes (68);
	for (int i = 0; i < 8; ++i)
		bytes[static_cast<size_t> (i)] = static_cast<uint8_t> (reserved >> (8 * i));
	for (size_t v = 0; v < 7; ++v)
	{
		uint64 bits;
		std::memcpy (&bits, &values[v], 8);
		for (size_t i = 0; i < 8; ++i)
			bytes[8 + 8 * v + i] = static_cast<uint8_t> (bits >> (8 * i));
	}
	for (size_t i = 0; i < 4; ++i)
		bytes[64 + i] = static_cast<uint8_t> (static_cast<uint32> (bypass) >> (8 * i));
	return bytes;
}

const std::vector<double> kOddValues = {1.5, -0.0, 1e-300, 0.25, 0.999, -0.5, 0.125};

// The engine working hard: fast LFO, deep sweep, strong feedback, some dry.
const ParamList kBusyRange = {{kRateId, 0.8}, {kDepthId, 0.9}, {kFeedbackId, 1.0}, {kMixId, 0.7}, {kLevelId, 0.9}};

// A stream that takes only so many bytes and says so.
class ShortStream : public IBStream
{
public:
	explicit ShortStream (int32 capacity) : capacity (capacity) {}
	tresult PLUGIN_API read (void*, int32, int32* numBytesRead) override
	{
		if (numBytesRead)
			*numBytesRead = 0;
		return kResultFalse;
	}
	tresult PLUGIN_API write (void*, int32 numBytes, int32* numBytesWritten) override
	{
		const int32 taken = std::min (numBytes, capacity - written);
		written += taken;
		if (numBytesWritten)
			*numBytesWritten = taken;
		return kResultOk;
	}
	tresult PLUGIN_API seek (int64, int32, int64*) override { return kResultFalse; }
	tresult PLUGIN_API tell (int64* pos) override
	{
		if (pos)
			*pos = written;
		return kResultOk;
	}
	tresult PLUGIN_API queryInterface (const TUID, void** obj) override
	{
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return 1; }
	uint32 PLUGIN_API release () override { return 1; }

private:
	int32 capacity;
	int32 written = 0;
};

double storedValue (vst3host::Plugin& plugin, ParamID id)
{
	Bytes bytes;
	EXPECT_EQ (plugin.getState (bytes), kResultOk);
	double value = 0.;
	if (bytes.size () == 68)
		std::memcpy (&value, &bytes[8 + 8 * id], 8);
	return value;
}

} // namespace

TEST (ProcessorStateTest, NewProcessorWritesTheDefaultState)
{
	ProcessorHost host;
	Bytes bytes;
	ASSERT_EQ (host->getState (bytes), kResultOk);
	EXPECT_EQ (bytes, kDefaultState);
}

TEST (ProcessorStateTest, AcceptedStreamsAreStoredBitForBit)
{
	struct Case
	{
		const char* what;
		Bytes stream;
		Bytes stored;
	};
	Bytes longStream = stateBytes (kOddValues, 1);
	longStream.resize (100, 0xAB);
	const Case cases[] = {
	    {"values outside 0..1, negative zero", stateBytes (kOddValues, 1), stateBytes (kOddValues, 1)},
	    {"reserved word ignored", stateBytes (kOddValues, 0, ~0ull), stateBytes (kOddValues, 0)},
	    {"Bypass 2 is on", stateBytes (kOddValues, 2), stateBytes (kOddValues, 1)},
	    {"Bypass -1 is off", stateBytes (kOddValues, -1), stateBytes (kOddValues, 0)},
	    {"bytes after the state ignored", longStream, stateBytes (kOddValues, 1)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		ProcessorHost host;
		ASSERT_EQ (host->setState (c.stream), kResultOk);
		Bytes bytes;
		ASSERT_EQ (host->getState (bytes), kResultOk);
		EXPECT_EQ (bytes, c.stored);
		// And again once the audio thread has taken it.
		host.set ({});
		ASSERT_EQ (host->getState (bytes), kResultOk);
		EXPECT_EQ (bytes, c.stored);
	}
}

TEST (ProcessorStateTest, SavedStateFollowsAutomation)
{
	// A host saves the project after automation or editor edits have moved the
	// values: the state must hold them, in later blocks without changes too.
	ProcessorHost host;
	host.set ({{kLevelId, 0.25}, {kMixId, 0.125}, {kBypassId, 1.}});
	const Bytes expected = stateBytes ({0.25, kDefaultNormFrequency, kDefaultNormDepth, kDefaultNormDegree,
	                                    kDefaultNormRate, kDefaultNormFeedback, 0.125},
	                                   1);
	Bytes bytes;
	for (int block = 0; block < 2; ++block)
	{
		ASSERT_EQ (host->getState (bytes), kResultOk);
		EXPECT_EQ (bytes, expected) << "block " << block;
		host.set ({});
	}
}

TEST (ProcessorStateTest, RefusedStreamsChangeNothing)
{
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	const double inf = std::numeric_limits<double>::infinity ();
	std::vector<std::pair<std::string, Bytes>> cases = {
	    {"empty", {}},
	    {"67 bytes", stateBytes (kOddValues, 1)},
	};
	cases.back ().second.pop_back ();
	for (size_t v = 0; v < 7; ++v)
		for (double bad : {nan, inf, -inf})
		{
			std::vector<double> values = kOddValues;
			values[v] = bad;
			cases.push_back ({"value " + std::to_string (v) + " " + std::to_string (bad),
			                  stateBytes (values, 1)});
		}

	ProcessorHost host;
	const Bytes stored = stateBytes ({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}, 0);
	ASSERT_EQ (host->setState (stored), kResultOk);
	for (const auto& c : cases)
	{
		SCOPED_TRACE (c.first);
		EXPECT_EQ (host->setState (c.second), kResultFalse);
		Bytes bytes;
		ASSERT_EQ (host->getState (bytes), kResultOk);
		EXPECT_EQ (bytes, stored);
	}
	EXPECT_EQ (host->component ()->setState (nullptr), kResultFalse);
	EXPECT_EQ (host->component ()->getState (nullptr), kResultFalse);
}

TEST (ProcessorStateTest, ShortWriteFails)
{
	ProcessorHost host;
	for (int32 capacity : {0, 8, 60, 67, 68})
	{
		SCOPED_TRACE (capacity);
		ShortStream stream (capacity);
		EXPECT_EQ (host->component ()->getState (&stream), capacity == 68 ? kResultOk : kResultFalse);
	}
}

TEST (ProcessorStateTest, StateReachesTheSoundAtTheNextBlock)
{
	Stereo ones (4096);
	std::fill (ones.left.begin (), ones.left.end (), 1.);
	std::fill (ones.right.begin (), ones.right.end (), 1.);
	const Bytes loudDry = stateBytes ({1., 0.5, 0.5, 0.5, kDefaultNormRate, 0.5, 0.}, 0); // +12 dB, Mix 0
	const double gain = std::pow (10., 0.6);

	// Set before activation: from the first sample on, with no ramp.
	{
		std::string error;
		auto plugin = vst3host::Plugin::create (testModule (), error);
		ASSERT_TRUE (plugin) << error;
		ASSERT_EQ (plugin->setState (loudDry), kResultOk);
		ASSERT_EQ (plugin->start (44100., kSample64), kResultOk);
		Stereo block = ones;
		double* channels[] = {block.left.data (), block.right.data ()};
		plugin->process (channels, channels, 64);
		EXPECT_NEAR (block.left[0], gain, 1e-12);
		EXPECT_NEAR (block.right[63], gain, 1e-12);
	}
	// Set while processing: the next block moves toward it through the smoother.
	{
		ProcessorHost host;
		host.set ({{kMixId, 0.}});
		host.process (ones);
		ASSERT_EQ (host->setState (loudDry), kResultOk);
		const Stereo out = host.process (ones);
		EXPECT_GT (out.left[0], 1.);
		EXPECT_LT (out.left[0], 1.1);
		EXPECT_GT (out.left[63], 2.);
	}
}

TEST (ProcessorBusTest, StereoBusesAndWhatTheyReport)
{
	ProcessorHost host;
	IComponent* component = host->component ();
	IAudioProcessor* processor = host->processor ();
	EXPECT_EQ (component->getBusCount (kAudio, kInput), 1);
	EXPECT_EQ (component->getBusCount (kAudio, kOutput), 1);
	EXPECT_EQ (component->getBusCount (kEvent, kInput), 0);
	const char* names[] = {"AudioInput", "AudioOutput"};
	for (BusDirection dir : {kInput, kOutput})
	{
		BusInfo info {};
		ASSERT_EQ (component->getBusInfo (kAudio, dir, 0, info), kResultTrue);
		EXPECT_EQ (vst3host::utf16ToUtf8 (info.name), names[dir]);
		EXPECT_EQ (info.channelCount, 2);
		EXPECT_EQ (info.busType, kMain);
		EXPECT_EQ (info.flags, static_cast<uint32> (BusInfo::kDefaultActive));
		EXPECT_EQ (component->getBusInfo (kAudio, dir, 1, info), kInvalidArgument);
		EXPECT_EQ (component->activateBus (kAudio, dir, 0, true), kResultTrue);
		SpeakerArrangement arrangement = 0;
		ASSERT_EQ (processor->getBusArrangement (dir, 0, arrangement), kResultTrue);
		EXPECT_EQ (arrangement, SpeakerArr::kStereo);
	}
	EXPECT_EQ (processor->getLatencySamples (), 0u);
	EXPECT_EQ (processor->getTailSamples (), kNoTail);
	EXPECT_EQ (processor->setProcessing (true), kNotImplemented);
	EXPECT_EQ (component->setIoMode (kAdvanced), kNotImplemented);

	IProcessContextRequirements* requirements = nullptr;
	ASSERT_EQ (component->queryInterface (IProcessContextRequirements::iid,
	                                      reinterpret_cast<void**> (&requirements)),
	           kResultOk);
	EXPECT_EQ (requirements->getProcessContextRequirements (), 0u);
	requirements->release ();

	for (int32 size : {-1, 0, 1, 2})
		EXPECT_EQ (processor->canProcessSampleSize (size),
		           size == kSample32 || size == kSample64 ? kResultTrue : kResultFalse)
		    << size;
}

TEST (ProcessorBusTest, ArrangementsWithExactlyTwoSpeakers)
{
	SpeakerArrangement stereo = SpeakerArr::kStereo;
	SpeakerArrangement mono = SpeakerArr::kMono;
	SpeakerArrangement surround = SpeakerArr::k51;
	SpeakerArrangement none = SpeakerArr::kEmpty;
	SpeakerArrangement sides = SpeakerArr::kStereoSurround; // two speakers, not left-right
	SpeakerArrangement two[] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
	struct Case
	{
		const char* what;
		SpeakerArrangement* ins;
		int32 numIns;
		SpeakerArrangement* outs;
		int32 numOuts;
		tresult result;
	};
	const Case cases[] = {
	    {"stereo", &stereo, 1, &stereo, 1, kResultTrue},
	    {"other two speakers", &sides, 1, &sides, 1, kResultTrue},
	    {"mono in", &mono, 1, &stereo, 1, kResultFalse},
	    {"5.1 out", &stereo, 1, &surround, 1, kResultFalse},
	    {"empty", &none, 1, &none, 1, kResultFalse},
	    {"two buses", two, 2, two, 2, kResultFalse},
	    {"negative count", &stereo, -1, &stereo, 1, kInvalidArgument},
	    {"negative count, mono", &mono, -1, &stereo, 1, kResultFalse},
	    {"null arrangements", nullptr, 1, nullptr, 1, kInvalidArgument},
	    {"no arrangements", nullptr, 0, nullptr, 0, kResultTrue},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		ProcessorHost host;
		IAudioProcessor* processor = host->processor ();
		EXPECT_EQ (processor->setBusArrangements (c.ins, c.numIns, c.outs, c.numOuts), c.result);
		const SpeakerArrangement expected = c.result == kResultTrue && c.numIns > 0 ? c.ins[0]
		                                                                             : SpeakerArr::kStereo;
		SpeakerArrangement in = 0;
		SpeakerArrangement out = 0;
		processor->getBusArrangement (kInput, 0, in);
		processor->getBusArrangement (kOutput, 0, out);
		EXPECT_EQ (in, expected);
		EXPECT_EQ (out, expected);
	}
}

TEST (ProcessorBusTest, SecondInitializeRefusedTerminateRemovesBuses)
{
	ProcessorHost host;
	IComponent* component = host->component ();
	EXPECT_EQ (component->initialize (host->hostContext ()), kResultFalse);
	EXPECT_EQ (component->getBusCount (kAudio, kInput), 1);

	host->stop ();
	ASSERT_EQ (component->terminate (), kResultOk);
	EXPECT_EQ (component->getBusCount (kAudio, kInput), 0);
	EXPECT_EQ (component->getBusCount (kAudio, kOutput), 0);
	// Without a host context, still only one set of buses.
	EXPECT_EQ (component->initialize (nullptr), kResultOk);
	EXPECT_EQ (component->initialize (nullptr), kResultFalse);
	EXPECT_EQ (component->getBusCount (kAudio, kInput), 1);
	component->terminate ();
	ASSERT_EQ (component->initialize (host->hostContext ()), kResultOk);
}

TEST (ProcessorBusTest, SetupKeepsWhatItCannotUse)
{
	ProcessorHost host;
	IAudioProcessor* processor = host->processor ();
	host->stop ();
	ProcessSetup setup {kRealtime, 2, 512, 48000.};
	EXPECT_EQ (processor->setupProcessing (setup), kResultFalse);
	// Below 1000 Hz the 15 Hz glide would ring (below 60 Hz) or grow without
	// bound (30 Hz and below).
	for (double rate : {0., -44100., std::numeric_limits<double>::quiet_NaN (),
	                    std::numeric_limits<double>::infinity (), 1., 30., 59., 999.999})
	{
		setup = {kRealtime, kSample32, 512, rate};
		EXPECT_EQ (processor->setupProcessing (setup), kInvalidArgument) << rate;
	}
	// The processor still runs at a sane rate afterwards.
	ASSERT_EQ (host->start (48000., kSample64), kResultOk);
	const Stereo out = host.process (noise (256));
	for (double sample : out.left)
		ASSERT_TRUE (std::isfinite (sample));
}

TEST (ProcessorBusTest, RefusedRateKeepsTheRateBefore)
{
	const Stereo in = noise (4096, 3);
	ProcessorHost expected (48000.);
	expected.set ({{kRateId, 1.}});
	const Stereo reference = expected.process (in);

	ProcessorHost host (48000.);
	host.set ({{kRateId, 1.}});
	host->stop ();
	ProcessSetup low {kRealtime, kSample64, 512, 59.};
	ASSERT_EQ (host->processor ()->setupProcessing (low), kInvalidArgument);
	ASSERT_EQ (host->component ()->setActive (true), kResultOk);
	const Stereo out = host.process (in);
	EXPECT_EQ (out.left, reference.left);
	EXPECT_EQ (out.right, reference.right);
	host->component ()->setActive (false);
}

TEST (ProcessorBusTest, RatesOfHostsAndValidatorsAreTaken)
{
	// The lowest rate is a round one below every rate a host or validator uses,
	// down to the SDK validator's 1234.5678 Hz.
	for (double rate : {1000., 1234.5678, 8000., 11025., 12345.678, 22050., 44100., 48000.,
	                    96000., 192000., 384000., 1234567.8})
	{
		SCOPED_TRACE (rate);
		ProcessorHost host (rate); // fails the test if refused
		host.set (kBusyRange);
		const Stereo out = host.process (noise (std::max<size_t> (4096, static_cast<size_t> (rate) / 4)));
		for (size_t i = 0; i < out.frames (); ++i)
			ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << i;
		EXPECT_LT (rms (out.left), 10.);
	}
}

TEST (ProcessorBlockTest, SilentInputClearsOutputsAndPassesTheFlags)
{
	const Stereo in = noise (256, 21);
	Stereo stale (in.frames ());
	std::fill (stale.left.begin (), stale.left.end (), 9.);
	std::fill (stale.right.begin (), stale.right.end (), 9.);
	// Both channels flagged, and flags beyond the bus's two channels as well.
	for (int32 sampleSize : {kSample32, kSample64})
		for (uint64 flags : {3ull, ~0ull})
		{
			SCOPED_TRACE (flags);
			ProcessorHost host (44100., sampleSize);
			Stereo out = stale;
			uint64 outFlags = 0;
			ASSERT_EQ (host.processBlock (in, out, 0, in.frames (), nullptr, flags, &outFlags, false),
			           kResultOk);
			EXPECT_EQ (outFlags, flags);
			EXPECT_EQ (out.left, std::vector<double> (in.frames (), 0.));
			EXPECT_EQ (out.right, std::vector<double> (in.frames (), 0.));

			// In place the buffers are left as they are.
			ASSERT_EQ (host.processBlock (in, out, 0, in.frames (), nullptr, flags, &outFlags), kResultOk);
			EXPECT_EQ (out.left, in.left);
			EXPECT_EQ (out.right, in.right);
		}
}

TEST (ProcessorBlockTest, OneSilentChannelIsReadAsZerosAndTheOtherIsProcessed)
{
	// A mono source on the left of a stereo track: the host flags the right
	// channel silent, block by block, and its buffer may hold anything. The
	// result must be that of the same blocks with a true zero on the right and
	// no flag, to the bit, and the left must not be lost.
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	constexpr size_t kBlock = 128, kBlocks = 24;
	const Stereo music = noise (kBlock * kBlocks, 31);
	for (int32 sampleSize : {kSample32, kSample64})
		for (uint64 flags : {1ull, 2ull, 2ull | 4ull})
			for (bool inPlace : {true, false})
				for (bool bypassed : {false, true})
				{
					SCOPED_TRACE (testing::Message () << "size " << sampleSize << " flags " << flags
					                                  << (inPlace ? " in place" : " separate")
					                                  << (bypassed ? " bypassed" : ""));
					Stereo zeroed = music, garbage = music;
					std::vector<double>& silentZeroed = flags & 1 ? zeroed.left : zeroed.right;
					std::vector<double>& silentGarbage = flags & 1 ? garbage.left : garbage.right;
					std::fill (silentZeroed.begin (), silentZeroed.end (), 0.);
					for (size_t i = 0; i < silentGarbage.size (); ++i)
						silentGarbage[i] = i % 3 == 0 ? nan : 0.9;

					ProcessorHost flagged (44100., sampleSize), reference (44100., sampleSize);
					flagged.set (kBusyRange);
					reference.set (kBusyRange);
					if (bypassed)
					{
						flagged.set ({{kBypassId, 1.}});
						reference.set ({{kBypassId, 1.}});
					}
					Stereo out (music.frames ()), expected (music.frames ());
					for (size_t start = 0; start < music.frames (); start += kBlock)
					{
						uint64 outFlags = 7;
						ASSERT_EQ (flagged.processBlock (garbage, out, start, kBlock, nullptr, flags, &outFlags,
						                                 inPlace),
						           kResultOk);
						EXPECT_EQ (outFlags, 0u);
						reference.processBlock (zeroed, expected, start, kBlock, nullptr, 0, nullptr, inPlace);
					}
					EXPECT_EQ (out.left, expected.left);
					EXPECT_EQ (out.right, expected.right);
					const std::vector<double>& playing = flags & 1 ? out.right : out.left;
					EXPECT_GT (rms (playing), 0.05);
					if (bypassed)
					{
						EXPECT_EQ (playing, flags & 1 ? music.right : music.left);
					}
				}
}

TEST (ProcessorBlockTest, BypassCopiesTheInputExactly)
{
	const Stereo in = noise (300, 23);
	struct Case
	{
		double value;
		bool bypassed;
	};
	const Case cases[] = {{1., true}, {0.5, false}, {std::nextafter (0.5, 1.), true}, {0., false}};
	for (const Case& c : cases)
		for (int32 sampleSize : {kSample32, kSample64})
		{
			SCOPED_TRACE (c.value);
			ProcessorHost host (44100., sampleSize);
			host.set ({{kBypassId, c.value}});
			Stereo out (in.frames ());
			uint64 outFlags = 5; // to show that they are cleared
			host.processBlock (in, out, 0, in.frames (), nullptr, 0, &outFlags, false);
			EXPECT_EQ (outFlags, 0u);
			EXPECT_EQ (out.left == in.left && out.right == in.right, c.bypassed);
			if (c.bypassed)
			{
				host.processBlock (in, out, 0, in.frames ());
				EXPECT_EQ (out.left, in.left);
			}
		}
}

TEST (ProcessorBlockTest, MalformedBlocksDoNotCrashAndPassThroughWhatExists)
{
	const Stereo in = noise (128, 25);
	struct Case
	{
		const char* what;
		int32 inChannels;
		int32 outChannels;
		bool nullArrays;
		int nullChannel; // -1 for none, else which output channel pointer is null
		bool leftPassed; // output channel 0 holds the input afterwards
	};
	const Case cases[] = {
	    {"one channel each", 1, 1, false, -1, true},
	    {"no channels", 0, 0, false, -1, false},
	    {"one input, two outputs", 1, 2, false, -1, true},
	    {"two inputs, one output", 2, 1, false, -1, true},
	    {"null channel arrays", 2, 2, true, -1, false},
	    {"null right output", 2, 2, false, 1, true},
	    {"null left output", 2, 2, false, 0, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		ProcessorHost host;
		for (uint64 silence : {0ull, 1ull})
		{
			Stereo source = in;
			Stereo out (in.frames ());
			double* inputs[] = {source.left.data (), source.right.data ()};
			double* outputs[] = {out.left.data (), out.right.data ()};
			if (c.nullChannel >= 0)
				outputs[c.nullChannel] = nullptr;
			AudioBusBuffers inBus;
			AudioBusBuffers outBus;
			inBus.numChannels = c.inChannels;
			outBus.numChannels = c.outChannels;
			inBus.silenceFlags = silence;
			inBus.channelBuffers64 = c.nullArrays ? nullptr : inputs;
			outBus.channelBuffers64 = c.nullArrays ? nullptr : outputs;
			ProcessData data;
			data.symbolicSampleSize = kSample64;
			data.numSamples = 128;
			data.numInputs = 1;
			data.numOutputs = 1;
			data.inputs = &inBus;
			data.outputs = &outBus;
			EXPECT_EQ (host->processor ()->process (data), kResultOk);
			if (silence == 0)
			{
				EXPECT_EQ (out.left == in.left, c.leftPassed);
			}
		}
	}
	// Buses missing altogether, or a sample size the block cannot have.
	ProcessorHost host;
	ProcessData data;
	data.numSamples = 128;
	data.numInputs = 1;
	data.numOutputs = 1;
	EXPECT_EQ (host->processor ()->process (data), kResultOk);
	AudioBusBuffers bus;
	data.inputs = data.outputs = &bus;
	data.symbolicSampleSize = 7;
	EXPECT_EQ (host->processor ()->process (data), kResultOk);
}

//------------------------------------------------------------------------
// What a misbehaving host or an old project may send: values far out of range,
// queues whose counts or offsets cannot be true.

TEST (ProcessorStrayValuesTest, LevelOrMixFarOutOfRangeIsForgottenOnceBackInRange)
{
	const double max = std::numeric_limits<double>::max ();
	// Settled, out of range for a block, back in range for a block.
	constexpr size_t kSettled = 8192, kBlock = 512;
	const Stereo in = noise (kSettled + 2 * kBlock, 5);
	// Level and Mix do not reach the filters: once back in range, the block
	// sounds like that of a settled host that never left it.
	ProcessorHost reference;
	reference.set (kBusyRange);
	const Stereo expected = reference.process (in);

	struct Case
	{
		const char* what;
		ParamID id;
		double stray;
		bool byState;
		bool glidesBack; // a gain of 0 is in the smoother's reach: it glides back up
	};
	const Case cases[] = {
	    {"Level 1e300 by a queue: infinite gain", kLevelId, 1e300, false, false},
	    {"Level 1e300 by a state", kLevelId, 1e300, true, false},
	    {"Level 128.9: finite gain of 1e306", kLevelId, 128.9, false, false},
	    {"Level -1e300: gain 0", kLevelId, -1e300, false, true},
	    {"Mix at the largest double by a state", kMixId, max, true, false},
	    {"Mix -1e300 by a queue", kMixId, -1e300, false, false},
	    {"Mix 1e7", kMixId, 1e7, false, false},
	};
	for (const Case& c : cases)
		for (bool activateInBetween : {false, true})
		{
			SCOPED_TRACE (c.what);
			SCOPED_TRACE (activateInBetween ? "activated while out of range" : "processing");
			ProcessorHost host;
			host.set (kBusyRange);
			const double inRange = storedValue (*host, c.id);
			Stereo out (in.frames ());
			host.processBlock (in, out, 0, kSettled);
			if (c.byState)
			{
				Bytes bytes;
				ASSERT_EQ (host->getState (bytes), kResultOk);
				std::memcpy (&bytes[8 + 8 * c.id], &c.stray, 8);
				ASSERT_EQ (host->setState (bytes), kResultOk);
			}
			else
			{
				host.set ({{c.id, c.stray}});
			}
			if (activateInBetween)
			{
				host->stop ();
				ASSERT_EQ (host->start (44100., kSample64), kResultOk);
			}
			host.processBlock (in, out, kSettled, kBlock); // anything may come out here
			EXPECT_TRUE (storedValue (*host, c.id) == c.stray); // the value is kept as it came

			host.set ({{c.id, inRange}});
			host.processBlock (in, out, kSettled + kBlock, kBlock);
			for (size_t i = kSettled + kBlock; i < in.frames (); ++i)
			{
				ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << i;
				if (!activateInBetween && !c.glidesBack)
				{
					ASSERT_NEAR (out.left[i], expected.left[i], 1e-12) << i;
					ASSERT_NEAR (out.right[i], expected.right[i], 1e-12) << i;
				}
			}
		}
}

TEST (ProcessorStrayValuesTest, LevelSomewhatOutOfRangeStillGlidesBack)
{
	// Level 1.5 (+36 dB) is kept and smoothed as any value: back at 0 dB the
	// first samples are still louder and settle within a few milliseconds.
	const Stereo in = noise (5120, 7);
	ProcessorHost reference;
	const Stereo expected = reference.process (in, 1024);
	ProcessorHost host;
	Stereo out (in.frames ());
	host.set ({{kLevelId, 1.5}});
	host.processBlock (in, out, 0, 1024);
	host.set ({{kLevelId, 0.75}});
	host.processBlock (in, out, 1024, 4096);
	EXPECT_GT (std::fabs (out.left[1024]), 30. * std::fabs (expected.left[1024]));
	EXPECT_GT (std::fabs (out.left[1024]), 1e-3);
	EXPECT_NEAR (out.left[5119], expected.left[5119], 1e-12);
}

TEST (ProcessorStrayValuesTest, QueuesWithImpossibleCountsOrOffsets)
{
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	const int32 intMin = std::numeric_limits<int32>::min ();
	const int32 intMax = std::numeric_limits<int32>::max ();
	constexpr int32 kBlock = 64;
	constexpr double kBefore = 0.75;
	using Points = std::vector<std::pair<int32, ParamValue>>;
	struct Case
	{
		const char* what;
		int32 count; // as the queue reports it
		Points points;
		int32 numSamples;
		double stored; // Level afterwards
	};
	const Case cases[] = {
	    {"count 0", 0, {{0, 0.2}}, kBlock, kBefore},
	    {"count -1", -1, {{0, 0.2}}, kBlock, kBefore},
	    {"count INT_MIN", intMin, {{0, 0.2}}, kBlock, kBefore},
	    {"count INT_MAX, one point there", intMax, {{0, 0.2}}, kBlock, kBefore},
	    {"count above the points", 3, {{0, 0.2}}, kBlock, 0.2},
	    {"in order", 3, {{0, 0.2}, {10, 0.3}, {63, 0.4}}, kBlock, 0.4},
	    {"same offset twice", 2, {{5, 0.2}, {5, 0.3}}, kBlock, 0.3},
	    {"last going backwards", 3, {{0, 0.2}, {40, 0.3}, {10, 0.9}}, kBlock, 0.3},
	    {"last past the block: at its end", 2, {{0, 0.2}, {kBlock, 0.9}}, kBlock, 0.9},
	    {"last at INT_MAX: at the end", 2, {{0, 0.2}, {intMax, 0.9}}, kBlock, 0.9},
	    {"last at -1", 2, {{0, 0.2}, {-1, 0.9}}, kBlock, 0.2},
	    {"one past the block, then one before the end", 3, {{0, 0.2}, {intMax, 0.9}, {50, 0.4}}, kBlock, 0.9},
	    {"only negative offsets", 2, {{intMin, 0.2}, {-5, 0.3}}, kBlock, kBefore},
	    {"last not a number", 2, {{0, 0.2}, {10, nan}}, kBlock, 0.2},
	    {"one point, not a number", 1, {{0, nan}}, kBlock, kBefore},
	    {"one point, infinite", 1, {{0, -std::numeric_limits<double>::infinity ()}}, kBlock, kBefore},
	    {"one point, before the block", 1, {{-1, 0.2}}, kBlock, kBefore},
	    {"one point, past the block", 1, {{intMax, 0.2}}, kBlock, 0.2},
	    {"one point claimed, none there", 1, {}, kBlock, kBefore},
	    {"no samples, at 0", 1, {{0, 0.2}}, 0, 0.2},
	    {"no samples, past it", 1, {{1, 0.2}}, 0, 0.2},
	    {"negative sample count", 1, {{0, 0.2}}, -5, 0.2},
	};
	for (const Case& c : cases)
		for (int32 sampleSize : {kSample32, kSample64})
		{
			SCOPED_TRACE (c.what);
			ProcessorHost host (44100., sampleSize);
			StrayQueue queue;
			queue.count = c.count;
			queue.points = c.points;
			StrayChanges changes ({&queue});
			Stereo in = noise (kBlock, 9);
			Stereo out (kBlock);
			if (c.numSamples > 0)
				ASSERT_EQ (host.processBlock (in, out, 0, static_cast<size_t> (c.numSamples), &changes), kResultOk);
			else
			{
				double* channels[] = {in.left.data (), in.right.data ()};
				ASSERT_EQ (host->process (channels, channels, c.numSamples, &changes), kResultOk);
			}
			EXPECT_FALSE (queue.readOutOfRange);
			EXPECT_TRUE (storedValue (*host, kLevelId) == c.stored) << storedValue (*host, kLevelId);
		}
}

TEST (ProcessorStrayValuesTest, ChangeListsClaimingMoreQueuesThanAHostSends)
{
	// A host sends one queue per parameter id in a block, eight at most. A list
	// claiming billions costs no more than a few times that; a list of every id
	// behind a few times as many queues of ids we do not have is read whole.
	constexpr size_t kBound = 4 * kNumParams;
	const int32 intMax = std::numeric_limits<int32>::max ();
	std::vector<StrayQueue> foreign (kBound - kNumParams), ours (kNumParams);
	std::vector<StrayQueue*> list;
	for (size_t i = 0; i < foreign.size (); ++i)
	{
		foreign[i].id = 100 + static_cast<ParamID> (i);
		foreign[i].count = 1;
		foreign[i].points = {{0, 0.9}};
		list.push_back (&foreign[i]);
	}
	for (ParamID id = 0; id < kNumParams; ++id)
	{
		ours[id].id = id;
		ours[id].count = 1;
		ours[id].points = {{0, id == kBypassId ? 1. : 0.1 + 0.1 * id}};
		list.push_back (&ours[id]);
	}
	// The list as it is, and the same list claimed INT_MAX times over.
	for (int32 count : {static_cast<int32> (list.size ()), intMax})
	{
		SCOPED_TRACE (count);
		ProcessorHost host;
		StrayChanges changes (list, count);
		Stereo in = noise (64, 3), out (64);
		ASSERT_EQ (host.processBlock (in, out, 0, 64, &changes), kResultOk);
		EXPECT_LE (changes.reads, static_cast<int64> (kBound));
		Bytes bytes;
		ASSERT_EQ (host->getState (bytes), kResultOk);
		for (ParamID id = 0; id < kBypassId; ++id)
			EXPECT_EQ (storedValue (*host, id), ours[id].points[0].second) << id;
		EXPECT_EQ (bytes[64], 1);
	}

	// Past the bound nothing is read: a list whose only Level queue comes after
	// as many foreign ones keeps Level where it was.
	std::vector<StrayQueue*> late (foreign.size () + kNumParams, &foreign[0]);
	late.push_back (&ours[kLevelId]);
	ProcessorHost host;
	const double before = storedValue (*host, kLevelId);
	StrayChanges changes (late);
	Stereo in = noise (64, 3), out (64);
	ASSERT_EQ (host.processBlock (in, out, 0, 64, &changes), kResultOk);
	EXPECT_EQ (storedValue (*host, kLevelId), before);
	EXPECT_EQ (changes.reads, static_cast<int64> (kBound));
}
