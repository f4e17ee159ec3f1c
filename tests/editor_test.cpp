// SPDX-License-Identifier: GPL-3.0-or-later
// The editor linked with the product code, attached offscreen: its size and
// scale, a description that cannot be used, the bindings both ways (pixels
// and texts follow the parameters, on the UI timer only), the gestures a
// host receives, the right click, the keys, the about box's life, and the
// keyboard control of the product's own editor.
#include "bundle.h"
#include "editorfixture.h"
#include "keyboardcases.h"

#include "paramids.h"
#include "paramstate.h"
#include "plugzoomcontroller.h"

#include "vstgui/lib/cfocusnavigation.h"
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/lib/controls/cparamdisplay.h"
#include "vstgui/lib/controls/cslider.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/controls/ctextlabel.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/base/ustring.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace {

// The controller's Frequency default: 700 Hz on the exponential range.
const double kFrequencyDefault = std::log (kFrequencyRange.defaultPlain / kFrequencyRange.minPlain) /
                                 std::log (kFrequencyRange.maxPlain / kFrequencyRange.minPlain);
#ifdef _WIN32
const std::string kAboutText = "3.1.0, VST3 x86_64-win";
#else
const std::string kAboutText = "3.1.0, VST3 x86_64-linux";
#endif

// Level: a red bar on black from the left, 200 points wide; Frequency: a knob
// and a label; Level again as a text edit and a value display; Bypass; a
// label whose tag names no parameter; the about box, with a slider carrying
// a tag inside it.
const char* const kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <control-tags>
    <control-tag name="Level" tag="0"/>
    <control-tag name="Frequency" tag="1"/>
    <control-tag name="Mix" tag="6"/>
    <control-tag name="Bypass" tag="7"/>
  </control-tags>
  <template name="view" class="CViewContainer" size="400, 300" background-color="~ BlackCColor">
    <view class="CSlider" origin="0, 0" size="200, 20" control-tag="Level" orientation="horizontal"
          draw-back="true" draw-value="true" back-color="~ BlackCColor" value-color="~ RedCColor"/>
    <view class="CKnob" origin="0, 40" size="60, 60" control-tag="Frequency"/>
    <view class="CTextLabel" origin="100, 40" size="100, 20" control-tag="Frequency"/>
    <view class="CTextEdit" origin="100, 70" size="100, 20" control-tag="Level"/>
    <view class="CParamDisplay" origin="100, 100" size="100, 20" control-tag="Level"/>
    <view class="COnOffButton" origin="220, 40" size="20, 20" control-tag="Bypass"/>
    <view class="CTextLabel" origin="220, 70" size="60, 20" control-tag="42" title="free"/>
    <view class="CSlider" origin="0, 150" size="100, 20" control-tag="8"/>
    <view class="CViewContainer" origin="250, 200" size="150, 100" sub-controller="AboutController">
      <view class="CTextLabel" origin="0, 0" size="150, 20"/>
      <view class="COnOffButton" origin="0, 30" size="20, 20"/>
      <view class="CSlider" origin="0, 60" size="100, 20" control-tag="Mix"/>
    </view>
  </template>
</vstgui-ui-description>
)";

/** The product's controller with one more parameter the host cannot edit. */
class ControllerWithMeter : public PlugController
{
public:
	tresult PLUGIN_API initialize (FUnknown* context) SMTG_OVERRIDE
	{
		const tresult result = PlugController::initialize (context);
		parameters.addParameter (USTRING ("Meter"), nullptr, 0, 0.25, ParameterInfo::kIsReadOnly, 8);
		return result;
	}
};

//------------------------------------------------------------------------
/** The views of the test description, found in an open editor. */
struct Views
{
	explicit Views (CFrame* frame)
	{
		root = frame->getView (0)->asViewContainer ();
		level = dynamic_cast<CSlider*> (root->getView (0));
		knob = dynamic_cast<CKnob*> (root->getView (1));
		frequencyLabel = dynamic_cast<CTextLabel*> (root->getView (2));
		levelEdit = dynamic_cast<CTextEdit*> (root->getView (3));
		levelDisplay = dynamic_cast<CParamDisplay*> (root->getView (4));
		bypass = dynamic_cast<COnOffButton*> (root->getView (5));
		freeLabel = dynamic_cast<CTextLabel*> (root->getView (6));
		meter = dynamic_cast<CSlider*> (root->getView (7));
		about = root->getView (8)->asViewContainer ();
		aboutLabel = dynamic_cast<CTextLabel*> (about->getView (0));
		aboutButton = dynamic_cast<COnOffButton*> (about->getView (1));
		aboutSlider = dynamic_cast<CSlider*> (about->getView (2));
	}
	bool complete () const
	{
		return level && knob && frequencyLabel && levelEdit && levelDisplay && bypass && freeLabel &&
		       meter && about && aboutLabel && aboutButton && aboutSlider;
	}

	CViewContainer* root;
	CSlider* level;
	CKnob* knob;
	CTextLabel* frequencyLabel;
	CTextEdit* levelEdit;
	CParamDisplay* levelDisplay;
	COnOffButton* bypass;
	CTextLabel* freeLabel;
	CSlider* meter;
	CViewContainer* about;
	CTextLabel* aboutLabel;
	COnOffButton* aboutButton;
	CSlider* aboutSlider;
};

std::string paramText (IEditController* controller, ParamID id)
{
	String128 text {};
	controller->getParamStringByValue (id, controller->getParamNormalized (id), text);
	char ascii[128] {};
	UString128 (text).toAscii (ascii, sizeof (ascii));
	return ascii;
}

const CColor kRed (255, 0, 0, 255);
const CColor kBlack (0, 0, 0, 255);

//------------------------------------------------------------------------
class EditorTest : public ControllerFixture
{
protected:
	void SetUp () override
	{
		resources.write ("plug.uidesc", kDescription);
		controller = Steinberg::owned (static_cast<PlugController*> (new ControllerWithMeter));
		ASSERT_EQ (controller->initialize (nullptr), kResultOk);
		handler = Steinberg::owned (new TestComponentHandler);
		controller->setComponentHandler (handler);
	}
};

//------------------------------------------------------------------------
TEST_F (EditorTest, ViewNames)
{
	for (const char* name : {"Editor", "editor ", "", "view", "AboutController"})
	{
		SCOPED_TRACE (name);
		IPlugView* view = controller->createView (name);
		EXPECT_EQ (view, nullptr);
		if (view)
			view->release ();
	}
	EXPECT_EQ (controller->createView (nullptr), nullptr);

	// Every editor sets the knob mode back to linear, and its frame follows it.
	controller->setKnobMode (Steinberg::Vst::kCircularMode);
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	EXPECT_EQ (EditController::getHostKnobMode (), Steinberg::Vst::kLinearMode);
	EXPECT_EQ (editor.frame ()->getKnobMode (), VSTGUI::kLinearMode);
	EXPECT_EQ (editor.editor->getDelegate (), static_cast<VST3EditorDelegate*> (controller.get ()));
}

