// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's presets, below the bar: the factory presets the module carries
// (the same bytes as the files the build writes), the user folder with bad
// files in it, names, saving, overwriting and deleting, presets saved here read
// back by our host and by the built bundle, and loading as edits the host sees.
#include "bundle.h"
#include "factorypresetvalues.h"
#include "plugcontroller.h"
#include "plugids.h"
#include "presetfile.h"
#include "presetlist.h"
#include "zelk-host-presets.h"

#include "vst3host/componenthandler.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"
#include "vst3host/presetfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

namespace fs = std::filesystem;

std::string readBytes (const fs::path& path)
{
	std::ifstream file (path, std::ios::binary);
	return std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
}

void writeBytes (const fs::path& path, const std::string& bytes)
{
	fs::create_directories (path.parent_path ());
	std::ofstream file (path, std::ios::binary | std::ios::trunc);
	file.write (bytes.data (), static_cast<std::streamsize> (bytes.size ()));
}

// The 68 state bytes of a preset file written by encode: they follow the 48-byte header.
std::string stateChunk (const std::string& file)
{
	return file.size () >= 48 + 68 ? file.substr (48, 68) : std::string ();
}

struct TempFolder
{
	TempFolder ()
	{
		static std::atomic<int> counter {0};
		const auto stamp = std::chrono::steady_clock::now ().time_since_epoch ().count ();
		path = fs::temp_directory_path () /
		       ("zelk-presets-" + std::to_string (stamp) + "-" + std::to_string (counter++));
		fs::create_directories (path);
	}
	~TempFolder ()
	{
		std::error_code ignored;
		fs::remove_all (path, ignored);
	}
	fs::path path;
};

// A controller of our own (the code linked in), initialised, with a host's
// component handler that records edits.
class PresetListTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		controller = owned (new PlugController ());
		ASSERT_EQ (controller->initialize (nullptr), kResultOk);
		handler = new vst3host::ComponentHandler (nullptr, nullptr);
		controller->setComponentHandler (handler);
		controller->setUserPresetFolder (user.path);
	}
	void TearDown () override
	{
		controller->terminate ();
		handler->release ();
	}

	const PresetEntry* entry (const std::string& name)
	{
		for (const PresetEntry& e : controller->getPresets ().entries ())
			if (e.name == name)
				return &e;
		return nullptr;
	}

	std::vector<ParamValue> values () const
	{
		std::vector<ParamValue> result;
		for (ParamID id = 0; id < kNumParams; ++id)
			result.push_back (controller->getParamNormalized (id));
		return result;
	}

	TempFolder user;
	IPtr<PlugController> controller;
	vst3host::ComponentHandler* handler = nullptr;
};

//------------------------------------------------------------------------
// With no user folder at all the factory presets are there, in the table's
// order, each with the very state bytes of the file the build made from the
// built bundle.
TEST_F (PresetListTest, FactoryPresetsNeedNoFilesAndMatchTheBuiltFiles)
{
	controller->setUserPresetFolder (user.path / "not there");
	const PresetList& list = controller->rescanPresets ();
	ASSERT_EQ (list.size (), kNumFactoryPresets);
	for (int32 i = 0; i < kNumFactoryPresets; ++i)
	{
		const PresetEntry& e = list.entries ()[i];
		SCOPED_TRACE (e.name);
		EXPECT_EQ (e.name, kFactoryPresets[i].name);
		EXPECT_TRUE (e.factory);
		EXPECT_TRUE (e.readable);
		const std::string built = readBytes (fs::u8path (std::string (ZELK_PRESET_PATH) + "/Morvane Soft/zelk Phaser/" +
		                                                  e.name + ".vstpreset"));
		EXPECT_EQ (Presets::encode (PlugProcessorUID, e.state), built);
	}
}

