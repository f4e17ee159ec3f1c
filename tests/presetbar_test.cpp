// SPDX-License-Identifier: GPL-3.0-or-later
// The preset bar with the keyboard alone, offscreen (so on Windows too): every
// control of the bar takes the focus, Return on the name opens the menu and on
// a step button loads, the name shows the marker, and "Save as…", the question
// before replacing and the one before deleting answer Return and Escape.
#include "bundle.h"
#include "editorfixture.h"
#include "paramstate.h"
#include "factorypresetvalues.h"
#include "plugids.h"
#include "presetbar.h"
#include "presetfile.h"

#include "public.sdk/source/common/memorystream.h"

#include "vstgui/lib/platform/platformfactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace {

namespace fs = std::filesystem;

PresetBar* findBar (CViewContainer* container)
{
	for (uint32_t i = 0; i < container->getNbViews (); ++i)
	{
		CView* view = container->getView (i);
		if (auto* bar = dynamic_cast<PresetBar*> (view))
			return bar;
		if (auto* inner = view->asViewContainer ())
			if (auto* bar = findBar (inner))
				return bar;
	}
	return nullptr;
}

std::string readFile (const fs::path& path)
{
	std::ifstream file (path, std::ios::binary);
	return std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
}

class PresetBarTest : public ControllerFixture
{
protected:
	void SetUp () override
	{
		ControllerFixture::SetUp ();
		getPlatformFactory ().setResourceBasePath (bundlePath () + "/Contents/Resources");
		static std::atomic<int> counter {0};
		user = fs::temp_directory_path () /
		       ("zelk-presetbar-" + std::to_string (std::chrono::steady_clock::now ().time_since_epoch ().count ()) +
		        "-" + std::to_string (counter++));
		controller->setUserPresetFolder (user);
	}
	void TearDown () override
	{
		std::error_code ignored;
		fs::remove_all (user, ignored);
		ControllerFixture::TearDown ();
	}

	void key (OffscreenEditor& editor, int16 virt, char16 character = 0)
	{
		editor.view->onKeyDown (character, virt, 0);
	}
	void type (OffscreenEditor& editor, const char* text)
	{
		for (const char* c = text; *c; ++c)
			key (editor, 0, static_cast<char16> (*c));
	}

	fs::path user;
};

//------------------------------------------------------------------------
TEST_F (PresetBarTest, KeyboardReachesEveryPartOfTheBar)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	PresetBar* bar = findBar (editor.frame ());
	ASSERT_TRUE (bar);
	CFrame* frame = editor.frame ();
	for (CView* view : std::initializer_list<CView*> {bar->getPreviousButton (), bar->getMenu (), bar->getNextButton (),
	                                                  bar->getNameEdit (), bar->getYesButton (), bar->getNoButton ()})
		EXPECT_TRUE (view->wantsFocus ());
	EXPECT_EQ (bar->displayName (), "No preset");

	// Return on the name opens the list.
	frame->setFocusView (bar->getMenu ());
	key (editor, VKEY_RETURN);
	EXPECT_TRUE (bar->getMenu ()->isPopupOpen ());
	bar->getMenu ()->closePopup ();
	// Space is the menu's, never the editor's bypass key.
	key (editor, VKEY_SPACE);
	EXPECT_TRUE (bar->getMenu ()->isPopupOpen ());
	key (editor, VKEY_ESCAPE);
	EXPECT_FALSE (bar->getMenu ()->isPopupOpen ());
	EXPECT_EQ (controller->getParamNormalized (kBypassId), 0.);
	EXPECT_EQ (frame->getFocusView (), bar->getMenu ());

	// Return on the next button loads the first preset, as host edits.
	frame->setFocusView (bar->getNextButton ());
	key (editor, VKEY_RETURN);
	EXPECT_EQ (bar->displayName (), "Slow Wide Sweep");
	EXPECT_FALSE (handler->edits.empty ());
	controller->setParamNormalized (kDepthId, 0.1);
	EXPECT_EQ (bar->displayName (), "Slow Wide Sweep *");
	frame->setFocusView (bar->getPreviousButton ());
	key (editor, VKEY_SPACE); // round to the last
	EXPECT_EQ (bar->displayName (), "Subtle Swirl");

	// Save as: typed name, Return saves; the focus is back on the menu.
	bar->startSaveAs ();
	EXPECT_EQ (frame->getFocusView (), bar->getNameEdit ());
	type (editor, "keys");
	key (editor, VKEY_RETURN);
	const fs::path file = user / "keys.vstpreset";
	ASSERT_TRUE (fs::exists (file));
	EXPECT_EQ (bar->displayName (), "keys");
	EXPECT_EQ (frame->getFocusView (), bar->getMenu ());
	const std::string saved = readFile (file);

	// The same name again: a question, No has the focus, Escape says no.
	controller->setParamNormalized (kDepthId, 0.9);
	bar->startSaveAs ();
	key (editor, VKEY_RETURN);
	EXPECT_EQ (bar->getMode (), PresetBar::Mode::kConfirmOverwrite);
	EXPECT_EQ (frame->getFocusView (), bar->getNoButton ());
	key (editor, VKEY_ESCAPE);
	EXPECT_EQ (bar->getMode (), PresetBar::Mode::kBrowse);
	EXPECT_EQ (readFile (file), saved);
	EXPECT_EQ (bar->displayName (), "keys *");

	// Escape in the name field saves nothing.
	bar->startSaveAs ();
	type (editor, "other");
	key (editor, VKEY_ESCAPE);
	EXPECT_EQ (bar->getMode (), PresetBar::Mode::kBrowse);
	EXPECT_FALSE (fs::exists (user / "other.vstpreset"));

	// Delete: Return on No keeps the file, Return on Yes deletes it.
	bar->startDelete ();
	EXPECT_EQ (frame->getFocusView (), bar->getNoButton ());
	key (editor, VKEY_RETURN);
	EXPECT_TRUE (fs::exists (file));
	bar->startDelete ();
	frame->setFocusView (bar->getYesButton ());
	key (editor, VKEY_RETURN);
	EXPECT_FALSE (fs::exists (file));
	EXPECT_EQ (bar->displayName (), "No preset");

	// Asked for with the mouse (no control of the bar had the keyboard): the
	// keyboard goes back to the host afterwards.
	frame->setFocusView (nullptr);
	bar->startSaveAs ();
	EXPECT_EQ (frame->getFocusView (), bar->getNameEdit ());
	key (editor, VKEY_ESCAPE);
	EXPECT_EQ (frame->getFocusView (), nullptr);
}

