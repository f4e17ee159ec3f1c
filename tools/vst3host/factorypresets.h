// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The factory presets: names and plain values by parameter name. The preset
// files are made from this table through the built bundle (zelk-presets), and
// the tests check each file against it.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/render.h"

#include <vector>

namespace vst3host {

struct FactoryPreset
{
	const char* name; // also the file name, without ".vstpreset"
	std::vector<ParamSetting> settings;
};

const std::vector<FactoryPreset>& factoryPresets ();

} // namespace vst3host
