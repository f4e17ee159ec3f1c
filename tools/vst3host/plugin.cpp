// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// One plug-in instance driven the way a host drives it.
//------------------------------------------------------------------------
#include "vst3host/plugin.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

namespace {

// The SDK's host application object is made to live as long as the
// process (its release deletes nothing): one for every instance.
FUnknown* sharedHostApplication ()
{
	// One instance per process, built on the first call and shared by every plug-in and
	// controller.
	static HostApplication host;
	return &host;
}

} // namespace

//------------------------------------------------------------------------
std::unique_ptr<Plugin> Plugin::create (const Module& module, std::string& error)
{
	// Held in a unique_ptr, so each early return runs the destructor, which releases whatever was
	// acquired so far.
	std::unique_ptr<Plugin> plugin (new Plugin ());
	// The destructor releases this pointer.
	plugin->factory = module.getFactory ();
	if (!plugin->factory)
	{
		error = "no factory";
		return nullptr;
	}
	plugin->hostApp = sharedHostApplication ();

	PClassInfo info;
	// Only the first class in the audio effect category is tried: the break comes whether or not
	// createInstance succeeds.
	for (int32 i = 0; i < plugin->factory->countClasses (); ++i)
	{
		if (plugin->factory->getClassInfo (i, &info) != kResultOk ||
		    std::strcmp (info.category, kVstAudioEffectClass) != 0)
			continue;
		void* obj = nullptr;
		if (plugin->factory->createInstance (info.cid, IComponent::iid, &obj) == kResultOk)
		{
			plugin->componentPtr = static_cast<IComponent*> (obj);
			std::memcpy (plugin->cid, info.cid, sizeof (TUID));
		}
		break;
	}
	if (!plugin->componentPtr)
	{
		error = "no audio processor class could be created";
		return nullptr;
	}
	// The queried interface holds its own reference, which the destructor releases apart from
	// componentPtr.
	if (plugin->componentPtr->queryInterface (IAudioProcessor::iid,
	                                          reinterpret_cast<void**> (&plugin->processorPtr)) != kResultOk)
	{
		error = "the component offers no IAudioProcessor";
		return nullptr;
	}
	// initialized is set only after success, so terminate never follows a failed initialize.
	if (plugin->componentPtr->initialize (plugin->hostApp) != kResultOk)
	{
		error = "initialize failed";
		return nullptr;
	}
	plugin->initialized = true;
	return plugin;
}

//------------------------------------------------------------------------
Plugin::~Plugin ()
{
	// Stop first, then terminate, then release the processor and the component, and the factory
	// last.
	stop ();
	if (initialized)
		componentPtr->terminate ();
	if (processorPtr)
		processorPtr->release ();
	if (componentPtr)
		componentPtr->release ();
	if (factory)
		factory->release ();
}

//------------------------------------------------------------------------
tresult Plugin::start (double sampleRate, int32 symbolicSampleSize, int32 maxSamplesPerBlock)
{
	// Stopping first lets start be called again: the plug-in is inactive before its new setup.
	stop ();
	// As hosts do before a setup: the buses as stereo, and both active. A
	// plug-in that keeps its own arrangement still gets its setup.
	SpeakerArrangement stereo = SpeakerArr::kStereo;
	// These results are ignored; setupProcessing below is what decides.
	processorPtr->setBusArrangements (&stereo, 1, &stereo, 1);
	componentPtr->activateBus (kAudio, kInput, 0, true);
	componentPtr->activateBus (kAudio, kOutput, 0, true);
	ProcessSetup setup {};
	setup.processMode = kRealtime;
	setup.symbolicSampleSize = symbolicSampleSize;
	setup.maxSamplesPerBlock = maxSamplesPerBlock;
	setup.sampleRate = sampleRate;
	// The setup goes in while the component is inactive; on failure nothing has been activated.
	tresult result = processorPtr->setupProcessing (setup);
	if (result != kResultOk)
		return result;
	result = componentPtr->setActive (true);
	if (result != kResultOk)
		return result;
	// Set only after success, so stop deactivates only what was activated.
	active = true;
	// Plug-ins may answer kNotImplemented here; hosts go on regardless.
	processorPtr->setProcessing (true);
	processing = true;
	return kResultOk;
}

