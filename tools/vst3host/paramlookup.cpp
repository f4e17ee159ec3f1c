// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Parameters by title and plain value.
//------------------------------------------------------------------------
#include "vst3host/paramlookup.h"

#include "vst3host/parameterchanges.h"
#include "vst3host/plugin.h"
#include "vst3host/text.h"

#include <algorithm>
#include <cctype>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

namespace {

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string lower (std::string text)
{
	std::transform (text.begin (), text.end (), text.begin (),
	                [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
	return text;
}

} // namespace

//------------------------------------------------------------------------
ParamLookup::ParamLookup (IEditController* controller) : controller (controller)
{
	// A null controller leaves the map empty, so normalize fails on the name and never calls
	// through the null pointer.
	const int32 count = controller ? controller->getParameterCount () : 0;
	for (int32 i = 0; i < count; ++i)
	{
		ParameterInfo info {};
		// Parameters whose info cannot be read are skipped; if two titles match once lowercased,
		// the later index wins.
		if (controller->getParameterInfo (i, info) == kResultOk)
			ids[lower (utf16ToUtf8 (info.title))] = info.id;
	}
}

//------------------------------------------------------------------------
bool ParamLookup::normalize (const ParamSetting& setting, ParamID& id, ParamValue& normalized,
                             std::string& error) const
{
	const auto found = ids.find (lower (setting.name));
	if (found == ids.end ())
	{
		error = "no parameter named \"" + setting.name + "\"";
		return false;
	}
	id = found->second;
	normalized = controller->plainParamToNormalized (id, setting.plain);
	return true;
}

//------------------------------------------------------------------------
bool setParameters (Plugin& plugin, const ParamLookup& lookup,
                    const std::vector<ParamSetting>& settings, std::string& error)
{
	// One queue per setting, and at least one; settings naming the same parameter share a queue.
	ParameterChanges changes (static_cast<int32> (settings.size () + 1));
	for (const ParamSetting& setting : settings)
	{
		ParamID id = 0;
		ParamValue value = 0.0;
		if (!lookup.normalize (setting, id, value, error))
			return false;
		changes.addChange (id, 0, value);
	}
	// A 16-frame block at 48000 Hz, zeroed so it is silent, with the same buffers as input and
	// output.
	constexpr int32 kFrames = 16;
	if (plugin.start (48000.0, kSample32, kFrames) != kResultOk)
	{
		error = "the processor refused the processing setup";
		return false;
	}
	float left[kFrames] = {};
	float right[kFrames] = {};
	float* channels[2] = {left, right};
	plugin.process (channels, channels, kFrames, &changes);
	// Processing ends here, but the processor's state keeps the values from the block.
	plugin.stop ();
	return true;
}

} // namespace vst3host