TEST_F (EditorTest, PlatformTypes)
{
	IPtr<IPlugView> view = Steinberg::owned (controller->createView ("editor"));
	ASSERT_TRUE (view);
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeOffscreen), kResultTrue);
#ifdef _WIN32
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultTrue);
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultFalse);
#else
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultFalse);
#endif
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeNSView), kResultFalse);
	EXPECT_EQ (view->isPlatformTypeSupported (nullptr), kResultFalse);
	EXPECT_EQ (view->attached (nullptr, kPlatformTypeNSView), kResultFalse);
	EXPECT_EQ (view->removed (), kResultFalse); // never attached
	EXPECT_EQ (view->attached (nullptr, kPlatformTypeOffscreen), kResultOk);
	EXPECT_EQ (view->attached (nullptr, kPlatformTypeOffscreen), kResultFalse); // already
	EXPECT_EQ (view->removed (), kResultOk);
	EXPECT_EQ (view->removed (), kResultFalse);
	// Open again after closing.
	EXPECT_EQ (view->attached (nullptr, kPlatformTypeOffscreen), kResultOk);
	EXPECT_EQ (view->removed (), kResultOk);
}

//------------------------------------------------------------------------
// Sizes: from the template times the scale factor; a fixed layout zooms
// with the host's window, one with limits lays out inside them.
TEST_F (EditorTest, SizeAndConstraints)
{
	struct Case
	{
		const char* what;
		const char* sizes; // the template's size attributes
		float scale;
		ViewRect size;                // getSize
		bool canResize;
		std::vector<std::pair<ViewRect, ViewRect>> proposals; // proposed, answered
	};
	const Case cases[] = {
	    // A fixed layout zooms: the nearest size of its aspect, 75 % to 250 %.
	    {"size only", R"(size="400, 300")", 1.f, {0, 0, 400, 300}, true,
	     {{{0, 0, 1000, 50}, {0, 0, 664, 498}},
	      {{0, 0, 800, 600}, {0, 0, 800, 600}},
	      {{0, 0, 5000, 5000}, {0, 0, 1000, 750}},
	      {{10, 20, 30, 40}, {10, 20, 310, 245}}}},
	    {"limits", R"(size="400, 300" minSize="200, 100" maxSize="800, 600")", 1.f, {0, 0, 400, 300},
	     true,
	     {{{0, 0, 1000, 50}, {0, 0, 800, 100}},
	      {{0, 0, 500, 500}, {0, 0, 500, 500}},
	      {{0, 0, 0, 0}, {0, 0, 200, 100}}}},
	    {"only a minimum", R"(size="400, 300" minSize="200, 100")", 1.f, {0, 0, 400, 300}, true,
	     {{{0, 0, 1000, 50}, {0, 0, 400, 100}}, {{0, 0, 300, 200}, {0, 0, 300, 200}}}},
	    {"scaled", R"(size="400, 300" minSize="200, 100" maxSize="800, 600")", 2.f,
	     {0, 0, 800, 600}, true,
	     {{{0, 0, 2000, 50}, {0, 0, 1600, 200}}, {{0, 0, 1000, 1000}, {0, 0, 1000, 1000}}}},
	    {"fractional scale", R"(size="401, 301")", 1.5f, {0, 0, 602, 452}, true,
	     {{{0, 0, 10, 10}, {0, 0, 451, 339}}, {{0, 0, 602, 452}, {0, 0, 602, 452}}}},
	    {"no size", R"()", 1.f, {0, 0, 0, 0}, false, {{{0, 0, 300, 200}, {0, 0, 0, 0}}}},
	    {"bad size", R"(size="wide" minSize="-5, 3")", 1.f, {0, 0, 0, 0}, false,
	     {{{0, 0, 300, 200}, {0, 0, 0, 0}}}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		resources.write ("plug.uidesc", std::string (R"(<vstgui-ui-description><template name="view" )") +
		                                    c.sizes + "/></vstgui-ui-description>");
		IPtr<IPlugView> view = Steinberg::owned (controller->createView ("editor"));
		ASSERT_TRUE (view);
		FUnknownPtr<IPlugViewContentScaleSupport> scaling (view);
		ASSERT_TRUE (scaling);
		if (c.scale != 1.f)
		{
			EXPECT_EQ (scaling->setContentScaleFactor (c.scale), kResultTrue);
		}
		ViewRect size;
		EXPECT_EQ (view->getSize (&size), kResultTrue);
		EXPECT_EQ (size.getWidth (), c.size.getWidth ());
		EXPECT_EQ (size.getHeight (), c.size.getHeight ());
		EXPECT_EQ (view->canResize (), c.canResize ? kResultTrue : kResultFalse);
		for (const auto& proposal : c.proposals)
		{
			ViewRect r = proposal.first;
			EXPECT_EQ (view->checkSizeConstraint (&r), kResultTrue);
			EXPECT_EQ (r.left, proposal.second.left);
			EXPECT_EQ (r.top, proposal.second.top);
			EXPECT_EQ (r.right, proposal.second.right);
			EXPECT_EQ (r.bottom, proposal.second.bottom);
		}
		EXPECT_EQ (view->checkSizeConstraint (nullptr), kInvalidArgument);

		// The frame opens at that size in device pixels.
		ASSERT_EQ (view->attached (nullptr, kPlatformTypeOffscreen), kResultOk);
		auto* editor = dynamic_cast<VST3Editor*> (view.get ());
		ASSERT_TRUE (editor && editor->getFrame ());
		EXPECT_EQ (editor->getFrame ()->getScaleFactor (), c.scale);
		auto* image = static_cast<OffscreenFrame*> (editor->getFrame ()->getPlatformFrame ());
		if (c.size.getWidth () > 0)
		{
			EXPECT_NEAR (image->getImageWidth (), c.size.getWidth (), 1);
			EXPECT_NEAR (image->getImageHeight (), c.size.getHeight (), 1);
		}
		EXPECT_EQ (view->removed (), kResultOk);
	}
}

TEST_F (EditorTest, ScaleFactorWhileOpenAndResizing)
{
	resources.write ("plug.uidesc", R"(<vstgui-ui-description>
	    <template name="view" size="400, 300" minSize="200, 100" maxSize="800, 600"/>
	  </vstgui-ui-description>)");
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	FUnknownPtr<IPlugViewContentScaleSupport> scaling (editor.view);

	// Factors that are no scale are refused and change nothing.
	for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN (),
	                  std::numeric_limits<float>::infinity ()})
		EXPECT_EQ (scaling->setContentScaleFactor (bad), kInvalidArgument);
	ViewRect size;
	editor.view->getSize (&size);
	EXPECT_EQ (size.getWidth (), 400);

	// Without an IPlugFrame the editor takes the new size itself.
	EXPECT_EQ (scaling->setContentScaleFactor (2.f), kResultTrue);
	editor.view->getSize (&size);
	EXPECT_EQ (size.getWidth (), 800);
	EXPECT_EQ (size.getHeight (), 600);
	EXPECT_EQ (editor.frame ()->getScaleFactor (), 2.);
	EXPECT_EQ (editor.image ()->getImageWidth (), 800);

	// The host's resize: the frame and the template's view follow, in points.
	ViewRect bigger (0, 0, 1200, 1000);
	EXPECT_EQ (editor.view->checkSizeConstraint (&bigger), kResultTrue);
	EXPECT_EQ (bigger.getWidth (), 1200);
	EXPECT_EQ (bigger.getHeight (), 1000);
	EXPECT_EQ (editor.view->onSize (&bigger), kResultTrue);
	EXPECT_EQ (editor.frame ()->getViewSize (), CRect (0, 0, 600, 500));
	EXPECT_EQ (editor.frame ()->getView (0)->getViewSize (), CRect (0, 0, 600, 500));
	EXPECT_EQ (editor.image ()->getImageWidth (), 1200);
	EXPECT_EQ (editor.view->onSize (nullptr), kInvalidArgument);
}