//------------------------------------------------------------------------
// The Linux install copies the factory files into the user folder: they are
// not listed twice, but a file of a factory name with other values is the
// user's own.
TEST_F (PresetListTest, InstalledFactoryFilesAreNotListedTwice)
{
	const fs::path built = fs::u8path (std::string (ZELK_PRESET_PATH) + "/Morvane Soft/zelk Phaser");
	for (const auto& file : fs::directory_iterator (built))
		fs::copy_file (file.path (), user.path / file.path ().filename ());
	controller->rescanPresets ();
	ParamState changed = entry ("Vibrato")->state;
	changed.norm[kMixId] = 0.5;
	writeBytes (user.path / "Vibrato.vstpreset", Presets::encode (PlugProcessorUID, changed));
	const PresetList& list = controller->rescanPresets ();
	ASSERT_EQ (list.size (), kNumFactoryPresets + 1);
	EXPECT_FALSE (list.entries ().back ().factory);
	EXPECT_EQ (list.entries ().back ().name, "Vibrato");
	EXPECT_EQ (list.entries ().back ().state.norm[kMixId], 0.5);
}

//------------------------------------------------------------------------
TEST_F (PresetListTest, BadFilesAreListedAsUnreadableOrLeftOut)
{
	ParamState good;
	good.norm[kDepthId] = 0.25;
	const std::string valid = Presets::encode (PlugProcessorUID, good);
	auto patched = [&] (size_t at, const std::string& bytes) {
		std::string file = valid;
		file.replace (at, bytes.size (), bytes);
		return file;
	};
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	std::string nanBytes (8, '\0');
	std::memcpy (nanBytes.data (), &nan, 8);

	struct Case
	{
		const char* file;
		std::string bytes;
		bool listed;
		bool readable;
	};
	const std::vector<Case> cases = {
	    {"Good.vstpreset", valid, true, true},
	    {"Empty.vstpreset", "", true, false},
	    {"Short.vstpreset", valid.substr (0, 30), true, false},
	    {"No magic.vstpreset", patched (0, "VST2"), true, false},
	    {"Not hex.vstpreset", patched (8, "ZZ"), true, false},
	    {"Other plugin.vstpreset", Presets::encode (PlugControllerUID, good), false, false},
	    {"List outside.vstpreset", patched (40, std::string ("\xFF\xFF\xFF\x7F\0\0\0\0", 8)), true, false},
	    {"List garbage.vstpreset", patched (48 + 68, "Lost"), true, false},
	    {"Huge count.vstpreset", patched (48 + 68 + 4, "\xFF\xFF\xFF\x7F"), true, true},
	    {"No state chunk.vstpreset", patched (48 + 68 + 8, "Junk"), true, false},
	    {"Chunk past end.vstpreset", patched (48 + 68 + 8 + 12, "\xFF\xFF"), true, false},
	    {"State cut.vstpreset", patched (48 + 68 + 8 + 12, std::string ("\x40", 1)), true, false},
	    {"NaN level.vstpreset", patched (48 + 8, nanBytes), true, false},
	    {"Too big.vstpreset", valid + std::string (2 << 20, '\0'), true, false},
	    {"Not a preset.txt", valid, false, false},
	    {"Upper case.VSTPRESET", valid, true, true},
	    {"Sub/Inner.vstpreset", valid, true, true},
#ifndef _WIN32
	    {"caf\xE9.vstpreset", valid, true, true}, // Latin-1, not UTF-8
#endif
	};
	for (const Case& c : cases)
		writeBytes (user.path / c.file, c.bytes);
#ifndef _WIN32
	fs::create_symlink (user.path / "missing", user.path / "Dangling.vstpreset");
#endif

	controller->setParamNormalized (kLevelId, 0.3);
	const std::vector<ParamValue> before = values ();
	controller->rescanPresets ();
	for (const Case& c : cases)
	{
		std::string name = fs::u8path (c.file).filename ().stem ().string ();
		if (name == "caf\xE9")
			name = "caf\xEF\xBF\xBD";
		SCOPED_TRACE (name);
		const PresetEntry* e = entry (name);
		ASSERT_EQ (e != nullptr, c.listed);
		if (!e)
			continue;
		EXPECT_EQ (e->readable, c.readable);
		EXPECT_EQ (controller->loadPreset (*e), c.readable);
		if (!c.readable)
		{
			EXPECT_EQ (values (), before);
		}
		for (ParamID id = 0; id < kNumParams; ++id) // undo a readable one
			controller->setParamNormalized (id, before[id]);
	}
	ASSERT_TRUE (entry ("Inner"));
	EXPECT_EQ (entry ("Inner")->folder, std::vector<std::string> {"Sub"});
	EXPECT_FALSE (entry ("Dangling"));
}

