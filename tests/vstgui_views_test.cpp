// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor library's views drawn offscreen and read back by pixels,
// hit testing and the routing of mouse events, the default-value click,
// in-place text editing, the views' life and the resources folder.
//------------------------------------------------------------------------
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/cslider.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/cvstguitimer.h"
#include "vstgui/lib/platform/platformfactory.h"
#include "vstgui/lib/platform/platformoffscreen.h"
#include "vstgui/uidescription/icontroller.h"

#include "pngbytes.h"
#include "tempresources.h"
#include "valueboxcases.h"
#include "platformenvironment.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "vstgui/lib/platform/cairo/cairobitmap.h"
#include "vstgui/lib/platform/cairo/cairofont.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#endif
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace VSTGUI {
// Readable failures for colours.
inline void PrintTo (const CColor& c, std::ostream* os)
{
	*os << "rgba(" << int (c.red) << ", " << int (c.green) << ", " << int (c.blue) << ", " << int (c.alpha) << ")";
}
} // namespace VSTGUI

namespace {

using namespace VSTGUI;

//------------------------------------------------------------------------
// A frame opened offscreen; the test keeps one reference of its own, close
// releases the frame's.
struct OffscreenEditor
{
	// makeOwned leaves the SharedPointer holding the only reference, and remember adds a second
	// one for close to give back. After close the frame therefore lives on with a count of one
	// until this struct goes, which the closing test checks.
	explicit OffscreenEditor (CCoord width = 200, CCoord height = 100, double scale = 1.)
	{
		frame = makeOwned<CFrame> (CRect (0, 0, width, height));
		// The null parent with the offscreen platform type gives a window-less frame rendered into
		// an image. The scale sets how many image pixels each frame unit gets.
		EXPECT_TRUE (frame->open (nullptr, PlatformType::kOffscreen, scale));
		frame->remember ();
	}
	// Some tests close the frame themselves, so it is closed here only when it is still open.
	~OffscreenEditor ()
	{
		if (frame->isOpen ())
			frame->close ();
	}
	// The frame was opened with the offscreen type, so its platform frame is taken to be an
	// OffscreenFrame without a check.
	OffscreenFrame& offscreen () const { return *static_cast<OffscreenFrame*> (frame->getPlatformFrame ()); }
	// Coordinates are image pixels, not frame units. At scale 2 a view at frame (15, 15) is read
	// at pixel (30, 30), so the scaled tests multiply by the scale first.
	CColor pixel (int32_t x, int32_t y) const { return offscreen ().getPixel (x, y); }
	// Sends the press through the frame's platform entry, as a window would. Hit testing, mouse
	// observers and capture all take part, and the returned result tells whether moves and the up
	// are wanted.
	CMouseEventResult down (CCoord x, CCoord y, int32_t buttons = kLButton)
	{
		CPoint p (x, y);
		return frame->platformOnMouseDown (p, CButtonState (buttons));
	}
	CMouseEventResult move (CCoord x, CCoord y, int32_t buttons = kLButton)
	{
		CPoint p (x, y);
		return frame->platformOnMouseMoved (p, CButtonState (buttons));
	}
	CMouseEventResult up (CCoord x, CCoord y, int32_t buttons = kLButton)
	{
		CPoint p (x, y);
		return frame->platformOnMouseUp (p, CButtonState (buttons));
	}
	// Printable keys travel in character with virt zero. Special keys such as VKEY_END travel in
	// virt with character zero. The result is whether the frame used the key, and a false result
	// is how the tests tell a key left to the host.
	bool key (int32_t character, unsigned char virt = 0, unsigned char modifier = 0)
	{
		VstKeyCode code;
		code.character = character;
		code.virt = virt;
		code.modifier = modifier;
		return frame->platformOnKeyDown (code);
	}
	// Each byte becomes its own key with no virtual code, so only single-byte ASCII text is typed
	// whole.
	void type (const std::string& ascii)
	{
		for (char c : ascii)
			key (c);
	}

	SharedPointer<CFrame> frame;
};

// An image decoded by the platform, as any image of the editor is.
SharedPointer<IPlatformBitmap> decodedImage (const std::string& png, double scale = 1.)
{
	// The scale passed here becomes the decoded image's scale factor, so a 20 x 40 image at scale
	// 2 covers 10 x 20 frame units.
	return getPlatformFactory ().createBitmapFromMemory (png.data (), png.size (), scale);
}

// Counts each kind of message a control sends to its listener. lastValue starts at -1 so a value
// that never arrived can be told apart from any real one.
struct EditRecorder : IControlListener
{
	void valueChanged (CControl* c) override
	{
		++changes;
		lastValue = c->getValue ();
	}
	void controlBeginEdit (CControl*) override { ++begins; }
	void controlEndEdit (CControl*) override { ++ends; }
	int begins {0};
	int changes {0};
	int ends {0};
	float lastValue {-1.f};
};

// Records what reaches it, in its parent's coordinates.
class MouseRecorder : public CView
{
public:
	// downResult is what a press returns. Passing kMouseEventNotHandled lets a test make this view
	// refuse clicks while still logging them.
	MouseRecorder (const CRect& size, CMouseEventResult downResult = kMouseEventHandled)
	: CView (size), downResult (downResult)
	{
	}
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState&) override
	{
		// Entries are appended with no separator for downs and a leading space for moves and ups.
		// A full gesture therefore reads "down moved up", and two bare presses read "downdown".
		log += "down";
		last = where;
		return downResult;
	}
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState&) override
	{
		log += " moved";
		last = where;
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState&) override
	{
		log += " up";
		last = where;
		return kMouseEventHandled;
	}
	std::string log;
	CPoint last;
	CMouseEventResult downResult;
};

//------------------------------------------------------------------------
TEST (Views, ContainersDrawTheirBackgroundAndClipTheirChildren)
{
	OffscreenEditor editor;
	editor.frame->setBackgroundColor (kWhiteCColor);
	// The box covers frame 50..150 by 20..80. Right and bottom edges are exclusive, so pixel (149,
	// 79) is its last pixel and (150, 50) is outside it.
	auto* box = new CViewContainer (CRect (50, 20, 150, 80));
	box->setBackgroundColor (kBlueCColor);
	// Reaches beyond the box on the right: only the part inside shows.
	auto* inner = new CViewContainer (CRect (80, 10, 140, 30));
	inner->setBackgroundColor (kRedCColor);
	box->addView (inner);
	editor.frame->addView (box);
	editor.offscreen ().drawAll ();

	EXPECT_EQ (editor.pixel (10, 10), kWhiteCColor);
	EXPECT_EQ (editor.pixel (50, 20), kBlueCColor);
	// The bottom-right corner pixel proves that the container fills its whole rectangle, edges
	// included.
	EXPECT_EQ (editor.pixel (149, 79), kBlueCColor);
	EXPECT_EQ (editor.pixel (150, 50), kWhiteCColor);
	EXPECT_EQ (editor.pixel (130, 30), kRedCColor); // box's 80, 10
	EXPECT_EQ (editor.pixel (149, 49), kRedCColor);
	EXPECT_EQ (editor.pixel (151, 35), kWhiteCColor); // clipped
	// This pixel is below the inner box but still inside the outer box.
	EXPECT_EQ (editor.pixel (130, 50), kBlueCColor);

	// A transparent container draws nothing of its own.
	box->setTransparency (true);
	// Changing transparency is followed by a full redraw here rather than a dirty one, so the
	// whole image is checked again.
	editor.offscreen ().drawAll ();
	// This pixel is inside the box but outside the inner view, so the frame's white shows through.
	// The inner view still draws its own red.
	EXPECT_EQ (editor.pixel (60, 70), kWhiteCColor);
	EXPECT_EQ (editor.pixel (130, 30), kRedCColor);
}

