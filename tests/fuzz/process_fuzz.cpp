// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// process as any host might drive it: bus arrangements, processing setups,
// activation and saved states in any order, then blocks with any sample size,
// length (0, negative, past the announced maximum), bus and channel count,
// null or shared channel pointers, silence flags, parameter-change queues with
// any ids, offsets and values, and any samples.
//
// Never a crash, never a read or write outside the buffers (each exactly as
// long as the block says), never a write into an input that is not also an
// output. And what the processor promises: however a block went, the next
// block of ordinary samples with every value back within [0, 1] comes out
// finite. Before it, Level, Mix, Rate and Degree may have been anything,
// samples anything up to kLargestSample, and any rate setupProcessing took;
// Frequency, Depth and Feedback outside [0, 1] can make the filters unstable
// by design, so the promise holds only while they stayed within it.
//------------------------------------------------------------------------
#include "fuzzvalues.h"
#include "paramids.h"
#include "paramstate.h"
#include "plugprocessor.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kMaxOperations = 48;
constexpr int32 kMaxBlock = 4500;
constexpr int kMaxChannels = 3;
constexpr int kMaxBuses = 2;
// Above this the all-pass coefficients come so close to 1 that rounding may
// accumulate in the sections; setupProcessing takes such rates all the same.
constexpr double kHighestRate = 1e7;
// Finite samples beyond this could overflow inside the feedback loop without
// being flagged non-finite; the engine promises nothing for them.
constexpr double kLargestSample = 1e280;

// The values that may leave [0, 1] without voiding the promise.
bool mayStray (ParamID id)
{
	return id == kLevelId || id == kMixId || id == kRateId || id == kDegreeId;
}

void check (bool condition, const char* what)
{
	if (condition)
		return;
	std::fprintf (stderr, "process_fuzz: %s\n", what);
	std::abort ();
}

bool inUnitRange (double value)
{
	return value >= 0. && value <= 1.;
}

//------------------------------------------------------------------------
// Host-side queues as a host might fill them: any id, points in any order,
// and now and then no queue at all at an index.
class Queue final : public IParamValueQueue
{
public:
	struct Point
	{
		int32 offset;
		ParamValue value;
	};
	ParamID id = 0;
	std::vector<Point> points;

	ParamID PLUGIN_API getParameterId () override { return id; }
	int32 PLUGIN_API getPointCount () override { return static_cast<int32> (points.size ()); }
	tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, ParamValue& value) override
	{
		if (index < 0 || index >= getPointCount ())
			return kResultFalse;
		sampleOffset = points[static_cast<size_t> (index)].offset;
		value = points[static_cast<size_t> (index)].value;
		return kResultTrue;
	}
	tresult PLUGIN_API addPoint (int32, ParamValue, int32&) override { return kResultFalse; }

	tresult PLUGIN_API queryInterface (const TUID, void** obj) override
	{
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return 1; }
	uint32 PLUGIN_API release () override { return 1; }
};

class Changes final : public IParameterChanges
{
public:
	std::vector<std::unique_ptr<Queue>> queues; // a null entry is an index without a queue

	int32 PLUGIN_API getParameterCount () override { return static_cast<int32> (queues.size ()); }
	IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
	{
		if (index < 0 || index >= getParameterCount ())
			return nullptr;
		return queues[static_cast<size_t> (index)].get ();
	}
	IParamValueQueue* PLUGIN_API addParameterData (const ParamID&, int32&) override { return nullptr; }

	tresult PLUGIN_API queryInterface (const TUID, void** obj) override
	{
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return 1; }
	uint32 PLUGIN_API release () override { return 1; }
};

//------------------------------------------------------------------------
// One channel's samples, exactly as long as the block: ASan stops any access
// past either end.
struct Channel
{
	std::unique_ptr<unsigned char[]> bytes;
	size_t size = 0;
};

//------------------------------------------------------------------------
class Session
{
public:
	explicit Session (FuzzedDataProvider& input) : input (input)
	{
		processor = Steinberg::owned (new PlugProcessor ());
		if (input.ConsumeIntegralInRange (0, 15) != 0) // hosts initialize; a broken one may not
			processor->initialize (nullptr);
	}

	~Session () { processor->terminate (); }