//------------------------------------------------------------------------
// Menu order: factory presets, then user presets by name without case, each
// folder's presets before its subfolders; stepping wraps and skips what cannot
// be loaded.
TEST_F (PresetListTest, MenuOrderAndSteppingWrapRound)
{
	const std::string valid = Presets::encode (PlugProcessorUID, ParamState ());
	for (const char* file : {"beta.vstpreset", "Alpha.vstpreset", "B/zeta.vstpreset", "A/x.vstpreset"})
		writeBytes (user.path / file, valid);
	writeBytes (user.path / "Broken.vstpreset", "junk");
	const PresetList& list = controller->rescanPresets ();
	std::vector<std::string> names;
	for (const PresetEntry& e : list.entries ())
		if (!e.factory)
			names.push_back (e.name);
	EXPECT_EQ (names, (std::vector<std::string> {"Alpha", "beta", "Broken", "x", "zeta"}));

	const int32 last = list.size () - 1;
	const int32 broken = last - 2;
	EXPECT_EQ (list.step (last, 1), 0);
	EXPECT_EQ (list.step (0, -1), last);
	EXPECT_EQ (list.step (broken - 1, 1), broken + 1);
	EXPECT_EQ (list.step (broken + 1, -1), broken - 1);
	EXPECT_EQ (list.step (-1, 1), 0);
	EXPECT_EQ (list.step (-1, -1), last);
}

//------------------------------------------------------------------------
TEST_F (PresetListTest, NamesThatCannotBeFilesAreRefused)
{
	const std::vector<std::pair<std::string, PresetNameProblem>> cases = {
	    {"My Sweep", PresetNameProblem::kNone},
	    {"Café 2", PresetNameProblem::kNone},
	    {"con.fig", PresetNameProblem::kReserved},
	    {"", PresetNameProblem::kEmpty},
	    {"   ", PresetNameProblem::kEmpty},
	    {"a/b", PresetNameProblem::kSeparator},
	    {"a\\b", PresetNameProblem::kSeparator},
	    {"what?", PresetNameProblem::kForbidden},
	    {"a:b", PresetNameProblem::kForbidden},
	    {"tab\there", PresetNameProblem::kForbidden},
	    {"caf\xE9", PresetNameProblem::kForbidden},
	    {"CON", PresetNameProblem::kReserved},
	    {"nul.txt", PresetNameProblem::kReserved},
	    {"Com1", PresetNameProblem::kReserved},
	    {"LPT9 ", PresetNameProblem::kReserved},
	    {"dots.", PresetNameProblem::kReserved},
	    {"..", PresetNameProblem::kReserved},
	    {" lead", PresetNameProblem::kReserved},
	    {std::string (121, 'x'), PresetNameProblem::kTooLong},
	};
	for (const auto& [name, problem] : cases)
		EXPECT_EQ (checkPresetName (name), problem) << name;
}

//------------------------------------------------------------------------
// Saving writes what getState would write; a second save of the same name
// replaces the file whole and leaves no temporary file; delete removes a user
// preset and refuses a factory one.
TEST_F (PresetListTest, SaveOverwriteDelete)
{
	controller->setParamNormalized (kRateId, 0.8);
	controller->setParamNormalized (kBypassId, 1.);
	ASSERT_TRUE (controller->savePreset ("Mine"));
	const fs::path file = user.path / "Mine.vstpreset";
	EXPECT_EQ (readBytes (file), Presets::encode (PlugProcessorUID, controller->currentState ()));
	EXPECT_EQ (controller->getCurrentPreset ().name, "Mine");
	EXPECT_FALSE (controller->isPresetModified ());

	controller->setParamNormalized (kRateId, 0.1);
	EXPECT_TRUE (controller->isPresetModified ());
	ASSERT_TRUE (controller->savePreset ("Mine"));
	EXPECT_FALSE (controller->isPresetModified ());
	ParamState read;
	ASSERT_EQ (Presets::readFile (file, PlugProcessorUID, read), Presets::ReadResult::kOk);
	EXPECT_EQ (read.norm[kRateId], 0.1);
	EXPECT_TRUE (read.bypass);
	std::vector<fs::path> files (fs::directory_iterator (user.path), fs::directory_iterator {});
	EXPECT_EQ (files, std::vector<fs::path> {file});

	controller->rescanPresets ();
	ASSERT_TRUE (entry ("Mine"));
	EXPECT_FALSE (controller->deletePreset (*entry ("Vibrato")));
	// A folder that cannot be made: the save fails and the current preset stays.
	controller->setUserPresetFolder (user.path / "Mine.vstpreset" / "inside a file");
	EXPECT_FALSE (controller->savePreset ("Other"));
	EXPECT_EQ (controller->getCurrentPreset ().name, "Mine");
	EXPECT_TRUE (controller->deletePreset (*entry ("Mine")));
	EXPECT_FALSE (fs::exists (file));
	EXPECT_FALSE (controller->getCurrentPreset ().valid);
}

