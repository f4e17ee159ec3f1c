// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The audio processor: buses, processing setup, block handling, saved state.
//------------------------------------------------------------------------
#include "plugprocessor.h"

#include "plugids.h"
#include "responsemessage.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {

constexpr double kDefaultSampleRate = 44100.;
constexpr double kSmoothTimeMs = 5.;

// Of a queue that claims more points than this, only the last ones are read:
// a real queue holds about one point per sample of its block.
constexpr int32 kMaxPointsRead = 8192;

// Of a change list that claims more queues than this, only the first ones are
// read. A host sends at most one queue per parameter id in a block, and we have
// kNumParams ids: four times as many leaves room for a host that also sends
// ids we do not know, and bounds the work of a list that claims billions.
constexpr int32 kMaxQueuesRead = 4 * kNumParams;

// Both buses carry exactly two channels: left first, right second.
bool isTwoSpeakers (SpeakerArrangement arrangement)
{
	return SpeakerArr::getChannelCount (arrangement) == 2;
}

void* channelBuffer (const AudioBusBuffers& bus, int32 index, bool is64)
{
	return is64 ? static_cast<void*> (bus.channelBuffers64[index])
	            : static_cast<void*> (bus.channelBuffers32[index]);
}

// The channels both buses have, with a buffer on each side, as (output,
// input, channel index); in place the two are the same memory.
template <typename Action>
void forEachChannel (const AudioBusBuffers& in, const AudioBusBuffers& out, bool is64, Action action)
{
	if (!in.channelBuffers32 || !out.channelBuffers32)
		return;
	const int32 channels = std::min (in.numChannels, out.numChannels);
	for (int32 c = 0; c < channels; ++c)
	{
		void* source = channelBuffer (in, c, is64);
		void* destination = channelBuffer (out, c, is64);
		if (source && destination)
			action (destination, source, c);
	}
}

// The silence flags of every channel the bus has.
uint64 allChannels (const AudioBusBuffers& bus)
{
	if (bus.numChannels <= 0)
		return 0;
	return bus.numChannels >= 64 ? ~uint64 (0) : (uint64 (1) << bus.numChannels) - 1;
}

bool isFlagged (uint64 flags, int32 channel)
{
	return channel < 64 && ((flags >> channel) & 1) != 0;
}

// The engine reads and writes channels 0 and 1 on both sides.
bool hasStereoBuffers (const AudioBusBuffers& in, const AudioBusBuffers& out, bool is64)
{
	if (in.numChannels < 2 || out.numChannels < 2 || !in.channelBuffers32 || !out.channelBuffers32)
		return false;
	for (int32 c = 0; c < 2; ++c)
		if (!channelBuffer (in, c, is64) || !channelBuffer (out, c, is64))
			return false;
	return true;
}

// Whether the queue's point at index can count after a point at latest: it
// can be read, is not before latest and holds a number (a NaN or infinity
// would reach every later sample).
bool pointCounts (IParamValueQueue& queue, int32 index, int32 latest, int32& offset, ParamValue& value)
{
	return queue.getPoint (index, offset, value) == kResultTrue && offset >= latest && std::isfinite (value);
}

// The point of a queue that counts: the last one that can be read, holds a
// number and is not before the point read before it (a negative offset is
// before the block). An offset past the block counts as its last sample: some
// hosts put a block's final value there, and dropping it would lose the
// automation. The offset itself is not used: the value counts from the first
// sample of the block. count is what the queue's getPointCount said.
bool lastValidPoint (IParamValueQueue& queue, int32 count, int32 numSamples, ParamValue& result)
{
	if (count <= 0)
		return false;
	const int32 end = numSamples > 0 ? numSamples : 1;
	bool found = false;
	int32 latest = 0;
	for (int32 index = count > kMaxPointsRead ? count - kMaxPointsRead : 0; index < count; ++index)
	{
		int32 offset = 0;
		ParamValue value = 0.;
		if (!pointCounts (queue, index, latest, offset, value))
			continue;
		offset = std::min (offset, end - 1);
		latest = offset;
		result = value;
		found = true;
	}
	return found;
}

} // namespace

