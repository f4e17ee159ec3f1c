// SPDX-License-Identifier: GPL-3.0-or-later
// What a host hands process for one 64-bit stereo block, in place, when the
// test talks to the processor object directly.
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

struct StereoBlock
{
	Steinberg::Vst::AudioBusBuffers bus;
	Steinberg::Vst::ProcessData data;

	StereoBlock (double** channels, Steinberg::int32 numSamples)
	{
		bus.numChannels = 2;
		bus.channelBuffers64 = channels;
		data.symbolicSampleSize = Steinberg::Vst::kSample64;
		data.numSamples = numSamples;
		data.numInputs = data.numOutputs = 1;
		data.inputs = data.outputs = &bus;
	}
	StereoBlock (const StereoBlock&) = delete;
	StereoBlock& operator= (const StereoBlock&) = delete;
};
