// SPDX-License-Identifier: GPL-3.0-or-later
// The UI description: what it reads from a file in the resources folder
// (bitmaps, fonts, colours, control tags, templates), the views it builds
// from a template for a controller (order of verification, sub-controllers,
// control tags by name and by number), and descriptions it must survive:
// missing, broken, without the template, with unknown classes, missing
// images and bad attribute values.
#include "tempresources.h"

#include "vstgui/lib/ccontrol.h"
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/ctextlabel.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/uidescription/iviewcreator.h"
#include "vstgui/uidescription/uidescription.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

// A 2 x 2 opaque red PNG.
const std::string kRedPng ("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
                           "\x00\x02\x00\x00\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00"
                           "\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x84\x19\x60\x0c\x00"
                           "\x47\xca\x07\xf9\x67\x59\x6e\xb7\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
                           "\x60\x82",
                           74);

// Fixture tests write a description, a PNG and a file that is not an image into a TempResources
// folder, parse the description once in SetUp, and then query colours, fonts, tags, bitmaps and
// templates or build views from it. RecordingController logs each verifyView and
// createSubController call into a vector shared with its sub-controllers, so a test can compare
// the call order with an expected list. Through an optional int it counts live instances, so a
// test can see when a sub-controller is deleted. The BrokenDescriptionTest cases make their own
// folders and expect parsing to fail with nothing found. kDescription holds deliberate faults (a
// duplicate template name, a seven-digit colour, a non-numeric tag, unknown classes, unparsable
// attributes) that the tests expect to be skipped rather than to stop parsing.
const char* const kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <bitmaps>
    <bitmap name="dot" path="dot.png"/>
    <bitmap name="missing" path="no-such-image.png"/>
    <bitmap name="broken" path="broken.png"/>
  </bitmaps>
  <fonts>
    <font name="title" font-name="DejaVu Sans" size="17" bold="true" italic="false"/>
    <font name="note" font-name="Liberation Sans" size="9" italic="true"/>
  </fonts>
  <colors>
    <color name="panel" rgba="#10203040"/>
    <color name="short" rgba="#1020304"/>
  </colors>
  <control-tags>
    <control-tag name="Level" tag="0"/>
    <control-tag name="Mix" tag="6"/>
    <control-tag name="Broken" tag="six"/>
  </control-tags>
  <custom>
    <template name="hidden" class="CViewContainer" size="1, 1"/>
  </custom>
  <template name="view" class="CViewContainer" size="300, 200" minSize="200, 100" maxSize="600, 400">
    <view class="CTextLabel" origin="0, 0" size="100, 20" control-tag="Level" bitmap="missing"/>
    <view class="CTextLabel" origin="0, 20" size="100, 20" control-tag="5"/>
    <view class="NoSuchClass" origin="0, 40" size="10, 10">
      <view class="CTextLabel" origin="0, 0" size="10, 10" control-tag="Mix"/>
    </view>
    <view class="CViewContainer" origin="100, 0" size="100, 100" sub-controller="Box">
      <view class="CTextLabel" origin="0, 0" size="100, 20" control-tag="Mix"/>
      <view class="COnOffButton" origin="0, 20" size="20, 20" bitmap="dot"/>
    </view>
    <view class="CTextLabel" origin="0, 60" size="100, 20" control-tag="Nope"/>
  </template>
  <template name="view" class="CViewContainer" size="1, 1"/>
  <template name="unknown" class="NoSuchClass" size="10, 10" sub-controller="Box"/>
  <template name="classless" size="40, 30"/>
  <template name="garbage" class="CViewContainer" size="wide, high" background-color="#zzzzzz">
    <view class="CTextLabel" origin="1, 2, 3" size="-5, x" control-tag="" font="nope"
          font-color="nope" text-alignment="diagonal" title="&#x1F600; &amp; &lt;"/>
    <view class="COnOffButton" size="20" bitmap="broken" default-value="NaN" min-value="1e999"/>
    <view class="" size="10, 10"/>
    <view size="10, 10"/>
    <view class="CViewContainer" sub-controller="" transparent="maybe"/>
  </template>
</vstgui-ui-description>
)";

//------------------------------------------------------------------------
/** Writes down what the description asks of it; sub-controllers it makes
    write into the same log. */
class RecordingController : public IController
{
public:
	// When alive is given, each constructor increments it and each destructor decrements it. A
	// test therefore reads 2 while the editor and its Box sub-controller exist, and 1 once the
	// container that owns Box is forgotten.
	RecordingController (std::string name, std::vector<std::string>& log, int* alive = nullptr)
	: name (std::move (name)), log (log), alive (alive)
	{
		if (alive)
			++*alive;
	}
	// Undoes the constructor's increment; without it a test could not observe that a
	// sub-controller was deleted.
	~RecordingController () noexcept override
	{
		if (alive)
			--*alive;
	}