//------------------------------------------------------------------------
// Zoom and the host's sizes
//------------------------------------------------------------------------
// A panel of 400 x 300 in red with a blue corner mark at its top left and a
// green one at its bottom right: where they land shows where the panel is.
const char* const kMarkedPanel = R"(<vstgui-ui-description>
  <template name="view" class="CViewContainer" size="400, 300" background-color="#FF0000FF">
    <view class="CViewContainer" origin="0, 0" size="10, 10" background-color="#0000FFFF"/>
    <view class="CViewContainer" origin="390, 290" size="10, 10" background-color="#00FF00FF"/>
  </template></vstgui-ui-description>)";

/** The host's IPlugFrame in the ways hosts answer resizeView. */
class TestPlugFrame : public FObject, public IPlugFrame
{
public:
	enum class Answer
	{
		kResizeAndTell, // onSize inside resizeView
		kRefuse,
		kAgreeWithoutTelling, // resizes its window, onSize later or never
	};
	tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
	{
		requests.push_back (*newSize);
		if (answer == Answer::kRefuse)
			return kResultFalse;
		if (answer == Answer::kResizeAndTell)
			view->onSize (newSize);
		return kResultTrue;
	}
	Answer answer {Answer::kResizeAndTell};
	std::vector<ViewRect> requests;

	OBJ_METHODS (TestPlugFrame, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (IPlugFrame)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)
};

/** Every zoom a zoom control would be told. */
struct ZoomLog : IZoomObserver
{
	void editorZoomChanged (VST3Editor*, double zoom) override { told.push_back (zoom); }
	std::vector<double> told;
};

/** Where a colour's pixels lie in the editor's image: their bounding box
    in pixels (empty when there are none). */
CRect pixelsOf (OffscreenEditor& editor, const CColor& colour)
{
	editor.image ()->drawDirty ();
	CRect box;
	bool any = false;
	for (int32_t y = 0; y < editor.image ()->getImageHeight (); ++y)
		for (int32_t x = 0; x < editor.image ()->getImageWidth (); ++x)
			if (editor.image ()->getPixel (x, y) == colour)
			{
				const CRect pixel (x, y, x + 1, y + 1);
				if (any)
					box.unite (pixel);
				else
					box = pixel;
				any = true;
			}
	return box;
}