TEST (Views, BitmapsAreDrawnAtTheirPlaceWithTheirOffset)
{
	OffscreenEditor editor;
	editor.frame->setBackgroundColor (kWhiteCColor);
	// Two frames stacked: green above red.
	auto image = decodedImage (pngbytes::encode (20, 40, [] (int, int y) { return y < 20 ? kGreenCColor : kRedCColor; }));
	ASSERT_TRUE (image);
	auto bitmap = makeOwned<CBitmap> (image);

	EditRecorder edits;
	// The button is registered with tag 7 and the recorder as its listener. The same bitmap serves
	// both states through its vertical offset.
	auto* button = new COnOffButton (CRect (30, 30, 50, 50), &edits, 7, bitmap);
	editor.frame->addView (button);
	editor.offscreen ().drawAll ();
	EXPECT_EQ (editor.pixel (30, 30), kGreenCColor);
	EXPECT_EQ (editor.pixel (49, 49), kGreenCColor);
	// The pixel at (50, 50) lies just past the exclusive edge of the 30..50 button, so white shows
	// there.
	EXPECT_EQ (editor.pixel (50, 50), kWhiteCColor);

	// A click turns it on: one whole edit, the lower frame shows.
	EXPECT_EQ (editor.down (40, 40), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
	EXPECT_EQ (button->getValue (), 1.f);
	EXPECT_EQ (edits.begins, 1);
	EXPECT_EQ (edits.changes, 1);
	EXPECT_EQ (edits.ends, 1);
	// drawDirty returns the area it redrew. Only the button's own rectangle was invalidated by the
	// change.
	EXPECT_EQ (editor.offscreen ().drawDirty (), CRect (30, 30, 50, 50));
	EXPECT_EQ (editor.pixel (35, 35), kRedCColor);
	// A second press toggles back to off and closes a second edit.
	editor.down (40, 40);
	EXPECT_EQ (button->getValue (), 0.f);
	EXPECT_EQ (edits.ends, 2);
}

TEST (Views, KnobPointsAtItsValue)
{
	OffscreenEditor editor;
	editor.frame->setBackgroundColor (kWhiteCColor);
	auto* knob = new CKnob (CRect (10, 10, 70, 70));
	knob->setHandleColor (kRedCColor);
	knob->setHandleLineWidth (4);
	// The inset moves the handle line in from the knob's edge. The sample radius of 18 around the
	// centre still falls on the line.
	knob->setInsetValue (5);
	editor.frame->addView (knob);

	// Default arc: value 0 down-left (135 degrees), value 1 down-right (45).
	const CPoint center (40, 40);
	// Image y grows downward, so 90 degrees points down and 270 up. For 135 degrees the sample is
	// 40 + cos·18 ≈ 27.3 and 40 + sin·18 ≈ 52.7, truncated to pixel (27, 52).
	auto along = [&] (double degrees) {
		const double a = degrees * 3.14159265358979323846 / 180.;
		return editor.pixel (static_cast<int32_t> (center.x + std::cos (a) * 18.),
		                     static_cast<int32_t> (center.y + std::sin (a) * 18.));
	};
	knob->setValue (0.f);
	editor.offscreen ().drawAll ();
	// Value 0 points the handle at 135 degrees. The 45-degree and 270-degree samples must stay
	// background.
	EXPECT_EQ (along (135), kRedCColor);
	EXPECT_EQ (along (45), kWhiteCColor);
	EXPECT_EQ (along (270), kWhiteCColor);

	// The arc spans 270 degrees clockwise from 135. Value 0.5 adds 135 degrees, giving 270,
	// straight up.
	knob->setValue (0.5f); // straight up
	// setValue invalidated only the knob, so a dirty draw is enough to update it.
	editor.offscreen ().drawDirty ();
	EXPECT_EQ (along (270), kRedCColor);
	EXPECT_EQ (along (135), kWhiteCColor);

	knob->setValue (1.f);
	editor.offscreen ().drawDirty ();
	EXPECT_EQ (along (45), kRedCColor);
	EXPECT_EQ (along (270), kWhiteCColor);
}

TEST (Views, KnobFollowsStraightDragsInLinearMode)
{
	OffscreenEditor editor;
	// The knob mode is a setting of the frame, which its knobs read. Linear mode turns straight
	// drags into value changes.
	editor.frame->setKnobMode (kLinearMode);
	EditRecorder edits;
	auto* knob = new CKnob (CRect (10, 10, 70, 70), &edits, 1);
	knob->setValue (0.5f);
	editor.frame->addView (knob);

	// A drag mode needs the moves and the up, so the press returns plain kMouseEventHandled.
	EXPECT_EQ (editor.down (40, 40), kMouseEventHandled);
	// 20 pixels give 0.1, so the full range takes 200 pixels of movement.
	editor.move (40, 20); // 20 up: a tenth of the range
	EXPECT_NEAR (knob->getValue (), 0.6f, 1e-6);
	// Horizontal movement counts as well: 20 pixels to the right add another 0.1.
	editor.move (60, 20); // and 20 right
	EXPECT_NEAR (knob->getValue (), 0.7f, 1e-6);
	// The first Shift move goes to the same point, so switching to fine mode changes nothing. No
	// value change is sent for it.
	editor.move (60, 20, kLButton | kShift); // fine adjustment from here
	editor.move (60, 0, kLButton | kShift);
	// With Shift the same 20 pixels give 20 / 300, about 0.067, on top of 0.7.
	EXPECT_NEAR (knob->getValue (), 0.7f + 20.f / (200.f * 1.5f), 1e-5);
	editor.up (60, 0);
	EXPECT_EQ (edits.begins, 1);
	EXPECT_EQ (edits.ends, 1);
	// Three changes come from the three moves that moved the value. The Shift move to the same
	// point sent none.
	EXPECT_EQ (edits.changes, 3);
}

TEST (Views, KnobFollowsTheMouseAroundInTheCircularModes)
{
	// Each case starts from 0.5 in a fresh editor. It presses at one point, moves once, and checks
	// the value the single move produced.
	struct
	{
		int32_t knobMode;
		CPoint down;
		CPoint moved;
		int32_t buttons;
		float value;
	} const cases[] = {
	    // The angle under the mouse: top is the middle of the default arc.
	    {kCircularMode, CPoint (60, 40), CPoint (40, 10), kLButton, 0.5f},
	    {kCircularMode, CPoint (60, 40), CPoint (10, 40), kLButton, 1.f / 6.f},
	    // Below the centre, in the gap: the nearer end.
	    {kCircularMode, CPoint (60, 40), CPoint (45, 70), kLButton, 1.f},
	    {kCircularMode, CPoint (60, 40), CPoint (35, 70), kLButton, 0.f},
	    // Turned by a quarter from wherever the click was.
	    {kRelativCircularMode, CPoint (69, 40), CPoint (40, 70), kLButton, 0.5f + 1.f / 3.f},
	    {kRelativCircularMode, CPoint (69, 40), CPoint (40, 70), kLButton | kShift, 0.5f + 1.f / 4.5f},
	    {kRelativCircularMode, CPoint (40, 69), CPoint (70, 40), kLButton, 0.5f - 1.f / 3.f},
	};
	for (const auto& c : cases)
	{
		// The knob mode belongs to the frame, so each case gets its own frame.
		OffscreenEditor editor;
		editor.frame->setKnobMode (c.knobMode);
		EditRecorder edits;
		auto* knob = new CKnob (CRect (10, 10, 70, 70), &edits, 1);
		knob->setValue (0.5f);
		editor.frame->addView (knob);
		editor.down (c.down.x, c.down.y, c.buttons);
		editor.move (c.moved.x, c.moved.y, c.buttons);
		EXPECT_NEAR (knob->getValue (), c.value, 1e-5) << c.knobMode << " to " << c.moved.x << ", " << c.moved.y;
		editor.up (c.moved.x, c.moved.y, c.buttons);
		EXPECT_EQ (edits.ends, 1);
	}
}

TEST (Views, OnlyARealValueChangeInvalidatesAControl)
{
	OffscreenEditor editor;
	auto* box = new CViewContainer (CRect (20, 10, 120, 90));
	// In frame coordinates the knob covers 25..45 by 15..35, the box offset of (20, 10) added to
	// its own 5..25.
	auto* knob = new CKnob (CRect (5, 5, 25, 25));
	box->addView (knob);
	editor.frame->addView (box);
	editor.offscreen ().drawAll ();
	// drawAll leaves nothing dirty, so any dirty area found later comes from what follows.
	EXPECT_TRUE (editor.offscreen ().getDirtyRect ().isEmpty ());

	// Setting the value the control already has must not invalidate it.
	knob->setValue (knob->getValue ());
	EXPECT_TRUE (editor.offscreen ().getDirtyRect ().isEmpty ());
	// The value is clamped to the maximum of 1. Because it differs from the old value, the knob is
	// invalidated.
	knob->setValue (2.f); // past the maximum: the maximum
	EXPECT_EQ (knob->getValue (), 1.f);
	// In frame coordinates.
	EXPECT_EQ (editor.offscreen ().getDirtyRect (), CRect (25, 15, 45, 35));
	editor.offscreen ().drawDirty ();
	// After the redraw, setting 1 again matches the stored clamped value, so nothing is
	// invalidated.
	knob->setValue (1.f);
	EXPECT_TRUE (editor.offscreen ().getDirtyRect ().isEmpty ());
}

TEST (Views, TheVersionWithJustEnoughPixelsIsDrawn)
{
	// "dot.png" red, "dot_2.0x.png" blue with twice the pixels, "dot_3.0x.png"
	// green with three times; no finer one.
	auto& factory = getPlatformFactory ();
	// The resource path belongs to the shared platform factory. It is saved and put back so other
	// tests find it unchanged.
	const UTF8String savedPath = factory.getResourceBasePath ();
	TempResources resources;
	resources.write ("dot.png", pngbytes::solid (10, 10, kRedCColor));
	resources.write ("dot_2.0x.png", pngbytes::solid (20, 20, kBlueCColor));
	resources.write ("dot_3.0x.png", pngbytes::solid (30, 30, kGreenCColor));
	const std::string folder = resources.path ().u8string ();
	factory.setResourceBasePath (folder);
	// The factory stores the folder with a trailing path separator appended.
	EXPECT_EQ (factory.getResourceBasePath (), folder + std::string (1, std::filesystem::path::preferred_separator));

	auto bitmap = makeOwned<CBitmap> ("dot.png");
	ASSERT_TRUE (bitmap->isLoaded ());
	// The bitmap's size is in frame units and comes from the 1x file, even though finer versions
	// exist.
	EXPECT_EQ (bitmap->getSize (), CPoint (10, 10));
	// Never stretched: the coarsest version with enough pixels, else the finest.
	const std::pair<double, double> chosen[] = {{0.75, 1.}, {1., 1.},  {1.0000001, 1.}, {1.25, 2.},
	                                            {2., 2.},   {2.5, 3.}, {3., 3.},        {5., 3.}};
	for (const auto& [scale, version] : chosen)
		EXPECT_EQ (bitmap->getBestPlatformBitmapForScaleFactor (scale)->getScaleFactor (), version) << scale;

	const std::pair<double, CColor> drawn[] = {
	    {1., kRedCColor}, {1.25, kBlueCColor}, {2., kBlueCColor}, {2.5, kGreenCColor}, {5., kGreenCColor}};
	for (const auto& [scale, colour] : drawn)
	{
		SCOPED_TRACE (scale);
		OffscreenEditor editor (40, 40, scale);
		auto* view = new CView (CRect (10, 10, 20, 20));
		view->setBackground (bitmap);
		editor.frame->addView (view);
		editor.offscreen ().drawAll ();
		// The image is the frame size times the scale, for example 100 pixels wide at scale 2.5.
		EXPECT_EQ (editor.offscreen ().getImageWidth (), static_cast<int32_t> (40 * scale));
		// At scale 2.5 the view's middle, 15, lands on pixel 37 after truncation.
		const auto inside = static_cast<int32_t> (15 * scale);
		EXPECT_EQ (editor.pixel (inside, inside), colour);
		// Just right of the view the frame has no background colour, so the pixel stays fully
		// transparent.
		EXPECT_EQ (editor.pixel (static_cast<int32_t> (21 * scale), inside).alpha, 0);
	}

	// Missing files and no folder: nothing loads.
	EXPECT_FALSE (makeOwned<CBitmap> ("none.png")->isLoaded ());
	std::string bytes;
	// readResource returns the file's raw bytes undecoded, and they begin with the PNG signature.
	EXPECT_TRUE (factory.readResource ("dot.png", bytes));
	EXPECT_EQ (bytes.substr (1, 3), "PNG");
	EXPECT_FALSE (factory.readResource ("", bytes));
	// With an empty base path there is no folder, so even an existing name fails.
	factory.setResourceBasePath ("");
	EXPECT_FALSE (factory.readResource ("dot.png", bytes));
	EXPECT_FALSE (makeOwned<CBitmap> ("dot.png")->isLoaded ());
	factory.setResourceBasePath (savedPath);
}

TEST (Views, ABitmapIsDecodedOnlyForTheScaleDrawn)
{
	// Its size comes from the PNG header: a 1x file broken past its header
	// still sizes the views, and at 2x its twin is drawn without it; a broken
	// version gives way to the next one.
	const std::string red = pngbytes::solid (10, 10, kRedCColor);
	// A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 8 + 25 = 33 bytes. This
	// keeps the size information but nothing after it.
	const std::string brokenRed = red.substr (0, 33) + "not the rest of a PNG file";
	const std::string blue = pngbytes::solid (20, 20, kBlueCColor);
	// This keeps the 2x file's header and a few bytes past it, so the 2x image cannot decode.
	const std::string brokenBlue = blue.substr (0, 40);
	struct Case
	{
		const char* name;
		std::string file1x, file2x;
		CColor at1x, at2x;
	};
	// Fully transparent: what a pixel stays when nothing is drawn on it.
	const CColor none (0, 0, 0, 0);
	const Case cases[] = {
	    {"1x broken", brokenRed, blue, none, kBlueCColor},
	    {"2x broken", red, brokenBlue, kRedCColor, kRedCColor},
	    {"2x missing", red, "", kRedCColor, kRedCColor},
	};
	auto& factory = getPlatformFactory ();
	const UTF8String savedPath = factory.getResourceBasePath ();
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.name);
		TempResources resources;
		resources.write ("dot.png", c.file1x);
		if (!c.file2x.empty ())
			resources.write ("dot_2.0x.png", c.file2x);
		factory.setResourceBasePath (resources.path ().u8string ());
		auto bitmap = makeOwned<CBitmap> ("dot.png");
		ASSERT_TRUE (bitmap->isLoaded ());
		EXPECT_EQ (bitmap->getSize (), CPoint (10, 10));
		// 2x is drawn first, so the 2x case cannot depend on the 1x file having been decoded
		// earlier.
		for (const double scale : {2., 1.})
		{
			OffscreenEditor editor (40, 40, scale);
			auto* view = new CView (CRect (10, 10, 20, 20));
			view->setBackground (bitmap);
			editor.frame->addView (view);
			editor.offscreen ().drawAll ();
			const auto inside = static_cast<int32_t> (15 * scale);
			EXPECT_EQ (editor.pixel (inside, inside), scale == 1. ? c.at1x : c.at2x) << scale;
		}
		// Drawing at both scales, with broken files among them, leaves the size taken from the
		// header untouched.
		EXPECT_EQ (bitmap->getSize (), CPoint (10, 10));
	}
	// Not a PNG file: nothing loads.
	TempResources resources;
	// These bytes do not start with the PNG signature, so loading fails outright.
	resources.write ("dot.png", "GIF89a");
	factory.setResourceBasePath (resources.path ().u8string ());
	EXPECT_FALSE (makeOwned<CBitmap> ("dot.png")->isLoaded ());
	factory.setResourceBasePath (savedPath);
}

