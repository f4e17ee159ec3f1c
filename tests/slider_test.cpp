// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The slider's mouse modes: the handle geometry and the mouse-down offset
// through real mouse-downs, the modes against each other, the default-value
// click, the description's "free-click" and "mode" attributes.
//------------------------------------------------------------------------
#include "vstgui/lib/controls/cslider.h"
#include "vstgui/lib/platform/platformoffscreen.h"
#include "vstgui/uidescription/iviewcreator.h"
#include "vstgui-extension/slidermodes.h"
#include "platformenvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace VSTGUI;

// The slider needs only the size of its handle.
class SizeOnlyBitmap : public IPlatformBitmap
{
public:
	// The slider reads only the pixel size of its handle bitmap. With a scale factor of 1,
	// `makeHandle (20, 10)` gives the 20 by 10 point handle that the geometric cases expect.
	SizeOnlyBitmap (int32_t w, int32_t h) : w (w), h (h) {}
	int32_t getPixelWidth () const override { return w; }
	int32_t getPixelHeight () const override { return h; }
	double getScaleFactor () const override { return 1.; }

private:
	int32_t w, h;
};

// Casts the point size to whole pixels and wraps the resulting size-only bitmap in a `CBitmap`
// that the slider can take as its handle.
SharedPointer<CBitmap> makeHandle (CCoord w, CCoord h)
{
	return makeOwned<CBitmap> (SharedPointer<IPlatformBitmap> (
	    makeOwned<SizeOnlyBitmap> (static_cast<int32_t> (w), static_cast<int32_t> (h))));
}

// Counts the listener's calls. The tests compare begins with ends to check that each edit is
// opened once and closed once.
struct EditRecorder : IControlListener
{
	void valueChanged (CControl*) override { ++changes; }
	void controlBeginEdit (CControl*) override { ++begins; }
	void controlEndEdit (CControl*) override { ++ends; }
	int begins {0};
	int changes {0};
	int ends {0};
};

struct SliderSetup
{
	// The slider's view rectangle; its length along the axis minus the handle's length gives the
	// travel that values map onto.
	CRect view;
	CPoint handleSize; // 0, 0: no handle bitmap
	int32_t style;
	// The value set right after construction, which decides where the handle starts.
	float value;
};

// The two sliders of the geometric cases, and one without a handle bitmap.
const SliderSetup kHorizontalSlider {CRect (100, 50, 300, 70), CPoint (20, 10), kHorizontal | kLeft, 0.5f};
// `kBottom` puts value 0 at the bottom. The travel is 110 − 10 = 100 points, so at 0.25 the
// handle's top is at 110 − 10 − 25 = 75, giving the rectangle (0, 75, 10, 85).
const SliderSetup kInvertedVerticalSlider {CRect (0, 0, 30, 110), CPoint (10, 10), kVertical | kBottom, 0.25f};
// Without a bitmap the handle is 1 by 1, so the travel is 100 points and value 0.5 puts the handle
// at (50, 0, 51, 1).
const SliderSetup kSliderWithoutHandle {CRect (0, 0, 101, 20), CPoint (0, 0), kHorizontal | kLeft, 0.5f};

SharedPointer<CSlider> makeSlider (const SliderSetup& setup, IControlListener* listener)
{
	// A zero width means no handle bitmap at all, and the slider then falls back to its 1 by 1
	// handle.
	auto handle = setup.handleSize.x > 0 ? makeHandle (setup.handleSize.x, setup.handleSize.y) : nullptr;
	auto slider = makeOwned<CSlider> (setup.view, listener, 1, handle, nullptr, setup.style);
	// Set after construction, so every slider starts from its setup's value whatever the
	// constructor chose.
	slider->setValue (setup.value);
	return slider;
}

// A mouse-down with the left button unless other buttons or modifiers are passed in.
CMouseEventResult click (CSlider& slider, CPoint where, int32_t buttons = kLButton)
{
	return slider.onMouseDown (where, CButtonState (buttons));
}