	// Value changes are ignored; the tests only check which listener each control received.
	void valueChanged (CControl*) override {}

	// Logs the class and origin attributes of each verified view and returns the view unchanged,
	// so nothing is replaced. A missing class logs "?" and a missing origin logs "-", as for the
	// template root, which declares no origin.
	CView* verifyView (CView* view, const UIAttributes& attributes,
	                   const IUIDescription* description) override
	{
		const std::string* cls = attributes.getAttributeValue ("class");
		const std::string* origin = attributes.getAttributeValue ("origin");
		log.push_back (name + " verifies " + (cls ? *cls : "?") + " at " + (origin ? *origin : "-"));
		// While this controller verifies, the description must report it as the current
		// controller; for Box this means the description switched to it for the views inside its
		// container.
		EXPECT_EQ (description->getController (), this);
		return view;
	}

	// Only the name Box yields a controller, which shares this log and counter; any other name is
	// logged and refused with nullptr.
	IController* createSubController (UTF8StringPtr subName, const IUIDescription*) override
	{
		log.push_back (name + " makes " + subName);
		if (std::strcmp (subName, "Box") == 0)
			return new RecordingController (subName, log, alive);
		return nullptr;
	}

private:
	// Prefix of each log entry, such as "editor" or "Box".
	std::string name;
	// Refers to a vector owned by the test, so the vector must outlive this controller and its
	// sub-controllers.
	std::vector<std::string>& log;
	// Optional counter owned by the test; null means instances are not counted.
	int* alive;
};

//------------------------------------------------------------------------
class DescriptionTest : public ::testing::Test
{
protected:
	// The files are written before the description is constructed because the description and its
	// bitmaps are read from the resources folder by name. ASSERT_TRUE stops the test if parsing
	// fails, so every test body can assume a parsed description.
	void SetUp () override
	{
		resources.write ("plug.uidesc", kDescription);
		resources.write ("dot.png", kRedPng);
		resources.write ("broken.png", "not an image");
		description = makeOwned<UIDescription> ("plug.uidesc");
		ASSERT_TRUE (description->parse ());
	}

	// Declared before description, so the folder exists first and is removed only after the
	// description is released.
	TempResources resources;
	SharedPointer<UIDescription> description;
};

//------------------------------------------------------------------------
TEST_F (DescriptionTest, Colors)
{
	// One lookup: the name, whether getColor should report it as found, and the colour expected in
	// that case.
	struct Case
	{
		const char* name;
		bool found;
		CColor color;
	};
	// Covers a declared name, #RRGGBB and #RRGGBBAA literals, standard colours with the "~ "
	// prefix, and malformed names. For example, "#ff800080" gives 255, 128, 0 with alpha 128,
	// while "#FF8000" gets alpha 255.
	const Case cases[] = {
	    {"panel", true, CColor (0x10, 0x20, 0x30, 0x40)},
	    {"short", false, {}}, // its rgba lacks a digit: not declared
	    {"#FF8000", true, CColor (255, 128, 0, 255)},
	    {"#ff800080", true, CColor (255, 128, 0, 128)},
	    {"~ BlackCColor", true, kBlackCColor},
	    {"~ TransparentCColor", true, kTransparentCColor},
	    {"~ LightGreyCColor", true, kLightGreyCColor},
	    {"BlackCColor", false, {}},
	    {"#FF80", false, {}},
	    {"#GG8000", false, {}},
	    {"FF8000", false, {}},
	    {"", false, {}},
	    {"nope", false, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.name);
		// Starts from a colour that no case expects, so a reported hit that did not write the
		// colour fails the comparison.
		CColor color (1, 2, 3, 4);
		EXPECT_EQ (description->getColor (c.name, color), c.found);
		// On a miss the colour is not compared, so the test does not depend on what getColor
		// leaves in it.
		if (c.found)
		{
			EXPECT_EQ (color, c.color);
		}
	}
	CColor untouched;
	// A null name must be refused rather than looked up.
	EXPECT_FALSE (description->getColor (nullptr, untouched));
	// The reverse lookup finds the declared name from the value 0x10, 0x20, 0x30, 0x40.
	EXPECT_STREQ (description->lookupColorName (CColor (0x10, 0x20, 0x30, 0x40)), "panel");
}

