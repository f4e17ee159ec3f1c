// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-presets BUNDLE FOLDER
//
// Writes the factory presets as .vstpreset files into FOLDER/<vendor>/<plug-in
// name>/, the layout of the VST 3 preset folders, with vendor and name as the
// bundle's factory gives them. Each preset is made through the built bundle as
// a host makes one: a fresh instance, the values set by name through the
// controller's conversions and handed to the processor, then the processor's
// and the controller's state saved in the SDK's preset file format.
//------------------------------------------------------------------------
#include "vst3host/factorypresets.h"
#include "vst3host/module.h"
#include "vst3host/moduleinfo.h"
#include "vst3host/paramlookup.h"
#include "vst3host/plugin.h"
#include "vst3host/presetfile.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

int fail (const std::string& error)
{
	std::fprintf (stderr, "zelk-presets: %s\n", error.c_str ());
	return 1;
}

} // namespace

int main (int argc, char* argv[])
{
	namespace fs = std::filesystem;
	if (argc != 3)
	{
		std::fprintf (stderr, "usage: zelk-presets BUNDLE FOLDER\n");
		return 2;
	}
	const std::string bundle = argv[1];
	std::string error;
	auto module = vst3host::Module::load (bundle, error);
	if (!module)
		return fail (error);

	// Vendor and plug-in name as hosts read them from the factory.
	vst3host::ModuleInfo info;
	if (!vst3host::readModuleInfo (*module, bundle, info, error))
		return fail (error);
	std::string pluginName;
	for (const auto& ci : info.classes)
		if (ci.category == kVstAudioEffectClass)
		{
			pluginName = ci.name;
			break;
		}
	if (info.vendor.empty () || pluginName.empty ())
		return fail ("the factory names no vendor or no audio processor");

	const fs::path folder = fs::u8path (argv[2]) / fs::u8path (vst3host::presetFolderName (info.vendor)) /
	                        fs::u8path (vst3host::presetFolderName (pluginName));
	std::error_code ec;
	fs::create_directories (folder, ec);
	if (ec)
		return fail ("cannot make " + folder.u8string () + ": " + ec.message ());
	// A renamed preset must not leave its old file behind.
	for (const std::string& old : vst3host::listPresetFiles (folder.u8string ()))
		fs::remove (fs::u8path (old), ec);

	for (const vst3host::FactoryPreset& preset : vst3host::factoryPresets ())
	{
		auto plugin = vst3host::Plugin::create (*module, error);
		if (!plugin)
			return fail (error);
		auto controller = plugin->createController ();
		if (!controller)
			return fail ("the processor's controller could not be created");
		const vst3host::ParamLookup lookup (controller.get ());
		const std::string path = (folder / fs::u8path (std::string (preset.name) + ".vstpreset")).u8string ();
		const bool ok = vst3host::setParameters (*plugin, lookup, preset.settings, error) &&
		                vst3host::savePresetFile (path, *plugin, controller.get (), error);
		controller->terminate ();
		if (!ok)
			return fail (std::string (preset.name) + ": " + error);
	}
	std::printf ("wrote %zu presets to %s\n", vst3host::factoryPresets ().size (), folder.u8string ().c_str ());
	return 0;
}