//------------------------------------------------------------------------
TEST (SliderMode, ModesKeepTheirValuesAndLabels)
{
	// Pins each enumerator's number, so reordering or inserting a mode fails to compile here.
	static_assert (static_cast<int32_t> (CSliderMode::Touch) == 0, "");
	static_assert (static_cast<int32_t> (CSliderMode::RelativeTouch) == 1, "");
	static_assert (static_cast<int32_t> (CSliderMode::FreeClick) == 2, "");
	static_assert (static_cast<int32_t> (CSliderMode::ZelkFreeClick) == 3, "");
	static_assert (static_cast<int32_t> (CSliderMode::Ramp) == 4, "");
	static_assert (static_cast<int32_t> (CSliderMode::UseGlobal) == 5, "");

	// The labels are compared in order, so the list the "mode" attribute offers must follow the
	// enumeration's order.
	const std::vector<std::string> expected {"touch", "relative touch", "free click", "Zelk free click", "ramp",
	                                         "use global"};
	const IViewCreator* creator = UIViewFactory::getViewCreator ("CSliderBase");
	ASSERT_NE (creator, nullptr);
	std::list<const std::string*> offered;
	ASSERT_TRUE (creator->getPossibleListValues ("mode", offered));
	std::vector<std::string> labels;
	for (const auto* label : offered)
		labels.push_back (*label);
	EXPECT_EQ (labels, expected);
}

//------------------------------------------------------------------------
TEST (SliderMode, NewSlidersUseTheGlobalModeWhichIsZelkFreeClick)
{
	EditRecorder edits;
	auto slider = makeSlider (kHorizontalSlider, &edits);
	// A new slider defers to the process-wide mode, and its effective mode resolves to whatever
	// that mode currently is.
	EXPECT_EQ (slider->getSliderMode (), CSliderMode::UseGlobal);
	EXPECT_EQ (CSliderBase::getGlobalMode (), CSliderMode::ZelkFreeClick);
	EXPECT_EQ (slider->getEffectiveSliderMode (), CSliderMode::ZelkFreeClick);

	// UseGlobal is no global mode: refused (asserted in debug builds).
	EXPECT_DEBUG_DEATH (CSliderBase::setGlobalMode (CSliderMode::UseGlobal), "");
	// The refused call leaves the global mode unchanged.
	EXPECT_EQ (CSliderBase::getGlobalMode (), CSliderMode::ZelkFreeClick);

	// Changing the global mode retargets existing sliders that use it, while a slider's own mode
	// overrides it.
	CSliderBase::setGlobalMode (CSliderMode::Touch);
	EXPECT_EQ (slider->getEffectiveSliderMode (), CSliderMode::Touch);
	slider->setSliderMode (CSliderMode::Ramp);
	EXPECT_EQ (slider->getEffectiveSliderMode (), CSliderMode::Ramp);
	// The global mode is static and shared by every later test, which assume Zelk free click, so
	// it is restored here.
	CSliderBase::setGlobalMode (CSliderMode::ZelkFreeClick);
}

//------------------------------------------------------------------------
// Every geometric case in the default mode, through a real mouse-down.
struct GeometryCase
{
	const char* name;
	const SliderSetup* setup;
	// The handle rectangle expected for the setup's value.
	CRect handleRect;
	CPoint where;
	// The offset expected from `calculateDelta`: the click position minus delta, divided by the
	// travel, is the new value.
	float delta;
	float value;
};

