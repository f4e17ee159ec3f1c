// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Parameters by title and plain value, converted the way a host converts them:
// through the controller's own plainParamToNormalized.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/render.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <map>
#include <string>
#include <vector>

namespace vst3host {

class Plugin;

class ParamLookup
{
public:
	/** Reads the controller's parameter list (titles compared case-insensitively). */
	explicit ParamLookup (Steinberg::Vst::IEditController* controller);

	/** The id and normalized value of a setting; false, with error, for an unknown name. */
	bool normalize (const ParamSetting& setting, Steinberg::Vst::ParamID& id,
	                Steinberg::Vst::ParamValue& normalized, std::string& error) const;

private:
	Steinberg::Vst::IEditController* controller;
	std::map<std::string, Steinberg::Vst::ParamID> ids;
};

/** Sets values by name the way a host does before saving a preset: one short
    silent block carrying them as parameter changes, processing stopped again
    afterwards, so the processor's state holds them. */
bool setParameters (Plugin& plugin, const ParamLookup& lookup,
                    const std::vector<ParamSetting>& settings, std::string& error);

} // namespace vst3host
