// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle's preset bar in a host window under Xvfb, driven with XTest:
// the step buttons load and wrap round, the menu loads a preset, the name shows
// a marker once a parameter differs, and "Save as…" writes a file of the
// processor's state, asks before replacing it, and Delete removes it. Every
// load reaches the host as complete edits. The user folder is a temporary HOME.
#include "bundle.h"
#include "uidesclayout.h"
#include "xinput.h"
#include "xvfb.h"

#include "vst3host/editorhost.h"
#include "vst3host/factorypresets.h"
#include "vst3host/module.h"
#include "vst3host/parameterchanges.h"
#include "vst3host/paramlookup.h"
#include "vst3host/plugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace vst3host;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

static ::testing::Environment* const xvfb = ::testing::AddGlobalTestEnvironment (new XvfbServer);

namespace {

constexpr uint32_t kAltKey = 0xffe9;
constexpr uint32_t kReturnKey = 0xff0d;
constexpr uint32_t kEscapeKey = 0xff1b;

// The bar as plug.uidesc places it (the preset bar's own layout inside it).
constexpr int kBarLeft = 232, kBarTop = 12, kBarWidth = 224, kRow = 28;
constexpr int kMenuLeft = kBarLeft + 28, kMenuRight = kBarLeft + kBarWidth - 28;
// The popped-up list: below the name, rows of 20 points, separators of 7.
constexpr int kListTop = kBarTop + kRow + 2 + 1;

std::string readFile (const fs::path& path)
{
	std::ifstream file (path, std::ios::binary);
	return std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
}

class PresetBarWindowTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		ASSERT_XVFB_RUNNING ();
		ASSERT_TRUE (input.ok ());
		home = fs::temp_directory_path () / ("zelk-presetbar-" + std::to_string (::getpid ()));
		fs::remove_all (home);
		fs::create_directories (home);
		oldHome = std::getenv ("HOME") ? std::getenv ("HOME") : "";
		::setenv ("HOME", home.c_str (), 1);
		std::string error;
		ASSERT_TRUE (layout.load (bundlePath () + "/Contents/Resources", error)) << error;
		module = Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
		EditorHost::Options options;
		options.forCapture = true;
		host = EditorHost::open (*module, options, error);
		ASSERT_TRUE (host) << error;
		ASSERT_TRUE (host->waitUntilDrawn ());
		// The host hands every edit on to the processor, as a host does.
		host->componentHandler ().setPerformListener (
		    [this] (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) { pending[id] = value; });
	}
	void TearDown () override
	{
		host.reset ();
		module.reset ();
		::setenv ("HOME", oldHome.c_str (), 1);
		std::error_code ignored;
		fs::remove_all (home, ignored);
	}

	fs::path userFolder () const { return home / ".vst3/presets/Morvane Soft/zelk Phaser"; }

	/** Depth back to its default: Alt and a click on its knob. */
	void depthToDefault ()
	{
		const LayoutView* depth = layout.find ("CKnob", 2);
		ASSERT_TRUE (depth);
		input.keyDown (kAltKey);
		input.click (int (depth->centerX ()), int (depth->centerY ()));
		input.keyUp (kAltKey);
		settle ();
	}

	void settle ()
	{
		input.sync ();
		host->runLoop ().runFor (200ms);
	}
	void click (int x, int y)
	{
		input.click (x, y);
		input.moveTo (700, 600); // away, so nothing is hovered
		settle ();
	}
	void tap (uint32_t keysym)
	{
		EXPECT_TRUE (input.keyDown (keysym)) << "no key for " << keysym;
		input.keyUp (keysym);
		settle ();
	}
	void type (const char* text)
	{
		for (const char* c = text; *c; ++c)
			tap (static_cast<uint32_t> (*c));
	}
	void clickPrevious () { click (kBarLeft + 13, kBarTop + kRow / 2); }
	void clickNext () { click (kBarLeft + kBarWidth - 13, kBarTop + kRow / 2); }
	// Opens the menu and clicks its row: rows are counted without the
	// separators, which sit after the factory presets and after the user's.
	void chooseRow (int row, int userPresets)
	{
		click ((kMenuLeft + kMenuRight) / 2, kBarTop + kRow / 2);
		const int factory = static_cast<int> (factoryPresets ().size ());
		int separators = row >= factory ? 1 : 0;
		if (userPresets > 0 && row >= factory + userPresets)
			++separators;
		click (kMenuLeft + 40, kListTop + 20 * row + 7 * separators + 10);
	}
	void clickYes () { click (kBarLeft + kBarWidth - 62, kBarTop + kRow / 2); }

	// The factory preset's values, normalized by the controller as a host would.
	std::vector<double> factoryValues (size_t index) const
	{
		const ParamLookup lookup (host->controller ());
		std::vector<double> values (8, 0.);
		std::string error;
		for (const ParamSetting& s : factoryPresets ()[index].settings)
		{
			Steinberg::Vst::ParamID id = 0;
			double normalized = 0.;
			EXPECT_TRUE (lookup.normalize (s, id, normalized, error)) << error;
			values.at (id) = normalized;
		}
		return values;
	}
	std::vector<double> values () const
	{
		std::vector<double> result;
		for (Steinberg::Vst::ParamID id = 0; id < 8; ++id)
			result.push_back (host->controller ()->getParamNormalized (id));
		return result;
	}
	// Every edit is part of a begin, perform, end of one parameter.
	::testing::AssertionResult editsAreCompleteGestures () const
	{
		const auto& edits = host->edits ();
		if (edits.size () % 3 != 0)
			return ::testing::AssertionFailure () << edits.size () << " edits";
		for (size_t i = 0; i < edits.size (); i += 3)
			if (edits[i].type != Edit::kBegin || edits[i + 1].type != Edit::kPerform ||
			    edits[i + 2].type != Edit::kEnd || edits[i].id != edits[i + 1].id || edits[i].id != edits[i + 2].id)
				return ::testing::AssertionFailure () << "edit " << i << " starts no begin/perform/end";
		return ::testing::AssertionSuccess ();
	}
	// What the processor's getState gives once the edits so far reached it.
	std::string processorState ()
	{
		ParameterChanges changes (16);
		for (const auto& [id, value] : pending)
			changes.addChange (id, 0, value);
		pending.clear ();
		Plugin& processor = host->processor ();
		EXPECT_EQ (processor.start (48000.), Steinberg::kResultOk);
		float left[16] = {}, right[16] = {};
		float* channels[2] = {left, right};
		processor.process (channels, channels, 16, &changes);
		processor.stop ();
		std::vector<uint8_t> state;
		EXPECT_EQ (processor.getState (state), Steinberg::kResultOk);
		return std::string (state.begin (), state.end ());
	}
	std::vector<uint32_t> nameArea ()
	{
		Image image;
		std::string error;
		EXPECT_TRUE (host->window ().capture (image, error)) << error;
		std::vector<uint32_t> pixels;
		for (int y = kBarTop + 2; y < kBarTop + kRow - 2; ++y)
			for (int x = kMenuLeft + 2; x < kMenuRight - 2; ++x)
				pixels.push_back (image.at (x, y));
		return pixels;
	}

	XInput input;
	UIDescLayout layout;
	fs::path home;
	std::string oldHome;
	std::unique_ptr<Module> module;
	std::unique_ptr<EditorHost> host;
	std::map<Steinberg::Vst::ParamID, double> pending;
};

