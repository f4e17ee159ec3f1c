// SPDX-License-Identifier: GPL-3.0-or-later
// The bundle's resources folder: derived from module paths, kept by the
// editor library's platform layer, and found by the module a host has loaded,
// from the built bundle and from a copy of it in a folder with a long,
// non-ASCII path.
#include "bundle.h"
#include "resourcepath.h"
#include "vst3host/module.h"

#include "vstgui/lib/platform/platformfactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace fs = std::filesystem;

namespace {

VSTGUI::IPlatformFactory& platform ()
{
	return VSTGUI::getPlatformFactory ();
}

// Over the 260 characters of a classic Windows path buffer.
const std::string kLongFolder = "C:\\" + std::string (280, 'p');

TEST (ResourcesFolderTest, FromModulePath)
{
	struct Case
	{
		char separator;
		std::string modulePath;
		std::string folder;
	};
	const Case cases[] = {
	    {'\\', "C:\\Plugins\\Zelk_Phaser.vst3\\Contents\\x86_64-win\\Zelk_Phaser.vst3",
	     "C:\\Plugins\\Zelk_Phaser.vst3\\Contents\\Resources\\"},
	    {'\\', kLongFolder + "\\Zelk_Phaser.vst3\\Contents\\x86_64-win\\Zelk_Phaser.vst3",
	     kLongFolder + "\\Zelk_Phaser.vst3\\Contents\\Resources\\"},
	    // UTF-8 passes through byte for byte
	    {'\\', "D:\\M\xC3\xBCsik\\\xE6\x97\xA5\xE6\x9C\xAC\\Zelk_Phaser.vst3\\Contents\\x86_64-win\\Zelk_Phaser.vst3",
	     "D:\\M\xC3\xBCsik\\\xE6\x97\xA5\xE6\x9C\xAC\\Zelk_Phaser.vst3\\Contents\\Resources\\"},
	    {'\\', "\\\\?\\C:\\VST3\\Zelk_Phaser.vst3\\Contents\\x86_64-win\\Zelk_Phaser.vst3",
	     "\\\\?\\C:\\VST3\\Zelk_Phaser.vst3\\Contents\\Resources\\"},
	    {'\\', "\\\\server\\share\\Zelk_Phaser.vst3\\Contents\\x86_64-win\\Zelk_Phaser.vst3",
	     "\\\\server\\share\\Zelk_Phaser.vst3\\Contents\\Resources\\"},
	    // whatever the two folders are called, only their place counts
	    {'\\', "C:\\x86_64-win\\Zelk_Phaser.vst3", "C:\\Resources\\"},
	    // fewer than two separators: no folder
	    {'\\', "C:\\Zelk_Phaser.vst3", ""},
	    {'\\', "Zelk_Phaser.vst3", ""},
	    {'\\', "", ""},
	    // slashes are not the separator of Windows module paths
	    {'\\', "C:/Plugins/Zelk_Phaser.vst3/Contents/x86_64-win/Zelk_Phaser.vst3", ""},
	    // Linux
	    {'/', "/usr/lib/vst3/Zelk_Phaser.vst3/Contents/x86_64-linux/Zelk_Phaser.so",
	     "/usr/lib/vst3/Zelk_Phaser.vst3/Contents/Resources/"},
	    {'/', "/x86_64-linux/Zelk_Phaser.so", "/Resources/"},
	    {'/', "/Zelk_Phaser.so", ""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.modulePath);
		EXPECT_EQ (resourcesFolderFromModulePath (c.modulePath, c.separator), c.folder);
	}
}

TEST (ResourceBasePathTest, KeptWithOneFinalSeparator)
{
	const std::string sep (1, kPathSeparator);
	struct Case
	{
		std::string given;
		std::string kept;
	};
	const Case cases[] = {
	    {"", ""},
	    {"Resources", "Resources" + sep},
	    {"Resources" + sep, "Resources" + sep},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.given);
		platform ().setResourceBasePath (c.given);
		EXPECT_EQ (platform ().getResourceBasePath ().getString (), c.kept);
	}
}

TEST (ResourceBasePathTest, NoFolderNoResource)
{
	platform ().setResourceBasePath ("");
	std::string bytes;
	EXPECT_FALSE (platform ().readResource ("plug.uidesc", bytes));
}