TEST_F (DescriptionTest, Fonts)
{
	// title declares bold true and italic false, so its style is exactly kBoldFace; note gives
	// only italic, so its style is kItalicFace.
	CFontRef title = description->getFont ("title");
	ASSERT_NE (title, nullptr);
	EXPECT_EQ (title->getName (), "DejaVu Sans");
	EXPECT_EQ (title->getSize (), 17.);
	EXPECT_EQ (title->getStyle (), kBoldFace);
	CFontRef note = description->getFont ("note");
	ASSERT_NE (note, nullptr);
	EXPECT_EQ (note->getSize (), 9.);
	EXPECT_EQ (note->getStyle (), kItalicFace);

	// Names with the "~ " prefix map to the library's standard font objects, compared here by
	// pointer.
	EXPECT_EQ (description->getFont ("~ NormalFont"), kNormalFont);
	EXPECT_EQ (description->getFont ("~ SystemFont"), kSystemFont);
	EXPECT_EQ (description->getFont ("~ NormalFontVerySmall"), kNormalFontVerySmall);
	EXPECT_EQ (description->getFont ("nope"), nullptr);
	EXPECT_EQ (description->getFont (nullptr), nullptr);
	EXPECT_STREQ (description->lookupFontName (title), "title");
	// The reverse lookup also returns the "~ " name for a standard font that the file does not
	// declare.
	EXPECT_STREQ (description->lookupFontName (kNormalFontBig), "~ NormalFontBig");
}

TEST_F (DescriptionTest, ControlTagsByNameAndByNumber)
{
	// A declared name gives its number, and an undeclared name made only of digits, like "5", is
	// read as that number. Anything else gives -1, including "Broken", "5x", an empty name and
	// null.
	EXPECT_EQ (description->getTagForName ("Level"), 0);
	EXPECT_EQ (description->getTagForName ("Mix"), 6);
	EXPECT_EQ (description->getTagForName ("5"), 5);
	EXPECT_EQ (description->getTagForName ("Broken"), -1); // its tag is no number
	EXPECT_EQ (description->getTagForName ("Nope"), -1);
	EXPECT_EQ (description->getTagForName ("5x"), -1);
	EXPECT_EQ (description->getTagForName (""), -1);
	EXPECT_EQ (description->getTagForName (nullptr), -1);
	// Reverse lookup works only for declared tags, so the plain number 5 has no name.
	EXPECT_STREQ (description->lookupControlTagName (6), "Mix");
	EXPECT_EQ (description->lookupControlTagName (5), nullptr);
}

TEST_F (DescriptionTest, BitmapsLoadFromTheResourcesFolder)
{
	// The bitmap path is resolved against the resources folder; dot.png holds the 2 x 2 PNG, hence
	// width 2.
	CBitmap* dot = description->getBitmap ("dot");
	ASSERT_NE (dot, nullptr);
	EXPECT_TRUE (dot->isLoaded ());
	EXPECT_EQ (dot->getWidth (), 2.);
	// A second lookup returns the same object, so the bitmap is loaded once and cached.
	EXPECT_EQ (description->getBitmap ("dot"), dot); // loaded once
	EXPECT_STREQ (description->lookupBitmapName (dot), "dot");
	// A missing file, a file that is not an image and an undeclared name each give nullptr.
	EXPECT_EQ (description->getBitmap ("missing"), nullptr);
	EXPECT_EQ (description->getBitmap ("broken"), nullptr);
	EXPECT_EQ (description->getBitmap ("undeclared"), nullptr);
}

TEST_F (DescriptionTest, TemplateAttributes)
{
	// The file declares two templates named view; the sizes checked here belong to the first.
	const UIAttributes* attributes = description->getViewAttributes ("view");
	ASSERT_NE (attributes, nullptr);
	CPoint p;
	EXPECT_TRUE (attributes->getPointAttribute ("size", p));
	EXPECT_EQ (p, CPoint (300, 200)); // the first template of a name counts
	EXPECT_TRUE (attributes->getPointAttribute ("minSize", p));
	EXPECT_EQ (p, CPoint (200, 100));
	EXPECT_TRUE (attributes->getPointAttribute ("maxSize", p));
	EXPECT_EQ (p, CPoint (600, 400));
	// Templates are direct children of the root only.
	EXPECT_FALSE (description->hasTemplate ("hidden"));
	// Unknown and null template names give no attributes.
	EXPECT_EQ (description->getViewAttributes ("nope"), nullptr);
	EXPECT_EQ (description->getViewAttributes (nullptr), nullptr);
}