//------------------------------------------------------------------------
// A state the host hands over (a project, the host's own preset menu) that
// equals a preset shows that preset's name; one that equals none, no name.
TEST_F (PresetBarTest, HostStateShowsTheNameOfThePresetItEquals)
{
	OffscreenEditor editor (controller);
	PresetBar* bar = findBar (editor.frame ());
	ASSERT_TRUE (bar);
	const PresetEntry& vibrato = controller->getPresets ().entries ()[4];
	ASSERT_EQ (vibrato.name, "Vibrato");
	auto setState = [&] (const ParamState& state) {
		MemoryStream stream;
		ASSERT_EQ (state.write (&stream), kResultOk);
		stream.seek (0, IBStream::kIBSeekSet, nullptr);
		ASSERT_EQ (controller->setComponentState (&stream), kResultOk);
		fireUITimers ();
	};
	setState (vibrato.state);
	EXPECT_EQ (bar->displayName (), "Vibrato");
	ParamState other = vibrato.state;
	other.norm[kRateId] = 0.01;
	setState (other);
	EXPECT_EQ (bar->displayName (), "Vibrato *");
}

//------------------------------------------------------------------------
// The menu as it opens: factory presets, a separator, the user's (a subfolder
// as a submenu, an unreadable file disabled), a separator, Save as and Delete.
TEST_F (PresetBarTest, MenuListsSubfoldersAsSubmenus)
{
	ParamState state;
	state.norm[kMixId] = 0.25;
	fs::create_directories (user / "Live");
	std::ofstream (user / "Live" / "Set.vstpreset", std::ios::binary)
	    << Presets::encode (PlugProcessorUID, state);
	std::ofstream (user / "Broken.vstpreset", std::ios::binary) << "junk";

	OffscreenEditor editor (controller);
	PresetBar* bar = findBar (editor.frame ());
	ASSERT_TRUE (bar);
	editor.frame ()->setFocusView (bar->getMenu ());
	key (editor, VKEY_RETURN);
	COptionMenu* menu = bar->getMenu ();
	ASSERT_TRUE (menu->isPopupOpen ());
	ASSERT_EQ (menu->getNbEntries (), kNumFactoryPresets + 6);
	EXPECT_TRUE (menu->getEntry (kNumFactoryPresets)->isSeparator ());
	CMenuItem* broken = menu->getEntry (kNumFactoryPresets + 1);
	EXPECT_EQ (broken->getTitle ().getString (), "Broken (unreadable)");
	EXPECT_FALSE (broken->isEnabled ());
	COptionMenu* live = menu->getEntry (kNumFactoryPresets + 2)->getSubmenu ();
	ASSERT_TRUE (live);
	EXPECT_EQ (menu->getEntry (kNumFactoryPresets + 2)->getTitle ().getString (), "Live");
	ASSERT_EQ (live->getNbEntries (), 1);
	EXPECT_EQ (menu->getEntry (kNumFactoryPresets + 4)->getTitle ().getString (), "Save as\xE2\x80\xA6");
	EXPECT_FALSE (menu->getEntry (kNumFactoryPresets + 5)->isEnabled ()); // Delete: no user preset is current
	menu->closePopup ();

	CMenuItem* set = live->getEntry (0);
	set->getAction () (set);
	EXPECT_EQ (bar->displayName (), "Set");
	EXPECT_EQ (controller->getParamNormalized (kMixId), 0.25);
	editor.frame ()->setFocusView (nullptr);
}

//------------------------------------------------------------------------
// A factory preset cannot be deleted: the question does not even come.
TEST_F (PresetBarTest, FactoryPresetsCannotBeDeleted)
{
	OffscreenEditor editor (controller);
	PresetBar* bar = findBar (editor.frame ());
	ASSERT_TRUE (bar);
	bar->step (1);
	bar->startDelete ();
	EXPECT_EQ (bar->getMode (), PresetBar::Mode::kBrowse);
}

} // namespace
