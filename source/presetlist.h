// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The presets the editor offers, in menu order: the factory presets the module
// carries, then the .vstpreset files of this plug-in in the user's preset
// folder, sorted by name, each subfolder after the presets beside it. Also the
// rules for a name the user types, and saving and deleting user presets.
//------------------------------------------------------------------------
#pragma once

#include "paramstate.h"

#include "pluginterfaces/base/funknown.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

struct PresetEntry
{
	std::string name;                // shown, UTF-8 (bytes of another encoding as U+FFFD)
	std::vector<std::string> folder; // the subfolders it is in, outermost first
	std::filesystem::path file;      // empty for a factory preset
	bool factory = false;
	bool readable = true;            // false: listed, but cannot be loaded
	ParamState state;
};

/** The per-user preset folder of this plug-in: ~/.vst3/presets/<vendor>/<name>/
    on Linux, Documents\VST3 Presets\<vendor>\<name>\ on Windows; empty when the
    home or documents folder is unknown. */
std::filesystem::path userPresetFolder ();

enum class PresetNameProblem
{
	kNone,
	kEmpty,
	kSeparator,  // / or backslash
	kForbidden,  // a control character, one of < > : " | ? *, or not UTF-8
	kReserved,   // a device name (CON, NUL, COM1 ...), "." or "..", or ending in a dot or space
	kTooLong,
};

/** Whether name can be a preset file name, the same on every platform so
    presets move between machines. */
PresetNameProblem checkPresetName (const std::string& name);
const char* describe (PresetNameProblem problem);

class PresetList
{
public:
	/** toNormalized converts a plain value of a parameter (the controller's own
	    conversion, as a host would use). */
	PresetList (const FUID& classId, std::function<double (ParamID, double)> toNormalized);

	/** The factory presets, then the user folder scanned anew (subfolders too).
	    Files of other plug-ins are left out, and so are the installed copies of
	    the factory presets (same name, same values); files that cannot be read
	    are listed as unreadable. An empty folder path lists the factory presets
	    only. */
	void scan (const std::filesystem::path& userFolder);

	const std::vector<PresetEntry>& entries () const { return list; }
	int32 size () const { return static_cast<int32> (list.size ()); }

	/** The readable preset after (step 1) or before (step -1) index in menu
	    order, wrapping round; from -1 stepping forward gives the first and
	    backward the last. -1 when none is readable. */
	int32 step (int32 index, int32 direction) const;

	/** The index of the entry for a file or a factory preset name; -1 if none. */
	int32 find (const std::filesystem::path& file) const;
	int32 findFactory (const std::string& name) const;

	/** Where a preset of this name is saved (the top of the user folder). */
	static std::filesystem::path fileFor (const std::filesystem::path& userFolder, const std::string& name);

	/** Writes state as a preset file, made atomically; creates the folder. */
	bool save (const std::filesystem::path& file, const ParamState& state) const;

private:
	void scanFolder (const std::filesystem::path& folder, std::vector<std::string>& path, int depth);
	/** A file of a factory preset's name holding exactly its values. */
	bool isFactoryCopy (const PresetEntry& entry) const;

	FUID classId;
	std::function<double (ParamID, double)> toNormalized;
	std::vector<PresetEntry> list;
};

} // namespace Vst
} // namespace Steinberg