TEST_F (EditorTest, AnySizeTheHostImposesShowsThePanelWholeAndCentred)
{
	resources.write ("plug.uidesc", kMarkedPanel);
	const CColor red (255, 0, 0, 255), blue (0, 0, 255, 255), green (0, 255, 0, 255);
	struct Case
	{
		const char* what;
		float scale;
		ViewRect window;
		double zoom;   // the zoom taken (and saved)
		CRect panel;   // where the panel shows, in pixels
	};
	const Case cases[] = {
	    {"its own size", 1.f, {0, 0, 400, 300}, 1., {0, 0, 400, 300}},
	    {"wider: bars left and right", 1.f, {0, 0, 1000, 300}, 1., {300, 0, 700, 300}},
	    {"taller: bars above and below", 1.f, {0, 0, 600, 900}, 1.5, {0, 225, 600, 675}},
	    {"beyond 250 %: the panel stops growing", 1.f, {0, 0, 2500, 2000}, 2.5, {750, 625, 1750, 1375}},
	    {"below 75 %: smaller still, never clipped", 1.f, {0, 0, 200, 300}, 0.75, {0, 75, 200, 225}},
	    {"an odd width at 2x", 2.f, {0, 0, 1001, 600}, 1., {100, 0, 900, 600}},
	    {"250 % at 2x", 2.f, {0, 0, 2000, 1500}, 2.5, {0, 0, 2000, 1500}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		OffscreenEditor editor (controller, c.scale);
		ASSERT_TRUE (editor.isOpen ());
		ViewRect window = c.window;
		EXPECT_EQ (editor.view->onSize (&window), kResultTrue);
		EXPECT_NEAR (editor.editor->getZoomFactor (), c.zoom, 1e-9);
		EXPECT_NEAR (controller->getEditorZoom (), c.zoom, 1e-9);
		ASSERT_EQ (editor.image ()->getImageWidth (), c.window.getWidth ());
		ASSERT_EQ (editor.image ()->getImageHeight (), c.window.getHeight ());
		editor.image ()->drawAll ();
		// The corner marks sit at the panel's corners, scaled with it.
		const double scale = c.panel.getWidth () / 400.;
		const CRect topLeft = pixelsOf (editor, blue);
		EXPECT_NEAR (topLeft.left, c.panel.left, 1);
		EXPECT_NEAR (topLeft.top, c.panel.top, 1);
		EXPECT_NEAR (topLeft.getWidth (), 10 * scale, 1);
		const CRect bottomRight = pixelsOf (editor, green);
		EXPECT_NEAR (bottomRight.right, c.panel.right, 1);
		EXPECT_NEAR (bottomRight.bottom, c.panel.bottom, 1);
		// The spare area is the panel's colour, to the window's corners.
		EXPECT_EQ (editor.image ()->getPixel (0, c.window.getHeight () - 1), red);
		EXPECT_EQ (editor.image ()->getPixel (c.window.getWidth () - 1, 0), red);
	}
}

TEST_F (EditorTest, ZoomAsksTheHostAndCopesWithARefusingOrLateHost)
{
	resources.write ("plug.uidesc", kMarkedPanel);
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	auto frame = owned (new TestPlugFrame);
	editor.view->setFrame (frame);
	ZoomLog log;
	editor.editor->registerZoomObserver (&log);
	auto size = [&] {
		ViewRect r;
		editor.view->getSize (&r);
		return std::make_pair (r.getWidth (), r.getHeight ());
	};

	// A host that resizes and calls onSize at once.
	EXPECT_TRUE (editor.editor->setZoomFactor (1.5));
	ASSERT_EQ (frame->requests.size (), 1u);
	EXPECT_EQ (frame->requests[0].getWidth (), 600);
	EXPECT_EQ (frame->requests[0].getHeight (), 450);
	EXPECT_EQ (size (), std::make_pair (600, 450));
	EXPECT_EQ (editor.frame ()->getScaleFactor (), 1.5);
	EXPECT_EQ (controller->getEditorZoom (), 1.5);
	EXPECT_EQ (log.told, std::vector<double> {1.5});

	// A host that refuses: nothing changes, and a zoom control that showed
	// the new zoom is told the old one again.
	frame->answer = TestPlugFrame::Answer::kRefuse;
	EXPECT_FALSE (editor.editor->setZoomFactor (2.));
	EXPECT_EQ (editor.editor->getZoomFactor (), 1.5);
	EXPECT_EQ (size (), std::make_pair (600, 450));
	EXPECT_EQ (editor.frame ()->getScaleFactor (), 1.5);
	EXPECT_EQ (controller->getEditorZoom (), 1.5);
	EXPECT_EQ (log.told, (std::vector<double> {1.5, 1.5}));

	// A host that agrees and resizes its window without onSize (or sends it
	// later): the new size is drawn at once; the late onSize changes nothing.
	frame->answer = TestPlugFrame::Answer::kAgreeWithoutTelling;
	EXPECT_TRUE (editor.editor->setZoomFactor (0.75));
	EXPECT_EQ (size (), std::make_pair (300, 225));
	EXPECT_EQ (editor.image ()->getImageWidth (), 300);
	EXPECT_EQ (editor.frame ()->getScaleFactor (), 0.75);
	ViewRect late (0, 0, 300, 225);
	editor.view->onSize (&late);
	EXPECT_EQ (editor.editor->getZoomFactor (), 0.75);
	// A late onSize of another size is the window's: the panel fits it.
	ViewRect other (0, 0, 800, 700);
	editor.view->onSize (&other);
	EXPECT_EQ (editor.editor->getZoomFactor (), 2.);
	EXPECT_EQ (log.told, (std::vector<double> {1.5, 1.5, 0.75, 2.}));

	// Outside the range: the nearest end; no number: refused.
	frame->answer = TestPlugFrame::Answer::kResizeAndTell;
	EXPECT_TRUE (editor.editor->setZoomFactor (10.));
	EXPECT_EQ (editor.editor->getZoomFactor (), 2.5);
	EXPECT_EQ (size (), std::make_pair (1000, 750));
	EXPECT_FALSE (editor.editor->setZoomFactor (std::numeric_limits<double>::quiet_NaN ()));
	EXPECT_FALSE (editor.editor->setZoomFactor (0.));
	EXPECT_EQ (editor.editor->getZoomFactor (), 2.5);
	editor.editor->unregisterZoomObserver (&log);
	editor.view->setFrame (nullptr);
}

TEST_F (EditorTest, ZoomTakenBeforeTheEditorOpens)
{
	resources.write ("plug.uidesc", kMarkedPanel);
	// The controller's saved zoom reaches an editor made before it arrived,
	// as long as the editor is not open; the host reads the new size.
	IPtr<IPlugView> view = owned (controller->createView ("editor"));
	ASSERT_TRUE (view);
	auto state = owned (new MemoryStream ());
	const uint8_t bytes[] = {'z', 'l', 'k', 'E', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}; // 1.5
	state->write (const_cast<uint8_t*> (bytes), sizeof (bytes), nullptr);
	state->seek (0, IBStream::kIBSeekSet, nullptr);
	ASSERT_EQ (controller->setState (state), kResultOk);
	ViewRect r;
	view->getSize (&r);
	EXPECT_EQ (r.getWidth (), 600);
	EXPECT_EQ (r.getHeight (), 450);
	ASSERT_EQ (view->attached (nullptr, kPlatformTypeOffscreen), kResultOk);
	auto* editor = dynamic_cast<VST3Editor*> (view.get ());
	EXPECT_EQ (editor->getFrame ()->getScaleFactor (), 1.5);
	// A host that sized the view before attaching keeps its size.
	EXPECT_EQ (view->removed (), kResultOk);
	IPtr<IPlugView> sized = owned (controller->createView ("editor"));
	ViewRect imposed (0, 0, 800, 600);
	sized->onSize (&imposed);
	ASSERT_EQ (sized->attached (nullptr, kPlatformTypeOffscreen), kResultOk);
	sized->getSize (&r);
	EXPECT_EQ (r.getWidth (), 800);
	EXPECT_EQ (dynamic_cast<VST3Editor*> (sized.get ())->getFrame ()->getScaleFactor (), 2.);
	EXPECT_EQ (sized->removed (), kResultOk);
}

// The panel's zoom control: an option menu in a "ZoomController" container.
TEST_F (EditorTest, ZoomMenuAsksTheHostAndShowsTheZoomThePanelHas)
{
	resources.write ("plug.uidesc", R"(<vstgui-ui-description>
	  <template name="view" class="CViewContainer" size="400, 300" background-color="#FF0000FF">
	    <view class="CViewContainer" origin="10, 270" size="60, 18" sub-controller="ZoomController">
	      <view class="COptionMenu" origin="0, 0" size="60, 18"/>
	    </view>
	  </template></vstgui-ui-description>)");
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	auto frame = owned (new TestPlugFrame);
	editor.view->setFrame (frame);
	auto* container = editor.frame ()->getView (0)->asViewContainer ();
	ASSERT_TRUE (container && container->getView (0) && container->getView (0)->asViewContainer ());
	auto* menu = dynamic_cast<COptionMenu*> (container->getView (0)->asViewContainer ()->getView (0));
	ASSERT_TRUE (menu);
	auto* zoomController = dynamic_cast<PlugZoomController*> (container->getView (0)->getViewController ());
	ASSERT_TRUE (zoomController);
	std::vector<std::string> titles;
	for (int32_t i = 0; i < menu->getNbEntries (); ++i)
		titles.push_back (menu->getEntry (i)->getTitle ().getString ());
	EXPECT_EQ (titles, (std::vector<std::string> {"75 %", "100 %", "125 %", "150 %", "200 %", "250 %"}));
	EXPECT_EQ (menu->getCurrentIndex (), 1);
	EXPECT_EQ (zoomController->getShownText (), "100 %");

	// Picked from the list: the host is asked for the size, the zoom saved.
	ASSERT_TRUE (menu->popup ());
	menu->chooseFromList (menu, 3);
	ASSERT_EQ (frame->requests.size (), 1u);
	EXPECT_EQ (frame->requests[0].getWidth (), 600);
	EXPECT_EQ (controller->getEditorZoom (), 1.5);
	EXPECT_EQ (zoomController->getShownText (), "150 %");

	// A host that refuses: the menu shows the zoom the panel kept.
	frame->answer = TestPlugFrame::Answer::kRefuse;
	menu->chooseFromList (menu, 5);
	EXPECT_EQ (frame->requests.size (), 2u);
	EXPECT_EQ (editor.editor->getZoomFactor (), 1.5);
	EXPECT_EQ (menu->getCurrentIndex (), 3);
	EXPECT_EQ (zoomController->getShownText (), "150 %");

	// The host's window dragged to a zoom between the entries.
	ViewRect dragged (0, 0, 548, 411);
	editor.view->onSize (&dragged);
	EXPECT_EQ (zoomController->getShownText (), "137 %");
	editor.view->setFrame (nullptr);
}

// A description that cannot be used gives an editor that opens empty.
TEST_F (EditorTest, UnusableDescriptionOpensEmpty)
{
	struct Case
	{
		const char* what;
		const char* content; // null: no file
		int width;           // the size still read
	};
	const Case cases[] = {
	    {"no file", nullptr, 0},
	    {"broken XML", "<vstgui-ui-description><template name=\"view\" size=\"400, 300\">", 0},
	    {"no template view", R"(<vstgui-ui-description><template name="other" size="400, 300"/>
	                            </vstgui-ui-description>)", 0},
	    {"unknown class", R"(<vstgui-ui-description>
	        <template name="view" class="CNoSuchView" size="400, 300"/></vstgui-ui-description>)", 400},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		TempResources own;
		if (c.content)
			own.write ("plug.uidesc", c.content);
		OffscreenEditor editor (controller);
		ASSERT_TRUE (editor.view);
		EXPECT_EQ (editor.attachResult, kResultOk);
		ASSERT_TRUE (editor.isOpen ());
		EXPECT_EQ (editor.frame ()->getNbViews (), 0u);
		ViewRect size;
		editor.view->getSize (&size);
		EXPECT_EQ (size.getWidth (), c.width);
		fireUITimers ();
	}
	// The rest of the controller is untouched.
	EXPECT_EQ (controller->getParameterCount (), 9);
}

//------------------------------------------------------------------------
TEST_F (EditorTest, BindingTakesTheParametersRangeDefaultAndValue)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	Views v (editor.frame ());
	ASSERT_TRUE (v.complete ());

	EXPECT_EQ (v.level->getListener (), editor.editor);
	EXPECT_EQ (v.level->getMin (), 0.f);
	EXPECT_EQ (v.level->getMax (), 1.f);
	EXPECT_FLOAT_EQ (v.level->getDefaultValue (), 0.75f);
	EXPECT_FLOAT_EQ (v.level->getValue (), 0.75f);
	EXPECT_FLOAT_EQ (v.knob->getDefaultValue (), static_cast<float> (kFrequencyDefault));
	EXPECT_EQ (v.frequencyLabel->getText (), "700");
	EXPECT_EQ (v.levelEdit->getText (), "0.00");

	// Bypass has one step: plain steps 0 and 1.
	EXPECT_EQ (v.bypass->getMax (), 1.f);
	EXPECT_EQ (v.bypass->getValue (), 0.f);

	// No parameter behind the tag: left as the description made it.
	EXPECT_EQ (v.freeLabel->getText (), "free");

	// A read-only parameter's control shows it but takes no mouse.
	EXPECT_FALSE (v.meter->getMouseEnabled ());
	EXPECT_FLOAT_EQ (v.meter->getValue (), 0.25f);
	EXPECT_TRUE (v.level->getMouseEnabled ());
}

