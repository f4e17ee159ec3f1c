// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// VST 3 preset files (.vstpreset), written and read with the SDK's own preset
// file format: a header naming the processor's class id, the processor's state
// chunk, the controller's state chunk and the chunk list.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>
#include <vector>

namespace vst3host {

class Plugin;

/** Writes the plug-in's current state to path: the processor's getState and
    the controller's (an empty chunk when it keeps no state of its own). */
bool savePresetFile (const std::string& path, const Plugin& plugin,
                     Steinberg::Vst::IEditController* controller, std::string& error);

/** Applies a preset file the way a host does: the processor's setState, then,
    with a controller, its setComponentState with the same bytes and its setState
    with its own chunk. A file that is not a preset, names another class or holds
    no processor state is refused before anything is changed. */
bool loadPresetFile (const std::string& path, const Plugin& plugin,
                     Steinberg::Vst::IEditController* controller, std::string& error);

/** A preset's name: its file name without the ".vstpreset" extension. */
std::string presetName (const std::string& path);

/** The .vstpreset files directly in folder, sorted by name (none when it does not exist). */
std::vector<std::string> listPresetFiles (const std::string& folder);

/** A vendor or plug-in name as the preset folders spell it: each of \ * ? / : < > |
    replaced by '_'. */
std::string presetFolderName (const std::string& name);

} // namespace vst3host