//------------------------------------------------------------------------
void Plugin::stop ()
{
	// Clearing the flags makes stop harmless to repeat, as when the destructor follows an explicit
	// stop.
	if (processing)
		processorPtr->setProcessing (false);
	processing = false;
	if (active)
		componentPtr->setActive (false);
	active = false;
}

//------------------------------------------------------------------------
template <typename Sample>
tresult Plugin::processBlock (Sample** in, Sample** out, int32 numSamples, int32 symbolicSampleSize,
                              IParameterChanges* changes, uint64 inputSilenceFlags,
                              uint64* outputSilenceFlags)
{
	// Always one stereo bus each way.
	AudioBusBuffers input;
	AudioBusBuffers output;
	input.numChannels = 2;
	output.numChannels = 2;
	input.silenceFlags = inputSilenceFlags;
	// Chosen at compile time by sample size: float goes to the 32-bit buffers, double to the
	// 64-bit ones.
	if constexpr (sizeof (Sample) == sizeof (Sample32))
	{
		input.channelBuffers32 = in;
		output.channelBuffers32 = out;
	}
	else
	{
		input.channelBuffers64 = in;
		output.channelBuffers64 = out;
	}

	// Apart from the fields set here, ProcessData keeps its defaults: no events, no output
	// parameter changes and no process context.
	ProcessData data;
	data.processMode = kRealtime;
	data.symbolicSampleSize = symbolicSampleSize;
	data.numSamples = numSamples;
	data.numInputs = 1;
	data.numOutputs = 1;
	data.inputs = &input;
	data.outputs = &output;
	data.inputParameterChanges = changes;
	const tresult result = processorPtr->process (data);
	// Read after process, since the processor may set the output silence flags.
	if (outputSilenceFlags)
		*outputSilenceFlags = output.silenceFlags;
	return result;
}

//------------------------------------------------------------------------
tresult Plugin::process (float** in, float** out, int32 numSamples, IParameterChanges* changes,
                         uint64 inputSilenceFlags, uint64* outputSilenceFlags)
{
	return processBlock (in, out, numSamples, kSample32, changes, inputSilenceFlags, outputSilenceFlags);
}

//------------------------------------------------------------------------
tresult Plugin::process (double** in, double** out, int32 numSamples, IParameterChanges* changes,
                         uint64 inputSilenceFlags, uint64* outputSilenceFlags)
{
	return processBlock (in, out, numSamples, kSample64, changes, inputSilenceFlags, outputSilenceFlags);
}

//------------------------------------------------------------------------
tresult Plugin::getState (std::vector<uint8_t>& bytes) const
{
	// Reference counted, so it is released at the end rather than deleted.
	auto* stream = new MemoryStream ();
	const tresult result = componentPtr->getState (stream);
	int64 size = 0;
	// Seeking to the end yields the byte count; whatever was written is copied even when getState
	// failed, and the result is returned apart.
	stream->seek (0, IBStream::kIBSeekEnd, &size);
	bytes.assign (reinterpret_cast<const uint8_t*> (stream->getData ()),
	              reinterpret_cast<const uint8_t*> (stream->getData ()) + size);
	stream->release ();
	return result;
}

//------------------------------------------------------------------------
tresult Plugin::setState (const std::vector<uint8_t>& bytes) const
{
	auto* stream = new MemoryStream ();
	int32 written = 0;
	// With no bytes nothing is written, and setState gets an empty stream.
	if (!bytes.empty ())
		stream->write (const_cast<uint8_t*> (bytes.data ()), static_cast<int32> (bytes.size ()), &written);
	// Writing leaves the position at the end; without rewinding, setState would read nothing.
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	const tresult result = componentPtr->setState (stream);
	stream->release ();
	return result;
}

//------------------------------------------------------------------------
IPtr<IEditController> Plugin::createController () const
{
	TUID controllerCid;
	if (componentPtr->getControllerClassId (controllerCid) != kResultOk)
		return nullptr;
	void* obj = nullptr;
	if (factory->createInstance (controllerCid, IEditController::iid, &obj) != kResultOk)
		return nullptr;
	// false takes over the reference createInstance returned without adding another.
	IPtr<IEditController> controller (static_cast<IEditController*> (obj), false);
	// On failure the IPtr releases the new instance as null is returned.
	if (controller->initialize (hostApp) != kResultOk)
		return nullptr;
	return controller;
}

} // namespace vst3host