#ifndef _WIN32
// The Linux decoder against cairo's own.
TEST (Views, PngImagesDecodeAsCairosOwnLoaderDecodesThem)
{
	// Every kind of PNG image, with colours and alphas that round differently
	// when premultiplied; opaque ones are kept without alpha.
	const int w = 61, h = 3;
	// Builds raw scanlines: each row is a filter byte followed by w · bytesPerPixel bytes. The
	// bytes are the top byte of a linear congruential sequence, so a given seed always gives the
	// same image.
	auto bytesOf = [&] (int bytesPerPixel, uint32_t seed) {
		std::string raw;
		for (int y = 0; y < h; ++y)
		{
			// Even rows use filter 0 and odd rows filter 1, so both the unfiltered path and the
			// Sub path of the decoder are exercised.
			raw += char (y % 2); // no filter, then Sub
			for (int i = 0; i < w * bytesPerPixel; ++i)
			{
				seed = seed * 1664525u + 1013904223u;
				raw += char (seed >> 24);
			}
		}
		return raw;
	};
	// Overwrites the last channel of the first 7 pixels in every row with chosen alphas. Each row
	// is w · bpp + 1 bytes long, so with bpp 4 pixel 0 of row 1 has its alpha at 245 + 1 + 3 =
	// 249.
	auto withAlphas = [&] (std::string raw, int bytesPerPixel) {
		const char alphas[] = {0, 1, 127, char (128), char (254), char (255), 77};
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < 7; ++x) // the others random
				raw[size_t (y * (w * bytesPerPixel + 1) + 1 + x * bytesPerPixel + bytesPerPixel - 1)] = alphas[x];
		return raw;
	};
	// The palette has 256 three-byte entries taken from a seeded sequence. The tRNS chunk gives
	// alphas to the first four entries only.
	const std::string palette = pngbytes::chunk ("PLTE", bytesOf (1, 5).substr (0, 3 * 256)) +
	                            pngbytes::chunk ("tRNS", std::string ("\x00\x80\xff\x10", 4));
	struct Case
	{
		const char* kind;
		std::string file;
		cairo_format_t format;
	};
	// The second number is the PNG colour type: 2 RGB, 6 RGBA, 0 grey, 4 grey with alpha, 3
	// palette. The first number is the bit depth. Opaque kinds must come out as RGB24 and kinds
	// with alpha as ARGB32.
	const Case cases[] = {
	    {"RGB", pngbytes::encodeRaw (w, h, 8, 2, bytesOf (3, 1)), CAIRO_FORMAT_RGB24},
	    {"RGBA", pngbytes::encodeRaw (w, h, 8, 6, withAlphas (bytesOf (4, 2), 4)), CAIRO_FORMAT_ARGB32},
	    {"grey", pngbytes::encodeRaw (w, h, 8, 0, bytesOf (1, 3)), CAIRO_FORMAT_RGB24},
	    {"grey, 1 bit", pngbytes::encodeRaw (8, h, 1, 0, std::string ("\0\xa5\0\x3c\0\xf0", 6)), CAIRO_FORMAT_RGB24},
	    {"grey and alpha", pngbytes::encodeRaw (w, h, 8, 4, withAlphas (bytesOf (2, 6), 2)), CAIRO_FORMAT_ARGB32},
	    {"palette with alphas", pngbytes::encodeRaw (w, h, 8, 3, bytesOf (1, 7), palette), CAIRO_FORMAT_ARGB32},
	    {"RGB, 16 bits", pngbytes::encodeRaw (w, h, 16, 2, bytesOf (6, 8)), CAIRO_FORMAT_RGB24},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.kind);
		struct Input
		{
			const std::string& bytes;
			size_t at;
		} input {c.file, 0};
		// cairo's own loader reads the same bytes through a stream callback, and its surface is
		// the expected result.
		cairo_surface_t* expected = cairo_image_surface_create_from_png_stream (
		    [] (void* closure, unsigned char* out, unsigned int length) {
			    auto* in = static_cast<Input*> (closure);
			    // A request past the end fails the read instead of copying out of range. Since at
			    // never exceeds size, the subtraction cannot wrap.
			    if (length > in->bytes.size () - in->at)
				    return CAIRO_STATUS_READ_ERROR;
			    std::memcpy (out, in->bytes.data () + in->at, length);
			    in->at += length;
			    return CAIRO_STATUS_SUCCESS;
		    },
		    &input);
		ASSERT_EQ (cairo_surface_status (expected), CAIRO_STATUS_SUCCESS);
		// The decoder under test, given the whole file in memory at scale 1.
		auto decoded = CairoBitmap::createFromPNG (c.file.data (), c.file.size (), 1.);
		ASSERT_TRUE (decoded);
		cairo_surface_t* surface = decoded->getSurface ();
		// Both decoders must pick the same surface format before their pixels can be compared word
		// for word.
		EXPECT_EQ (cairo_image_surface_get_format (surface), c.format);
		EXPECT_EQ (cairo_image_surface_get_format (expected), c.format);
		const int width = cairo_image_surface_get_width (expected);
		// The width comes from cairo's surface, so both images must share it before the loop
		// indexes into either one.
		ASSERT_EQ (decoded->getPixelWidth (), width);
		ASSERT_EQ (decoded->getPixelHeight (), h);
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < width; ++x)
			{
				// Reads one 32-bit pixel through each surface's own stride. Premultiplied values
				// must match exactly, rounding included.
				auto at = [&] (cairo_surface_t* s) {
					return *reinterpret_cast<const uint32_t*> (cairo_image_surface_get_data (s) +
					                                           y * cairo_image_surface_get_stride (s) + x * 4);
				};
				EXPECT_EQ (at (surface), at (expected)) << x << ", " << y;
			}
		// Only cairo's surface is destroyed here. The decoded bitmap is held by decoded and freed
		// with it.
		cairo_surface_destroy (expected);
	}
}
#endif

