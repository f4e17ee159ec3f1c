// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The factory presets, by parameter name, from the table the module carries.
//------------------------------------------------------------------------
#include "vst3host/factorypresets.h"

#include "factorypresetvalues.h"

namespace vst3host {

const std::vector<FactoryPreset>& factoryPresets ()
{
	static const std::vector<FactoryPreset> presets = [] {
		using namespace Steinberg::Vst;
		std::vector<FactoryPreset> result;
		for (const FactoryPresetValues& preset : kFactoryPresets)
		{
			FactoryPreset entry {preset.name, {}};
			for (ParamID id = 0; id < kNumParams; ++id)
				entry.settings.push_back ({kParamTitles[id], preset.plain[id]});
			result.push_back (std::move (entry));
		}
		return result;
	}();
	return presets;
}

} // namespace vst3host
