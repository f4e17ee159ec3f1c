// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Offline rendering: a whole stereo signal through the plug-in in host-sized
// blocks, with parameters set by name and plain value, and optional automation.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/module.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vst3host {

struct StereoAudio;

/** A parameter value by title (case-insensitive) and plain value in its units. */
struct ParamSetting
{
	std::string name;
	double plain = 0.0;
};

/** A parameter change at a time in seconds from the start of the signal. */
struct AutomationPoint
{
	double seconds = 0.0;
	ParamSetting setting;
};

struct RenderOptions
{
	bool use64Bit = false;
	int blockSize = 512;
	std::string preset;                       // a .vstpreset loaded before processing starts
	std::vector<ParamSetting> params;         // applied from the first sample, over the preset
	std::vector<AutomationPoint> automation;  // any order
	// Called after each block with the frames done so far and the total.
	std::function<void (int64_t done, int64_t total)> progress;
};

/** Parses "Name=value". */
bool parseParamSetting (const std::string& text, ParamSetting& setting, std::string& error);

/** Reads an automation file: one "seconds name value" per line, '#' starts a comment. */
bool readAutomationFile (const std::string& path, std::vector<AutomationPoint>& points,
                         std::string& error);

/** Renders input through the module's processor at input.sampleRate. */
bool render (const Module& module, const StereoAudio& input, StereoAudio& output,
             const RenderOptions& options, std::string& error);

} // namespace vst3host
