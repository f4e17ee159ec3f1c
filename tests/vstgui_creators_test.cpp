// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Views built by class name from description attributes: each creator of
// the class chain applies its own attributes and writes them back; the
// description's value forms.
//------------------------------------------------------------------------
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/cslider.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/uidescription/icontroller.h"
#include "vstgui/uidescription/iviewcreator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace VSTGUI;

// A platform bitmap that has only a size, with scale 1. A CBitmap built on it reports these
// dimensions, such as 12 by 8 for "handle", without any pixels.
class SizeOnlyBitmap : public IPlatformBitmap
{
public:
	SizeOnlyBitmap (int32_t w, int32_t h) : w (w), h (h) {}
	int32_t getPixelWidth () const override { return w; }
	int32_t getPixelHeight () const override { return h; }
	double getScaleFactor () const override { return 1.; }

private:
	int32_t w, h;
};

struct Listener : IController
{
	// Its address is what the tests compare with a control's listener.
	void valueChanged (CControl*) override {}
};

// A description with a few declared names of each kind.
class TestDescription : public IUIDescription
{
public:
	TestDescription ()
	{
		// The declared names are bitmaps "knob" (40x40) and "handle" (12x8), colour "panel", tag
		// "Gain" = 3 and, through getFont, font "title".
		bitmaps["knob"] = makeOwned<CBitmap> (SharedPointer<IPlatformBitmap> (makeOwned<SizeOnlyBitmap> (40, 40)));
		bitmaps["handle"] = makeOwned<CBitmap> (SharedPointer<IPlatformBitmap> (makeOwned<SizeOnlyBitmap> (12, 8)));
		colors["panel"] = CColor (10, 20, 30, 255);
		tags["Gain"] = 3;
	}
	CBitmap* getBitmap (UTF8StringPtr name) const override
	{
		auto it = bitmaps.find (name);
		return it == bitmaps.end () ? nullptr : it->second.get ();
	}
	CFontRef getFont (UTF8StringPtr name) const override
	{
		// "~ NormalFontBig" gives a built-in font and "title" gives titleFont. Any other name
		// gives null.
		if (std::string (name) == "~ NormalFontBig")
			return kNormalFontBig;
		return std::string (name) == "title" ? titleFont.get () : nullptr;
	}
	bool getColor (UTF8StringPtr name, CColor& color) const override
	{
		// Lookup order: declared names, then "~ RedCColor", then a literal "#rrggbbaa" of exactly
		// 9 characters. For example, "#ff800040" gives 255, 128, 0, 64. Anything else fails.
		const std::string n (name);
		auto it = colors.find (n);
		if (it != colors.end ())
		{
			color = it->second;
			return true;
		}
		if (n == "~ RedCColor")
		{
			color = kRedCColor;
			return true;
		}
		unsigned r, g, b, a;
		if (n.size () == 9 && std::sscanf (n.c_str (), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4)
		{
			color = CColor (uint8_t (r), uint8_t (g), uint8_t (b), uint8_t (a));
			return true;
		}
		return false;
	}
	int32_t getTagForName (UTF8StringPtr name) const override
	{
		auto it = tags.find (name);
		// An undeclared name gives -1.
		return it == tags.end () ? -1 : it->second;
	}
	// Every name gets the same listener.
	IControlListener* getControlListener (UTF8StringPtr) const override { return &listener; }
	IController* getController () const override { return &listener; }
	UTF8StringPtr lookupColorName (const CColor& color) const override
	{
		// Returns the first declared name whose colour is equal. Null lets the writer fall back to
		// the literal form, as the "#ff800040" case checks.
		for (const auto& c : colors)
			if (c.second == color)
				return c.first.c_str ();
		return nullptr;
	}
	UTF8StringPtr lookupFontName (const CFontRef font) const override
	{
		return font == titleFont.get () ? "title" : nullptr;
	}
	UTF8StringPtr lookupBitmapName (const CBitmap* bitmap) const override
	{
		for (const auto& b : bitmaps)
			if (b.second.get () == bitmap)
				return b.first.c_str ();
		return nullptr;
	}
	UTF8StringPtr lookupControlTagName (const int32_t tag) const override
	{
		for (const auto& t : tags)
			if (t.second == tag)
				return t.first.c_str ();
		return nullptr;
	}

	std::map<std::string, SharedPointer<CBitmap>> bitmaps;
	std::map<std::string, CColor> colors;
	std::map<std::string, int32_t> tags;
	SharedPointer<CFontDesc> titleFont {makeOwned<CFontDesc> ("Liberation Sans", 16, kBoldFace)};
	// mutable because the const getters hand out a non-const pointer to it.
	mutable Listener listener;
};

template <class T>
SharedPointer<T> build (const std::map<std::string, std::string>& attributes, const IUIDescription& description)
{
	// Copies the attributes and builds the view through the factory. The test fails if the result
	// is not a T. A view of another class is released here, and owned adopts the reference
	// createView returned.
	UIAttributes a;
	for (const auto& entry : attributes)
		a.setAttribute (entry.first, entry.second);
	CView* view = UIViewFactory::createView (a, &description);
	auto* typed = dynamic_cast<T*> (view);
	EXPECT_NE (typed, nullptr);
	if (!typed && view)
		view->forget ();
	return owned (typed);
}

std::string written (CView* view, const std::string& name, const IUIDescription& description)
{
	// A failed read is recorded with the attribute's name and gives "".
	std::string value;
	EXPECT_TRUE (UIViewFactory::getAttributeValue (view, name, value, &description)) << name;
	return value;
}

//------------------------------------------------------------------------
TEST (ViewCreators, ContainerTakesGeometryLookAndMouse)
{
	TestDescription description;
	auto container = build<CViewContainer> ({{"class", "CViewContainer"},
	                                         {"origin", "10, 20"},
	                                         {"size", "300,200"},
	                                         {"background-color", "panel"},
	                                         {"bitmap", "knob"},
	                                         {"transparent", "true"},
	                                         {"mouse-enabled", "false"}},
	                                        description);
	ASSERT_TRUE (container);
	// "300,200" read without a space still gives 300 by 200 from origin 10,20.
	EXPECT_EQ (container->getViewSize (), CRect (10, 20, 310, 220));
	// The mouseable area follows the size.
	EXPECT_EQ (container->getMouseableArea (), CRect (10, 20, 310, 220));
	EXPECT_EQ (container->getBackgroundColor (), CColor (10, 20, 30, 255));
	EXPECT_EQ (container->getBackground (), description.bitmaps["knob"].get ());
	EXPECT_TRUE (container->getTransparency ());
	EXPECT_FALSE (container->getMouseEnabled ());
	EXPECT_STREQ (UIViewFactory::getViewName (container), "CViewContainer");

	EXPECT_EQ (written (container, "origin", description), "10, 20");
	// The size is written back with ", " whatever form it was read in.
	EXPECT_EQ (written (container, "size", description), "300, 200");
	// The colour is written back by its declared name, not as a literal.
	EXPECT_EQ (written (container, "background-color", description), "panel");
	EXPECT_EQ (written (container, "bitmap", description), "knob");
	EXPECT_EQ (written (container, "transparent", description), "true");

	// A literal colour that no name stands for is written as itself.
	auto plain = build<CViewContainer> ({{"class", "CViewContainer"}, {"background-color", "#ff800040"}},
	                                    description);
	EXPECT_EQ (plain->getBackgroundColor (), CColor (255, 128, 0, 64));
	EXPECT_EQ (written (plain, "background-color", description), "#ff800040");
}

TEST (ViewCreators, UnknownClassesAndValuesBuildNothingOrChangeNothing)
{
	TestDescription description;
	UIAttributes noClass;
	// No class, an unknown class and CControl, which has a creator but builds no view, all give
	// null.
	EXPECT_EQ (UIViewFactory::createView (noClass, &description), nullptr);
	UIAttributes unknown;
	unknown.setAttribute ("class", "CNoSuchView");
	EXPECT_EQ (UIViewFactory::createView (unknown, &description), nullptr);
	UIAttributes control;
	control.setAttribute ("class", "CControl"); // no view of its own
	EXPECT_EQ (UIViewFactory::createView (control, &description), nullptr);

	// Unreadable values are ignored. "40 40" has no comma, "low" is no number, "yes" is no
	// boolean, and unknown names find nothing, so every property keeps its default.
	auto knob = build<CKnob> ({{"class", "CKnob"},
	                           {"size", "40 40"},
	                           {"min-value", "low"},
	                           {"transparent", "yes"},
	                           {"bitmap", "no such bitmap"},
	                           {"handle-color", "no such colour"}},
	                          description);
	ASSERT_TRUE (knob);
	EXPECT_EQ (knob->getViewSize (), CRect ());
	EXPECT_EQ (knob->getMin (), 0.f);
	EXPECT_FALSE (knob->getTransparency ());
	EXPECT_EQ (knob->getBackground (), nullptr);
	EXPECT_EQ (knob->getHandleColor (), kWhiteCColor);
}

TEST (ViewCreators, ControlTakesTagListenerAndRange)
{
	TestDescription description;
	// "Gain" resolves through getTagForName to 3, and the listener comes from the description.
	auto knob = build<CKnob> ({{"class", "CKnob"},
	                           {"control-tag", "Gain"},
	                           {"min-value", "-1"},
	                           {"max-value", "2"},
	                           {"default-value", "0.5"},
	                           {"wheel-inc-value", "0.01"}},
	                          description);
	ASSERT_TRUE (knob);
	EXPECT_EQ (knob->getTag (), 3);
	EXPECT_EQ (knob->getListener (), &description.listener);
	EXPECT_EQ (knob->getMin (), -1.f);
	EXPECT_EQ (knob->getMax (), 2.f);
	EXPECT_EQ (knob->getDefaultValue (), 0.5f);
	EXPECT_FLOAT_EQ (knob->getWheelInc (), 0.01f);
	EXPECT_EQ (written (knob, "control-tag", description), "Gain");
	// The maximum is written as "2", with no trailing decimals.
	EXPECT_EQ (written (knob, "max-value", description), "2");

	// A tag name nobody declared leaves the control unbound.
	auto unbound = build<CKnob> ({{"class", "CKnob"}, {"control-tag", "Nothing"}}, description);
	EXPECT_EQ (unbound->getTag (), -1);
	EXPECT_EQ (unbound->getListener (), nullptr);
	// The unbound tag -1 has no name, so it is written as "".
	EXPECT_EQ (written (unbound, "control-tag", description), "");
}

TEST (ViewCreators, SliderTakesOrientationHandleAndDrawing)
{
	TestDescription description;
	auto slider = build<CSlider> ({{"class", "CSlider"},
	                               {"size", "20, 120"},
	                               {"orientation", "vertical"},
	                               {"reverse-orientation", "true"},
	                               {"handle-bitmap", "handle"},
	                               {"handle-offset", "4, 2"},
	                               {"bitmap-offset", "0, 120"},
	                               {"zoom-factor", "4"},
	                               {"draw-frame", "true"},
	                               {"draw-value", "true"},
	                               {"value-color", "~ RedCColor"},
	                               {"back-color", "panel"}},
	                              description);
	ASSERT_TRUE (slider);
	// vertical with reverse-orientation gives kBottom and the inverse style.
	EXPECT_EQ (slider->getStyle (), kVertical | kBottom);
	EXPECT_TRUE (slider->isInverseStyle ());
	EXPECT_EQ (slider->getHandle (), description.bitmaps["handle"].get ());
	EXPECT_EQ (slider->getHandleSize (), CPoint (12, 8));
	EXPECT_EQ (slider->getOffsetHandle (), CPoint (4, 2));
	// The handle range is the height minus the handle's height and twice its y offset: 120 - (8 +
	// 4) = 108.
	EXPECT_EQ (slider->getHandleRange (), 120. - (8. + 2. * 2.));
	EXPECT_EQ (slider->getBackgroundOffset (), CPoint (0, 120));
	EXPECT_EQ (slider->getZoomFactor (), 4.f);
	EXPECT_EQ (slider->getDrawStyle (), CSlider::kDrawFrame | CSlider::kDrawValue);
	EXPECT_EQ (slider->getValueColor (), kRedCColor);
	EXPECT_EQ (slider->getBackColor (), CColor (10, 20, 30, 255));
	EXPECT_EQ (written (slider, "orientation", description), "vertical");
	EXPECT_EQ (written (slider, "reverse-orientation", description), "true");
	EXPECT_EQ (written (slider, "handle-bitmap", description), "handle");
	// draw-back was not set, so it is written as "false".
	EXPECT_EQ (written (slider, "draw-back", description), "false");

	// A horizontal one, value 0 at the left, 200 wide with a 20 wide handle:
	// range 180.
	auto horizontal = build<CSlider> ({{"class", "CSlider"}, {"size", "200, 20"}}, description);
	// The handle is set after building, so the range is computed from this 20-wide bitmap.
	horizontal->setHandle (makeOwned<CBitmap> (SharedPointer<IPlatformBitmap> (makeOwned<SizeOnlyBitmap> (20, 10))));
	EXPECT_EQ (horizontal->getStyle (), kHorizontal | kLeft);
	// 200 - 20 = 180, since the offset is 0.
	EXPECT_EQ (horizontal->getHandleRange (), 180.);
}

TEST (ViewCreators, KnobTakesItsArcInDegrees)
{
	TestDescription description;
	// The arc is read in degrees and kept in radians: 90 becomes pi/2 and 180 becomes pi. It is
	// written back in degrees.
	auto knob = build<CKnob> ({{"class", "CKnob"},
	                           {"angle-start", "90"},
	                           {"angle-range", "180"},
	                           {"value-inset", "4"},
	                           {"zoom-factor", "3"},
	                           {"handle-color", "#00ff00ff"},
	                           {"handle-line-width", "2.5"},
	                           {"handle-bitmap", "handle"},
	                           {"bitmap", "knob"}},
	                          description);
	ASSERT_TRUE (knob);
	// FLOAT_EQ, because the degree-to-radian conversion need not give exactly these floats.
	EXPECT_FLOAT_EQ (knob->getStartAngle (), 3.14159265f / 2.f);
	EXPECT_FLOAT_EQ (knob->getRangeAngle (), 3.14159265f);
	EXPECT_EQ (knob->getInsetValue (), 4.);
	EXPECT_EQ (knob->getZoomFactor (), 3.f);
	EXPECT_EQ (knob->getHandleColor (), kGreenCColor);
	EXPECT_EQ (knob->getHandleLineWidth (), 2.5);
	EXPECT_EQ (knob->getHandleBitmap (), description.bitmaps["handle"].get ());
	EXPECT_EQ (knob->getBackground (), description.bitmaps["knob"].get ());
	EXPECT_EQ (written (knob, "angle-start", description), "90");
	EXPECT_EQ (written (knob, "angle-range", description), "180");
}

TEST (ViewCreators, TextViewsTakeTheWholeClassChain)
{
	TestDescription description;
	// The same attributes go through each class. Each one applies CParamDisplay's attributes
	// through its chain of creators, and the class name written back is its own.
	for (const char* className : {"CParamDisplay", "CTextLabel", "CTextEdit"})
	{
		SCOPED_TRACE (className);
		auto display = build<CParamDisplay> ({{"class", className},
		                                      {"size", "80, 20"},
		                                      {"title", "Rate"},
		                                      {"font", "title"},
		                                      {"font-color", "~ RedCColor"},
		                                      {"back-color", "panel"},
		                                      {"frame-color", "#0000ffff"},
		                                      {"frame-width", "2"},
		                                      {"text-alignment", "right"},
		                                      {"text-inset", "3, 1"},
		                                      {"style-no-frame", "true"},
		                                      {"style-round-rect", "true"},
		                                      {"round-rect-radius", "5"},
		                                      {"value-precision", "3"},
		                                      {"control-tag", "Gain"}},
		                                     description);
		ASSERT_TRUE (display);
		EXPECT_STREQ (UIViewFactory::getViewName (display), className);
		EXPECT_EQ (display->getViewSize (), CRect (0, 0, 80, 20));
		EXPECT_EQ (display->getFont (), description.titleFont.get ());
		EXPECT_EQ (display->getFontColor (), kRedCColor);
		EXPECT_EQ (display->getBackColor (), CColor (10, 20, 30, 255));
		// "#0000ffff" equals the built-in blue.
		EXPECT_EQ (display->getFrameColor (), kBlueCColor);
		EXPECT_EQ (display->getFrameWidth (), 2.);
		EXPECT_EQ (display->getHoriAlign (), kRightText);
		EXPECT_EQ (display->getTextInset (), CPoint (3, 1));
		// The two style attributes combine into one set of flags.
		EXPECT_EQ (display->getStyle (), kNoFrame | kRoundRectStyle);
		EXPECT_EQ (display->getRoundRectRadius (), 5.);
		EXPECT_EQ (display->getPrecision (), 3);
		EXPECT_EQ (display->getTag (), 3);
		EXPECT_EQ (written (display, "font", description), "title");
		EXPECT_EQ (written (display, "text-alignment", description), "right");
		EXPECT_EQ (written (display, "style-no-text", description), "false");
		// Only views that are a CTextLabel take and write back "title".
		if (auto* label = dynamic_cast<CTextLabel*> (display.get ()))
		{
			EXPECT_EQ (label->getText (), "Rate");
			EXPECT_EQ (written (display, "title", description), "Rate");
		}
	}
}

TEST (ViewCreators, OnOffButtonShowsItsBitmap)
{
	TestDescription description;
	auto button = build<COnOffButton> ({{"class", "COnOffButton"}, {"size", "40, 20"}, {"bitmap", "knob"}},
	                                   description);
	ASSERT_TRUE (button);
	EXPECT_EQ (button->getBackground (), description.bitmaps["knob"].get ());
	EXPECT_EQ (button->getValue (), 0.f);
}

TEST (ViewCreators, AClassCreatorRunsBeforeItsBases)
{
	// A class of the test's own on CView: when its creator runs, CView's
	// has not set the size yet.
	struct Probe : IViewCreator
	{
		// Hooks under CView, so CView's creator is part of its chain.
		IdStringPtr getViewName () const override { return "TestProbe"; }
		IdStringPtr getBaseViewName () const override { return "CView"; }
		CView* create (const UIAttributes&, const IUIDescription*) const override
		{
			// Starts with an empty size, so apply can see whether CView's creator has run yet.
			return new CView (CRect ());
		}
		bool apply (CView* view, const UIAttributes&, const IUIDescription*) const override
		{
			sizeSeen = view->getViewSize ();
			return true;
		}
		bool getAttributeNames (std::list<std::string>&) const override { return true; }
		AttrType getAttributeType (const std::string&) const override { return kUnknownType; }
		bool getAttributeValue (CView*, const std::string&, std::string&, const IUIDescription*) const override
		{
			return false;
		}
		mutable CRect sizeSeen {-1, -1, -1, -1};
	} probe;
	// The factory keeps the creator after this test. The checks below use EXPECT, not ASSERT, so
	// the unregistering at the end always runs.
	UIViewFactory::registerViewCreator (probe);
	TestDescription description;
	auto view = build<CView> ({{"class", "TestProbe"}, {"size", "30, 30"}}, description);
	// The probe saw an empty size, yet the view ends up 30 by 30. So CView's creator applied
	// "size" after the probe's own creator.
	EXPECT_EQ (probe.sizeSeen, CRect ());
	EXPECT_EQ (view->getViewSize (), CRect (0, 0, 30, 30));
	UIViewFactory::unregisterViewCreator (probe);
	EXPECT_EQ (UIViewFactory::getViewCreator ("TestProbe"), nullptr);
}

TEST (ViewCreators, EveryDocumentedAttributeIsListed)
{
	// Each list holds only the class's own attributes, not its bases'. Checking the count as well
	// as each name catches extra names too.
	const std::map<std::string, std::vector<std::string>> expected {
	    {"CView", {"origin", "size", "transparent", "mouse-enabled", "bitmap"}},
	    {"CViewContainer", {"background-color"}},
	    {"CControl", {"control-tag", "default-value", "min-value", "max-value", "wheel-inc-value"}},
	    {"CSliderBase", {"free-click", "mode", "orientation", "reverse-orientation", "handle-offset", "zoom-factor"}},
	    {"CSlider",
	     {"handle-bitmap", "bitmap-offset", "draw-frame", "draw-back", "draw-value", "frame-color", "back-color",
	      "value-color"}},
	    {"CKnob",
	     {"handle-bitmap", "handle-color", "handle-line-width", "angle-start", "angle-range", "value-inset",
	      "zoom-factor"}},
	    {"CParamDisplay",
	     {"font", "font-color", "back-color", "frame-color", "frame-width", "text-alignment", "text-inset",
	      "style-no-frame", "style-no-draw", "style-no-text", "style-round-rect", "round-rect-radius",
	      "value-precision"}},
	    {"CTextLabel", {"title"}},
	    {"CTextEdit", {}},
	    {"COnOffButton", {}},
	};
	for (const auto& entry : expected)
	{
		SCOPED_TRACE (entry.first);
		const IViewCreator* creator = UIViewFactory::getViewCreator (entry.first);
		ASSERT_NE (creator, nullptr);
		std::list<std::string> names;
		creator->getAttributeNames (names);
		for (const auto& name : entry.second)
			EXPECT_NE (std::find (names.begin (), names.end (), name), names.end ()) << name;
		// Equal counts, with every expected name present, leave no room for an unlisted name
		// unless the list repeats one.
		EXPECT_EQ (names.size (), entry.second.size ());
	}
}

//------------------------------------------------------------------------
TEST (UIAttributes, ValueForms)
{
	struct
	{
		const char* text;
		bool isPoint;
		CPoint point;
	} const points[] = {
	    {"10, 20", true, CPoint (10, 20)}, {"10,20", true, CPoint (10, 20)},   {" -1.5 ,  2e1 ", true, CPoint (-1.5, 20)},
	    {"10", false, CPoint ()},          {"10, x", false, CPoint ()},        {"a, 1", false, CPoint ()},
	    {"1, 2, 3", false, CPoint ()},     {"", false, CPoint ()},
	};
	// Whitespace around the numbers and exponents are accepted. One value, a non-number, three
	// values and empty text are refused.
	for (const auto& p : points)
	{
		// -7 is a sentinel that shows a failed parse leaves the point unchanged.
		CPoint result (-7, -7);
		EXPECT_EQ (UIAttributes::stringToPoint (p.text, result), p.isPoint) << p.text;
		if (p.isPoint)
			EXPECT_EQ (result, p.point) << p.text;
		else
			EXPECT_EQ (result, CPoint (-7, -7)) << p.text;
	}

	struct
	{
		const char* text;
		bool isNumber;
		double value;
	} const numbers[] = {
	    {"0.5", true, 0.5}, {"+3", true, 3.}, {"-1e-3", true, -0.001}, {" 7 ", true, 7.},
	    {"1.5x", false, 0}, {"", false, 0},   {"nan", false, 0},       {"inf", false, 0},
	    {"1e999", false, 0}, {"0,5", false, 0},
	};
	for (const auto& n : numbers)
	{
		// Trailing text, empty text, nan, inf, overflow ("1e999") and a comma as decimal point are
		// all refused, and each leaves the sentinel untouched.
		double result = -7.;
		EXPECT_EQ (UIAttributes::stringToDouble (n.text, result), n.isNumber) << n.text;
		EXPECT_EQ (result, n.isNumber ? n.value : -7.) << n.text;
	}

	UIAttributes attributes;
	attributes.setAttribute ("yes", "true");
	attributes.setAttribute ("no", "false");
	attributes.setAttribute ("other", "True");
	attributes.setAttribute ("count", "42");
	attributes.setAttribute ("fraction", "4.2");
	bool b = false;
	EXPECT_TRUE (attributes.getBooleanAttribute ("yes", b));
	EXPECT_TRUE (b);
	EXPECT_TRUE (attributes.getBooleanAttribute ("no", b));
	EXPECT_FALSE (b);
	// Booleans are case-sensitive: "True" is refused.
	EXPECT_FALSE (attributes.getBooleanAttribute ("other", b));
	EXPECT_FALSE (attributes.getBooleanAttribute ("missing", b));
	int32_t i = 0;
	EXPECT_TRUE (attributes.getIntegerAttribute ("count", i));
	EXPECT_EQ (i, 42);
	// "4.2" is not an integer.
	EXPECT_FALSE (attributes.getIntegerAttribute ("fraction", i));
	// Points are written with ", " and without trailing zeros, for example 1.5 and -2 as "1.5,
	// -2".
	EXPECT_EQ (UIAttributes::pointToString (CPoint (1.5, -2)), "1.5, -2");
	EXPECT_EQ (UIAttributes::doubleToString (0.1), "0.1");
}

} // namespace