TEST_F (EditorTest, ParameterChangesMovePixelsOnTheUITimer)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	editor.image ()->drawAll ();
	// Level 0.75: red up to x = 150.
	EXPECT_EQ (editor.pixelAt (100, 10), kRed);
	EXPECT_EQ (editor.pixelAt (175, 10), kBlack);

	controller->setParamNormalized (kLevelId, 0.25);
	EXPECT_EQ (editor.pixelAt (100, 10), kRed); // not before the timer
	fireUITimers ();
	EXPECT_EQ (editor.pixelAt (100, 10), kBlack);
	EXPECT_EQ (editor.pixelAt (25, 10), kRed);

	// The host's state moves every bound control.
	ParamState state;
	state.norm[kLevelId] = 1.;
	state.norm[kFrequencyId] = 1.;
	state.bypass = true;
	IPtr<MemoryStream> stream = Steinberg::owned (new MemoryStream);
	ASSERT_EQ (state.write (stream), kResultOk);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	ASSERT_EQ (controller->setComponentState (stream), kResultOk);
	fireUITimers ();
	Views v (editor.frame ());
	EXPECT_EQ (editor.pixelAt (190, 10), kRed);
	EXPECT_EQ (v.frequencyLabel->getText (), "4000");
	EXPECT_FLOAT_EQ (v.knob->getValue (), 1.f);
	EXPECT_EQ (v.bypass->getValue (), 1.f);
	EXPECT_EQ (v.levelEdit->getText (), "12.00");
	EXPECT_TRUE (handler->edits.empty ()); // nothing goes back to the host
}

TEST_F (EditorTest, ValueFromAnotherThreadReachesTheViewOnlyOnTheUITimer)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	Views v (editor.frame ());
	editor.image ()->drawAll ();

	std::thread other ([&] {
		controller->setParamNormalized (kLevelId, 0.1);
		controller->setParamNormalized (kFrequencyId, 0.);
	});
	other.join ();
	EXPECT_FLOAT_EQ (v.level->getValue (), 0.75f);
	EXPECT_EQ (v.frequencyLabel->getText (), "700");
	EXPECT_TRUE (editor.image ()->getDirtyRect ().isEmpty ());

	fireUITimers ();
	EXPECT_FLOAT_EQ (v.level->getValue (), 0.1f);
	EXPECT_EQ (v.frequencyLabel->getText (), "100");
	EXPECT_EQ (editor.pixelAt (100, 10), kBlack);
	EXPECT_EQ (editor.pixelAt (10, 10), kRed);
}

TEST_F (EditorTest, TwoControlsWithOneTagFollowEachOther)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	Views v (editor.frame ());

	// Linear knob mode: dragging up turns the knob up, and the label follows
	// at once.
	editor.drag (30, 70, 30, 20);
	const double frequency = controller->getParamNormalized (kFrequencyId);
	EXPECT_GT (frequency, kFrequencyDefault);
	EXPECT_FLOAT_EQ (v.knob->getValue (), static_cast<float> (frequency));
	EXPECT_EQ (v.frequencyLabel->getText (), paramText (controller, kFrequencyId));
	EXPECT_NE (v.frequencyLabel->getText (), "700");
}

//------------------------------------------------------------------------
TEST_F (EditorTest, DragIsOneCompleteEdit)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	editor.drag (150, 10, 50, 10);

	const auto& edits = handler->edits;
	ASSERT_GE (edits.size (), 3u);
	EXPECT_EQ (edits.front (), "begin 0");
	EXPECT_EQ (edits.back (), "end 0");
	for (size_t i = 1; i + 1 < edits.size (); ++i)
		EXPECT_EQ (edits[i].rfind ("perform 0 ", 0), 0u) << edits[i];
	// The host hears the value the parameter holds.
	EXPECT_EQ (handler->performed.back (), controller->getParamNormalized (kLevelId));
	EXPECT_NEAR (controller->getParamNormalized (kLevelId), 50. / 200., 0.01);
}

TEST_F (EditorTest, AltClickSetsTheDefaultAsOneEdit)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	controller->setParamNormalized (kLevelId, 0.2);
	controller->setParamNormalized (kFrequencyId, 0.9);
	fireUITimers ();

	editor.click (50, 10, kLButton | kAlt);
	const std::vector<std::string> expected = {"begin 0", "perform 0 0.75", "end 0"};
	EXPECT_EQ (handler->edits, expected);
	EXPECT_EQ (controller->getParamNormalized (kLevelId), 0.75);

	handler->edits.clear ();
	editor.click (30, 70, kLButton | kAlt);
	ASSERT_EQ (handler->edits.size (), 3u);
	EXPECT_EQ (handler->edits[0], "begin 1");
	EXPECT_EQ (handler->edits[2], "end 1");
	EXPECT_NEAR (controller->getParamNormalized (kFrequencyId), kFrequencyDefault, 1e-6);

	// Alt with Shift is no default-value click.
	controller->setParamNormalized (kLevelId, 0.2);
	fireUITimers ();
	handler->edits.clear ();
	editor.click (50, 10, kLButton | kAlt | kShift);
	EXPECT_EQ (controller->getParamNormalized (kLevelId), 0.2);
	for (const auto& e : handler->edits)
		EXPECT_EQ (e.find ("0.75"), std::string::npos) << e;
}

TEST_F (EditorTest, TypedTextIsParsedByTheParameter)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	Views v (editor.frame ());

	auto type = [&] (const std::string& text) {
		editor.click (150, 80);
		for (int i = 0; i < 10; ++i)
			editor.view->onKeyDown (0, VKEY_BACK, 0);
		for (char c : text)
			editor.view->onKeyDown (static_cast<char16> (c), 0, 0);
		return editor.view->onKeyDown (0, VKEY_RETURN, 0);
	};
	EXPECT_EQ (type ("-6"), kResultTrue);
	EXPECT_EQ (controller->getParamNormalized (kLevelId), 30. / 48.);
	const std::vector<std::string> expected = {"begin 0", "perform 0 0.625", "end 0"};
	EXPECT_EQ (handler->edits, expected);
	fireUITimers ();
	EXPECT_EQ (v.levelEdit->getText (), "-6.00");
	EXPECT_FLOAT_EQ (v.level->getValue (), 0.625f);

#ifndef _WIN32
	// Text that is no value changes nothing. (On Windows the SDK's number
	// scanner reports success for it too, and what it sets is the SDK's.)
	handler->edits.clear ();
	type ("loud");
	EXPECT_EQ (controller->getParamNormalized (kLevelId), 30. / 48.);
	EXPECT_TRUE (handler->edits.empty ());