	void run ()
	{
		for (int i = 0; i < kMaxOperations && input.remaining_bytes () > 0; ++i)
		{
			switch (input.ConsumeIntegralInRange (0, 9))
			{
				case 0: arrangeBuses (); break;
				case 1: setUpProcessing (); break;
				case 2: activate (input.ConsumeBool ()); break;
				case 3: setState (); break;
				case 4: processor->setProcessing (input.ConsumeBool ()); break;
				default: processBlock (); break;
			}
		}
		checkRecovery ();
	}

private:
	//--- host calls ---
	void arrangeBuses ()
	{
		static const SpeakerArrangement arrangements[] = {
		    SpeakerArr::kStereo, SpeakerArr::kMono, SpeakerArr::kEmpty, SpeakerArr::k51,
		    SpeakerArr::kStereoSurround, SpeakerArr::kStereoCenter, SpeakerArr::k71Cine};
		auto pick = [this] {
			return input.ConsumeBool ()
			           ? arrangements[input.ConsumeIntegralInRange<size_t> (0, std::size (arrangements) - 1)]
			           : fuzzvalues::rawBits<SpeakerArrangement> (input);
		};
		SpeakerArrangement ins[4] = {pick (), pick (), pick (), pick ()};
		SpeakerArrangement outs[4] = {pick (), pick (), pick (), pick ()};
		const int32 numIns = input.ConsumeIntegralInRange (-1, 4);
		const int32 numOuts = input.ConsumeIntegralInRange (-1, 4);
		processor->setBusArrangements (input.ConsumeBool () ? ins : nullptr, numIns,
		                               input.ConsumeBool () ? outs : nullptr, numOuts);
	}

	void setUpProcessing ()
	{
		static const double rates[] = {8000., 22050., 44100., 48000., 96000., 192000., 768000.,
		                               0., -44100., 1., 59., 1e12};
		ProcessSetup setup {};
		setup.processMode = input.ConsumeIntegralInRange (-1, 3);
		setup.symbolicSampleSize = input.ConsumeBool () ? input.ConsumeIntegralInRange (0, 1)
		                                                : input.ConsumeIntegral<int32> ();
		setup.maxSamplesPerBlock = input.ConsumeIntegralInRange (-1, 4096);
		setup.sampleRate = input.ConsumeBool ()
		                       ? rates[input.ConsumeIntegralInRange<size_t> (0, std::size (rates) - 1)]
		                       : fuzzvalues::rawBits<double> (input);
		// A rate it takes is the engine's from the next activation on.
		if (processor->setupProcessing (setup) != kInvalidArgument)
			setupRate = setup.sampleRate;
	}

	void activate (bool state)
	{
		processor->setActive (state);
		if (state)
			engineRate = setupRate;
	}

	void setState ()
	{
		// Well-formed records: the state target covers the stream itself.
		ParamState state;
		for (double& value : state.norm)
			value = fuzzvalues::normalized (input);
		state.bypass = input.ConsumeBool ();
		MemoryStream stream;
		state.write (&stream);
		stream.seek (0, IBStream::kIBSeekSet, nullptr);
		if (processor->setState (&stream) != kResultOk)
			return;
		for (ParamID id = 0; id < kBypassId; ++id)
			filtersStable = filtersStable && (mayStray (id) || inUnitRange (state.norm[id]));
	}

	//--- one block ---
	void fillChanges (Changes& changes)
	{
		const int numQueues = input.ConsumeIntegralInRange (0, 10);
		for (int q = 0; q < numQueues; ++q)
		{
			if (input.ConsumeIntegralInRange (0, 7) == 0)
			{
				changes.queues.emplace_back ();
				continue;
			}
			auto queue = std::make_unique<Queue> ();
			queue->id = input.ConsumeIntegralInRange (0, 3) != 0 ? input.ConsumeIntegralInRange<ParamID> (0, 8)
			                                                     : input.ConsumeIntegral<ParamID> ();
			const int numPoints = input.ConsumeIntegralInRange (0, 5);
			for (int p = 0; p < numPoints; ++p)
			{
				const int32 offset = input.ConsumeBool () ? input.ConsumeIntegralInRange (-1, kMaxBlock)
				                                          : input.ConsumeIntegral<int32> ();
				queue->points.push_back ({offset, fuzzvalues::normalized (input)});
			}
			// Whichever point the processor takes.
			if (queue->id < kBypassId && !mayStray (queue->id))
				for (const Queue::Point& point : queue->points)
					filtersStable = filtersStable && (!std::isfinite (point.value) || inUnitRange (point.value));
			changes.queues.push_back (std::move (queue));
		}
	}

