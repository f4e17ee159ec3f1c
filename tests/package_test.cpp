// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows package as a person unpacks it: the module loads under Wine from
// the unpacked bundle folder, processes, reads its own module info, and every
// packaged preset loads into it.
#include "vst3host/factorypresets.h"
#include "vst3host/json5.h"
#include "vst3host/module.h"
#include "vst3host/moduleinfo.h"
#include "vst3host/plugin.h"
#include "vst3host/presetfile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Steinberg;

namespace {

namespace fs = std::filesystem;

// The package root comes from a compile-time definition, and the bundle folder sits directly
// inside it.
const std::string kPackage = ZELK_PACKAGE_PATH;
const std::string kBundle = kPackage + "/Zelk_Phaser.vst3";

// Reads the whole file as bytes. An unreadable file gives an empty string.
std::string readFile (const fs::path& path)
{
	std::ifstream file (path, std::ios::binary);
	return std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
}

// Each byte goes through unsigned char so values above 127 never reach tolower as negatives. The
// folding lets Windows paths compare regardless of case.
std::string lower (std::string text)
{
	std::transform (text.begin (), text.end (), text.begin (),
	                [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
	return text;
}

// Returns the path the loader actually used for the handle. The returned length excludes the
// terminator, and the wide path is converted to UTF-8.
std::string loadedPath (void* handle)
{
	wchar_t path[4096] = {};
	const DWORD length = GetModuleFileNameW (static_cast<HMODULE> (handle), path, 4096);
	return fs::path (std::wstring (path, length)).u8string ();
}

class PackageTest : public ::testing::Test
{
protected:
	// Each test loads the module afresh. A failed load stops the test before module is used.
	void SetUp () override
	{
		std::string error;
		module = vst3host::Module::load (kBundle, error);
		ASSERT_TRUE (module) << error;
	}
	std::unique_ptr<vst3host::Module> module;
};

TEST_F (PackageTest, ModuleLoadsAndProcessesFromTheUnpackedFolder)
{
	// Proves the binary came from inside the unpacked bundle and not from another copy, compared
	// case-insensitively.
	EXPECT_EQ (lower (loadedPath (module->nativeHandle ())),
	           lower (vst3host::Module::modulePathInBundle (kBundle)));

	std::string error;
	auto plugin = vst3host::Plugin::create (*module, error);
	ASSERT_TRUE (plugin) << error;
	ASSERT_EQ (plugin->start (48000.0), kResultOk);
	std::vector<float> left (256), right (256);
	// Both channels get the same 256-sample sine, stepping 0.05 radians per sample. It is
	// processed in place, with the same buffers given as input and output.
	for (size_t i = 0; i < left.size (); ++i)
		left[i] = right[i] = static_cast<float> (std::sin (0.05 * static_cast<double> (i)));
	float* channels[2] = {left.data (), right.data ()};
	EXPECT_EQ (plugin->process (channels, channels, 256), kResultOk);
	// The output must be finite everywhere and not all silence.
	EXPECT_TRUE (std::all_of (left.begin (), left.end (), [] (float x) { return std::isfinite (x); }));
	EXPECT_TRUE (std::any_of (left.begin (), left.end (), [] (float x) { return x != 0.0f; }));
}

TEST_F (PackageTest, ModuleInfoInTheBundleNamesItsClasses)
{
	vst3host::Json5Value root;
	std::string error;
	ASSERT_TRUE (vst3host::parseJson5 (
	    readFile (fs::u8path (kBundle) / "Contents" / "Resources" / "moduleinfo.json"), root, error))
	    << error;
	vst3host::ModuleInfo info;
	// The class ids in the file, in order, must match those the module info reader reports, index
	// by index.
	ASSERT_TRUE (vst3host::readModuleInfo (*module, kBundle, info, error)) << error;
	const vst3host::Json5Value* classes = root.find ("Classes");
	ASSERT_NE (classes, nullptr);
	ASSERT_EQ (classes->items.size (), info.classes.size ());
	for (size_t i = 0; i < info.classes.size (); ++i)
		EXPECT_EQ (classes->items[i].find ("CID")->text, info.classes[i].cid);
}

TEST_F (PackageTest, EveryPackagedPresetLoads)
{
	// One file is expected per factory preset.
	const auto files = vst3host::listPresetFiles (kPackage + "/VST3 Presets/Morvane Soft/zelk Phaser");
	EXPECT_EQ (files.size (), vst3host::factoryPresets ().size ());
	for (const std::string& file : files)
	{
		SCOPED_TRACE (file);
		std::string error;
		// Each file gets a new plugin, so state from one preset cannot carry into the next.
		auto plugin = vst3host::Plugin::create (*module, error);
		ASSERT_TRUE (plugin) << error;
		auto controller = plugin->createController ();
		EXPECT_TRUE (vst3host::loadPresetFile (file, *plugin, controller.get (), error)) << error;
		// A controller may not have been created; terminate only runs on one that was.
		if (controller)
			controller->terminate ();
	}
}

TEST_F (PackageTest, InstallTextNamesTheVst3Folders)
{
	const std::string text = readFile (fs::u8path (kPackage) / "INSTALL.txt");
	// The install text must name the per-user and system VST3 folders and the preset subfolder,
	// and use Windows line ends.
	for (const char* folder : {"%LOCALAPPDATA%\\Programs\\Common\\VST3", "C:\\Program Files\\Common Files\\VST3",
	                           "VST3 Presets\\Morvane Soft\\zelk Phaser"})
		EXPECT_NE (text.find (folder), std::string::npos) << folder;
	EXPECT_NE (text.find ("\r\n"), std::string::npos) << "Windows line ends";
}

} // namespace
