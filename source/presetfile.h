// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// .vstpreset files of this plug-in, read and written by the module itself: the
// header naming the processor's class id, the processor's 68-byte state chunk,
// an empty controller chunk (a preset holds the sound, not the editor's zoom:
// an empty chunk leaves the zoom as it is) and the chunk list, as hosts write
// them.
//------------------------------------------------------------------------
#pragma once

#include "paramstate.h"

#include "pluginterfaces/base/funknown.h"

#include <filesystem>
#include <string>

namespace Steinberg {
namespace Vst {
namespace Presets {

enum class ReadResult
{
	kOk,
	kUnreadable,  // cannot be opened or read, or too large to be a preset
	kNotAPreset,  // no preset header or chunk list
	kOtherClass,  // a preset of another plug-in
	kBadState,    // no processor state, or one the state reader refuses
};

/** The whole file for a state: what getState would write, in the preset format. */
std::string encode (const FUID& classId, const ParamState& state);

/** Reads a preset's processor state, all or nothing: state changes only on kOk. */
ReadResult decode (const std::string& bytes, const FUID& classId, ParamState& state);
ReadResult readFile (const std::filesystem::path& path, const FUID& classId, ParamState& state);

/** Writes bytes to path through a temporary file in the same folder and a
    rename, so the file is either the old one or the whole new one. */
bool writeFileAtomically (const std::filesystem::path& path, const std::string& bytes);

} // namespace Presets
} // namespace Vst
} // namespace Steinberg