//------------------------------------------------------------------------
// Each parameter that changes goes to the host as begin, perform, end with the
// value the parameter now holds; one that already has its value sends nothing.
TEST_F (PresetListTest, LoadingIsEditsTheHostSees)
{
	controller->rescanPresets ();
	const PresetEntry& vibrato = *entry ("Vibrato");
	controller->setParamNormalized (kRateId, vibrato.state.normalized (kRateId));
	const std::vector<ParamValue> before = values ();
	handler->clearEdits ();
	ASSERT_TRUE (controller->loadPreset (vibrato));
	std::vector<vst3host::Edit> expected;
	for (ParamID id = 0; id < kNumParams; ++id)
	{
		if (before[id] == vibrato.state.normalized (id)) // already the preset's: Level, Rate, Mix, Bypass
			continue;
		expected.push_back ({vst3host::Edit::kBegin, id, 0.});
		expected.push_back ({vst3host::Edit::kPerform, id, vibrato.state.normalized (id)});
		expected.push_back ({vst3host::Edit::kEnd, id, 0.});
	}
	ASSERT_EQ (expected.size (), 4u * 3u);
	ASSERT_EQ (handler->edits ().size (), expected.size ());
	for (size_t i = 0; i < expected.size (); ++i)
	{
		EXPECT_EQ (handler->edits ()[i].type, expected[i].type) << i;
		EXPECT_EQ (handler->edits ()[i].id, expected[i].id) << i;
		EXPECT_EQ (handler->edits ()[i].value, expected[i].value) << i;
	}
	EXPECT_FALSE (controller->isPresetModified ());
	controller->setParamNormalized (kDegreeId, 0.7);
	EXPECT_TRUE (controller->isPresetModified ());
	handler->clearEdits ();
	controller->loadPreset (vibrato);
	EXPECT_EQ (handler->edits ().size (), 3u);
}

//------------------------------------------------------------------------
// A preset saved here, as a host reads it: our host's preset loader and the
// built bundle's processor, whose getState gives back the very bytes saved.
TEST_F (PresetListTest, SavedPresetLoadsInTheBuiltBundle)
{
	controller->setParamNormalized (kLevelId, 0.1);
	controller->setParamNormalized (kFrequencyId, 0.9);
	controller->setParamNormalized (kBypassId, 1.);
	ASSERT_TRUE (controller->savePreset ("Host check"));
	const fs::path file = user.path / "Host check.vstpreset";

	std::string error;
	auto module = vst3host::Module::load (bundlePath (), error);
	ASSERT_TRUE (module) << error;
	EXPECT_TRUE (printPresets (*module, bundlePath (), user.path.u8string ()));

	auto plugin = vst3host::Plugin::create (*module, error);
	ASSERT_TRUE (plugin) << error;
	auto bundleController = plugin->createController ();
	ASSERT_TRUE (vst3host::loadPresetFile (file.u8string (), *plugin, bundleController.get (), error)) << error;
	std::vector<uint8_t> state;
	ASSERT_EQ (plugin->getState (state), kResultOk);
	EXPECT_EQ (std::string (state.begin (), state.end ()), stateChunk (readBytes (file)));
	for (ParamID id = 0; id < kNumParams; ++id)
		EXPECT_EQ (bundleController->getParamNormalized (id), controller->getParamNormalized (id)) << id;
	bundleController->terminate ();
}

} // namespace
