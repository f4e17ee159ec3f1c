// SPDX-License-Identifier: GPL-3.0-or-later
// The factory presets as the build wrote them: each loads into a fresh instance
// through the preset file reader and gives the same state and the same sound as
// its values set by name; files that are not presets of this plug-in are refused
// and change nothing.
#include "bundle.h"
#include "vst3host/factorypresets.h"
#include "vst3host/module.h"
#include "vst3host/parameterchanges.h"
#include "vst3host/paramlookup.h"
#include "vst3host/plugin.h"
#include "vst3host/presetfile.h"
#include "vst3host/render.h"
#include "vst3host/wavfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// The class id as the preset header must hold it: 32 characters compared byte for byte with file
// offsets 8 to 40.
const std::string kProcessorCid = "31926CCEF10C46EB1653C89022A15105";

// The folder under the build-defined ZELK_PRESET_PATH where the factory presets are written;
// listPresetFiles reads it and presetPath builds file names inside it.
std::string presetFolder ()
{
	return std::string (ZELK_PRESET_PATH) + "/Morvane Soft/zelk Phaser";
}

std::string presetPath (const std::string& name)
{
	return presetFolder () + "/" + name + ".vstpreset";
}

// A missing or unreadable file yields an empty vector rather than an error, so callers check the
// size (at least 48 bytes, or not empty) before parsing; u8path keeps UTF-8 paths intact on every
// platform.
Bytes readBytes (const std::string& path)
{
	std::ifstream file (fs::u8path (path), std::ios::binary);
	return Bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
}

// Truncation matters because one temp path is reused for every broken case: a shorter case, such
// as the empty one, must not keep bytes from a longer one written before it.
void writeBytes (const std::string& path, const Bytes& bytes)
{
	std::ofstream file (fs::u8path (path), std::ios::binary | std::ios::trunc);
	file.write (reinterpret_cast<const char*> (bytes.data ()), static_cast<std::streamsize> (bytes.size ()));
}

template <typename T>
T little (const Bytes& bytes, size_t offset)
{
	uint64_t raw = 0;
	for (size_t i = 0; i < sizeof (T); ++i)
		raw |= static_cast<uint64_t> (bytes.at (offset + i)) << (8 * i);
	T value;
	if constexpr (sizeof (T) == 8)
		std::memcpy (&value, &raw, 8);
	else
	{
		const auto narrow = static_cast<uint32_t> (raw);
		std::memcpy (&value, &narrow, 4);
	}
	return value;
}

// The fixed seed makes every call return the same samples, so renders from different instances can
// be compared bit for bit; 0.4 seconds at 48000 Hz gives 19200 frames.
vst3host::StereoAudio noise (double seconds)
{
	vst3host::StereoAudio audio;
	audio.sampleRate = 48000.0;
	const size_t frames = static_cast<size_t> (seconds * audio.sampleRate);
	std::mt19937 random (7);
	std::uniform_real_distribution<double> uniform (-0.5, 0.5);
	for (size_t i = 0; i < frames; ++i)
	{
		audio.left.push_back (uniform (random));
		audio.right.push_back (uniform (random));
	}
	return audio;
}

// SetUp loads the bundle's module once per test; newPlugin makes independent fresh instances from
// it, so no test sees another instance's values.
class PresetsTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		std::string error;
		module = vst3host::Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
	}

	std::unique_ptr<vst3host::Plugin> newPlugin ()
	{
		std::string error;
		auto plugin = vst3host::Plugin::create (*module, error);
		// EXPECT rather than ASSERT, because ASSERT only works in functions returning void; a
		// failure is recorded and the empty pointer is returned.
		EXPECT_TRUE (plugin) << error;
		return plugin;
	}

	// A fresh instance with its values set by name through the controller's
	// conversions, and its state.
	Bytes stateByName (const std::vector<vst3host::ParamSetting>& settings)
	{
		auto plugin = newPlugin ();
		auto controller = plugin->createController ();
		const vst3host::ParamLookup lookup (controller.get ());
		std::string error;
		// Each named plain value goes through the lookup's controller conversions to the
		// processor, so the state read below is what the processor stored for those names.
		EXPECT_TRUE (vst3host::setParameters (*plugin, lookup, settings, error)) << error;
		controller->terminate ();
		Bytes state;
		EXPECT_EQ (plugin->getState (state), kResultOk);
		return state;
	}

	// A fresh instance given state, rendering input as the host tool does.
	vst3host::StereoAudio renderWithState (const Bytes& state, const vst3host::StereoAudio& input)
	{
		auto plugin = newPlugin ();
		EXPECT_EQ (plugin->setState (state), kResultOk);
		// Default options give the same block size the host tool's render uses, which is what lets
		// the comparison with a --preset render be exact.
		const vst3host::RenderOptions options;
		EXPECT_EQ (plugin->start (input.sampleRate, kSample32, options.blockSize), kResultOk);
		vst3host::StereoAudio output = input;
		// One block of float buffers; the last block may be shorter, since n is capped by the
		// frames left. With a block size of 512, 19200 frames would give 37 full blocks and one of
		// 256.
		std::vector<float> left (static_cast<size_t> (options.blockSize));
		std::vector<float> right (left.size ());
		vst3host::ParameterChanges noChanges;
		for (size_t start = 0; start < input.frames (); start += left.size ())
		{
			const size_t n = std::min (left.size (), input.frames () - start);
			for (size_t i = 0; i < n; ++i)
			{
				left[i] = static_cast<float> (input.left[start + i]);
				right[i] = static_cast<float> (input.right[start + i]);
			}
			// The same buffers serve as input and output, so processing is in place; samples are
			// narrowed to float for kSample32 and widened back into output.
			float* channels[2] = {left.data (), right.data ()};
			plugin->process (channels, channels, static_cast<int32> (n), &noChanges);
			for (size_t i = 0; i < n; ++i)
			{
				output.left[start + i] = left[i];
				output.right[start + i] = right[i];
			}
		}
		plugin->stop ();
		return output;
	}

	std::unique_ptr<vst3host::Module> module;
};