// On a grab, delta keeps the value: 195 − 0.5 × 180 = 105. Elsewhere the expected deltas are the
// view's start plus half the handle minus 1: 100 + 10 − 1 = 109, 0 + 5 − 1 = 4, 0 + 0.5 − 1 =
// −0.5. The handle counts its left and top edges as inside and its right and bottom edges as
// outside. For the inverted slider, (5, 20) gives 1 − (20 − 4) / 100 = 0.84.
const GeometryCase kGeometryCases[] = {
    {"horizontal on the handle", &kHorizontalSlider, CRect (190, 50, 210, 60), CPoint (195, 55), 105.f, 0.5f},
    {"horizontal beside the handle", &kHorizontalSlider, CRect (190, 50, 210, 60), CPoint (250, 55), 109.f,
     (250.f - 109.f) / 180.f},
    {"horizontal on the right edge", &kHorizontalSlider, CRect (190, 50, 210, 60), CPoint (210, 55), 109.f,
     (210.f - 109.f) / 180.f},
    {"horizontal on the left edge", &kHorizontalSlider, CRect (190, 50, 210, 60), CPoint (190, 55), 100.f, 0.5f},
    {"horizontal on the bottom edge", &kHorizontalSlider, CRect (190, 50, 210, 60), CPoint (195, 60), 109.f,
     (195.f - 109.f) / 180.f},
    {"horizontal on the top edge", &kHorizontalSlider, CRect (190, 50, 210, 60), CPoint (195, 50), 105.f, 0.5f},
    {"inverted vertical on the handle", &kInvertedVerticalSlider, CRect (0, 75, 10, 85), CPoint (5, 80), 5.f, 0.25f},
    {"inverted vertical above the handle", &kInvertedVerticalSlider, CRect (0, 75, 10, 85), CPoint (5, 20), 4.f, 0.84f},
    {"inverted vertical beside the handle", &kInvertedVerticalSlider, CRect (0, 75, 10, 85), CPoint (20, 80), 4.f,
     0.24f},
    {"no handle bitmap, on the 1x1 handle", &kSliderWithoutHandle, CRect (50, 0, 51, 1), CPoint (50, 0), 0.f, 0.5f},
    {"no handle bitmap, below the 1x1 handle", &kSliderWithoutHandle, CRect (50, 0, 51, 1), CPoint (50, 10), -0.5f, 0.505f},
    {"no handle bitmap, elsewhere", &kSliderWithoutHandle, CRect (50, 0, 51, 1), CPoint (80, 10), -0.5f, 0.805f},
};

TEST (SliderMode, ZelkFreeClickGeometry)
{
	for (const auto& c : kGeometryCases)
	{
		SCOPED_TRACE (c.name);
		EditRecorder edits;
		auto slider = makeSlider (*c.setup, &edits);

		// Starts from a rectangle no case expects, so the comparison proves that `calculateDelta`
		// wrote it.
		CRect handleRect (-1, -1, -1, -1);
		EXPECT_FLOAT_EQ (slider->calculateDelta (c.where, &handleRect), c.delta);
		EXPECT_EQ (handleRect, c.handleRect);
		EXPECT_EQ (slider->getHandleRect (), c.handleRect);

		// A real mouse-down, so the delta and the value go through the slider's own click path.
		EXPECT_EQ (click (*slider, c.where), kMouseEventHandled);
		EXPECT_NEAR (slider->getValue (), c.value, 1e-6);
		// A grab leaves the value exactly as it was.
		if (c.value == c.setup->value)
		{
			// A grab must reproduce the value bit for bit, not just within the tolerance above.
			EXPECT_EQ (slider->getValue (), c.setup->value);
		}
		// The mouse-down opens the edit, and only the mouse-up below closes it.
		EXPECT_EQ (edits.begins, 1);
		EXPECT_EQ (edits.ends, 0);

		CPoint where (c.where);
		slider->onMouseUp (where, CButtonState (kLButton));
		EXPECT_EQ (edits.ends, 1);
	}
}

//------------------------------------------------------------------------
// A click on the handle and one beside it in every mode.
struct ModeCase
{
	CSliderMode mode;
	CPoint where;
	float value;
	CMouseEventResult result;
	// The number of edits the click opens: 0 where touch mode ignores a click beside the handle.
	int begins;
};

const CPoint kOnHandle (195, 55);
const CPoint kBesideHandle (250, 55);
// Where centring on the on-handle point would put the value: (195 − 109) / 180 ≈ 0.478. It differs
// from 0.5, so a mode that centres even on the handle shows.
const float kCentredOnOnHandle = (195.f - 109.f) / 180.f;
const float kCentredOnBeside = (250.f - 109.f) / 180.f;

// Use global behaves like Zelk free click because the earlier test restores that global mode. Ramp
// leaves the value alone at the click because the stepping comes from its timer.
const ModeCase kModeCases[] = {
    {CSliderMode::Touch, kOnHandle, 0.5f, kMouseEventHandled, 1},
    {CSliderMode::Touch, kBesideHandle, 0.5f, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 0},
    {CSliderMode::RelativeTouch, kOnHandle, 0.5f, kMouseEventHandled, 1},
    {CSliderMode::RelativeTouch, kBesideHandle, 0.5f, kMouseEventHandled, 1},
    {CSliderMode::FreeClick, kOnHandle, kCentredOnOnHandle, kMouseEventHandled, 1},
    {CSliderMode::FreeClick, kBesideHandle, kCentredOnBeside, kMouseEventHandled, 1},
    {CSliderMode::ZelkFreeClick, kOnHandle, 0.5f, kMouseEventHandled, 1},
    {CSliderMode::ZelkFreeClick, kBesideHandle, kCentredOnBeside, kMouseEventHandled, 1},
    {CSliderMode::Ramp, kOnHandle, 0.5f, kMouseEventHandled, 1},
    {CSliderMode::Ramp, kBesideHandle, 0.5f, kMouseEventHandled, 1}, // the ramp starts from here
    {CSliderMode::UseGlobal, kOnHandle, 0.5f, kMouseEventHandled, 1},
    {CSliderMode::UseGlobal, kBesideHandle, kCentredOnBeside, kMouseEventHandled, 1},
};

