// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The option menu's list, drawn offscreen and driven by mouse and keys as
// the frame receives them from the window: choosing, submenus, closing
// without a choice, and where the list opens.
//------------------------------------------------------------------------
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/lib/platform/platformoffscreen.h"

#include "platformenvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace VSTGUI;

struct Recorder : IControlListener
{
	void valueChanged (CControl*) override { log += "change "; }
	void controlBeginEdit (CControl*) override { log += "begin "; }
	void controlEndEdit (CControl*) override { log += "end "; }
	std::string log;
};

// What lies under the list: it must not see clicks meant for the list.
class ClickCounter : public CView
{
public:
	using CView::CView;
	CMouseEventResult onMouseDown (CPoint&, const CButtonState&) override
	{
		++clicks;
		return kMouseEventHandled;
	}
	int clicks {0};
};

//------------------------------------------------------------------------
// A 300x200 frame: a click counter covering it, and a menu at (20, 20)
// with "One", "Two", a separator, a disabled "Off", "More" (a submenu of
// "A" and "B") and "Three". Rows are 20 points high, the list starts 2
// points under the menu with a 1-point border.
struct MenuFixture : ::testing::Test
{
	void SetUp () override
	{
		frame = makeOwned<CFrame> (CRect (0, 0, 300, 200));
		ASSERT_TRUE (frame->open (nullptr, PlatformType::kOffscreen, 1.));
		frame->remember ();
		under = new ClickCounter (CRect (0, 0, 300, 200));
		frame->addView (under);
		menu = new COptionMenu (CRect (20, 20, 120, 40), &recorder, -1);
		menu->addEntry ("One");
		menu->addEntry ("Two");
		menu->addSeparator ();
		menu->addEntry ("Off", -1, CMenuItem::kDisabled);
		auto* more = new COptionMenu (CRect (0, 0, 0, 0));
		more->addEntry ("A");
		more->addEntry ("B")->setAction ([this] (CMenuItem* item) { actions += item->getTitle ().getString (); });
		menu->addEntry (more, "More");
		more->forget ();
		menu->addEntry ("Three");
		frame->addView (menu);
	}
	void TearDown () override
	{
		if (frame->isOpen ())
			frame->close ();
	}
	OffscreenFrame& offscreen () const { return *static_cast<OffscreenFrame*> (frame->getPlatformFrame ()); }
	// The middle of entry index's row in the first column.
	static CPoint row (int index, CCoord x = 60)
	{
		const CCoord tops[] = {43, 63, 83, 90, 110, 130};
		return CPoint (x, tops[index] + (index == 2 ? 3.5 : 10.));
	}
	void click (CPoint p)
	{
		frame->platformOnMouseDown (p, CButtonState (kLButton));
		frame->platformOnMouseUp (p, CButtonState (kLButton));
	}
	void hover (CPoint p) { frame->platformOnMouseMoved (p, CButtonState ()); }
	bool key (unsigned char virt)
	{
		VstKeyCode code;
		code.virt = virt;
		return frame->platformOnKeyDown (code);
	}
	bool listOpen () const { return frame->getModalView () != nullptr; }

	SharedPointer<CFrame> frame;
	ClickCounter* under {nullptr};
	COptionMenu* menu {nullptr};
	Recorder recorder;
	std::string actions;
};

TEST_F (MenuFixture, ClickOpensTheListAndAClickOnAnEntryChoosesIt)
{
	EXPECT_EQ (menu->getCurrentIndex (), 0);
	click (CPoint (50, 30));
	ASSERT_TRUE (menu->isPopupOpen ());
	hover (row (1));
	offscreen ().drawAll ();
	const CColor lit = offscreen ().getPixel (30, static_cast<int32_t> (row (1).y));
	EXPECT_EQ (lit, menu->getMenuStyle ().highlightBack);
	EXPECT_EQ (offscreen ().getPixel (30, static_cast<int32_t> (row (0).y)), menu->getMenuStyle ().back);

	click (row (1));
	EXPECT_FALSE (menu->isPopupOpen ());
	EXPECT_FALSE (listOpen ());
	EXPECT_EQ (menu->getCurrentIndex (), 1);
	EXPECT_EQ (menu->getCurrent ()->getTitle (), "Two");
	EXPECT_EQ (recorder.log, "begin change end ");
	int32_t index;
	EXPECT_EQ (menu->getLastItemMenu (index), menu);
	EXPECT_EQ (index, 1);
	EXPECT_EQ (under->clicks, 0);
	frame->removeView (under); // the list left nothing behind on the panel
	offscreen ().drawAll ();
	EXPECT_EQ (offscreen ().getPixel (30, static_cast<int32_t> (row (1).y)).alpha, 0);
}