	Channel makeChannel (int32 numSamples, int32 sampleSize)
	{
		Channel channel;
		channel.size = numSamples > 0 ? static_cast<size_t> (numSamples) * (sampleSize == kSample64 ? 8 : 4) : 0;
		channel.bytes.reset (new unsigned char[channel.size] ());
		const size_t count = sampleSize == kSample64 ? channel.size / 8 : channel.size / 4;
		for (size_t n = 0; n < count; ++n)
		{
			if (sampleSize == kSample64)
			{
				const double value = fuzzvalues::sample (input);
				std::memcpy (channel.bytes.get () + n * 8, &value, 8);
				if (std::isfinite (value) && std::fabs (value) > kLargestSample)
					samplesSane = false;
			}
			else
			{
				const float value = fuzzvalues::sample32 (input);
				std::memcpy (channel.bytes.get () + n * 4, &value, 4);
			}
			if (input.remaining_bytes () == 0)
				break;
		}
		return channel;
	}

	void processBlock ()
	{
		ProcessData data {};
		data.processMode = kRealtime;
		data.symbolicSampleSize = input.ConsumeIntegralInRange (0, 7) != 0 ? input.ConsumeIntegralInRange (0, 1)
		                                                                   : input.ConsumeIntegral<int32> ();
		switch (input.ConsumeIntegralInRange (0, 3))
		{
			case 0: data.numSamples = input.ConsumeIntegralInRange (-2, 2); break;
			case 1: data.numSamples = input.ConsumeIntegralInRange (0, kMaxBlock); break;
			default: data.numSamples = input.ConsumeIntegralInRange (1, 64); break;
		}

		Changes changes;
		if (input.ConsumeBool ())
		{
			fillChanges (changes);
			data.inputParameterChanges = &changes;
		}

		// Buses: any count, any channel count, channels of their own, shared
		// with an input, or missing.
		const int numInputs = input.ConsumeIntegralInRange (0, kMaxBuses);
		const int numOutputs = input.ConsumeIntegralInRange (0, kMaxBuses);
		AudioBusBuffers inputs[kMaxBuses] {};
		AudioBusBuffers outputs[kMaxBuses] {};
		void* inPointers[kMaxBuses][kMaxChannels] {};
		void* outPointers[kMaxBuses][kMaxChannels] {};
		std::vector<Channel> buffers;
		buffers.reserve (2 * kMaxBuses * kMaxChannels);
		std::vector<std::pair<const Channel*, std::vector<unsigned char>>> untouchable;

		for (int b = 0; b < numInputs; ++b)
		{
			inputs[b].numChannels = input.ConsumeIntegralInRange (0, kMaxChannels);
			inputs[b].silenceFlags = input.ConsumeIntegralInRange (0, 7) == 0 ? input.ConsumeIntegral<uint64> () : 0;
			for (int c = 0; c < inputs[b].numChannels; ++c)
			{
				if (input.ConsumeIntegralInRange (0, 15) == 0)
					continue; // a null channel
				buffers.push_back (makeChannel (data.numSamples, data.symbolicSampleSize));
				inPointers[b][c] = buffers.back ().bytes.get ();
			}
			inputs[b].channelBuffers32 = input.ConsumeIntegralInRange (0, 31) != 0
			                                 ? reinterpret_cast<Sample32**> (inPointers[b])
			                                 : nullptr;
		}
		for (int b = 0; b < numOutputs; ++b)
		{
			outputs[b].numChannels = input.ConsumeIntegralInRange (0, kMaxChannels);
			outputs[b].silenceFlags = input.ConsumeIntegral<uint8> ();
			for (int c = 0; c < outputs[b].numChannels; ++c)
			{
				switch (input.ConsumeIntegralInRange (0, 7))
				{
					case 0: break; // a null channel
					case 1: // in place
					case 2:
						if (b < numInputs)
							outPointers[b][c] = inPointers[b][c];
						break;
					case 3: // another input's memory
						if (numInputs > 0)
							outPointers[b][c] = inPointers[0][input.ConsumeIntegralInRange (0, kMaxChannels - 1)];
						break;
					default:
						buffers.push_back (makeChannel (data.numSamples, data.symbolicSampleSize));
						outPointers[b][c] = buffers.back ().bytes.get ();
						break;
				}
			}
			outputs[b].channelBuffers32 = input.ConsumeIntegralInRange (0, 31) != 0
			                                  ? reinterpret_cast<Sample32**> (outPointers[b])
			                                  : nullptr;
		}
		data.numInputs = numInputs;
		data.numOutputs = numOutputs;
		data.inputs = numInputs > 0 && input.ConsumeIntegralInRange (0, 31) != 0 ? inputs : nullptr;
		data.outputs = numOutputs > 0 && input.ConsumeIntegralInRange (0, 31) != 0 ? outputs : nullptr;

		// Inputs that are nobody's output must come back as they were.
		for (int b = 0; b < numInputs; ++b)
			for (int c = 0; c < kMaxChannels; ++c)
			{
				const void* memory = inPointers[b][c];
				bool shared = false;
				for (int ob = 0; ob < numOutputs; ++ob)
					for (int oc = 0; oc < kMaxChannels; ++oc)
						shared = shared || (memory && outPointers[ob][oc] == memory);
				if (!memory || shared)
					continue;
				for (const Channel& channel : buffers)
					if (channel.bytes.get () == memory)
						untouchable.emplace_back (&channel, std::vector<unsigned char> (
						                                        channel.bytes.get (), channel.bytes.get () + channel.size));
			}

		check (processor->process (data) == kResultOk, "process did not return kResultOk");

		for (const auto& [channel, before] : untouchable)
			check (before.empty () || std::memcmp (channel->bytes.get (), before.data (), before.size ()) == 0,
			       "process wrote into an input buffer");
	}