TEST (SliderMode, EachModeOnAndBesideTheHandle)
{
	for (const auto& c : kModeCases)
	{
		SCOPED_TRACE (getSliderModeLabel (c.mode) + (c.where == kOnHandle ? " on the handle" : " beside it"));
		EditRecorder edits;
		auto slider = makeSlider (kHorizontalSlider, &edits);
		slider->setSliderMode (c.mode);
		EXPECT_EQ (click (*slider, c.where), c.result);
		EXPECT_NEAR (slider->getValue (), c.value, 1e-6);
		EXPECT_EQ (edits.begins, c.begins);
		CPoint where (c.where);
		slider->onMouseUp (where, CButtonState (kLButton));
		// Whatever the mode, the mouse-up closes every edit the click opened.
		EXPECT_EQ (edits.ends, edits.begins);
		// The mouse-up must also stop a ramp's timer.
		EXPECT_EQ (countRunningOffscreenTimers (), 0u);
	}
}

//------------------------------------------------------------------------
TEST (SliderMode, DragFollowsTheMouseFromTheGrab)
{
	EditRecorder edits;
	auto slider = makeSlider (kHorizontalSlider, &edits);
	ASSERT_EQ (click (*slider, kOnHandle), kMouseEventHandled);

	// The grab's delta is 105, so x 213 gives (213 − 105) / 180 = 0.6.
	CPoint moved (213, 80); // off the slider across the axis: only x counts
	EXPECT_EQ (slider->onMouseMoved (moved, CButtonState (kLButton)), kMouseEventHandled);
	EXPECT_NEAR (slider->getValue (), 0.6f, 1e-6);
	// Past the end the value is clamped exactly to 1.
	CPoint past (400, 55);
	slider->onMouseMoved (past, CButtonState (kLButton));
	EXPECT_EQ (slider->getValue (), 1.f);
	slider->onMouseUp (past, CButtonState (kLButton));
	EXPECT_EQ (edits.begins, 1);
	EXPECT_EQ (edits.ends, 1);

	// Inverted: moving up raises the value.
	EditRecorder verticalEdits;
	auto vertical = makeSlider (kInvertedVerticalSlider, &verticalEdits);
	ASSERT_EQ (click (*vertical, CPoint (5, 80)), kMouseEventHandled);
	// Grabbed with delta 5 at y 80, so y 70 gives 1 − (70 − 5) / 100 = 0.35.
	CPoint up (5, 70);
	vertical->onMouseMoved (up, CButtonState (kLButton));
	EXPECT_NEAR (vertical->getValue (), 0.35f, 1e-6);
}

//------------------------------------------------------------------------
TEST (SliderMode, ShiftAdjustsFinelyByTheZoomFactor)
{
	EditRecorder edits;
	auto slider = makeSlider (kHorizontalSlider, &edits);
	EXPECT_EQ (slider->getZoomFactor (), 10.f);

	// With Shift held the click moves nothing, even beside the handle.
	ASSERT_EQ (click (*slider, kBesideHandle, kLButton | kShift), kMouseEventHandled);
	EXPECT_EQ (slider->getValue (), 0.5f);
	// Fine mode divides the travel by the zoom factor: 18 points over 180 × 10 adds 0.01.
	CPoint moved (268, 55);
	slider->onMouseMoved (moved, CButtonState (kLButton | kShift));
	EXPECT_NEAR (slider->getValue (), 0.5f + 18.f / 1800.f, 1e-6);

	// Letting Shift go continues from there, without a jump.
	const float fine = slider->getValue ();
	// The same point without Shift must rebase the drag rather than recompute from the grab.
	slider->onMouseMoved (moved, CButtonState (kLButton));
	EXPECT_NEAR (slider->getValue (), fine, 1e-6);
	// 18 points at normal speed add 18 / 180 = 0.1; the loose tolerance allows for rounding at the
	// rebase.
	CPoint further (286, 55);
	slider->onMouseMoved (further, CButtonState (kLButton));
	EXPECT_NEAR (slider->getValue (), fine + 0.1f, 1e-2);
	slider->onMouseUp (further, CButtonState (kLButton));
	EXPECT_EQ (edits.ends, 1);
}

