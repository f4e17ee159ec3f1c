// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// One plug-in instance driven the way a host drives it: the processor found
// by its category in the factory, its controller by the class id it names,
// processing set up and activated, blocks processed, state exchanged.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/module.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vst3host {

class Plugin
{
public:
	/** Creates and initialises the module's audio processor (the class in the
	    "Audio Module Class" category). Null, with error filled, on failure. */
	static std::unique_ptr<Plugin> create (const Module& module, std::string& error);

	/** Stops processing, deactivates, terminates and releases everything. */
	~Plugin ();

	Steinberg::Vst::IComponent* component () const { return componentPtr; }
	Steinberg::Vst::IAudioProcessor* processor () const { return processorPtr; }
	/** The processor's class id, as the factory lists it (preset files name it). */
	const Steinberg::TUID& classId () const { return cid; }

	/** setupProcessing, setActive (true) and setProcessing (true), as a host does
	    before the first block. Returns the first result that is not ok. */
	Steinberg::tresult start (double sampleRate,
	                          Steinberg::int32 symbolicSampleSize = Steinberg::Vst::kSample32,
	                          Steinberg::int32 maxSamplesPerBlock = 4096);
	/** setProcessing (false) and setActive (false). */
	void stop ();

	/** One stereo block; in and out may be the same buffers (in place). */
	Steinberg::tresult process (float** in, float** out, Steinberg::int32 numSamples,
	                            Steinberg::Vst::IParameterChanges* changes = nullptr,
	                            Steinberg::uint64 inputSilenceFlags = 0,
	                            Steinberg::uint64* outputSilenceFlags = nullptr);
	Steinberg::tresult process (double** in, double** out, Steinberg::int32 numSamples,
	                            Steinberg::Vst::IParameterChanges* changes = nullptr,
	                            Steinberg::uint64 inputSilenceFlags = 0,
	                            Steinberg::uint64* outputSilenceFlags = nullptr);

	/** The processor's state as bytes (IComponent::getState into a memory stream). */
	Steinberg::tresult getState (std::vector<uint8_t>& bytes) const;
	/** Hands bytes to the processor's IComponent::setState. */
	Steinberg::tresult setState (const std::vector<uint8_t>& bytes) const;

	/** Creates and initialises the controller the processor names. Null on failure.
	    The caller owns the returned reference (and terminates it). */
	Steinberg::IPtr<Steinberg::Vst::IEditController> createController () const;

	/** The host context handed to the plug-in's initialize. */
	Steinberg::FUnknown* hostContext () const { return hostApp; }

private:
	Plugin () = default;

	template <typename Sample>
	Steinberg::tresult processBlock (Sample** in, Sample** out, Steinberg::int32 numSamples,
	                                 Steinberg::int32 symbolicSampleSize,
	                                 Steinberg::Vst::IParameterChanges* changes,
	                                 Steinberg::uint64 inputSilenceFlags,
	                                 Steinberg::uint64* outputSilenceFlags);

	Steinberg::IPluginFactory* factory = nullptr;
	Steinberg::TUID cid {};
	Steinberg::FUnknown* hostApp = nullptr;
	Steinberg::Vst::IComponent* componentPtr = nullptr;
	Steinberg::Vst::IAudioProcessor* processorPtr = nullptr;
	bool initialized = false;
	bool active = false;
	bool processing = false;
};

} // namespace vst3host