//------------------------------------------------------------------------
PlugProcessor::PlugProcessor ()
{
	setControllerClass (PlugControllerUID);
	sampleRate = kDefaultSampleRate;
	smoothTime = kSmoothTimeMs;
	// Give the engine a defined starting point even before the first activation.
	resetEngine ();
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::initialize (FUnknown* context)
{
	// A host that initialized us without a context gets no second set of buses either.
	if (getBusCount (kAudio, kInput) > 0 || AudioEffect::initialize (context) != kResultOk)
		return kResultFalse;
	addAudioInput (STR16 ("AudioInput"), SpeakerArr::kStereo);
	addAudioOutput (STR16 ("AudioOutput"), SpeakerArr::kStereo);
	smoothTime = kSmoothTimeMs;
	sampleRate = kDefaultSampleRate;
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                      SpeakerArrangement* outputs, int32 numOuts)
{
	if (numIns != 0 && inputs && !isTwoSpeakers (inputs[0]))
		return kResultFalse;
	if (numOuts != 0 && outputs && !isTwoSpeakers (outputs[0]))
		return kResultFalse;
	return AudioEffect::setBusArrangements (inputs, numIns, outputs, numOuts);
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::canProcessSampleSize (int32 symbolicSampleSize)
{
	return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue
	                                                                          : kResultFalse;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::setupProcessing (ProcessSetup& newSetup)
{
	// Every rate constant divides by the sample rate, and the 15 Hz glide needs
	// a rate well above twice its corner: keep the rate we have.
	if (!(newSetup.sampleRate >= kLowestSampleRate) || !std::isfinite (newSetup.sampleRate))
		return kInvalidArgument;
	sampleRate = newSetup.sampleRate;
	return AudioEffect::setupProcessing (newSetup);
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::setActive (TBool state)
{
	if (state)
	{
		// Processing is stopped now, so this thread may take a state set
		// meanwhile: the engine starts from it without a ramp.
		takeNewState ();
		resetEngine ();
	}
	const tresult result = AudioEffect::setActive (state);
	activeForDisplay = state && result == kResultOk;
	// Wakes an open editor's display: processing may follow.
	if (activeForDisplay)
		sendResponse (false);
	return result;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::setState (IBStream* state)
{
	ParamState incoming;
	const tresult result = incoming.read (state);
	// A refused stream leaves every value, and so every target, as it was.
	if (result != kResultOk)
		return result;
	std::lock_guard<std::mutex> guard (mainSide);
	mainState = incoming;
	stateToAudio.write ({incoming, ++mainSerial});
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::getState (IBStream* state)
{
	ParamState newest;
	{
		std::lock_guard<std::mutex> guard (mainSide);
		stateToMain.update ();
		const StateHandOver& audio = stateToMain.current ();
		// Until the audio thread has taken the last state set, it is the newest.
		newest = audio.serial == mainSerial ? audio.values : mainState;
	}
	return newest.write (state);
}

//------------------------------------------------------------------------
bool PlugProcessor::takeNewState ()
{
	if (!stateToAudio.update ())
		return false;
	params = stateToAudio.current ().values;
	audioSerial = stateToAudio.current ().serial;
	return true;
}

//------------------------------------------------------------------------
bool PlugProcessor::applyParameterChanges (IParameterChanges* changes, int32 numSamples)
{
	if (!changes)
		return false;
	bool anyQueue = false;
	const int32 numQueues = std::min (changes->getParameterCount (), kMaxQueuesRead);
	for (int32 i = 0; i < numQueues; ++i)
	{
		IParamValueQueue* queue = changes->getParameterData (i);
		if (!queue)
			continue;
		anyQueue = true;
		const ParamID id = queue->getParameterId ();
		// Only the last point counts, from the first sample of the block; a
		// queue without one keeps the value we have.
		const int32 count = queue->getPointCount ();
		ParamValue value;
		if (count == 1)
		{
			// Most queues hold one point: lastValidPoint's test without its loop.
			int32 offset;
			if (!pointCounts (*queue, 0, 0, offset, value))
				continue;
		}
		else if (!lastValidPoint (*queue, count, numSamples, value))
			continue;
		params.setNormalized (id, value);
	}
	return anyQueue;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::process (ProcessData& data)
{
	// Targets depend on nothing but the values, so one update after all of
	// them gives the same targets as one after each queue.
	const bool stateTaken = takeNewState ();
	if (applyParameterChanges (data.inputParameterChanges, data.numSamples) || stateTaken)
	{
		updateTargets (false);
		// Only a block that may have changed the values has anything new for
		// getState. Filled in place: no copy through a temporary.
		StateHandOver& handOver = stateToMain.writeSlot ();
		handOver.values = params;
		handOver.serial = audioSerial;
		stateToMain.publish ();
	}

	if (data.numInputs == 0 || data.numOutputs == 0 || !data.inputs || !data.outputs)
		return kResultOk;
	if (data.numSamples <= 0)
		return kResultOk;
	// The block's own sample size describes its buffers; any other touches nothing.
	if (data.symbolicSampleSize != kSample32 && data.symbolicSampleSize != kSample64)
		return kResultOk;
	const bool is64 = data.symbolicSampleSize == kSample64;
	const size_t channelBytes =
	    static_cast<size_t> (data.numSamples) * (is64 ? sizeof (Sample64) : sizeof (Sample32));

	AudioBusBuffers& in = data.inputs[0];
	AudioBusBuffers& out = data.outputs[0];

	// Silence only when every input channel is flagged: a host that flags
	// channels one by one may flag a silent right channel beside a playing left.
	const uint64 channels = allChannels (in);
	const uint64 silent = in.silenceFlags & channels;
	if (silent != 0 && silent == channels)
	{
		out.silenceFlags = in.silenceFlags;
		forEachChannel (in, out, is64, [channelBytes] (void* destination, const void* source, int32) {
			if (destination != source)
				std::memset (destination, 0, channelBytes);
		});
		return kResultOk;
	}
	out.silenceFlags = 0;

	// Bypass passes the input through untouched; so does a block without the
	// two channels the engine needs, rather than leaving stale output behind.
	// A channel flagged silent passes as zeros, in place too: its output is
	// not flagged, so it must hold what it stands for.
	if (params.bypass || !hasStereoBuffers (in, out, is64))
	{
		forEachChannel (in, out, is64, [channelBytes, silent] (void* destination, const void* source, int32 c) {
			if (isFlagged (silent, c))
				std::memset (destination, 0, channelBytes);
			else if (destination != source)
				std::memmove (destination, source, channelBytes);
		});
		return kResultOk;
	}

	const bool silentLeft = isFlagged (silent, 0);
	const bool silentRight = isFlagged (silent, 1);
	if (is64)
		processAudio64 (in.channelBuffers64, out.channelBuffers64, data.numSamples, silentLeft, silentRight);
	else
		processAudio32 (in.channelBuffers32, out.channelBuffers32, data.numSamples, silentLeft, silentRight);
	publishResponse ();
	return kResultOk;
}

//------------------------------------------------------------------------
void PlugProcessor::updateTargets (bool reset)
{
	engine.updateTargets (params, reset);
}

//------------------------------------------------------------------------
void PlugProcessor::resetEngine ()
{
	engine.reset (sampleRate, smoothTime, params);
}

//------------------------------------------------------------------------
void PlugProcessor::processAudio32 (Sample32** inputs, Sample32** outputs, int32 numSamples,
                                    bool silentLeft, bool silentRight)
{
	engine.process (inputs, outputs, numSamples, silentLeft, silentRight);
}

//------------------------------------------------------------------------
void PlugProcessor::processAudio64 (Sample64** inputs, Sample64** outputs, int32 numSamples,
                                    bool silentLeft, bool silentRight)
{
	engine.process (inputs, outputs, numSamples, silentLeft, silentRight);
}

//------------------------------------------------------------------------
void PlugProcessor::publishResponse ()
{
	// Filled in the writer's slot, then one atomic exchange: no lock, no call.
	responseToMain.writeSlot () = engine.responseState (sampleRate);
	responseToMain.publish ();
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::notify (IMessage* message)
{
	if (!message)
		return kInvalidArgument;
	const char* id = message->getMessageID ();
	if (!id || std::strcmp (id, ResponseMessage::kRequestId) != 0)
		return AudioEffect::notify (message);
	// Live only when the engine ran since the last answer.
	return sendResponse (responseToMain.update ());
}

//------------------------------------------------------------------------
tresult PlugProcessor::sendResponse (bool live)
{
	ResponseMessage::Reply reply;
	reply.live = live;
	reply.state = responseToMain.current ();
	// The rate the next blocks run at, for a display drawn from the parameters.
	reply.state.sampleRate = sampleRate;
	reply.active = activeForDisplay;
	if (!getPeer ())
		return kResultFalse;
	IPtr<IMessage> message = owned (allocateMessage ());
	if (!message || !message->getAttributes ())
		return kResultFalse;
	message->setMessageID (ResponseMessage::kReplyId);
	ResponseMessage::write (*message->getAttributes (), reply);
	return sendMessage (message);
}

} // namespace Vst
} // namespace Steinberg