//------------------------------------------------------------------------
TEST (SliderMode, RampMovesInStepsUntilTheHandleReachesTheMouseThenGrabsIt)
{
	EditRecorder edits;
	auto slider = makeSlider (kHorizontalSlider, &edits);
	slider->setSliderMode (CSliderMode::Ramp);
	// Beside the handle the value stays put and one timer starts the ramp.
	ASSERT_EQ (click (*slider, kBesideHandle), kMouseEventHandled);
	EXPECT_EQ (slider->getValue (), 0.5f);
	EXPECT_EQ (countRunningOffscreenTimers (), 1u);

	// Each timer tick moves the value by one step toward the mouse.
	fireOffscreenTimers ();
	EXPECT_NEAR (slider->getValue (), 0.5f + CSliderBase::kRampStep, 1e-6);
	// The cap ends the loop if the ramp never stops on its own.
	for (int tick = 0; tick < 100 && countRunningOffscreenTimers () > 0; ++tick)
		fireOffscreenTimers ();
	EXPECT_EQ (countRunningOffscreenTimers (), 0u);
	// The handle (20 wide) now covers x 250.
	const CRect handle = slider->getHandleRect ();
	EXPECT_LE (handle.left, 250.);
	EXPECT_GT (handle.right, 250.);

	// Once the handle reaches the mouse, the ramp hands over to a grab, so dragging now follows
	// the mouse.
	const float reached = slider->getValue ();
	CPoint moved (268, 55);
	slider->onMouseMoved (moved, CButtonState (kLButton));
	EXPECT_NEAR (slider->getValue (), reached + 0.1f, 0.006f); // up to the whole-point handle
	slider->onMouseUp (moved, CButtonState (kLButton));
	EXPECT_EQ (edits.begins, 1);
	EXPECT_EQ (edits.ends, 1);
}

//------------------------------------------------------------------------
// The default-value click (Alt alone) and where it counts.
struct DefaultClickCase
{
	const char* name;
	CSliderMode mode;
	CPoint where;
	int32_t buttons;
	bool setsDefault;
};

// Alt alone resets the value in the free click, Zelk and ramp modes wherever it is clicked. With
// Shift or Ctrl added it does not. In touch and relative touch modes it resets only on the handle.
const DefaultClickCase kDefaultClickCases[] = {
    {"Zelk free click, beside the handle", CSliderMode::UseGlobal, kBesideHandle, kLButton | kAlt, true},
    {"Zelk free click, on the handle", CSliderMode::UseGlobal, kOnHandle, kLButton | kAlt, true},
    {"Zelk free click, Alt and Shift", CSliderMode::UseGlobal, kBesideHandle, kLButton | kAlt | kShift, false},
    {"Zelk free click, Alt and Ctrl", CSliderMode::UseGlobal, kOnHandle, kLButton | kAlt | kControl, false},
    {"free click, beside the handle", CSliderMode::FreeClick, kBesideHandle, kLButton | kAlt, true},
    {"relative touch, beside the handle", CSliderMode::RelativeTouch, kBesideHandle, kLButton | kAlt, false},
    {"relative touch, on the handle", CSliderMode::RelativeTouch, kOnHandle, kLButton | kAlt, true},
    {"touch, beside the handle", CSliderMode::Touch, kBesideHandle, kLButton | kAlt, false},
    {"ramp, beside the handle", CSliderMode::Ramp, kBesideHandle, kLButton | kAlt, true},
};