	//--- the promise ---
	void checkRecovery ()
	{
		if (!filtersStable || !samplesSane || !(engineRate <= kHighestRate))
			return;
		// The next block of ordinary samples, every value back in range, comes
		// out finite, whatever came before.
		Changes changes;
		for (ParamID id = 0; id < kBypassId; ++id)
		{
			auto queue = std::make_unique<Queue> ();
			queue->id = id;
			queue->points.push_back ({0, input.ConsumeProbability<double> ()});
			changes.queues.push_back (std::move (queue));
		}
		constexpr int32 kFrames = 64;
		std::vector<double> left (kFrames), right (kFrames), outLeft (kFrames), outRight (kFrames);
		for (int32 n = 0; n < kFrames; ++n)
		{
			left[n] = std::sin (0.1 * n);
			right[n] = std::cos (0.07 * n);
		}
		double* ins[] = {left.data (), right.data ()};
		double* outs[] = {outLeft.data (), outRight.data ()};
		AudioBusBuffers in {};
		AudioBusBuffers out {};
		in.numChannels = out.numChannels = 2;
		in.channelBuffers64 = ins;
		out.channelBuffers64 = outs;
		ProcessData data {};
		data.symbolicSampleSize = kSample64;
		data.numSamples = kFrames;
		data.numInputs = data.numOutputs = 1;
		data.inputs = &in;
		data.outputs = &out;
		data.inputParameterChanges = &changes;
		processor->process (data);
		for (int32 n = 0; n < kFrames; ++n)
			check (std::isfinite (outLeft[n]) && std::isfinite (outRight[n]),
			       "output not finite in the block after");
	}

	FuzzedDataProvider& input;
	IPtr<PlugProcessor> processor;
	double setupRate = 44100.;  // the last rate setupProcessing took
	double engineRate = 44100.; // the rate of the last activation (the constructor's at first)
	bool filtersStable = true; // Frequency, Depth and Feedback never left [0, 1]
	bool samplesSane = true;   // no finite sample so far was beyond kLargestSample
};

} // namespace

//------------------------------------------------------------------------
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	FuzzedDataProvider input (data, size);
	Session (input).run ();
	return 0;
}
