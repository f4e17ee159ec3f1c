// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-host: the presets of a plug-in.
//------------------------------------------------------------------------
#include "zelk-host-presets.h"

#include "vst3host/moduleinfo.h"
#include "vst3host/plugin.h"
#include "vst3host/presetfile.h"
#include "vst3host/text.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// "Level -4.00 dB, Frequency 900 Hz, ..., Bypass Off" from the controller.
std::string describeValues (IEditController* controller)
{
	std::string text;
	const int32 count = controller->getParameterCount ();
	for (int32 i = 0; i < count; ++i)
	{
		ParameterInfo info {};
		String128 value {};
		if (controller->getParameterInfo (i, info) != kResultOk ||
		    controller->getParamStringByValue (info.id, controller->getParamNormalized (info.id), value) != kResultOk)
			continue;
		if (!text.empty ())
			text += ", ";
		text += vst3host::utf16ToUtf8 (info.title) + " " + vst3host::utf16ToUtf8 (value);
		const std::string units = vst3host::utf16ToUtf8 (info.units);
		if (!units.empty ())
			text += " " + units;
	}
	return text;
}

} // namespace

//------------------------------------------------------------------------
bool printPresets (const vst3host::Module& module, const std::string& bundle, const std::string& folder)
{
	std::vector<std::string> folders;
	if (!folder.empty ())
		folders.push_back (folder);
	else
	{
		std::string error;
		vst3host::ModuleInfo info;
		if (!vst3host::readModuleInfo (module, bundle, info, error))
		{
			std::fprintf (stderr, "zelk-host: %s\n", error.c_str ());
			return false;
		}
		std::string name;
		for (const auto& ci : info.classes)
			if (ci.category == kVstAudioEffectClass && name.empty ())
				name = ci.name;
		const std::string tail = "/" + vst3host::presetFolderName (info.vendor) + "/" +
		                         vst3host::presetFolderName (name);
		if (const char* home = std::getenv ("HOME"))
			folders.push_back (std::string (home) + "/.vst3/presets" + tail);
		folders.push_back ("/usr/share/vst3/presets" + tail);
		folders.push_back ("/usr/local/share/vst3/presets" + tail);
	}

	bool ok = true;
	for (const std::string& where : folders)
	{
		const auto files = vst3host::listPresetFiles (where);
		if (files.empty () && folder.empty ())
			continue;
		std::printf ("\npresets in %s: %zu\n", where.c_str (), files.size ());
		for (const std::string& file : files)
		{
			std::string error;
			auto plugin = vst3host::Plugin::create (module, error);
			auto controller = plugin ? plugin->createController () : nullptr;
			if (controller && vst3host::loadPresetFile (file, *plugin, controller.get (), error))
				std::printf ("  %s: %s\n", vst3host::presetName (file).c_str (),
				            describeValues (controller.get ()).c_str ());
			else
			{
				std::printf ("  %s: does not load: %s\n", vst3host::presetName (file).c_str (),
				            error.empty () ? "no controller" : error.c_str ());
				ok = false;
			}
			if (controller)
				controller->terminate ();
		}
	}
	// A preset of the user's that does not load is reported; only a folder asked
	// for by name makes that an error.
	return ok || folder.empty ();
}