//------------------------------------------------------------------------
TEST_F (PresetsTest, FolderHoldsTheFactoryPresets)
{
	// The table must hold 6 to 10 presets. Only the table names are sorted, so the folder listing
	// must come back in that same sorted order, and any extra or missing file fails.
	const auto& table = vst3host::factoryPresets ();
	EXPECT_GE (table.size (), 6u);
	EXPECT_LE (table.size (), 10u);
	std::vector<std::string> expected;
	for (const auto& preset : table)
		expected.push_back (preset.name);
	std::sort (expected.begin (), expected.end ());
	std::vector<std::string> found;
	for (const std::string& file : vst3host::listPresetFiles (presetFolder ()))
		found.push_back (vst3host::presetName (file));
	EXPECT_EQ (found, expected);
}

//------------------------------------------------------------------------
// The preset file format: header "VST3", version 1, the processor's class id as
// 32 ASCII digits, the offset of the chunk list; the processor's 68-byte state
// and the controller's (empty) state; the list naming both.
TEST_F (PresetsTest, FilesHoldTheProcessorAndControllerState)
{
	for (const auto& preset : vst3host::factoryPresets ())
	{
		SCOPED_TRACE (preset.name);
		const Bytes file = readBytes (presetPath (preset.name));
		// 48 bytes is the header: 4 for "VST3", 4 for the version, 32 for the class id and 8 for
		// the chunk list offset.
		ASSERT_GE (file.size (), 48u);
		EXPECT_EQ (std::string (file.begin (), file.begin () + 4), "VST3");
		EXPECT_EQ (little<int32_t> (file, 4), 1);
		EXPECT_EQ (std::string (file.begin () + 8, file.begin () + 40), kProcessorCid);
		const auto list = static_cast<size_t> (little<int64_t> (file, 40));
		// The list needs 8 bytes for its id and count, then 20 per entry (4-byte id, 8-byte
		// offset, 8-byte size), for two entries.
		ASSERT_LE (list + 8 + 2 * 20, file.size ());
		EXPECT_EQ (std::string (file.begin () + list, file.begin () + list + 4), "List");
		ASSERT_EQ (little<int32_t> (file, list + 4), 2);
		const char* const ids[] = {"Comp", "Cont"};
		const int64_t sizes[] = {68, 0};
		for (size_t i = 0; i < 2; ++i)
		{
			const size_t entry = list + 8 + i * 20;
			EXPECT_EQ (std::string (file.begin () + entry, file.begin () + entry + 4), ids[i]);
			EXPECT_EQ (little<int64_t> (file, entry + 12), sizes[i]);
			// Each chunk must end before the list starts; a chunk at offset 48 with size 68 ends
			// at 116, so the list must start at 116 or later.
			EXPECT_LE (static_cast<size_t> (little<int64_t> (file, entry + 4) + sizes[i]), list);
		}
	}
}

