// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The VST 3 module info (Contents/Resources/moduleinfo.json): what a host may
// read instead of loading the module. Built from a loaded module's factory and
// the snapshot images in its bundle, written as JSON5 laid out the way the SDK's
// own moduleinfo tool writes it.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/module.h"

#include "pluginterfaces/base/funknown.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vst3host {

struct ModuleInfo
{
	struct Snapshot
	{
		double scaleFactor = 1.0;
		std::string path; // relative to the bundle, with '/'
	};

	struct ClassInfo
	{
		std::string cid; // 32 hexadecimal digits, the four words of the class id in order
		std::string category;
		std::string name;
		std::string vendor;
		std::string version;
		std::string sdkVersion;
		std::vector<std::string> subCategories;
		uint32_t classFlags = 0;
		int32_t cardinality = 0;
		std::vector<Snapshot> snapshots;
	};

	std::string name;
	std::string version;
	std::string vendor;
	std::string url;
	std::string email;
	int32_t flags = 0;
	std::vector<ClassInfo> classes;
};

/** The module info of a loaded module: factory and class records as hosts read
    them (a class without a vendor gets the factory's), the module version from
    its audio processor class, the snapshots found in the bundle. */
bool readModuleInfo (const Module& module, const std::string& bundlePath, ModuleInfo& info,
                     std::string& error);

/** The class id as the module info and the preset files spell it: the four words
    in order, whatever this platform's byte layout. */
std::string classIdString (const Steinberg::TUID cid);

/** The snapshots of one class in a bundle: Contents/Resources/Snapshots/
    <cid>_snapshot.png (scale 1) and <cid>_snapshot_<factor>x.png, by scale factor. */
std::vector<ModuleInfo::Snapshot> findSnapshots (const std::string& bundlePath,
                                                 const std::string& cid);

/** The module info as JSON5 text: two-space indentation, a comma after every
    member and element, no newline at the end; an empty compatibility list. */
std::string toJson5 (const ModuleInfo& info);

} // namespace vst3host