TEST (SliderMode, DefaultValueClick)
{
	for (const auto& c : kDefaultClickCases)
	{
		SCOPED_TRACE (c.name);
		EditRecorder edits;
		auto slider = makeSlider (kHorizontalSlider, &edits);
		slider->setSliderMode (c.mode);
		// 0.2 differs from the starting 0.5, so a reset shows in the value.
		slider->setDefaultValue (0.2f);
		const CMouseEventResult result = click (*slider, c.where, c.buttons);
		if (c.setsDefault)
		{
			// One whole edit, and nothing left to drag.
			EXPECT_EQ (result, kMouseDownEventHandledButDontNeedMovedOrUpEvents);
			EXPECT_EQ (slider->getValue (), 0.2f);
			EXPECT_EQ (edits.begins, 1);
			EXPECT_EQ (edits.changes, 1);
			EXPECT_EQ (edits.ends, 1);
		}
		else
		{
			// No reset, and no edit closed before the mouse-up.
			EXPECT_NE (slider->getValue (), 0.2f);
			EXPECT_EQ (edits.ends, 0);
		}
		// Not even ramp mode may leave a timer running after a reset.
		EXPECT_EQ (countRunningOffscreenTimers (), 0u);
		CPoint where (c.where);
		// Releases the button so that any edit the click opened is closed.
		slider->onMouseUp (where, CButtonState (c.buttons));
	}
}

//------------------------------------------------------------------------
TEST (SliderMode, WheelIsOneEditEndedAfterAPause)
{
	EditRecorder edits;
	auto slider = makeSlider (kHorizontalSlider, &edits);
	// Two steps of 0.05 reach 0.6. With Shift a step is divided by the zoom factor, 0.05 / 10 =
	// 0.005, giving 0.605.
	slider->setWheelInc (0.05f);
	const CMouseWheelAxis axis = kMouseWheelAxisY;
	EXPECT_TRUE (slider->onWheel (CPoint (150, 55), axis, 1.f, CButtonState ()));
	EXPECT_TRUE (slider->onWheel (CPoint (150, 55), axis, 1.f, CButtonState ()));
	EXPECT_NEAR (slider->getValue (), 0.6f, 1e-6);
	EXPECT_TRUE (slider->onWheel (CPoint (150, 55), axis, 1.f, CButtonState (kShift)));
	EXPECT_NEAR (slider->getValue (), 0.605f, 1e-6);
	// A run of wheel events is one edit, and only the pause timer ends it.
	EXPECT_EQ (edits.begins, 1);
	EXPECT_EQ (edits.changes, 3);
	EXPECT_EQ (edits.ends, 0);
	fireOffscreenTimers ();
	EXPECT_EQ (edits.ends, 1);

	// A click ends a pending wheel edit before its own begins.
	slider->onWheel (CPoint (150, 55), axis, -1.f, CButtonState ());
	click (*slider, CPoint (100 + 0.605 * 180 - 50, 55));
	EXPECT_EQ (edits.ends, 2);
	EXPECT_EQ (edits.begins, 3);
}

//------------------------------------------------------------------------
// The description's attributes, through the view factory.
class HandleDescription : public IUIDescription
{
public:
	// Only the bitmap named "handle" resolves; every other lookup comes back empty.
	CBitmap* getBitmap (UTF8StringPtr name) const override
	{
		return std::string (name) == "handle" ? handle.get () : nullptr;
	}
	CFontRef getFont (UTF8StringPtr) const override { return nullptr; }
	bool getColor (UTF8StringPtr, CColor&) const override { return false; }
	int32_t getTagForName (UTF8StringPtr) const override { return -1; }
	IControlListener* getControlListener (UTF8StringPtr) const override { return nullptr; }
	IController* getController () const override { return nullptr; }
	UTF8StringPtr lookupColorName (const CColor&) const override { return nullptr; }
	UTF8StringPtr lookupFontName (const CFontRef) const override { return nullptr; }
	UTF8StringPtr lookupBitmapName (const CBitmap*) const override { return nullptr; }
	UTF8StringPtr lookupControlTagName (const int32_t) const override { return nullptr; }

	// The same 20 by 10 handle as the geometric sliders, so the click points and values carry
	// over.
	SharedPointer<CBitmap> handle {makeHandle (20, 10)};
};