#endif

	// Without the focus, the host's keys reach no view.
	editor.frame ()->setFocusView (nullptr);
	EXPECT_EQ (editor.view->onKeyDown ('1', 0, 0), kResultFalse);
	EXPECT_EQ (editor.view->onKeyUp ('1', 0, 0), kResultFalse);
}

TEST_F (EditorTest, SteppedParameterInPlainSteps)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	Views v (editor.frame ());
	editor.click (230, 50);
	EXPECT_EQ (controller->getParamNormalized (kBypassId), 1.);
	ASSERT_FALSE (handler->performed.empty ());
	EXPECT_EQ (handler->performed.back (), 1.);

	controller->setParamNormalized (kBypassId, 0.);
	fireUITimers ();
	EXPECT_EQ (v.bypass->getValue (), 0.f);
	controller->setParamNormalized (kBypassId, 0.6);
	fireUITimers ();
	EXPECT_EQ (v.bypass->getValue (), 1.f);
}

//------------------------------------------------------------------------
TEST_F (EditorTest, RightClickAsksTheHostForTheParameterUnderTheMouse)
{
	struct Case
	{
		const char* what;
		double x, y;
		std::optional<ParamID> id;
	};
	const Case cases[] = {
	    {"level slider", 50, 10, kLevelId},
	    {"frequency label", 150, 50, kFrequencyId},
	    {"read-only meter", 50, 160, ParamID (8)},
	    {"label without a parameter", 250, 80, std::nullopt},
	    {"background", 300, 150, std::nullopt},
	    {"slider in the about box", 260, 270, std::nullopt},
	};
	for (float scale : {1.f, 2.f})
	{
		OffscreenEditor editor (controller, scale);
		ASSERT_TRUE (editor.isOpen ());
		for (const Case& c : cases)
		{
			SCOPED_TRACE (std::string (c.what) + " at scale " + std::to_string (scale));
			handler->menuRequests.clear ();
			handler->menuViews.clear ();
			EXPECT_EQ (editor.mouseDown (c.x, c.y, kRButton), kMouseEventHandled);
			editor.mouseUp (c.x, c.y, kRButton);
			ASSERT_EQ (handler->menuRequests.size (), 1u);
			EXPECT_EQ (handler->menuRequests[0], c.id);
			EXPECT_EQ (handler->menuViews[0], editor.view.get ());
			ASSERT_EQ (handler->menu->popups.size (), 1u);
			EXPECT_EQ (handler->menu->popups[0].first, static_cast<UCoord> (c.x * scale));
			EXPECT_EQ (handler->menu->popups[0].second, static_cast<UCoord> (c.y * scale));
			EXPECT_EQ (handler->menu->itemsAdded, 0); // no zoom entries, nothing of ours
		}
	}
	EXPECT_TRUE (handler->edits.empty ());
	EXPECT_EQ (controller->getParamNormalized (kLevelId), 0.75);

	// A host without menus: the click goes on to the views, which ignore it.
	handler->offerMenu = false;
	OffscreenEditor editor (controller);
	EXPECT_NE (editor.mouseDown (50, 10, kRButton), kMouseEventHandled);
	EXPECT_TRUE (handler->edits.empty ());
}

//------------------------------------------------------------------------
// The about box.
class AboutBoxTest : public EditorTest
{
};

TEST_F (AboutBoxTest, TextShownWhileTheButtonIsOn)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	Views v (editor.frame ());
	EXPECT_NE (v.about->getViewController (), nullptr);
	EXPECT_EQ (v.aboutButton->getValue (), 0.f);
	EXPECT_EQ (v.aboutLabel->getText (), "");

	editor.click (260, 240);
	EXPECT_EQ (v.aboutButton->getValue (), 1.f);
	EXPECT_EQ (v.aboutLabel->getText (), kAboutText);
	editor.click (260, 240);
	EXPECT_EQ (v.aboutLabel->getText (), "");

	// Any value but exactly 0 shows it; a value that is no number does not.
	struct Case
	{
		float value;
		bool shown;
	};
	const Case cases[] = {{0.5f, true}, {0.f, false}, {-0.f, false}, {1e-30f, true},
	                      {std::numeric_limits<float>::quiet_NaN (), false}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.value);
		v.aboutButton->setValue (c.value);
		v.aboutButton->valueChanged ();
		EXPECT_EQ (v.aboutLabel->getText (), c.shown ? kAboutText : "");
	}

	// The box is no parameter: nothing reaches the host.
	EXPECT_TRUE (handler->edits.empty ());
}

TEST_F (AboutBoxTest, TaggedControlInsideTalksToTheSubController)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	Views v (editor.frame ());
	EXPECT_EQ (v.aboutSlider->getTag (), kMixId);
	EXPECT_EQ (v.aboutSlider->getListener (), v.about->getViewController ());
	editor.drag (260, 270, 330, 270);
	EXPECT_TRUE (handler->edits.empty ());
	EXPECT_EQ (controller->getParamNormalized (kMixId), 1.);
	EXPECT_EQ (v.aboutLabel->getText (), "");
	// Not bound: the parameter does not move it.
	controller->setParamNormalized (kMixId, 0.);
	fireUITimers ();
	EXPECT_GT (v.aboutSlider->getValue (), 0.f);
}

TEST_F (AboutBoxTest, EditorsAreIndependent)
{
	auto first = std::make_unique<OffscreenEditor> (controller);
	OffscreenEditor second (controller);
	ASSERT_TRUE (first->isOpen () && second.isOpen ());
	Views a (first->frame ());
	Views b (second.frame ());
	EXPECT_NE (a.about->getViewController (), b.about->getViewController ());

	first->click (260, 240);
	EXPECT_EQ (a.aboutLabel->getText (), kAboutText);
	EXPECT_EQ (b.aboutLabel->getText (), "");

	// Closing one leaves the other working, the text shown or not.
	first.reset ();
	second.click (260, 240);
	EXPECT_EQ (b.aboutLabel->getText (), kAboutText);
	controller->setParamNormalized (kLevelId, 0.5);
	fireUITimers ();
	EXPECT_FLOAT_EQ (b.level->getValue (), 0.5f);
	second.click (260, 240);
	EXPECT_EQ (b.aboutLabel->getText (), "");

	// A new editor starts hidden, whatever the last one showed.
	second.click (260, 240);
	OffscreenEditor third (controller);
	Views c (third.frame ());
	EXPECT_EQ (c.aboutLabel->getText (), "");
	EXPECT_EQ (c.aboutButton->getValue (), 0.f);
}

TEST_F (AboutBoxTest, LabelDestroyedFirstIsForgotten)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	Views v (editor.frame ());
	// The label goes while the sub-controller lives: it must not be
	// written to or unregistered from afterwards.
	v.about->removeView (v.aboutLabel, true);
	editor.click (260, 240);
	EXPECT_EQ (v.aboutButton->getValue (), 1.f);
	// Closing with the text meant to be shown.
}

//------------------------------------------------------------------------
// The product's own value boxes (the bundle's plug.uidesc) against the texts
// a host's generic editor shows and parses: for every parameter with a box
// and a few values, the box shows getParamStringByValue, and that text
// typed into the box sets what getParamValueByString makes of it, exactly;
// so do texts out of range or no number at all, after which the box shows
// the parameter's text for what it took.
class ValueBoxTest : public ControllerFixture
{
protected:
	void SetUp () override
	{
		ControllerFixture::SetUp ();
		getPlatformFactory ().setResourceBasePath (bundlePath () + "/Contents/Resources");
	}