//------------------------------------------------------------------------
TEST_F (DescriptionTest, ViewsBuiltAndVerifiedInsideOut)
{
	std::vector<std::string> log;
	// The editor controller counts itself too, so alive is 1 before the build.
	int alive = 0;
	RecordingController controller ("editor", log, &alive);
	CView* view = description->createView ("view", &controller);
	ASSERT_NE (view, nullptr);

	// Each view is verified after its children, so the root container comes last. NoSuchClass and
	// the label inside it never appear. Box is requested before any view in its container is
	// verified, then verifies those views and the container itself.
	const std::vector<std::string> expected = {
	    "editor verifies CTextLabel at 0, 0",
	    "editor verifies CTextLabel at 0, 20",
	    // the unknown class is left out with what is inside it
	    "editor makes Box",
	    "Box verifies CTextLabel at 0, 0",
	    "Box verifies COnOffButton at 0, 20",
	    "Box verifies CViewContainer at 100, 0", // the container last, by its sub-controller
	    "editor verifies CTextLabel at 0, 60",
	    "editor verifies CViewContainer at -",
	};
	EXPECT_EQ (log, expected);

	CViewContainer* root = view->asViewContainer ();
	ASSERT_NE (root, nullptr);
	// The root size comes from the first view template: 300, 200.
	EXPECT_EQ (root->getViewSize (), CRect (0, 0, 300, 200));
	// Four children: two labels, the Box container and the last label; the unknown class takes no
	// slot.
	ASSERT_EQ (root->getNbViews (), 4u);

	auto* level = dynamic_cast<CControl*> (root->getView (0));
	auto* numbered = dynamic_cast<CControl*> (root->getView (1));
	CViewContainer* box = root->getView (2)->asViewContainer ();
	// control-tag "Nope" names no declared tag and is not a number, so this label gets -1.
	auto* untagged = dynamic_cast<CControl*> (root->getView (3));
	ASSERT_TRUE (level && numbered && box && untagged);
	EXPECT_EQ (level->getTag (), 0);
	EXPECT_EQ (numbered->getTag (), 5);
	EXPECT_EQ (untagged->getTag (), -1);
	EXPECT_EQ (level->getListener (), &controller);
	// The missing bitmap leaves the background null and does not stop the build.
	EXPECT_EQ (level->getBackground (), nullptr); // its image is missing

	// The sub-controller: attached to its container, the listener of the
	// controls inside it.
	ASSERT_EQ (alive, 2);
	// The container holds the Box controller, which is a different object from the editor.
	IController* sub = box->getViewController ();
	ASSERT_NE (sub, nullptr);
	EXPECT_NE (sub, &controller);
	ASSERT_EQ (box->getNbViews (), 2u);
	auto* mix = dynamic_cast<CTextLabel*> (box->getView (0));
	auto* button = dynamic_cast<COnOffButton*> (box->getView (1));
	ASSERT_TRUE (mix && button);
	EXPECT_EQ (mix->getTag (), 6);
	// Controls inside the container listen to the sub-controller, not to the editor.
	EXPECT_EQ (mix->getListener (), sub);
	EXPECT_NE (button->getBackground (), nullptr);

	// The container deletes its sub-controller with itself.
	view->forget ();
	// Once the tree is forgotten, only the stack-allocated editor remains counted, which shows
	// that the sub-controller was deleted with its container.
	EXPECT_EQ (alive, 1);
}

TEST_F (DescriptionTest, EachBuildIsNew)
{
	std::vector<std::string> log;
	RecordingController controller ("editor", log);
	// Two builds from one template give distinct trees, each released by its own forget.
	CView* first = description->createView ("view", &controller);
	CView* second = description->createView ("view", &controller);
	ASSERT_TRUE (first && second);
	EXPECT_NE (first, second);
	first->forget ();
	second->forget ();
}

TEST_F (DescriptionTest, WithoutController)
{
	// Building with a null controller still succeeds.
	CView* view = description->createView ("view", nullptr);
	ASSERT_NE (view, nullptr);
	// No controller, no sub-controller either.
	EXPECT_EQ (view->asViewContainer ()->getView (2)->getViewController (), nullptr);
	view->forget ();
}

TEST_F (DescriptionTest, MissingTemplateAndUnknownRootClass)
{
	std::vector<std::string> log;
	int alive = 0;
	RecordingController controller ("editor", log, &alive);
	// An unknown name, a null name and a template nested under custom each give nullptr without
	// any log entry.
	EXPECT_EQ (description->createView ("nope", &controller), nullptr);
	EXPECT_EQ (description->createView (nullptr, &controller), nullptr);
	EXPECT_EQ (description->createView ("hidden", &controller), nullptr);
	// A sub-controller made for a view that cannot be built is not kept.
	EXPECT_EQ (description->createView ("unknown", &controller), nullptr);
	// unknown requests Box before its class fails to build. The counter back at 1 shows that this
	// sub-controller was deleted, and the log holds only that request.
	EXPECT_EQ (alive, 1);
	EXPECT_TRUE (log == std::vector<std::string> {"editor makes Box"});
}

