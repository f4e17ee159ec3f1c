// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Base class for an audio effect component.
//------------------------------------------------------------------------
#include "public.sdk/source/vst/vstaudioeffect.h"

namespace Steinberg {
namespace Vst {

//------------------------------------------------------------------------
AudioEffect::AudioEffect ()
{
	// These values hold until the host calls setupProcessing; 32-bit matches the only sample size
	// canProcessSampleSize accepts.
	processSetup.maxSamplesPerBlock = 1024;
	processSetup.processMode = kRealtime;
	processSetup.sampleRate = 44100.0;
	processSetup.symbolicSampleSize = kSample32;
}

//------------------------------------------------------------------------
AudioBus* AudioEffect::addAudioInput (const TChar* name, SpeakerArrangement arr, BusType busType,
                                      int32 flags)
{
	auto* newBus = new AudioBus (name, busType, flags, arr);
	// The IPtr adopts the reference from new without adding one, so the list owns the bus, and the
	// returned pointer stays valid while the bus stays in the list.
	audioInputs.push_back (IPtr<Vst::Bus> (newBus, false));
	return newBus;
}

//------------------------------------------------------------------------
AudioBus* AudioEffect::addAudioOutput (const TChar* name, SpeakerArrangement arr, BusType busType,
                                       int32 flags)
{
	auto* newBus = new AudioBus (name, busType, flags, arr);
	audioOutputs.push_back (IPtr<Vst::Bus> (newBus, false));
	return newBus;
}

//------------------------------------------------------------------------
AudioBus* AudioEffect::getAudioInput (int32 index)
{
	// The check runs before at(), so an index outside the list gives nullptr instead of an
	// exception.
	if (index < 0 || index >= static_cast<int32> (audioInputs.size ()))
		return nullptr;
	// FCast yields nullptr when the stored bus is not an AudioBus.
	return FCast<AudioBus> (audioInputs.at (static_cast<size_t> (index)));
}

//------------------------------------------------------------------------
AudioBus* AudioEffect::getAudioOutput (int32 index)
{
	if (index < 0 || index >= static_cast<int32> (audioOutputs.size ()))
		return nullptr;
	return FCast<AudioBus> (audioOutputs.at (static_cast<size_t> (index)));
}

//------------------------------------------------------------------------
tresult PLUGIN_API AudioEffect::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                    SpeakerArrangement* outputs, int32 numOuts)
{
	if (numIns < 0 || numOuts < 0)
		return kInvalidArgument;
	if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
		return kInvalidArgument;
	// Any failed check here returns before a single bus changes. Asking for more arrangements than
	// there are buses is refused, but fewer is allowed: with two input buses and numIns 1, only
	// bus 0 changes and bus 1 keeps its arrangement.
	if (numIns > static_cast<int32> (audioInputs.size ()) ||
	    numOuts > static_cast<int32> (audioOutputs.size ()))
		return kResultFalse;

	for (int32 index = 0; index < numIns; ++index)
		if (auto* bus = getAudioInput (index))
			bus->setArrangement (inputs[index]);
	for (int32 index = 0; index < numOuts; ++index)
		if (auto* bus = getAudioOutput (index))
			bus->setArrangement (outputs[index]);
	return kResultTrue;
}

//------------------------------------------------------------------------
tresult PLUGIN_API AudioEffect::getBusArrangement (BusDirection dir, int32 index,
                                                   SpeakerArrangement& arr)
{
	// A missing list, or an index outside it, is kInvalidArgument; an entry that is not an
	// AudioBus gives kResultFalse.
	BusList* busList = getBusList (kAudio, dir);
	if (!busList || index < 0 || static_cast<int32> (busList->size ()) <= index)
		return kInvalidArgument;
	if (auto* audioBus = FCast<AudioBus> (busList->at (static_cast<size_t> (index))))
	{
		arr = audioBus->getArrangement ();
		return kResultTrue;
	}
	return kResultFalse;
}

//------------------------------------------------------------------------
tresult PLUGIN_API AudioEffect::canProcessSampleSize (int32 symbolicSampleSize)
{
	// This call is virtual, so setupProcessing asks any override that accepts 64-bit samples.
	return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

//------------------------------------------------------------------------
tresult PLUGIN_API AudioEffect::setupProcessing (ProcessSetup& newSetup)
{
	// Block size, mode and rate are taken before the sample size is checked, so a refused setup
	// still changes them, while symbolicSampleSize keeps its earlier value.
	processSetup.maxSamplesPerBlock = newSetup.maxSamplesPerBlock;
	processSetup.processMode = newSetup.processMode;
	processSetup.sampleRate = newSetup.sampleRate;

	if (canProcessSampleSize (newSetup.symbolicSampleSize) != kResultTrue)
		return kResultFalse;

	processSetup.symbolicSampleSize = newSetup.symbolicSampleSize;
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