	static void findBoxes (CViewContainer* container, std::map<ParamID, CTextEdit*>& boxes)
	{
		for (uint32_t i = 0; i < container->getNbViews (); ++i)
		{
			CView* view = container->getView (i);
			auto* box = dynamic_cast<CTextEdit*> (view);
			if (box && box->getTag () != -1) // the preset bar's name field is no value box
				boxes[static_cast<ParamID> (box->getTag ())] = box;
			else if (auto* inner = view->asViewContainer ())
				findBoxes (inner, boxes);
		}
	}

	static String128* utf16 (const std::string& ascii, String128& out)
	{
		size_t i = 0;
		for (; i < ascii.size () && i < 127; ++i)
			out[i] = static_cast<char16> (ascii[i]);
		out[i] = 0;
		return &out;
	}

	std::string textOf (ParamID id, ParamValue normalized)
	{
		String128 text {};
		EXPECT_EQ (controller->getParamStringByValue (id, normalized, text), kResultOk);
		char ascii[128] {};
		UString128 (text).toAscii (ascii, sizeof (ascii));
		return ascii;
	}
};

TEST_F (ValueBoxTest, BoxesAgreeWithTheHostsGenericEditor)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	std::map<ParamID, CTextEdit*> boxes;
	findBoxes (editor.frame (), boxes);
	// Bypass is a button; every other parameter has a box.
	for (ParamID id = 0; id < kNumParams; ++id)
		EXPECT_EQ (boxes.count (id), id == kBypassId ? 0u : 1u) << "parameter " << id;

	auto typeInto = [&] (CTextEdit* box, const std::string& text) {
		CPoint origin;
		box->localToFrame (origin);
		const CRect r = box->getViewSize ();
		editor.click (origin.x + r.getCenter ().x, origin.y + r.getCenter ().y);
		EXPECT_TRUE (box->isTextEditing ());
		editor.view->onKeyDown (0, VKEY_BACK, 0); // the selection: all of it
		for (char c : text)
			editor.view->onKeyDown (static_cast<char16> (c), 0, 0);
		editor.view->onKeyDown (0, VKEY_RETURN, 0);
		EXPECT_FALSE (box->isTextEditing ());
	};
	// What typing text does, starting from the value start: the host's
	// parsing of the same text decides it.
	auto checkTyped = [&] (ParamID id, CTextEdit* box, const std::string& text, ParamValue start) {
		SCOPED_TRACE ("typed \"" + text + "\"");
		controller->setParamNormalized (id, start);
		fireUITimers ();
		handler->edits.clear ();
		handler->performed.clear ();
		String128 text16 {};
		ParamValue expected = start;
		const bool parses = controller->getParamValueByString (id, *utf16 (text, text16), expected) == kResultOk;
		typeInto (box, text);
		if (parses)
		{
			EXPECT_EQ (controller->getParamNormalized (id), expected);
			ASSERT_EQ (handler->performed.size (), 1u);
			EXPECT_EQ (handler->performed[0], expected);
		}
		else
		{
			EXPECT_EQ (controller->getParamNormalized (id), start);
			EXPECT_TRUE (handler->edits.empty ());
		}
		// At once, not only after the UI timer.
		EXPECT_EQ (box->getText (), textOf (id, controller->getParamNormalized (id)));
	};

	for (const auto& [id, box] : boxes)
	{
		SCOPED_TRACE ("parameter " + std::to_string (id));
		ParameterInfo info {};
		controller->getParameterInfo (static_cast<int32> (id), info);
		for (ParamValue v : {0., 0.1, 0.37, info.defaultNormalizedValue, 0.5, 0.83, 1.})
		{
			SCOPED_TRACE (v);
			controller->setParamNormalized (id, v);
			fireUITimers ();
			const std::string shown = textOf (id, v);
			EXPECT_EQ (box->getText (), shown);
			checkTyped (id, box, shown, v < 0.5 ? 0.95 : 0.05);
		}
		for (const char* typed : {"-100000", "100000", "50.5", "7", "loud", ""})
			checkTyped (id, box, typed, 0.4);
	}
}

//------------------------------------------------------------------------
// Opening and closing many times, with everything moving in between: run
// under AddressSanitizer too.
TEST_F (EditorTest, OpenCloseLife)
{
	for (int round = 0; round < 5; ++round)
	{
		SCOPED_TRACE (round);
		OffscreenEditor editor (controller, round % 2 ? 2.f : 1.f);
		ASSERT_TRUE (editor.isOpen ());
		editor.click (260, 240);
		editor.drag (20, 10, 180, 10);
		controller->setParamNormalized (kFrequencyId, round / 5.);
		editor.image ()->drawAll ();
		fireUITimers ();
		if (round == 3)
		{
			// The host releases an attached editor without removing it first.
			editor.editor = nullptr;
			editor.view = nullptr;
		}
	}
	// Nothing left listening: changes after the editors are gone reach no one.
	controller->setParamNormalized (kLevelId, 0.3);
	controller->setParamNormalized (kFrequencyId, 0.3);
	fireUITimers ();
	EXPECT_EQ (countRunningOffscreenTimers (), 0u);
}

} // namespace

//------------------------------------------------------------------------
// The keyboard on the product's own description (the bundle's plug.uidesc),
// with the keys a host hands the view through IPlugView::onKeyDown: the
// shared table of key sequences (tests/keyboardcases.h), the focus a click
// gives, and the focus ring.
class KeyboardTest : public ValueBoxTest
{
protected:
	static CView* findControl (CViewContainer* container, const char* className, int32_t tag)
	{
		for (uint32_t i = 0; i < container->getNbViews (); ++i)
		{
			CView* view = container->getView (i);
			auto* control = dynamic_cast<CControl*> (view);
			if (control && control->getTag () == tag &&
			    ((std::strcmp (className, "CKnob") == 0 && dynamic_cast<CKnob*> (view)) ||
			     (std::strcmp (className, "CTextEdit") == 0 && dynamic_cast<CTextEdit*> (view))))
				return view;
			if (auto* inner = view->asViewContainer ())
				if (CView* found = findControl (inner, className, tag))
					return found;
		}
		return nullptr;
	}
	static CPoint centerOf (CView* view)
	{
		CPoint origin;
		view->localToFrame (origin);
		return origin + view->getViewSize ().getCenter ();
	}
	void resetParameters ()
	{
		for (int32 i = 0; i < controller->getParameterCount (); ++i)
		{
			ParameterInfo info {};
			controller->getParameterInfo (i, info);
			controller->setParamNormalized (info.id, info.defaultNormalizedValue);
		}
	}
	int gestures (ParamID id) const
	{
		int begins = 0, ends = 0;
		for (const auto& e : handler->edits)
		{
			begins += e == "begin " + std::to_string (id);
			ends += e == "end " + std::to_string (id);
		}
		EXPECT_EQ (begins, ends) << "a gesture left open";
		return begins;
	}
	/** Presses one key of the table; the view's answer to the host. */
	static tresult press (IPlugView* view, const KeyboardKey& k)
	{
		int16 modifiers = 0;
		if (k.modifiers & KeyboardKey::kShift)
			modifiers |= MODIFIER_SHIFT;
		if (k.modifiers & KeyboardKey::kCtrl)
			modifiers |= MODIFIER_COMMAND;
		auto virt = [&] (int16 code) { return view->onKeyDown (0, code, modifiers); };
		switch (k.key)
		{
			case KeyboardKey::kTab: return virt (VKEY_TAB);
			case KeyboardKey::kUp: return virt (VKEY_UP);
			case KeyboardKey::kDown: return virt (VKEY_DOWN);
			case KeyboardKey::kRight: return virt (VKEY_RIGHT);
			case KeyboardKey::kPageUp: return virt (VKEY_PAGEUP);
			case KeyboardKey::kPageDown: return virt (VKEY_PAGEDOWN);
			case KeyboardKey::kHome: return virt (VKEY_HOME);
			case KeyboardKey::kEnd: return virt (VKEY_END);
			case KeyboardKey::kDelete: return virt (VKEY_DELETE);
			case KeyboardKey::kBackspace: return virt (VKEY_BACK);
			case KeyboardKey::kReturn: return virt (VKEY_RETURN);
			case KeyboardKey::kF2: return virt (VKEY_F2);
			case KeyboardKey::kEscape: return virt (VKEY_ESCAPE);
			case KeyboardKey::kF5: return virt (VKEY_F5);
			// Hosts that translate keys hand a space over as its character.
			case KeyboardKey::kSpace: return view->onKeyDown (' ', 0, modifiers);
			case KeyboardKey::kType:
			{
				tresult result = kResultTrue;
				for (const char* c = k.text; *c; ++c)
					if (view->onKeyDown (static_cast<char16> (*c), 0, modifiers) != kResultTrue)
						result = kResultFalse;
				return result;
			}
		}
		return kResultFalse;
	}
};