// The origin and size match `kHorizontalSlider`'s rectangle. Extra attributes are set after the
// fixed ones, so they can replace them.
SharedPointer<CSlider> sliderFromDescription (const std::map<std::string, std::string>& extra,
                                              const IUIDescription& description)
{
	UIAttributes attributes;
	attributes.setAttribute ("class", "CSlider");
	attributes.setAttribute ("origin", "100, 50");
	attributes.setAttribute ("size", "200, 20");
	attributes.setAttribute ("handle-bitmap", "handle");
	for (const auto& a : extra)
		attributes.setAttribute (a.first, a.second);
	CView* view = UIViewFactory::createView (attributes, &description);
	auto* slider = dynamic_cast<CSlider*> (view);
	// `ASSERT_*` needs a function returning void, hence `EXPECT_NE` here, with the caller
	// asserting on the returned pointer.
	EXPECT_NE (slider, nullptr);
	// Takes over the reference that `createView` returned.
	return owned (slider);
}

struct AttributeCase
{
	std::map<std::string, std::string> attributes;
	CSliderMode mode;
};

// "free-click" counts as free click only when it is "true"; any other value gives touch. A
// recognised "mode" wins over it, and an unknown one leaves its result. Labels match
// case-sensitively, so "zelk free click" stays use global, as do an empty mode and no attributes.
const AttributeCase kAttributeCases[] = {
    {{}, CSliderMode::UseGlobal},
    {{{"free-click", "true"}}, CSliderMode::FreeClick},
    {{{"free-click", "false"}}, CSliderMode::Touch},
    {{{"free-click", "yes"}}, CSliderMode::Touch},
    {{{"free-click", "true"}, {"mode", "touch"}}, CSliderMode::Touch},
    {{{"free-click", "false"}, {"mode", "free click"}}, CSliderMode::FreeClick},
    {{{"free-click", "true"}, {"mode", "no such mode"}}, CSliderMode::FreeClick},
    {{{"mode", "touch"}}, CSliderMode::Touch},
    {{{"mode", "relative touch"}}, CSliderMode::RelativeTouch},
    {{{"mode", "free click"}}, CSliderMode::FreeClick},
    {{{"mode", "Zelk free click"}}, CSliderMode::ZelkFreeClick},
    {{{"mode", "zelk free click"}}, CSliderMode::UseGlobal},
    {{{"mode", "ramp"}}, CSliderMode::Ramp},
    {{{"mode", "use global"}}, CSliderMode::UseGlobal},
    {{{"mode", ""}}, CSliderMode::UseGlobal},
};

TEST (SliderMode, DescriptionAttributesFreeClickThenMode)
{
	HandleDescription description;
	for (const auto& c : kAttributeCases)
	{
		std::string trace;
		for (const auto& a : c.attributes)
			trace += a.first + "=\"" + a.second + "\" ";
		SCOPED_TRACE (trace);
		auto slider = sliderFromDescription (c.attributes, description);
		ASSERT_TRUE (slider);
		EXPECT_EQ (slider->getSliderMode (), c.mode);

		// Written back: the slider's own mode, not the effective one.
		std::string written;
		// The mode is written back as the label of the slider's own mode.
		EXPECT_TRUE (UIViewFactory::getAttributeValue (slider, "mode", written, &description));
		EXPECT_EQ (written, getSliderModeLabel (c.mode));
	}
}

TEST (SliderMode, DescribedSlidersClickAsTheirModeSays)
{
	HandleDescription description;
	struct
	{
		std::map<std::string, std::string> attributes;
		CPoint where;
		float value;
	} const cases[] = {
	    {{}, kOnHandle, 0.5f},
	    {{}, kBesideHandle, kCentredOnBeside},
	    {{{"mode", "free click"}}, kOnHandle, kCentredOnOnHandle},
	    {{{"free-click", "true"}}, kOnHandle, kCentredOnOnHandle},
	    {{{"mode", "touch"}}, kBesideHandle, 0.5f},
	};
	for (const auto& c : cases)
	{
		auto slider = sliderFromDescription (c.attributes, description);
		ASSERT_TRUE (slider);
		// The described slider must have `kHorizontalSlider`'s rectangle for the shared click
		// points and values to apply.
		EXPECT_EQ (slider->getViewSize (), kHorizontalSlider.view);
		// Puts the handle at 190 to 210, as in the mode cases.
		slider->setValue (0.5f);
		click (*slider, c.where);
		EXPECT_NEAR (slider->getValue (), c.value, 1e-6);
	}
}

} // namespace
