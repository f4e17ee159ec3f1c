// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Offline rendering through the plug-in.
//------------------------------------------------------------------------
#include "vst3host/render.h"

#include "vst3host/parameterchanges.h"
#include "vst3host/paramlookup.h"
#include "vst3host/plugin.h"
#include "vst3host/presetfile.h"
#include "vst3host/text.h"
#include "vst3host/wavfile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

//------------------------------------------------------------------------
bool parseParamSetting (const std::string& text, ParamSetting& setting, std::string& error)
{
	const auto equals = text.find ('=');
	if (equals == std::string::npos || equals == 0)
	{
		error = "expected Name=value, got \"" + text + "\"";
		return false;
	}
	setting.name = text.substr (0, equals);
	std::istringstream value (text.substr (equals + 1));
	if (!(value >> setting.plain))
	{
		error = "no number in \"" + text + "\"";
		return false;
	}
	return true;
}

//------------------------------------------------------------------------
bool readAutomationFile (const std::string& path, std::vector<AutomationPoint>& points,
                         std::string& error)
{
	std::ifstream file (path);
	if (!file)
	{
		error = "cannot read " + path;
		return false;
	}
	std::string line;
	int lineNumber = 0;
	while (std::getline (file, line))
	{
		++lineNumber;
		line = line.substr (0, line.find ('#'));
		std::istringstream fields (line);
		AutomationPoint point;
		if (!(fields >> point.seconds))
			continue; // blank or comment
		if (!(fields >> point.setting.name >> point.setting.plain) || point.seconds < 0)
		{
			error = path + ":" + std::to_string (lineNumber) + ": expected \"seconds name value\"";
			return false;
		}
		points.push_back (point);
	}
	return true;
}

//------------------------------------------------------------------------
bool render (const Module& module, const StereoAudio& input, StereoAudio& output,
             const RenderOptions& options, std::string& error)
{
	auto plugin = Plugin::create (module, error);
	if (!plugin)
		return false;
	auto controller = plugin->createController ();
	const ParamLookup lookup (controller.get ());
	if (!options.preset.empty () && !loadPresetFile (options.preset, *plugin, controller.get (), error))
		return false;

	struct TimedChange
	{
		int64 frame;
		ParamID id;
		ParamValue value;
	};
	std::vector<TimedChange> changes;
	for (const ParamSetting& setting : options.params)
	{
		TimedChange change {0, 0, 0.};
		if (!lookup.normalize (setting, change.id, change.value, error))
			return false;
		changes.push_back (change);
	}
	for (const AutomationPoint& point : options.automation)
	{
		TimedChange change {static_cast<int64> (std::llround (point.seconds * input.sampleRate)), 0, 0.};
		if (!lookup.normalize (point.setting, change.id, change.value, error))
			return false;
		changes.push_back (change);
	}
	std::stable_sort (changes.begin (), changes.end (),
	                  [] (const TimedChange& a, const TimedChange& b) { return a.frame < b.frame; });
	if (controller)
		controller->terminate ();

	const int32 blockSize = std::max (1, options.blockSize);
	const tresult started =
	    plugin->start (input.sampleRate, options.use64Bit ? kSample64 : kSample32, blockSize);
	if (started != kResultOk)
	{
		error = "the processor refused the processing setup";
		return false;
	}

	output = input;
	const int64 frames = static_cast<int64> (input.frames ());
	std::vector<float> in32[2], out32[2];
	for (int c = 0; c < 2; ++c)
	{
		in32[c].resize (static_cast<size_t> (blockSize));
		out32[c].resize (static_cast<size_t> (blockSize));
	}
	std::vector<double> out64[2] = {std::vector<double> (static_cast<size_t> (blockSize)),
	                                std::vector<double> (static_cast<size_t> (blockSize))};
	ParameterChanges queues (static_cast<int32> (changes.size () + 1));
	size_t nextChange = 0;
	for (int64 start = 0; start < frames; start += blockSize)
	{
		const int32 n = static_cast<int32> (std::min<int64> (blockSize, frames - start));
		tresult processed = kResultOk;
		queues.clear ();
		while (nextChange < changes.size () && changes[nextChange].frame < start + n)
		{
			const TimedChange& change = changes[nextChange++];
			queues.addChange (change.id, static_cast<int32> (std::max<int64> (0, change.frame - start)),
			                  change.value);
		}
		const double* sourceL = input.left.data () + start;
		const double* sourceR = input.right.data () + start;
		double* destL = output.left.data () + start;
		double* destR = output.right.data () + start;
		if (options.use64Bit)
		{
			double* in[2] = {const_cast<double*> (sourceL), const_cast<double*> (sourceR)};
			double* out[2] = {out64[0].data (), out64[1].data ()};
			processed = plugin->process (in, out, n, &queues);
			std::copy_n (out64[0].data (), n, destL);
			std::copy_n (out64[1].data (), n, destR);
		}
		else
		{
			std::transform (sourceL, sourceL + n, in32[0].begin (), [] (double x) { return static_cast<float> (x); });
			std::transform (sourceR, sourceR + n, in32[1].begin (), [] (double x) { return static_cast<float> (x); });
			float* in[2] = {in32[0].data (), in32[1].data ()};
			float* out[2] = {out32[0].data (), out32[1].data ()};
			processed = plugin->process (in, out, n, &queues);
			std::copy_n (out32[0].data (), n, destL);
			std::copy_n (out32[1].data (), n, destR);
		}
		if (processed != kResultOk)
		{
			plugin->stop ();
			error = "the processor failed a block at frame " + std::to_string (start);
			return false;
		}
		if (options.progress)
			options.progress (start + n, frames);
	}
	plugin->stop ();
	return true;
}

} // namespace vst3host