TEST_F (KeyboardTest, KeySequencesFromTheTable)
{
	for (const KeyboardCase& c : keyboardCases ())
	{
		SCOPED_TRACE (c.name);
		resetParameters ();
		OffscreenEditor editor (controller);
		ASSERT_TRUE (editor.isOpen ());
		CView* knob = findControl (editor.frame (), "CKnob", static_cast<int32_t> (c.clickTag));
		ASSERT_TRUE (knob);
		const ParamValue before = controller->getParamNormalized (c.clickTag);
		const CPoint p = centerOf (knob);
		editor.click (p.x, p.y);
		ASSERT_EQ (editor.frame ()->getFocusView (), knob) << "the click gave the knob no focus";
		ASSERT_EQ (controller->getParamNormalized (c.clickTag), before) << "the click moved the knob";
		handler->edits.clear ();
		tresult last = kResultFalse;
		for (const KeyboardKey& k : c.keys)
			last = press (editor.view, k);
		EXPECT_NEAR (controller->getParamNormalized (c.id), c.expected, 1e-6);
		EXPECT_EQ (gestures (c.id), c.gestures);
		EXPECT_EQ (last, c.hostGetsLastKey ? kResultFalse : kResultTrue);
	}
}

TEST_F (KeyboardTest, RingShowsWhileTheKeyboardIsInUse)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	CFrame* frame = editor.frame ();
	CView* depth = findControl (frame, "CKnob", kDepthId);
	ASSERT_TRUE (depth);
	CColor accent;
	ASSERT_TRUE (editor.editor->getUIDescription ()->getColor ("accent", accent));
	EXPECT_EQ (frame->getFocusColor (), accent);
	// Just left of the knob's view, in the middle of its height: where the
	// ring runs.
	CPoint origin;
	depth->localToFrame (origin);
	const CRect r = depth->getViewSize ();
	const double x = origin.x + r.left - 2., y = origin.y + r.getCenter ().y;
	const CColor bare = editor.pixelAt (x, y);
	ASSERT_NE (bare, accent);

	// A click alone: focus, no ring.
	const CPoint p = centerOf (depth);
	editor.click (p.x, p.y);
	EXPECT_EQ (frame->getFocusView (), depth);
	EXPECT_FALSE (frame->isFocusRingShown ());
	EXPECT_EQ (editor.pixelAt (x, y), bare);
	// A key: the ring, around the view the focus is on.
	EXPECT_EQ (editor.view->onKeyDown (0, VKEY_UP, 0), kResultTrue);
	EXPECT_TRUE (frame->isFocusRingShown ());
	EXPECT_EQ (editor.pixelAt (x, y), accent);
	// Tab moves it on: gone from the knob.
	EXPECT_EQ (editor.view->onKeyDown (0, VKEY_TAB, 0), kResultTrue);
	EXPECT_NE (frame->getFocusView (), depth);
	EXPECT_EQ (editor.pixelAt (x, y), bare);
	EXPECT_EQ (editor.view->onKeyDown (0, VKEY_TAB, MODIFIER_SHIFT), kResultTrue);
	EXPECT_EQ (frame->getFocusView (), depth);
	EXPECT_EQ (editor.pixelAt (x, y), accent);
	// The mouse again: the ring goes, the focus stays where it was clicked.
	editor.click (p.x, p.y);
	EXPECT_EQ (editor.pixelAt (x, y), bare);
	// Escape: no focus, and keys are the host's.
	EXPECT_EQ (editor.view->onKeyDown (0, VKEY_ESCAPE, 0), kResultTrue);
	EXPECT_EQ (frame->getFocusView (), nullptr);
	EXPECT_EQ (editor.view->onKeyDown (0, VKEY_UP, 0), kResultFalse);
	// Tab with no focus starts at the first stop (the preset bar's first
	// button, at the header's left); three more reach Bypass.
	EXPECT_EQ (editor.view->onKeyDown (0, VKEY_TAB, 0), kResultTrue);
	ASSERT_TRUE (frame->getFocusView ());
	CPoint firstOrigin;
	frame->getFocusView ()->localToFrame (firstOrigin);
	EXPECT_LT (firstOrigin.y + frame->getFocusView ()->getViewSize ().top, 45.);
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ (editor.view->onKeyDown (0, VKEY_TAB, 0), kResultTrue);
	auto* bypass = dynamic_cast<COnOffButton*> (frame->getFocusView ());
	ASSERT_TRUE (bypass);
	EXPECT_EQ (bypass->getTag (), int32_t (kBypassId));
}

TEST_F (KeyboardTest, ValueBoxesAreNoStopsOfTheirOwn)
{
	OffscreenEditor editor (controller);
	ASSERT_TRUE (editor.isOpen ());
	CFrame* frame = editor.frame ();
	const std::vector<CView*> order = FocusNavigation::tabOrder (frame);
	std::vector<int32_t> tags;
	for (CView* v : order)
	{
		EXPECT_EQ (dynamic_cast<CTextEdit*> (v), nullptr);
		auto* control = dynamic_cast<CControl*> (v);
		ASSERT_TRUE (control);
		tags.push_back (control->getTag ());
	}
	// The preset bar's three stops, the parameters, the zoom menu and the about button.
	const std::vector<int32_t> expected = {-1,       -1,       -1,      kBypassId, kFrequencyId, kDepthId, kRateId,
	                                       kFeedbackId, kLevelId, kDegreeId, kMixId, -1, -1};
	EXPECT_EQ (tags, expected);
	// A box clicked is edited still; Tab from it commits and goes on from
	// its knob.
	CView* box = findControl (frame, "CTextEdit", kDepthId);
	ASSERT_TRUE (box);
	const CPoint p = centerOf (box);
	editor.click (p.x, p.y);
	ASSERT_TRUE (dynamic_cast<CTextEdit*> (box)->isTextEditing ());
	for (char c : std::string ("25"))
		editor.view->onKeyDown (static_cast<char16> (c), 0, 0);
	EXPECT_EQ (editor.view->onKeyDown (0, VKEY_TAB, 0), kResultTrue);
	EXPECT_NEAR (controller->getParamNormalized (kDepthId), 0.25, 1e-6);
	EXPECT_EQ (frame->getFocusView (), findControl (frame, "CKnob", kRateId));
}