//------------------------------------------------------------------------
TEST_F (PresetsTest, EachLoadsLikeItsValuesSetByName)
{
	const vst3host::StereoAudio input = noise (0.4);
	const Bytes defaultState = [&] {
		Bytes state;
		newPlugin ()->getState (state);
		return state;
	}();
	// The sound of an untouched instance, used to show that each preset really changes something.
	const vst3host::StereoAudio defaultSound = renderWithState (defaultState, input);

	for (const auto& preset : vst3host::factoryPresets ())
	{
		SCOPED_TRACE (preset.name);
		const std::string path = presetPath (preset.name);

		// Through the preset file reader into a fresh instance and its controller.
		auto plugin = newPlugin ();
		auto controller = plugin->createController ();
		ASSERT_TRUE (controller);
		std::string error;
		ASSERT_TRUE (vst3host::loadPresetFile (path, *plugin, controller.get (), error)) << error;
		Bytes loaded;
		ASSERT_EQ (plugin->getState (loaded), kResultOk);

		const Bytes byName = stateByName (preset.settings);
		ASSERT_EQ (byName.size (), 68u);
		EXPECT_EQ (loaded, byName);

		// Each value is where the state stream keeps it, and the controller follows.
		const vst3host::ParamLookup lookup (controller.get ());
		for (const auto& setting : preset.settings)
		{
			ParamID id = 0;
			ParamValue normalized = 0.0;
			ASSERT_TRUE (lookup.normalize (setting, id, normalized, error)) << error;
			// Ids below 7 are doubles stored at 8 + 8 * id, after an 8-byte leading word, so id 3
			// sits at 32; any other id is the int32 at 64, on when its normalized value is above
			// 0.5.
			if (id < 7)
				EXPECT_EQ (little<double> (loaded, 8 + 8 * id), normalized) << setting.name;
			else
				EXPECT_EQ (little<int32_t> (loaded, 64), normalized > 0.5 ? 1 : 0) << setting.name;
			EXPECT_EQ (controller->getParamNormalized (id), normalized) << setting.name;
		}
		controller->terminate ();

		// The host tool's --preset renders exactly what the named values give.
		vst3host::RenderOptions options;
		options.preset = path;
		vst3host::StereoAudio fromPreset;
		ASSERT_TRUE (vst3host::render (*module, input, fromPreset, options, error)) << error;
		const vst3host::StereoAudio fromNames = renderWithState (byName, input);
		EXPECT_TRUE (fromPreset.left == fromNames.left && fromPreset.right == fromNames.right);
		// Only the left channel is checked against the default sound.
		EXPECT_FALSE (fromPreset.left == defaultSound.left) << "sounds like the default setting";
	}
}

//------------------------------------------------------------------------
TEST_F (PresetsTest, BrokenFilesAreRefusedAndChangeNothing)
{
	const Bytes good = readBytes (presetPath (vst3host::factoryPresets ().front ().name));
	ASSERT_FALSE (good.empty ());
	const auto list = static_cast<size_t> (little<int64_t> (good, 40));

	struct Case
	{
		const char* what;
		Bytes bytes;
	};
	std::vector<Case> cases;
	cases.push_back ({"not a preset", Bytes (200, 0x5A)});
	cases.push_back ({"empty", Bytes ()});
	Bytes otherClass = good;
	// Whatever the first class id character is, it becomes a different one, so the id never
	// matches.
	otherClass[8] = otherClass[8] == 'A' ? 'B' : 'A';
	cases.push_back ({"another plug-in's class id", otherClass});
	cases.push_back ({"cut before the chunk list", Bytes (good.begin (), good.begin () + static_cast<std::ptrdiff_t> (list))});
	Bytes shortState = good;
	// The first entry (Comp) starts at list + 8 and its size field 12 bytes later; 68 fits in the
	// low byte, so writing 60 there leaves the higher bytes at zero.
	shortState[list + 8 + 12] = 60; // the processor's chunk said to be 60 bytes
	cases.push_back ({"processor state too short", shortState});
	Bytes noState = good;
	// Renaming the entry leaves no Comp chunk to find, though its bytes are still in the file.
	std::memcpy (&noState[list + 8], "Xomp", 4);
	cases.push_back ({"no processor state", noState});

	// Values away from the defaults, so a refused load that reset the instance to defaults would
	// also show up.
	const std::vector<vst3host::ParamSetting> before = {{"Rate", 1.25}, {"Mix", 40.0}, {"Bypass", 1.0}};
	const Bytes expected = stateByName (before);
	const std::string path = (fs::u8path (testing::TempDir ()) / "broken.vstpreset").u8string ();
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		writeBytes (path, c.bytes);
		auto plugin = newPlugin ();
		ASSERT_EQ (plugin->setState (expected), kResultOk);
		auto controller = plugin->createController ();
		std::string error;
		EXPECT_FALSE (vst3host::loadPresetFile (path, *plugin, controller.get (), error));
		// Each refusal must also explain itself in error.
		EXPECT_FALSE (error.empty ());
		Bytes after;
		plugin->getState (after);
		EXPECT_EQ (after, expected);
		controller->terminate ();
	}
	std::remove (path.c_str ());

	auto plugin = newPlugin ();
	std::string error;
	// No file exists at this path and no controller is passed; the message must say the file
	// cannot be read.
	EXPECT_FALSE (vst3host::loadPresetFile (path + ".missing", *plugin, nullptr, error));
	EXPECT_NE (error.find ("cannot read"), std::string::npos) << error;
}

} // namespace