//------------------------------------------------------------------------
std::string native (std::string path)
{
	std::replace (path.begin (), path.end (), '/', kPathSeparator);
	return path;
}

std::string join (const std::string& folder, const std::string& name)
{
	return folder + kPathSeparator + name;
}

// What the platform calls the loaded module: its handle on Windows, an address
// inside it elsewhere.
const void* loadedModule (const vst3host::Module& module)
{
#if SMTG_OS_WINDOWS
	return module.nativeHandle ();
#else
	return module.symbol ("GetPluginFactory");
#endif
}

// The module the host loaded reports its own file, and the folder derived from
// that is the bundle's Contents/Resources, from which resources open by name.
// (The module keeps its own copy of the folder in its own platform layer and
// shows it to no host; this runs the same derivation on the same loaded file
// and hands it to the platform layer linked into the test.)
void expectResourcesFound (const std::string& bundle, const std::string& probeName,
                           const std::string& probeBytes)
{
	std::string error;
	auto module = vst3host::Module::load (bundle, error);
	ASSERT_TRUE (module) << error;

	const std::string modulePath = moduleFilePath (loadedModule (*module));
	EXPECT_EQ (modulePath, module->path ());

	const std::string folder = resourcesFolderFromModulePath (modulePath);
	EXPECT_EQ (folder, join (join (native (bundle), "Contents"), "Resources") + kPathSeparator);
	EXPECT_GT (folder.size (), 0u);
	EXPECT_TRUE (fs::is_directory (fs::u8path (folder))) << folder;

	platform ().setResourceBasePath (folder);
	std::string bytes;
	ASSERT_TRUE (platform ().readResource (probeName, bytes)) << folder << probeName;
	EXPECT_EQ (bytes, probeBytes);
	EXPECT_FALSE (platform ().readResource ("no such resource", bytes));
	platform ().setResourceBasePath ("");
}

TEST (LoadedModuleTest, FindsBuiltBundlesResources)
{
	// Whatever the build installed in Resources will do as the resource.
	const fs::path resources = fs::u8path (bundlePath ()) / "Contents" / "Resources";
	ASSERT_TRUE (fs::is_directory (resources));
	fs::path first;
	for (const auto& entry : fs::directory_iterator (resources))
		if (entry.is_regular_file ())
		{
			first = entry.path ();
			break;
		}
	ASSERT_FALSE (first.empty ()) << "no resource installed in the bundle";
	std::ifstream in (first, std::ios::binary);
	const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
	expectResourcesFound (bundlePath (), first.filename ().u8string (), bytes);
}

TEST (LoadedModuleTest, FindsResourcesOfBundleUnderLongNonAsciiPath)
{
	// Folders named with accented and CJK letters, deep enough that the module's
	// path is well over 260 characters.
	const std::string segment = "Pl\xC3\xBCg-ins \xE6\x97\xA5\xE6\x9C\xAC " + std::string (50, 'x');
	// Clearing up is best effort: under Wine the C library cannot remove paths
	// this long, and the copy then stays in the Wine prefix's temporary folder.
	const fs::path root = fs::temp_directory_path () / fs::u8path ("zelk-resources-test");
	std::error_code ignored;
	fs::remove_all (root, ignored);
	fs::path folder = root;
	for (int depth = 0; depth < 5; ++depth)
		folder /= fs::u8path (segment);
	const fs::path bundle = folder / "Zelk_Phaser.vst3";
	fs::create_directories (folder);
	fs::copy (fs::u8path (bundlePath ()), bundle,
	          fs::copy_options::recursive | fs::copy_options::overwrite_existing);
	const std::string probe = "probe \xC3\xA9.bin";
	const std::string probeBytes ("\x00\x01\xFF\r\n\x1A zelk", 12);
	{
		std::ofstream out (bundle / "Contents" / "Resources" / fs::u8path (probe), std::ios::binary);
		out.write (probeBytes.data (), static_cast<std::streamsize> (probeBytes.size ()));
	}
	const std::string bundlePathText = bundle.u8string ();
	ASSERT_GT (bundlePathText.size (), 260u);

	expectResourcesFound (bundlePathText, probe, probeBytes);
	fs::remove_all (root, ignored);
}

} // namespace