TEST (Views, AContainersColourShowsWhereItsOpaqueImageDoesNotCoverIt)
{
	// An opaque (RGB) blue image of 10 x 10 over a red background colour:
	// the colour is left out only where the image covers it.
	std::string raw;
	// Ten rows, each a filter byte of 0 followed by ten RGB pixels with only the blue channel
	// full.
	for (int y = 0; y < 10; ++y)
	{
		raw += '\0';
		for (int x = 0; x < 10; ++x)
			raw += std::string ("\0\0\xff", 3);
	}
	auto& factory = getPlatformFactory ();
	const UTF8String savedPath = factory.getResourceBasePath ();
	TempResources resources;
	// Colour type 2 at 8 bits is RGB with no alpha, so the image is opaque.
	resources.write ("blue.png", pngbytes::encodeRaw (10, 10, 8, 2, raw));
	factory.setResourceBasePath (resources.path ().u8string ());
	auto bitmap = makeOwned<CBitmap> ("blue.png");
	// The path is restored right after the load, before the cases draw the bitmap.
	factory.setResourceBasePath (savedPath);
	struct Case
	{
		const char* what;
		CRect box;
		float alpha;
		double scale;
		CPoint at;
		bool red, blue; // what shows there
	};
	const Case cases[] = {
	    {"covered", CRect (0, 0, 10, 10), 1.f, 1., CPoint (5, 5), false, true},
	    {"beside the image", CRect (0, 0, 20, 20), 1.f, 1., CPoint (15, 15), true, false},
	    {"all half transparent", CRect (0, 0, 10, 10), 0.5f, 1., CPoint (5, 5), true, true},
	    {"covered at 2x", CRect (0, 0, 10, 10), 1.f, 2., CPoint (5, 5), false, true},
	    {"beside it at 2x", CRect (0, 0, 20, 20), 1.f, 2., CPoint (15, 15), true, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		OffscreenEditor editor (40, 40, c.scale);
		auto* box = new CViewContainer (c.box);
		box->setBackgroundColor (kRedCColor);
		box->setBackground (bitmap);
		box->setAlphaValue (c.alpha);
		editor.frame->addView (box);
		editor.offscreen ().drawAll ();
		// The test point is in frame units and is scaled to image pixels, for example (15, 15)
		// becomes (30, 30) at scale 2.
		const CColor pixel = editor.pixel (int32_t (c.at.x * c.scale), int32_t (c.at.y * c.scale));
		// A channel above 32 counts as showing. This tolerates blending while still telling
		// present from absent.
		EXPECT_EQ (pixel.red > 32, c.red);
		EXPECT_EQ (pixel.blue > 32, c.blue);
	}
}

#ifndef _WIN32
TEST (Views, ALargeImageSurfaceStartsClearEvenOnMemoryUsedBefore)
{
	// Frames' pixels of 1 MB and more come from memory of their own, the last
	// one let go kept for the next: each must start transparent.
	for (const auto& [width, height] : {std::pair<int, int> {600, 490}, {580, 470}, {600, 490}})
	{
		cairo_surface_t* surface = CairoBitmap::createImageSurface (CAIRO_FORMAT_ARGB32, width, height);
		ASSERT_EQ (cairo_surface_status (surface), CAIRO_STATUS_SUCCESS);
		ASSERT_EQ (cairo_image_surface_get_width (surface), width);
		const unsigned char* data = cairo_image_surface_get_data (surface);
		const int stride = cairo_image_surface_get_stride (surface);
		size_t set = 0;
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
				set += reinterpret_cast<const uint32_t*> (data + y * stride)[x] != 0;
		EXPECT_EQ (set, 0u) << width;
		cairo_t* cr = cairo_create (surface);
		// Each surface is painted white before it is destroyed. Memory handed on to the next
		// surface would show white if it were not cleared.
		cairo_set_source_rgb (cr, 1., 1., 1.);
		cairo_paint (cr);
		cairo_destroy (cr);
		cairo_surface_destroy (surface);
	}
}
#endif

#ifndef _WIN32
TEST (Views, AFontReadFromItsFileDrawsAsFontconfigsChoiceDoes)
{
	// The description's family is read straight from its file, without
	// fontconfig; the text must come out as fontconfig's own pick of the
	// family draws it, at each size and style the editor uses, at 1x and 2x.
	auto draw = [] (bool fromFile, double scale) {
		// The same drawing is done at 1x and 2x by scaling the context, so the image has scale
		// times as many pixels.
		cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, int (300 * scale), int (200 * scale));
		cairo_t* cr = cairo_create (surface);
		cairo_scale (cr, scale, scale);
		cairo_font_options_t* options = cairo_font_options_create ();
		// Both ways of choosing the font share these options, so only the face differs between the
		// two drawings.
		cairo_font_options_set_antialias (options, CAIRO_ANTIALIAS_GRAY);
		double y = 24.;
		for (const auto& [size, bold] : {std::pair<double, bool> {22., true}, {9., true}, {10., false}, {11., false}})
		{
			// knownFontFace supplies the face read from its file. cairo_select_font_face goes
			// through fontconfig by family name.
			if (fromFile)
				cairo_set_font_face (cr, knownFontFace ("DejaVu Sans", bold, false));
			else
				cairo_select_font_face (cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
				                        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
			cairo_set_font_size (cr, size);
			cairo_set_font_options (cr, options);
			// The fractional start of 4.3 puts glyphs off the pixel grid, so positioning
			// differences would show in the antialiasing.
			cairo_move_to (cr, 4.3, y);
			cairo_show_text (cr, "FREQUENCY 1k +12 dB zelk");
			y += 40.;
		}
		cairo_font_options_destroy (options);
		cairo_destroy (cr);
		cairo_surface_flush (surface);
		const auto* data = cairo_image_surface_get_data (surface);
		// Copies the whole buffer, stride times height bytes. Two drawings then compare as plain
		// strings.
		std::string pixels (reinterpret_cast<const char*> (data),
		                    size_t (cairo_image_surface_get_stride (surface) * cairo_image_surface_get_height (surface)));
		cairo_surface_destroy (surface);
		return pixels;
	};
	// Fails early with a hint when the family cannot be found, instead of reporting a confusing
	// mismatch.
	ASSERT_NE (knownFontFace ("DejaVu Sans", false, false), nullptr) << "fonts-dejavu-core is installed for the tests";
	ASSERT_NE (knownFontFace ("DejaVu Sans", true, false), nullptr);
	// Two requests for the same family and style return the same face pointer.
	EXPECT_EQ (knownFontFace ("DejaVu Sans", true, false), knownFontFace ("DejaVu Sans", true, false));
	EXPECT_EQ (knownFontFace ("No Such Family", false, false), nullptr);
	for (double scale : {1., 2.})
	{
		const std::string fromFile = draw (true, scale);
		// A buffer of zeros would compare equal to another blank drawing, so some text must have
		// been drawn.
		EXPECT_NE (fromFile.find_first_not_of ('\0'), std::string::npos) << "no text drawn at " << scale;
		EXPECT_TRUE (fromFile == draw (false, scale)) << "the text differs at " << scale;
	}
}
#endif

TEST (Views, TextIsDrawnInTheFontColour)
{
	OffscreenEditor editor;
	auto* label = new CTextLabel (CRect (0, 0, 200, 40), "MMMM");
	label->setBackColor (kWhiteCColor);
	label->setFontColor (kBlackCColor);
	// The big font makes four wide letters cover plenty of pixels for the count below.
	label->setFont (kNormalFontVeryBig);
	// Without a frame line, any dark pixel counted must be text.
	label->setStyle (kNoFrame);
	editor.frame->addView (label);
	editor.offscreen ().drawAll ();
	int dark = 0;
	for (int32_t x = 0; x < 200; ++x)
		for (int32_t y = 0; y < 40; ++y)
			if (editor.pixel (x, y).red < 128)
				++dark;
	// At least 40 pixels with red below 128 means black text was really drawn.
	EXPECT_GT (dark, 40);
	// Centred: nothing at the edges.
	for (int32_t y = 0; y < 40; ++y)
	{
		// Columns 2 and 197, near both edges, stay white across the full height.
		EXPECT_EQ (editor.pixel (2, y), kWhiteCColor);
		EXPECT_EQ (editor.pixel (197, y), kWhiteCColor);
	}
}

//------------------------------------------------------------------------
TEST (Views, HitTestingFindsTheTopmostVisibleMouseEnabledView)
{
	// The children's rectangles are in the container's coordinates, while the points passed to
	// getViewAt are in its parent's. So (15, 15) becomes local (5, 5), inside below only.
	auto container = makeOwned<CViewContainer> (CRect (10, 10, 110, 110));
	auto* below = new CView (CRect (0, 0, 50, 50));
	auto* above = new CView (CRect (20, 20, 70, 70));
	auto* nested = new CViewContainer (CRect (60, 60, 100, 100));
	auto* deep = new CView (CRect (5, 5, 15, 15));
	container->addView (below);
	container->addView (above);
	container->addView (nested);
	nested->addView (deep);

	// Positions in the container's parent coordinates.
	EXPECT_EQ (container->getViewAt (CPoint (15, 15)), below);
	// Local (30, 30) lies in both below and above. The view added later is on top and wins.
	EXPECT_EQ (container->getViewAt (CPoint (40, 40)), above);
	// Local (62, 62) is inside nested but only (2, 2) inside it, which is outside deep's 5..15.
	// Even the deep search returns nested.
	EXPECT_EQ (container->getViewAt (CPoint (72, 72)), nested);
	EXPECT_EQ (container->getViewAt (CPoint (72, 72), true), nested);
	EXPECT_EQ (container->getViewAt (CPoint (76, 76)), nested);
	// Local (66, 66) is (6, 6) inside nested, which lies in deep. Only the deep search, the second
	// argument true, descends to it.
	EXPECT_EQ (container->getViewAt (CPoint (76, 76), true), deep);
	EXPECT_EQ (container->getViewAt (CPoint (5, 5)), nullptr);
	above->setMouseEnabled (false);
	EXPECT_EQ (container->getViewAt (CPoint (40, 40)), below);
	// With the last argument false, views that are not mouse-enabled are found again.
	EXPECT_EQ (container->getViewAt (CPoint (40, 40), false, false), above);
	below->setVisible (false);
	// below is invisible and above is mouse-disabled. With nothing else there, the container does
	// not return itself.
	EXPECT_EQ (container->getViewAt (CPoint (40, 40)), nullptr);
	EXPECT_TRUE (container->isChild (deep, true));
	// deep is a grandchild, so only the deep isChild finds it.
	EXPECT_FALSE (container->isChild (deep));
}

TEST (Views, TheViewThatTookTheMouseDownGetsTheDrag)
{
	OffscreenEditor editor;
	auto* box = new CViewContainer (CRect (40, 30, 140, 90));
	// In frame coordinates the target covers 50..70 by 40..60, inside the box at (40, 30).
	auto* target = new MouseRecorder (CRect (10, 10, 30, 30));
	box->addView (target);
	editor.frame->addView (box);

	EXPECT_EQ (editor.down (55, 45), kMouseEventHandled);
	// Frame (55, 45) minus the box origin (40, 30) gives (15, 15) in the box's coordinates.
	EXPECT_EQ (target->last, CPoint (15, 15)); // the box's coordinates
	EXPECT_TRUE (editor.offscreen ().hasMouseCapture ());
	// Frame (190, 95) lies past both the target and the box. The captured target still gets the
	// move, as (190 − 40, 95 − 30) = (150, 65).
	editor.move (190, 95); // far outside: still the target's
	EXPECT_EQ (target->last, CPoint (150, 65));
	editor.up (190, 95);
	EXPECT_EQ (target->log, "down moved up");
	EXPECT_FALSE (editor.offscreen ().hasMouseCapture ());
	// After the up no capture remains, so this move does not reach the target and its log stays
	// the same.
	editor.move (55, 45); // no button, no drag
	EXPECT_EQ (target->log, "down moved up");
}

TEST (Views, AnOpaqueViewKeepsAClickFromWhatLiesBelow)
{
	OffscreenEditor editor;
	auto* below = new MouseRecorder (CRect (0, 0, 100, 100));
	// The cover returns not handled, yet as an opaque view it still stops the click.
	auto* cover = new MouseRecorder (CRect (0, 0, 50, 50), kMouseEventNotHandled);
	editor.frame->addView (below);
	editor.frame->addView (cover);

	editor.down (10, 10);
	EXPECT_EQ (cover->log, "down");
	EXPECT_EQ (below->log, "");
	// A transparent cover lets the click through to the view below it.
	cover->setTransparency (true);
	editor.down (10, 10);
	EXPECT_EQ (below->log, "down");
	// A mouse-disabled cover is passed over even though it is opaque.
	cover->setMouseEnabled (false);
	cover->setTransparency (false);
	editor.down (10, 10);
	// The cover logged the first two presses and the view below logged the last two.
	EXPECT_EQ (cover->log, "downdown");
	EXPECT_EQ (below->log, "downdown");
}

TEST (Views, MouseObserverSeesTheClickFirst)
{
	struct Observer : IMouseObserver
	{
		CMouseEventResult onMouseDown (CFrame*, const CPoint& where, const CButtonState& buttons) override
		{
			seen = where;
			// The observer sees the press before any view. A handled result ends the click there,
			// so only right clicks are taken.
			return buttons.isRightButton () ? kMouseEventHandled : kMouseEventNotHandled;
		}
		CPoint seen;
	} observer;
	OffscreenEditor editor;
	auto* target = new MouseRecorder (CRect (0, 0, 100, 100));
	editor.frame->addView (target);
	editor.frame->registerMouseObserver (&observer);

	// The observer receives the point in frame coordinates.
	editor.down (12, 13, kRButton);
	EXPECT_EQ (observer.seen, CPoint (12, 13));
	EXPECT_EQ (target->log, "");
	editor.down (14, 15, kLButton);
	EXPECT_EQ (target->log, "down");
	// The observer is a local, so it must be unregistered before it goes out of scope.
	editor.frame->unregisterMouseObserver (&observer);
}

//------------------------------------------------------------------------
// Alt alone with the left button sets the default as one whole edit.
TEST (Views, DefaultValueClickIsAltAlone)
{
	struct
	{
		const char* name;
		int32_t buttons;
		float value;
		bool isDefaultClick;
	} const cases[] = {
	    {"Alt", kLButton | kAlt, 0.5f, true},
	    {"Alt on the default already", kLButton | kAlt, 0.25f, true},
	    {"Alt and Shift", kLButton | kAlt | kShift, 0.5f, false},
	    {"Alt and Ctrl", kLButton | kAlt | kControl, 0.5f, false},
	    {"no modifier", kLButton, 0.5f, false},
	    {"Alt with the right button", kRButton | kAlt, 0.5f, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE (c.name);
		EditRecorder edits;
		auto knob = makeOwned<CKnob> (CRect (0, 0, 40, 40), &edits, 3);
		// The default is 0.25, and each case starts from its own value.
		knob->setDefaultValue (0.25f);
		knob->setValue (c.value);
		// checkDefaultValue returns whether the buttons form a default click: left button with Alt
		// and no other modifier. When they do, it also sets the default.
		EXPECT_EQ (knob->checkDefaultValue (CButtonState (c.buttons)), c.isDefaultClick);
		// Messages are expected only when the value actually moved. Alt on 0.25 already is a
		// default click but sends nothing.
		const bool edited = c.isDefaultClick && c.value != 0.25f;
		EXPECT_EQ (knob->getValue (), c.isDefaultClick ? 0.25f : c.value);
		EXPECT_EQ (edits.begins, edited ? 1 : 0);
		EXPECT_EQ (edits.changes, edited ? 1 : 0);
		EXPECT_EQ (edits.ends, edited ? 1 : 0);
	}

	// Through the frame: the knob takes no drag after it.
	OffscreenEditor editor;
	EditRecorder edits;
	auto* knob = new CKnob (CRect (0, 0, 40, 40), &edits, 3);
	knob->setDefaultValue (0.25f);
	knob->setValue (0.75f);
	editor.frame->addView (knob);
	// The default click is taken on the press, and the knob declines the moves and the up that
	// follow.
	EXPECT_EQ (editor.down (20, 20, kLButton | kAlt), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
	EXPECT_EQ (knob->getValue (), 0.25f);
	// This upward drag would change the value in a drag mode, but the knob receives none of it.
	editor.move (20, 0, kLButton | kAlt);
	editor.up (20, 0, kLButton | kAlt);
	EXPECT_EQ (edits.begins, 1);
	EXPECT_EQ (edits.changes, 1);
	EXPECT_EQ (edits.ends, 1);
	EXPECT_EQ (knob->getValue (), 0.25f);
}

TEST (Views, ExtraControlListenersHearTheSameAsTheListener)
{
	EditRecorder listener, extra;
	auto slider = makeOwned<CSlider> (CRect (0, 0, 100, 10), &listener, 1);
	// The extra listener gets the same begin, change and end messages as the listener given to the
	// constructor.
	slider->registerControlListener (&extra);
	slider->beginEdit ();
	// A nested beginEdit adds no begin message of its own.
	slider->beginEdit (); // nested: still one gesture
	slider->setValue (0.3f);
	slider->valueChanged ();
	// This endEdit closes only the inner call, so no end message is sent yet.
	slider->endEdit ();
	EXPECT_EQ (extra.ends, 0);
	slider->endEdit ();
	// The third endEdit has no begin left to match, so no second end message is sent.
	slider->endEdit (); // unbalanced: ignored
	for (const auto* r : {&listener, &extra})
	{
		EXPECT_EQ (r->begins, 1);
		EXPECT_EQ (r->changes, 1);
		EXPECT_EQ (r->ends, 1);
	}
	slider->unregisterControlListener (&extra);
	// An unregistered listener hears nothing more, while the main one keeps receiving.
	slider->valueChanged ();
	EXPECT_EQ (listener.changes, 2);
	EXPECT_EQ (extra.changes, 1);
}

//------------------------------------------------------------------------
struct TextEditFixture : ::testing::Test
{
	void SetUp () override
	{
		// Tag 5 and initial text "0.50", with the value set to match. The box covers 10..110 by
		// 10..30 in frame units.
		edit = new CTextEdit (CRect (10, 10, 110, 30), &edits, 5, "0.50");
		edit->setValue (0.5f);
		// A neighbour to the right, used as the target for a click elsewhere.
		other = new MouseRecorder (CRect (120, 10, 150, 30));
		editor.frame->addView (edit);
		editor.frame->addView (other);
	}
	OffscreenEditor editor;
	EditRecorder edits;
	CTextEdit* edit {nullptr};
	MouseRecorder* other {nullptr};
};

TEST_F (TextEditFixture, ClickSelectsAllTypeAndReturnCommitsOneEdit)
{
	// A first click starts editing with all four characters selected. It returns don't-need so no
	// drag follows.
	EXPECT_EQ (editor.down (20, 20), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
	EXPECT_EQ (editor.frame->getFocusView (), edit);
	// The offscreen platform counts requests for keyboard focus. Starting an edit makes exactly
	// one.
	EXPECT_EQ (editor.offscreen ().getFocusRequests (), 1);
	EXPECT_TRUE (edit->isTextEditing ());
	EXPECT_EQ (edit->getSelectionStart (), 0u);
	EXPECT_EQ (edit->getSelectionEnd (), 4u);
	EXPECT_EQ (edit->getCaretPosition (), 4u);

	EXPECT_TRUE (editor.key (0, VKEY_END));
	// END puts the caret after "0.50". Two backspaces leave "0.", and typing gives "0.75".
	EXPECT_TRUE (editor.key (0, VKEY_BACK));
	EXPECT_TRUE (editor.key (0, VKEY_BACK));
	editor.type ("75");
	EXPECT_EQ (edit->getEditText (), "0.75");
	// Typing alone sends no edit messages. The gesture is opened only at commit.
	EXPECT_EQ (edits.begins, 0);
	editor.offscreen ().drawDirty (); // with the caret

	// Return commits: the text is kept, the value parsed, and the focus released, all as one
	// begin, change and end.
	EXPECT_TRUE (editor.key (0, VKEY_RETURN));
	EXPECT_FALSE (edit->isTextEditing ());
	EXPECT_EQ (editor.frame->getFocusView (), nullptr);
	EXPECT_EQ (edit->getText (), "0.75");
	EXPECT_EQ (edit->getValue (), 0.75f);
	EXPECT_EQ (edits.begins, 1);
	EXPECT_EQ (edits.changes, 1);
	EXPECT_EQ (edits.ends, 1);
	// With no focus view left, the frame reports the key as unused.
	EXPECT_FALSE (editor.key ('1')); // no focus: not ours
}

// The shared table of key sequences (tests/valueboxcases.h), as the views
// receive the keys on every platform.
TEST_F (TextEditFixture, KeySequencesCommitWhatAMusicianExpects)
{
	// A maximum of 10000 keeps committed values above 1 from being clamped.
	edit->setMax (10000.f);
	for (const auto& c : valueBoxCases ())
	{
		SCOPED_TRACE (c.name);
		// Every case starts from the same text with a fresh recorder, so counts from one case
		// cannot carry over into the next.
		edit->setText (kValueBoxStart);
		edits = EditRecorder ();
		editor.down (20, 20);
		ASSERT_TRUE (edit->isTextEditing ());
		for (const auto& step : c.steps)
		{
			using S = ValueBoxStep;
			switch (step.kind)
			{
				case S::kType: editor.type (step.text); break;
				case S::kHome: editor.key (0, VKEY_HOME); break;
				case S::kEnd: editor.key (0, VKEY_END); break;
				case S::kLeft: editor.key (0, VKEY_LEFT); break;
				case S::kRight: editor.key (0, VKEY_RIGHT); break;
				case S::kShiftLeft: editor.key (0, VKEY_LEFT, MODIFIER_SHIFT); break;
				case S::kShiftHome: editor.key (0, VKEY_HOME, MODIFIER_SHIFT); break;
				case S::kBackspace: editor.key (0, VKEY_BACK); break;
				case S::kDelete: editor.key (0, VKEY_DELETE); break;
				case S::kSelectAll: editor.key ('a', 0, MODIFIER_COMMAND); break;
				case S::kReturn: editor.key (0, VKEY_RETURN); break;
				case S::kKeypadEnter: editor.key (0, VKEY_ENTER); break;
				case S::kEscape: editor.key (0, VKEY_ESCAPE); break;
				// Frame (130, 20) lies in the neighbour, not in the edit box.
				case S::kClickElsewhere: editor.down (130, 20); break;
			}
		}
		EXPECT_FALSE (edit->isTextEditing ());
		EXPECT_EQ (editor.frame->getFocusView (), nullptr);
		// A null committed text means the case expects a cancel, with the start text back and no
		// messages.
		if (c.committed)
		{
			EXPECT_EQ (edit->getText (), c.committed);
			EXPECT_EQ (edit->getValue (), std::stof (c.committed));
			EXPECT_EQ (edits.begins, 1);
			EXPECT_EQ (edits.ends, 1);
		}
		else
		{
			EXPECT_EQ (edit->getText (), kValueBoxStart);
			EXPECT_EQ (edits.begins + edits.changes + edits.ends, 0);
		}
	}
}

TEST_F (TextEditFixture, CaretKeysMoveOverWholeCharacters)
{
	// Positions are byte offsets into UTF-8 text. "a" is 1 byte, "é" 2 and "z" 1, so END puts the
	// caret at 4.
	edit->setText ("a\xC3\xA9z"); // a, e acute (two bytes), z
	editor.down (20, 20);
	editor.key (0, VKEY_END);
	editor.key (0, VKEY_LEFT);
	editor.key (0, VKEY_LEFT);
	// Two left steps pass z and then both bytes of é: 4 − 1 − 2 = 1.
	EXPECT_EQ (edit->getCaretPosition (), 1u);
	// DELETE at offset 1 removes both bytes of é together.
	editor.key (0, VKEY_DELETE);
	EXPECT_EQ (edit->getEditText (), "az");
	editor.key (0, VKEY_HOME);
	// A character code above 127 is inserted as its UTF-8 bytes, three bytes here, leaving the
	// caret at 3.
	editor.key (0x20AC); // the euro sign, three bytes
	EXPECT_EQ (edit->getEditText (), "\xE2\x82\xAC" "az");
	editor.key (0, VKEY_RIGHT, MODIFIER_SHIFT); // selects the a
	// Shift+Right from offset 3 selects the one-byte "a", from 3 to 4.
	EXPECT_EQ (edit->getSelectionStart (), 3u);
	EXPECT_EQ (edit->getSelectionEnd (), 4u);
	// Typing over a selection replaces it. 0xE9 becomes two bytes.
	editor.key (0xE9); // replaces it with e acute
	EXPECT_EQ (edit->getEditText (), "\xE2\x82\xAC\xC3\xA9z");
	editor.key (0, VKEY_END);
	editor.key (0, VKEY_BACK);
	editor.key ('b', 0);
	EXPECT_EQ (edit->getEditText (), "\xE2\x82\xAC\xC3\xA9" "b");
	// RIGHT at the end leaves the caret at the byte length of the text.
	editor.key (0, VKEY_RIGHT); // at the end already
	EXPECT_EQ (edit->getCaretPosition (), edit->getEditText ().size ());
}

TEST_F (TextEditFixture, ShortcutsOtherThanSelectAllAreTheHosts)
{
	editor.down (20, 20);
	editor.key (0, VKEY_END);
	// Command+C is not used by the edit, so the host receives it.
	EXPECT_FALSE (editor.key ('c', 0, MODIFIER_COMMAND));
	EXPECT_FALSE (editor.key ('s', 0, MODIFIER_CONTROL)); // Super+S
	EXPECT_FALSE (editor.key (' ', VKEY_SPACE, MODIFIER_COMMAND));
	// Tab and Up are not used either. The text stays "0.50" throughout.
	EXPECT_FALSE (editor.key (0, VKEY_TAB));
	EXPECT_FALSE (editor.key (0, VKEY_UP));
	EXPECT_EQ (edit->getEditText (), "0.50");
	// With Shift the letter comes as capital A, which still counts as select all.
	EXPECT_TRUE (editor.key ('A', 0, MODIFIER_COMMAND | MODIFIER_SHIFT));
	EXPECT_EQ (edit->getSelectionEnd () - edit->getSelectionStart (), 4u);
	EXPECT_TRUE (edit->isTextEditing ());
}

TEST_F (TextEditFixture, MouseSetsTheCaretAndSelects)
{
	// Left alignment puts the text's start at the box's left edge, so the clicks can be matched to
	// character positions.
	edit->setHoriAlign (kLeftText);
	editor.down (20, 20);
	// Drawing lays the text out, so clicks can be mapped to characters.
	editor.offscreen ().drawDirty (); // where the characters lie
	// A click at the box's left edge puts the caret before the text.
	EXPECT_EQ (editor.down (10, 20), kMouseEventHandled);
	editor.up (10, 20);
	EXPECT_EQ (edit->getCaretPosition (), 0u);
	EXPECT_EQ (edit->getSelectionStart (), edit->getSelectionEnd ());
	// Shift extends to the end, well right of the text.
	editor.down (100, 20, kLButton | kShift);
	editor.up (100, 20);
	EXPECT_EQ (edit->getSelectionStart (), 0u);
	EXPECT_EQ (edit->getSelectionEnd (), 4u);
	// A drag selects what it passes; a double click selects everything.
	editor.down (100, 20);
	editor.move (10, 20);
	editor.up (10, 20);
	EXPECT_EQ (edit->getSelectionStart (), 0u);
	EXPECT_EQ (edit->getSelectionEnd (), 4u);
	EXPECT_EQ (edit->getCaretPosition (), 0u);
	editor.down (10, 20);
	editor.up (10, 20);
	// A double click selects everything and takes no drag.
	EXPECT_EQ (editor.down (10, 20, kLButton | kDoubleClick), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
	EXPECT_EQ (edit->getSelectionEnd () - edit->getSelectionStart (), 4u);
	EXPECT_TRUE (edit->isTextEditing ());
}

TEST_F (TextEditFixture, SelectionIsDrawnBehindTheText)
{
	edit->setFontColor (kWhiteCColor);
	edit->setBackColor (kBlackCColor);
	// Counts non-black pixels one pixel inside the box's edges, so they are not counted as lit.
	auto litPixels = [this] {
		editor.offscreen ().drawDirty ();
		int lit = 0;
		for (int y = 11; y < 29; ++y)
			for (int x = 11; x < 109; ++x)
				lit += editor.pixel (x, y) != kBlackCColor;
		return lit;
	};
	const int unselected = litPixels ();
	editor.down (20, 20);
	// The first click selects all, so the highlight is drawn.
	const int selected = litPixels ();
	// END clears the selection and leaves only the caret.
	editor.key (0, VKEY_END);
	const int withCaret = litPixels ();
	// A highlight the size of the text; then only the text and a caret.
	EXPECT_GT (selected, unselected + 150) << unselected << " " << selected;
	EXPECT_LT (withCaret, unselected + 30) << unselected << " " << withCaret;
	EXPECT_GT (withCaret, unselected);
}

TEST_F (TextEditFixture, LosingTheFocusCommits)
{
	editor.down (20, 20);
	editor.key (0, VKEY_END);
	editor.key (0, VKEY_BACK);
	// "0.50" minus its last character plus "2" gives "0.52".
	editor.type ("2");
	// A click elsewhere takes the focus away first.
	editor.down (130, 20);
	// The neighbour still gets the press, after the edit has let go of the focus.
	EXPECT_EQ (other->log, "down");
	EXPECT_FALSE (edit->isTextEditing ());
	EXPECT_EQ (edit->getValue (), 0.52f);
	// Taking the focus away commits the edit: one end message.
	EXPECT_EQ (edits.ends, 1);

	// So does the window losing the keyboard.
	editor.down (20, 20);
	editor.key (0, VKEY_END);
	editor.key (0, VKEY_BACK);
	// Deactivating the window commits the text as it stands, "0.5", so the value goes back to 0.5.
	editor.frame->platformOnActivate (false);
	EXPECT_EQ (edit->getValue (), 0.5f);
	EXPECT_EQ (edits.ends, 2);
}

TEST_F (TextEditFixture, TextThatDoesNotParseChangesNothing)
{
	// Only the words "half" and "quarter" parse. Any other text fails.
	edit->setStringToValueFunction ([] (UTF8StringPtr text, float& result, CTextEdit*) {
		if (std::string (text) == "half")
		{
			result = 0.5f;
			return true;
		}
		if (std::string (text) == "quarter")
		{
			result = 0.25f;
			return true;
		}
		return false;
	});
	editor.down (20, 20);
	// "x" replaces the selected "0.50". The parse fails at Return, the shown text goes back, and
	// no messages are sent.
	editor.type ("x");
	editor.key (0, VKEY_RETURN);
	EXPECT_EQ (edit->getText (), "0.50");
	EXPECT_EQ (edits.begins + edits.changes + edits.ends, 0);

	editor.down (20, 20);
	editor.key (0, VKEY_END);
	// Ten backspaces clear any text of ten characters or fewer before the word is typed.
	for (int i = 0; i < 10; ++i)
		editor.key (0, VKEY_BACK);
	editor.type ("quarter");
	// The keypad's Enter commits just as Return does.
	editor.key (0, VKEY_ENTER);
	EXPECT_EQ (edit->getValue (), 0.25f);
	EXPECT_EQ (edits.lastValue, 0.25f);
	EXPECT_EQ (edits.begins, 1);
	EXPECT_EQ (edits.ends, 1);
}

TEST_F (TextEditFixture, ValueToStringKeepsTheTextInStep)
{
	edit->setValueToStringFunction ([] (float value, std::string& result, CParamDisplay*) {
		// 0.5 gives "50 %". For 0.3, 0.3f · 100 is about 30.0000012 and truncates to "30 %".
		result = std::to_string (static_cast<int> (value * 100)) + " %";
		return true;
	});
	// Setting the function renders the current value right away.
	EXPECT_EQ (edit->getText (), "50 %");
	edit->setValue (0.3f);
	EXPECT_EQ (edit->getText (), "30 %");
}

//------------------------------------------------------------------------
// A sub-controller that checks, as it goes, that the views it used are
// still there.
struct SubController : IController
{
	// container is not owned, and log refers to the test's string, which must outlive the
	// controller.
	SubController (CViewContainer* container, std::string& log) : container (container), log (log) {}
	~SubController () noexcept override
	{
		// Logs how many children the container has at the moment the controller is destroyed.
		log += "controller (" + std::to_string (container->getNbViews ()) + " children) ";
	}
	void valueChanged (CControl*) override {}
	CViewContainer* container;
	std::string& log;
};

struct DeleteWatcher : ViewListenerAdapter
{
	explicit DeleteWatcher (std::string& log, const char* name) : log (log), name (name) {}
	void viewWillDelete (CView* view) override
	{
		log += std::string (name) + " ";
		// Removes itself from the view being deleted, as the watcher can outlive it.
		view->unregisterViewListener (this);
	}
	void viewRemoved (CView*) override { log += std::string (name) + "-removed "; }
	std::string& log;
	const char* name;
};

TEST (Views, ClosingDeletesTheSubControllerWhileItsChildrenStillExist)
{
	std::string log;
	// The watchers are declared before the editor's scope, so they outlive every view they watch.
	DeleteWatcher boxWatcher (log, "box"), childWatcher (log, "child");
	{
		OffscreenEditor editor;
		auto* box = new CViewContainer (CRect (0, 0, 100, 100));
		auto* child = new CView (CRect (0, 0, 10, 10));
		box->addView (child);
		// The box takes the controller, which logs its child count when it is destroyed.
		box->setViewController (new SubController (box, log));
		box->registerViewListener (&boxWatcher);
		child->registerViewListener (&childWatcher);
		editor.frame->addView (box);
		EXPECT_TRUE (child->isAttached ());
		EXPECT_EQ (child->getFrame (), editor.frame.get ());
		editor.frame->close ();
		// close gave back the frame's own reference. Only the editor's SharedPointer is left.
		EXPECT_EQ (editor.frame->getNbReference (), 1);
		EXPECT_FALSE (editor.frame->isOpen ());
	}
	// Both views are removed first. Then the box is deleted, and its controller still sees the one
	// child, deleted only after it.
	EXPECT_EQ (log, "child-removed box-removed box controller (1 children) child ");
}

TEST (Views, ForgetTellsListenersOnlyWhenTheLastReferenceGoes)
{
	std::string log;
	DeleteWatcher watcher (log, "view");
	// new gives the view one reference. remember adds a second, and each forget takes one away.
	auto* view = new CView (CRect ());
	view->registerViewListener (&watcher);
	view->remember ();
	// One reference remains after this forget, so the watcher hears nothing.
	view->forget ();
	EXPECT_EQ (log, "");
	// This forget drops the last reference, so the view is deleted and the watcher told.
	view->forget ();
	EXPECT_EQ (log, "view ");
}

TEST (Views, RemovingTheFocusViewDropsTheFocus)
{
	OffscreenEditor editor;
	auto* edit = new CTextEdit (CRect (0, 0, 50, 20));
	editor.frame->addView (edit);
	// A click in a text edit gives it the focus.
	editor.down (5, 5);
	EXPECT_EQ (editor.frame->getFocusView (), edit);
	// Removing the view clears the frame's focus. A later key finds no view and is reported
	// unused.
	editor.frame->removeView (edit);
	EXPECT_EQ (editor.frame->getFocusView (), nullptr);
	EXPECT_FALSE (editor.key ('a'));
}

//------------------------------------------------------------------------
TEST (Views, TimersFireOnlyWhenPumpedAndStopWhenAsked)
{
	int fired = 0;
	// The 30 is the period. Offscreen, timers run only when pumped, once per pump whatever time
	// has passed.
	auto timer = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { ++fired; }, 30);
	EXPECT_TRUE (timer->isRunning ());
	EXPECT_EQ (fired, 0);
	fireOffscreenTimers ();
	fireOffscreenTimers ();
	EXPECT_EQ (fired, 2);
	// A stopped timer is skipped by the pump.
	timer->stop ();
	fireOffscreenTimers ();
	EXPECT_EQ (fired, 2);

	// A timer may drop its own last reference from its callback.
	auto* selfStopping = new CVSTGUITimer ([&] (CVSTGUITimer* t) {
		++fired;
		t->forget ();
	});
	// The pump returns how many timers fired. The stopped one is not counted.
	EXPECT_EQ (fireOffscreenTimers (), 1u);
	EXPECT_EQ (fired, 3);
	// The first timer is stopped and the second is gone, so none are running.
	EXPECT_EQ (countRunningOffscreenTimers (), 0u);
	(void)selfStopping;
}

TEST (Views, FrameDrawsOnlyWhatWasInvalidated)
{
	OffscreenEditor editor;
	editor.frame->setBackgroundColor (kWhiteCColor);
	auto* box = new CViewContainer (CRect (10, 10, 30, 30));
	box->setBackgroundColor (kGreenCColor);
	editor.frame->addView (box);
	editor.offscreen ().drawAll ();
	// A full draw leaves nothing dirty, so an immediate dirty draw returns an empty area.
	EXPECT_TRUE (editor.offscreen ().drawDirty ().isEmpty ());

	box->setBackgroundColor (kRedCColor);
	// A new background colour invalidates exactly the box, which is redrawn alone.
	EXPECT_EQ (editor.offscreen ().drawDirty (), CRect (10, 10, 30, 30));
	EXPECT_EQ (editor.pixel (15, 15), kRedCColor);
	EXPECT_EQ (editor.pixel (5, 5), kWhiteCColor);
	box->setVisible (false);
	// Hiding the box invalidates its area, and the frame's white shows there.
	EXPECT_EQ (editor.offscreen ().drawDirty (), CRect (10, 10, 30, 30));
	EXPECT_EQ (editor.pixel (15, 15), kWhiteCColor);
}

// Draws are counted.
class CountingView : public CView
{
public:
	using CView::CView;
	// Draws nothing; only the number of calls is counted.
	void draw (CDrawContext*) override { ++draws; }
	int draws {0};
};

// Opaque over its inside, drawing nothing itself.
class HidingView : public CountingView
{
public:
	using CountingView::CountingView;
	// True only when the area lies wholly inside the view shrunk by 5 on each side. A view at
	// 20..80 hides only 25..75.
	bool hidesBelow (const CRect& area) const override
	{
		CRect inside (getViewSize ());
		inside.inset (5, 5);
		return area.left >= inside.left && area.top >= inside.top && area.right <= inside.right &&
		       area.bottom <= inside.bottom;
	}
};

// Its background's draws are counted.
class CountingBox : public CViewContainer
{
public:
	using CViewContainer::CViewContainer;
	// Counts each background draw before drawing it as usual.
	void drawBackgroundRect (CDrawContext* context, const CRect& area) override
	{
		++backgrounds;
		CViewContainer::drawBackgroundRect (context, area);
	}
	int backgrounds {0};
};

TEST (Views, WhatAViewHidesBelowItIsNotDrawn)
{
	OffscreenEditor editor;
	editor.frame->setBackgroundColor (kWhiteCColor);
	auto* box = new CountingBox (CRect (10, 10, 110, 90));
	box->setBackgroundColor (kGreenCColor);
	auto* below = new CountingView (CRect (0, 0, 100, 80));
	auto* hiding = new HidingView (CRect (20, 20, 80, 60));
	auto* above = new CountingView (CRect (0, 0, 100, 80));
	box->addView (below);
	box->addView (hiding);
	box->addView (above);
	editor.frame->addView (box);
	editor.offscreen ().drawAll ();
	// The counts are reset so only the partial draws that follow are measured.
	box->backgrounds = below->draws = hiding->draws = above->draws = 0;

	// Inside: the window not cleared, neither background drawn, nor the
	// view below; the hiding view and the one above it are.
	editor.frame->invalidRect (CRect (40, 40, 60, 60));
	editor.offscreen ().drawDirty ();
	// The box was not drawn, so the green from the full draw remains.
	EXPECT_EQ (editor.pixel (50, 50), kGreenCColor);
	EXPECT_EQ (box->backgrounds, 0);
	EXPECT_EQ (below->draws, 0);
	EXPECT_EQ (hiding->draws, 1);
	EXPECT_EQ (above->draws, 1);

	// Across its edge: everything.
	editor.frame->invalidRect (CRect (30, 30, 50, 50));
	editor.offscreen ().drawDirty ();
	EXPECT_EQ (box->backgrounds, 1);
	EXPECT_EQ (below->draws, 1);

	// Half transparent or hidden, it hides nothing.
	for (bool halfTransparent : {true, false})
	{
		// The first pass is visible at alpha 0.5, the second hidden at full alpha. Neither hides,
		// so each redraws the background and the view below, for three of each.
		hiding->setAlphaValue (halfTransparent ? 0.5f : 1.f);
		hiding->setVisible (halfTransparent);
		editor.frame->invalidRect (CRect (40, 40, 60, 60));
		editor.offscreen ().drawDirty ();
	}
	EXPECT_EQ (box->backgrounds, 3);
	EXPECT_EQ (below->draws, 3);
}

TEST (Views, FarApartChangesAreRedrawnApartAndOverlappingOnesOnce)
{
	OffscreenEditor editor;
	editor.frame->setBackgroundColor (kWhiteCColor);
	auto* left = new CViewContainer (CRect (10, 10, 30, 30));
	auto* right = new CViewContainer (CRect (150, 60, 190, 90));
	auto* between = new CountingView (CRect (60, 20, 120, 80));
	for (auto* box : {left, right})
		box->setBackgroundColor (kGreenCColor);
	editor.frame->addView (left);
	editor.frame->addView (right);
	editor.frame->addView (between);
	editor.offscreen ().drawAll ();
	between->draws = 0;

	left->setBackgroundColor (kRedCColor);
	right->setBackgroundColor (kRedCColor);
	// The dirty area is the box around both changes, 10..190 by 10..90.
	EXPECT_EQ (editor.offscreen ().getDirtyRect (), CRect (10, 10, 190, 90));
	editor.offscreen ().drawDirty ();
	// The two changes are drawn as two separate rectangles, so the view between them is not drawn
	// at all.
	EXPECT_EQ (editor.offscreen ().getDrawnRects (),
	           (std::vector<CRect> {CRect (10, 10, 30, 30), CRect (150, 60, 190, 90)}));
	EXPECT_EQ (between->draws, 0);
	EXPECT_EQ (editor.pixel (15, 15), kRedCColor);
	EXPECT_EQ (editor.pixel (185, 85), kRedCColor);

	// Overlapping so much that the box around them is no larger: one
	// rectangle, nothing drawn twice; one inside another adds nothing.
	editor.frame->invalidRect (CRect (60, 20, 100, 80));
	// The box around the first two rectangles is 60 by 60, 3600, against 2400 + 2400 for the two
	// apart. They merge into one. The third lies inside the first and adds nothing.
	editor.frame->invalidRect (CRect (80, 20, 120, 80));
	editor.frame->invalidRect (CRect (90, 30, 100, 40));
	editor.offscreen ().drawDirty ();
	EXPECT_EQ (editor.offscreen ().getDrawnRects (), std::vector<CRect> {CRect (60, 20, 120, 80)});
	EXPECT_EQ (between->draws, 1);
}

#ifndef _WIN32
//------------------------------------------------------------------------
// cairo and fontconfig keep fonts in caches of their own until told to let
// go: emptied at the end, so the leak check sees only ours.
struct DrawingLibraries : ::testing::Environment
{
	void TearDown () override
	{
		// Runs once after every test, emptying cairo's static caches and shutting fontconfig down.
		cairo_debug_reset_static_data ();
		FcFini ();
	}
};
// Registered while statics are initialised. gtest takes ownership of the environment and calls its
// TearDown after the last test.
const auto* const drawingLibraries = ::testing::AddGlobalTestEnvironment (new DrawingLibraries);
#endif

} // namespace
