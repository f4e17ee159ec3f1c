// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-host: the presets of a plug-in, listed with their values.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/module.h"

#include <string>

/** Prints the .vstpreset files in folder, or, when folder is empty, those in the
    Linux preset folders of the module's plug-in ($HOME/.vst3/presets/<vendor>/
    <name>/, /usr/share/vst3/presets/..., /usr/local/share/vst3/presets/...),
    each loaded into a fresh instance and shown with its parameter values.
    Returns false when a preset in a folder given by name does not load. */
bool printPresets (const vst3host::Module& module, const std::string& bundle, const std::string& folder);
