// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-moduleinfo BUNDLE [OUTPUT]
//
// Writes the bundle's module info (default BUNDLE/Contents/Resources/
// moduleinfo.json) from the built module itself, loaded the way a host loads
// it, so the file cannot disagree with the factory.
//------------------------------------------------------------------------
#include "vst3host/module.h"
#include "vst3host/moduleinfo.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main (int argc, char* argv[])
{
	if (argc != 2 && argc != 3)
	{
		std::fprintf (stderr, "usage: zelk-moduleinfo BUNDLE [OUTPUT]\n");
		return 2;
	}
	const std::string bundle = argv[1];
	const std::string output =
	    argc == 3 ? argv[2] : bundle + "/Contents/Resources/moduleinfo.json";

	std::string error;
	vst3host::ModuleInfo info;
	{
		auto module = vst3host::Module::load (bundle, error);
		if (!module || !vst3host::readModuleInfo (*module, bundle, info, error))
		{
			std::fprintf (stderr, "zelk-moduleinfo: %s\n", error.c_str ());
			return 1;
		}
	}
	const std::string text = vst3host::toJson5 (info);

	const auto path = std::filesystem::u8path (output);
	std::ofstream file (path, std::ios::binary | std::ios::trunc);
	file << text;
	file.close ();
	if (!file)
	{
		std::fprintf (stderr, "zelk-moduleinfo: cannot write %s\n", output.c_str ());
		return 1;
	}
	std::printf ("wrote %s\n", output.c_str ());
	return 0;
}