TEST_F (MenuFixture, SeparatorsDisabledEntriesAndClicksOutsideChooseNothing)
{
	click (CPoint (50, 30));
	click (row (2));
	click (row (3));
	EXPECT_TRUE (menu->isPopupOpen ());
	EXPECT_EQ (recorder.log, "");
	click (CPoint (250, 180)); // outside the list: it closes, the click ends there
	EXPECT_FALSE (menu->isPopupOpen ());
	EXPECT_EQ (recorder.log, "");
	EXPECT_EQ (under->clicks, 0);
	click (CPoint (250, 180)); // and the panel has its clicks back
	EXPECT_EQ (under->clicks, 1);
}

TEST_F (MenuFixture, ASubmenuOpensBesideItsEntryAndItsChoiceRunsTheAction)
{
	click (CPoint (50, 30));
	hover (row (4));
	const CCoord right = 20 + menu->getViewSize ().getWidth ();
	const CPoint b (right + 40, row (4).y + 20); // second row of the submenu's column
	click (b);
	EXPECT_FALSE (menu->isPopupOpen ());
	EXPECT_EQ (actions, "B");
	int32_t index;
	auto* from = menu->getLastItemMenu (index);
	ASSERT_NE (from, nullptr);
	EXPECT_NE (from, menu);
	EXPECT_EQ (from->getEntry (index)->getTitle (), "B");
	EXPECT_EQ (menu->getCurrentIndex (), 0); // only the menu's own entries become current
	EXPECT_EQ (recorder.log, "begin change end ");
}

TEST_F (MenuFixture, KeysWalkTheListSkippingWhatCannotBeChosen)
{
	frame->setFocusView (menu);
	EXPECT_TRUE (key (VKEY_RETURN));
	ASSERT_TRUE (menu->isPopupOpen ());
	// The list opens with the current entry, One, lit.
	EXPECT_TRUE (key (VKEY_DOWN)); // Two
	EXPECT_TRUE (key (VKEY_DOWN)); // past the separator and Off: More
	EXPECT_TRUE (key (VKEY_RIGHT)); // into the submenu: A
	EXPECT_TRUE (key (VKEY_LEFT)); // back
	EXPECT_TRUE (key (VKEY_DOWN)); // Three
	EXPECT_TRUE (key (VKEY_DOWN)); // wraps to One
	EXPECT_TRUE (key (VKEY_UP)); // and back to Three
	EXPECT_TRUE (key (VKEY_RETURN));
	EXPECT_FALSE (menu->isPopupOpen ());
	EXPECT_EQ (menu->getCurrent ()->getTitle (), "Three");
	EXPECT_EQ (frame->getFocusView (), menu); // the keyboard stays with the menu

	EXPECT_TRUE (key (VKEY_SPACE));
	EXPECT_TRUE (menu->isPopupOpen ());
	EXPECT_TRUE (key (VKEY_DOWN));
	EXPECT_TRUE (key (VKEY_ESCAPE));
	EXPECT_FALSE (menu->isPopupOpen ());
	EXPECT_EQ (menu->getCurrent ()->getTitle (), "Three");
	EXPECT_EQ (recorder.log, "begin change end ");
}

TEST_F (MenuFixture, NearTheBottomTheListOpensAboveAndStaysInsideTheFrame)
{
	menu->setViewSize (CRect (220, 170, 300, 190));
	click (CPoint (250, 180));
	ASSERT_TRUE (menu->isPopupOpen ());
	offscreen ().drawAll ();
	// Six rows of 20 or 7 points (127 in all, with borders) end just above the menu.
	EXPECT_EQ (offscreen ().getPixel (230, 160), menu->getMenuStyle ().back);
	EXPECT_NE (offscreen ().getPixel (230, 175), menu->getMenuStyle ().back);
}

TEST_F (MenuFixture, TheListGoesWithItsMenuOrItsFrame)
{
	click (CPoint (50, 30));
	ASSERT_TRUE (listOpen ());
	frame->removeView (menu);
	EXPECT_FALSE (listOpen ());
	EXPECT_EQ (frame->getNbViews (), 1u);

	auto* again = new COptionMenu (CRect (20, 20, 120, 40));
	again->addEntry ("x");
	frame->addView (again);
	click (CPoint (50, 30));
	ASSERT_TRUE (listOpen ());
	frame->close (); // with the list open
	EXPECT_EQ (recorder.log, "");
}

} // namespace