TEST_F (DescriptionTest, TemplateWithoutClassIsAContainer)
{
	// A template without a class attribute still builds a container with its declared size of 40,
	// 30.
	CView* view = description->createView ("classless", nullptr);
	ASSERT_NE (view, nullptr);
	EXPECT_NE (view->asViewContainer (), nullptr);
	EXPECT_EQ (view->getViewSize (), CRect (0, 0, 40, 30));
	view->forget ();
}

TEST_F (DescriptionTest, BadAttributeValuesBuildWhatTheyCan)
{
	std::vector<std::string> log;
	RecordingController controller ("editor", log);
	// The template has unparsable sizes, colours, fonts, alignment and numbers, yet the build must
	// still return a container.
	CView* view = description->createView ("garbage", &controller);
	ASSERT_NE (view, nullptr);
	CViewContainer* root = view->asViewContainer ();
	ASSERT_NE (root, nullptr);
	// The label, the button and the inner container; the views without a
	// class are left out.
	EXPECT_EQ (root->getNbViews (), 3u);
	// The root declares no sub-controller, so none is attached to it.
	EXPECT_EQ (root->getViewController (), nullptr);
	view->forget ();
}

//------------------------------------------------------------------------
// Descriptions that cannot be used: nothing of them is kept.
TEST (BrokenDescriptionTest, NothingKept)
{
	// Each case names a failure and gives the file content, or null for no file.
	struct Case
	{
		const char* what;
		const char* content; // null: no file
	};
	// Cases cover no file, an empty file, plain text, unclosed or mismatched elements, data after
	// the root, a differently named root and an undefined entity. Several declare a tag and a
	// template, so a partly read file would show up in the checks below.
	const Case cases[] = {
	    {"no file", nullptr},
	    {"empty file", ""},
	    {"not XML", "plug.uidesc"},
	    {"unclosed element",
	     R"(<vstgui-ui-description version="1"><control-tags><control-tag name="Level" tag="0"/>
	        </control-tags><template name="view" size="10, 10">)"},
	    {"mismatched element",
	     R"(<vstgui-ui-description><control-tags><control-tag name="Level" tag="0"/></colors>
	        </vstgui-ui-description>)"},
	    {"text after the root",
	     R"(<vstgui-ui-description><template name="view" size="10, 10"/></vstgui-ui-description><x/>)"},
	    {"another root",
	     R"(<ui-description><control-tags><control-tag name="Level" tag="0"/></control-tags>
	        <template name="view" size="10, 10"/></ui-description>)"},
	    {"bad entity", R"(<vstgui-ui-description><template name="view&bad;"/></vstgui-ui-description>)"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		// Each case gets a fresh folder, so no file from an earlier case is read.
		TempResources resources;
		if (c.content)
			resources.write ("plug.uidesc", c.content);
		auto description = makeOwned<UIDescription> ("plug.uidesc");
		EXPECT_FALSE (description->parse ());
		// Besides the failed parse, nothing partly read may remain: no template, no view and no
		// tag.
		EXPECT_FALSE (description->isParsed ());
		EXPECT_FALSE (description->hasTemplate ("view"));
		EXPECT_EQ (description->createView ("view", nullptr), nullptr);
		EXPECT_EQ (description->getTagForName ("Level"), -1);
	}
}

TEST (BrokenDescriptionTest, NoResourcesFolder)
{
	// An empty base path leaves no folder to read from, and an empty file name fails as well.
	getPlatformFactory ().setResourceBasePath ("");
	auto description = makeOwned<UIDescription> ("plug.uidesc");
	EXPECT_FALSE (description->parse ());
	auto unnamed = makeOwned<UIDescription> ("");
	EXPECT_FALSE (unnamed->parse ());
}

TEST (BrokenDescriptionTest, EmptyDescriptionIsValid)
{
	TempResources resources;
	// A root element with no children parses successfully but provides no template.
	resources.write ("plug.uidesc", "<vstgui-ui-description version=\"1\"/>");
	auto description = makeOwned<UIDescription> ("plug.uidesc");
	EXPECT_TRUE (description->parse ());
	EXPECT_FALSE (description->hasTemplate ("view"));
}

} // namespace