//------------------------------------------------------------------------
TEST_F (PresetBarWindowTest, StepButtonsLoadPresetsAndWrapRound)
{
	const size_t count = factoryPresets ().size ();
	clickNext (); // from no preset: the first
	EXPECT_EQ (values (), factoryValues (0));
	EXPECT_FALSE (host->edits ().empty ());
	EXPECT_TRUE (editsAreCompleteGestures ());
	clickPrevious (); // round to the last
	EXPECT_EQ (values (), factoryValues (count - 1));
	clickNext (); // and back round to the first
	EXPECT_EQ (values (), factoryValues (0));
	clickNext ();
	EXPECT_EQ (values (), factoryValues (1));
	EXPECT_TRUE (editsAreCompleteGestures ());
}

//------------------------------------------------------------------------
TEST_F (PresetBarWindowTest, MenuLoadsAndTheNameShowsChanges)
{
	chooseRow (4, 0);
	EXPECT_EQ (values (), factoryValues (4));
	EXPECT_TRUE (editsAreCompleteGestures ());
	const auto loaded = nameArea ();

	// Depth back to its default with Alt and a click on its knob: the marker.
	ASSERT_NO_FATAL_FAILURE (depthToDefault ());
	ASSERT_NE (values (), factoryValues (4));
	EXPECT_NE (nameArea (), loaded);

	chooseRow (4, 0); // loaded again: no marker
	EXPECT_EQ (values (), factoryValues (4));
	EXPECT_EQ (nameArea (), loaded);
}

//------------------------------------------------------------------------
TEST_F (PresetBarWindowTest, SaveAsAsksBeforeReplacingAndDeleteRemoves)
{
	const size_t factory = factoryPresets ().size ();
	clickNext ();
	const fs::path file = userFolder () / "my sweep.vstpreset";

	// Escape leaves without saving.
	chooseRow (static_cast<int> (factory), 0);
	type ("nothing");
	tap (kEscapeKey);
	EXPECT_FALSE (fs::exists (userFolder () / "nothing.vstpreset"));

	// A bad name keeps the field open; then a good one saves on Return.
	chooseRow (static_cast<int> (factory), 0);
	type ("a/b");
	tap (kReturnKey);
	EXPECT_FALSE (fs::exists (userFolder () / "a"));
	tap (0xff08); // BackSpace, three times
	tap (0xff08);
	tap (0xff08);
	type ("my sweep");
	tap (kReturnKey);
	ASSERT_TRUE (fs::exists (file));
	std::string saved = readFile (file);
	ASSERT_EQ (saved.size (), 48u + 68u + 4u + 4u + 2u * 20u);
	EXPECT_EQ (saved.substr (48, 68), processorState ());
	EXPECT_EQ (std::vector<fs::path> (fs::directory_iterator (userFolder ()), fs::directory_iterator {}),
	           std::vector<fs::path> {file});

	// Changed, then saved under the same name: the bar asks, Yes replaces.
	ASSERT_NO_FATAL_FAILURE (depthToDefault ());
	chooseRow (static_cast<int> (factory) + 1, 1); // Save as…, below the user's preset
	tap (kReturnKey);                             // the field holds the current name
	EXPECT_EQ (readFile (file), saved) << "replaced without asking";
	clickYes ();
	saved = readFile (file);
	EXPECT_EQ (saved.substr (48, 68), processorState ());

	// The user's preset is in the menu and loads from there.
	clickNext ();
	chooseRow (static_cast<int> (factory), 1);
	EXPECT_EQ (readFile (file).substr (48, 68), processorState ());

	// Delete, confirmed.
	chooseRow (static_cast<int> (factory) + 2, 1);
	EXPECT_TRUE (fs::exists (file)) << "deleted without asking";
	clickYes ();
	EXPECT_FALSE (fs::exists (file));
}

} // namespace
