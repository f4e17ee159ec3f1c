// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle's editor in a host window on Windows (under Wine with an
// X display in the Windows build), opened by the same host code as
// `zelk-host editor` (an HWND of ours, the thread's message loop, a component
// handler recording the edits) and driven with real input messages as a
// person would: SetCursorPos and SendInput (the mouse, the value boxes, the
// keyboard control of the whole editor). The window's pixels are read the
// way Windows prints a window (WM_PRINTCLIENT), since Direct2D's own drawing
// cannot be read from the screen under Wine. Where controls lie is read from
// the bundle's plug.uidesc.
#include "bundle.h"
#include "keyboardcases.h"
#include "valueboxcases.h"

#include "vst3host/module.h"
#include "vst3host/text.h"
#include "vst3host/win32/editorhost.h"

#include "vstgui/uidescription/uiattributes.h"
#include "vstgui/uidescription/xmlparser.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace vst3host;
using namespace std::chrono_literals;

namespace {

//------------------------------------------------------------------------
// Where the views of template "view" lie, in points of the window.
struct LayoutView
{
	std::string viewClass;
	double left = 0, top = 0, right = 0, bottom = 0;
	int tag = -1;
	std::string subController; // of the innermost container that has one

	int centerX () const { return int ((left + right) / 2); }
	int centerY () const { return int ((top + bottom) / 2); }
};

class Layout : public VSTGUI::IXmlParserHandler
{
public:
	bool load (const std::string& path)
	{
		std::ifstream file (path, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf ();
		if (!VSTGUI::parseXml (text.str (), *this) || width == 0)
			return false;
		for (auto& v : views)
		{
			auto named = tags.find (v.tagText);
			v.view.tag = named != tags.end () ? named->second : v.tagText.empty () ? -1 : std::atoi (v.tagText.c_str ());
		}
		return true;
	}

	const LayoutView* find (const std::string& viewClass, int tag, const std::string& subController = "") const
	{
		for (const auto& v : views)
			if (v.view.viewClass == viewClass && (tag < 0 || v.view.tag == tag) &&
			    v.view.subController == subController)
				return &v.view;
		return nullptr;
	}

	double width = 0, height = 0;

private:
	void startXmlElement (const std::string& name, const VSTGUI::UIAttributes& a) override
	{
		auto value = [&a] (const char* key) {
			const std::string* v = a.getAttributeValue (key);
			return v ? *v : std::string ();
		};
		VSTGUI::CPoint origin, size;
		a.getPointAttribute ("origin", origin);
		a.getPointAttribute ("size", size);
		if (name == "control-tag")
			tags[value ("name")] = std::atoi (value ("tag").c_str ());
		else if (name == "template")
		{
			inView = value ("name") == "view";
			if (inView)
			{
				width = size.x;
				height = size.y;
				stack.push_back ({0, 0, value ("sub-controller")});
			}
		}
		else if (name == "view" && inView && !stack.empty ())
		{
			const Origin parent = stack.back ();
			Entry e;
			e.view.viewClass = value ("class");
			e.view.left = parent.x + origin.x;
			e.view.top = parent.y + origin.y;
			e.view.right = e.view.left + size.x;
			e.view.bottom = e.view.top + size.y;
			e.view.subController = parent.subController;
			e.tagText = value ("control-tag");
			views.push_back (e);
			const std::string sub = a.hasAttribute ("sub-controller") ? value ("sub-controller") : parent.subController;
			stack.push_back ({e.view.left, e.view.top, sub});
		}
	}

	void endXmlElement (const std::string& name) override
	{
		if (inView && (name == "view" || name == "template") && !stack.empty ())
			stack.pop_back ();
		if (name == "template")
			inView = false;
	}

	struct Origin
	{
		double x, y;
		std::string subController;
	};
	struct Entry
	{
		LayoutView view;
		std::string tagText;
	};
	std::map<std::string, int> tags;
	std::vector<Entry> views;
	std::vector<Origin> stack;
	bool inView = false;
};

// The edits form one gesture on id: begin, performs, end.
::testing::AssertionResult isOneGesture (const std::vector<Edit>& edits, Steinberg::Vst::ParamID id)
{
	if (edits.size () < 3)
		return ::testing::AssertionFailure () << edits.size () << " edits";
	if (edits.front ().type != Edit::kBegin || edits.back ().type != Edit::kEnd)
		return ::testing::AssertionFailure () << "not begin ... end";
	for (size_t i = 0; i < edits.size (); ++i)
	{
		if (edits[i].id != id)
			return ::testing::AssertionFailure () << "edit " << i << " is for id " << edits[i].id;
		if (i > 0 && i + 1 < edits.size () && edits[i].type != Edit::kPerform)
			return ::testing::AssertionFailure () << "edit " << i << " is no performEdit";
	}
	return ::testing::AssertionSuccess ();
}

//------------------------------------------------------------------------
// Input as the system delivers it, in screen pixels: the host window lies at
// the screen's top-left corner, so window pixels are screen pixels.
void sendMouse (DWORD flags)
{
	INPUT input {};
	input.type = INPUT_MOUSE;
	input.mi.dwFlags = flags;
	SendInput (1, &input, sizeof (input));
}

void sendKey (WORD key, bool down, bool extended = false)
{
	INPUT input {};
	input.type = INPUT_KEYBOARD;
	input.ki.wVk = key;
	input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
	SendInput (1, &input, sizeof (input));
}

//------------------------------------------------------------------------
class EditorWindowTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		ASSERT_TRUE (layout.load (bundlePath () + "\\Contents\\Resources\\plug.uidesc"))
		    << "cannot read the bundle's plug.uidesc";
		std::string error;
		module = Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
		open (1.0);
	}

	void open (double scale)
	{
		host.reset ();
		EditorHost::Options options;
		options.forCapture = true;
		options.scale = scale;
		std::string error;
		host = EditorHost::open (*module, options, error);
		ASSERT_TRUE (host) << error;
		ASSERT_TRUE (host->waitUntilDrawn ()) << "the editor's window did not appear";
		SetForegroundWindow (host->window ().window ());
		host->runFor (100ms);
	}

	void TearDown () override
	{
		host.reset ();
		module.reset ();
	}

	const LayoutView& control (const char* viewClass, int tag)
	{
		const LayoutView* v = layout.find (viewClass, tag);
		EXPECT_TRUE (v) << "plug.uidesc has no " << viewClass << " with tag " << tag;
		static const LayoutView none;
		return v ? *v : none;
	}

	// Points of the editor to screen pixels.
	int px (double points) const { return int (std::lround (points * host->scale ())); }

	void moveTo (double x, double y)
	{
		SetCursorPos (px (x), px (y));
		host->runFor (30ms);
	}

	void click (double x, double y)
	{
		moveTo (x, y);
		sendMouse (MOUSEEVENTF_LEFTDOWN);
		host->runFor (30ms);
		sendMouse (MOUSEEVENTF_LEFTUP);
	}

	void drag (double x0, double y0, double x1, double y1)
	{
		moveTo (x0, y0);
		sendMouse (MOUSEEVENTF_LEFTDOWN);
		host->runFor (30ms);
		for (int i = 1; i <= 4; ++i)
			moveTo (x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
		sendMouse (MOUSEEVENTF_LEFTUP);
	}

	bool waitForGestureEnd ()
	{
		return host->runUntil (
		    [this] {
			    int open = 0;
			    for (const auto& e : host->edits ())
				    open += e.type == Edit::kBegin ? 1 : e.type == Edit::kEnd ? -1 : 0;
			    return !host->edits ().empty () && open == 0;
		    },
		    3s);
	}

	double value (Steinberg::Vst::ParamID id) const { return host->controller ()->getParamNormalized (id); }

	Image capture ()
	{
		Image image;
		std::string error;
		EXPECT_TRUE (host->window ().capture (image, error)) << error;
		return image;
	}

	std::vector<uint32_t> crop (const Image& image, const LayoutView& v) const
	{
		std::vector<uint32_t> pixels;
		for (int y = px (v.top); y < px (v.bottom) && y < image.height; ++y)
			for (int x = px (v.left); x < px (v.right) && x < image.width; ++x)
				pixels.push_back (image.at (x, y));
		return pixels;
	}

	static size_t distinctFrom (const std::vector<uint32_t>& pixels, uint32_t color)
	{
		size_t count = 0;
		for (auto p : pixels)
			count += p != color;
		return count;
	}

	Layout layout;
	std::unique_ptr<Module> module;
	std::unique_ptr<EditorHost> host;
};

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, OpensInAChildWindowAtTheDescriptionsSize)
{
	EXPECT_EQ (host->viewSize ().getWidth (), int (layout.width));
	EXPECT_EQ (host->viewSize ().getHeight (), int (layout.height));
	HWND editor = host->window ().child ();
	ASSERT_TRUE (editor);
	EXPECT_EQ (GetParent (editor), host->window ().window ());
	EXPECT_TRUE (GetWindowLongW (editor, GWL_STYLE) & WS_CHILD);
	RECT client {};
	GetClientRect (editor, &client);
	EXPECT_EQ (client.right, int (layout.width));
	EXPECT_EQ (client.bottom, int (layout.height));

	const Image image = capture ();
	ASSERT_EQ (image.width, int (layout.width));
	ASSERT_EQ (image.height, int (layout.height));
	EXPECT_GT (distinctFrom (image.pixels, image.pixels[0]), image.pixels.size () / 2)
	    << "the window shows no editor";
#ifdef ZELK_SCREENSHOT_DIR
	std::string error;
	EXPECT_TRUE (writePng (image, ZELK_SCREENSHOT_DIR "/editor-windows.png", error)) << error;
#endif

	host->closeView ();
	host->runFor (50ms);
	EXPECT_FALSE (IsWindow (editor)) << "the editor's window stayed after removed";
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, SliderDragIsOneGesture)
{
	const auto& slider = control ("CSlider", 6); // Mix, 100 % at the right end
	const double before = value (6);
	// The drag ends beyond the window: the editor keeps the mouse meanwhile.
	drag (slider.right - 6, slider.centerY (), slider.left + 40, slider.centerY () + 100);
	ASSERT_TRUE (waitForGestureEnd ());
	const auto& edits = host->edits ();
	EXPECT_TRUE (isOneGesture (edits, 6));
	EXPECT_LT (edits[edits.size () - 2].value, before);
	EXPECT_DOUBLE_EQ (value (6), edits[edits.size () - 2].value);
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, AltClickSetsTheDefaultAsOneEdit)
{
	const auto& level = control ("CSlider", 0);
	drag (level.centerX (), level.centerY (), level.left + 8, level.centerY ());
	ASSERT_TRUE (waitForGestureEnd ());
	ASSERT_NE (value (0), 0.75);
	host->runFor (100ms);

	// Alt with Shift is no default-value click.
	host->clearEdits ();
	moveTo (level.left + 10, level.centerY ());
	sendKey (VK_MENU, true);
	sendKey (VK_SHIFT, true);
	host->runFor (30ms);
	sendMouse (MOUSEEVENTF_LEFTDOWN);
	host->runFor (30ms);
	sendMouse (MOUSEEVENTF_LEFTUP);
	sendKey (VK_SHIFT, false);
	sendKey (VK_MENU, false);
	host->runFor (200ms);
	for (const auto& e : host->edits ())
		EXPECT_FALSE (e.type == Edit::kPerform && e.value == 0.75);
	EXPECT_NE (value (0), 0.75);

	host->clearEdits ();
	// The pointer is placed first: under Wine, moving it into another X
	// window takes the keyboard state from the X server, where no key is
	// down, and a held Alt from SendInput would be lost.
	moveTo (level.left + 10, level.centerY ());
	sendKey (VK_MENU, true);
	host->runFor (30ms);
	sendMouse (MOUSEEVENTF_LEFTDOWN);
	host->runFor (30ms);
	sendMouse (MOUSEEVENTF_LEFTUP);
	sendKey (VK_MENU, false);
	ASSERT_TRUE (waitForGestureEnd ());
	host->runFor (100ms);
	const auto& edits = host->edits ();
	ASSERT_EQ (edits.size (), 3u);
	EXPECT_TRUE (isOneGesture (edits, 0));
	EXPECT_DOUBLE_EQ (edits[1].value, 0.75);
	EXPECT_DOUBLE_EQ (value (0), 0.75);
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, BypassButtonClickIsAnEdit)
{
	const auto& bypass = control ("COnOffButton", 7);
	ASSERT_EQ (value (7), 0.);
	click (bypass.centerX (), bypass.centerY ());
	ASSERT_TRUE (waitForGestureEnd ());
	const auto& edits = host->edits ();
	ASSERT_EQ (edits.size (), 3u);
	EXPECT_TRUE (isOneGesture (edits, 7));
	EXPECT_EQ (edits[1].value, 1.);
	EXPECT_EQ (value (7), 1.);
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, AboutButtonShowsAndHidesTheText)
{
	const LayoutView* label = layout.find ("CTextLabel", -1, "AboutController");
	const LayoutView* button = layout.find ("COnOffButton", -1, "AboutController");
	ASSERT_TRUE (label && button) << "plug.uidesc has no about box";

	const auto hidden = crop (capture (), *label);
	auto labelChanged = [&] (bool expectShown) {
		return host->runUntil ([&] { return (crop (capture (), *label) != hidden) == expectShown; }, 3s);
	};
	click (button->centerX (), button->centerY ());
	ASSERT_TRUE (labelChanged (true)) << "the about text did not show";
	const auto shown = crop (capture (), *label);
	size_t textPixels = 0;
	for (size_t i = 0; i < shown.size (); ++i)
		textPixels += shown[i] != hidden[i];
	EXPECT_GT (textPixels, 50u) << "too little drawn for a line of text";

	click (button->centerX (), button->centerY ());
	EXPECT_TRUE (labelChanged (false)) << "the about text did not go";
	EXPECT_TRUE (host->edits ().empty ()) << "the about button is no parameter";
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, ScaledWindowTakesClicksWhereTheControlsAreDrawn)
{
	open (1.5);
	ASSERT_EQ (host->scale (), 1.5);
	const int width = int (std::lround (layout.width * 1.5));
	const int height = int (std::lround (layout.height * 1.5));
	EXPECT_EQ (host->viewSize ().getWidth (), width);
	EXPECT_EQ (host->viewSize ().getHeight (), height);
	const Image image = capture ();
	ASSERT_EQ (image.width, width);
	ASSERT_EQ (image.height, height);
	// The bottom-right quarter is drawn too.
	std::vector<uint32_t> corner;
	for (int y = height / 2; y < height; ++y)
		for (int x = width / 2; x < width; ++x)
			corner.push_back (image.at (x, y));
	EXPECT_GT (distinctFrom (corner, corner[0]), corner.size () / 2);

	const auto& bypass = control ("COnOffButton", 7);
	click (bypass.centerX (), bypass.centerY ());
	ASSERT_TRUE (waitForGestureEnd ());
	EXPECT_TRUE (isOneGesture (host->edits (), 7));
}

//------------------------------------------------------------------------
TEST_F (EditorWindowTest, WindowsCloseButtonEndsTheSession)
{
	EXPECT_FALSE (host->closeRequested ());
	PostMessageW (host->window ().window (), WM_CLOSE, 0, 0);
	EXPECT_TRUE (host->runUntil ([this] { return host->closeRequested (); }, 2s));
}

//------------------------------------------------------------------------
// The value boxes with real key events: the shared table of key sequences
// (tests/valueboxcases.h) played into the Frequency box, as on Linux.
TEST_F (EditorWindowTest, ValueBoxKeySequencesCommitWhatAMusicianExpects)
{
	const auto& box = control ("CTextEdit", 1); // Frequency
	auto tap = [this] (WORD key, WORD modifier = 0, bool extended = false) {
		if (modifier)
			sendKey (modifier, true);
		sendKey (key, true, extended);
		sendKey (key, false, extended);
		if (modifier)
			sendKey (modifier, false);
		host->runFor (10ms);
	};
	auto typeText = [&] (const char* text) {
		for (const char* c = text; *c; ++c)
			tap (WORD (*c));
	};
	auto clickBox = [&] {
		click (box.centerX (), box.centerY ());
		host->runFor (30ms);
	};
	auto committedText = [this] {
		const auto& edits = host->edits ();
		if (edits.size () != 3 || !isOneGesture (edits, 1))
			return std::to_string (edits.size ()) + " edits";
		Steinberg::Vst::String128 text {};
		host->controller ()->getParamStringByValue (1, edits[1].value, text);
		return utf16ToUtf8 (text);
	};
	// The box to kValueBoxStart, as one edit and the only one since the
	// last clearEdits (none when it shows that already): whatever a case
	// left must have committed nothing.
	bool showsStart = false;
	auto start = [&] {
		clickBox ();
		tap ('A', VK_CONTROL);
		typeText (kValueBoxStart);
		tap (VK_RETURN);
		if (showsStart)
		{
			host->runFor (200ms);
			EXPECT_TRUE (host->edits ().empty ()) << "a case went on editing";
		}
		else
		{
			EXPECT_TRUE (waitForGestureEnd ());
			host->runFor (100ms);
			EXPECT_EQ (committedText (), kValueBoxStart) << "a case went on editing or committed more";
		}
		host->clearEdits ();
	};

	for (const auto& c : valueBoxCases ())
	{
		SCOPED_TRACE (c.name);
		start ();
		clickBox ();
		for (const auto& step : c.steps)
		{
			using S = ValueBoxStep;
			switch (step.kind)
			{
				case S::kType: typeText (step.text); break;
				case S::kHome: tap (VK_HOME, 0, true); break;
				case S::kEnd: tap (VK_END, 0, true); break;
				case S::kLeft: tap (VK_LEFT, 0, true); break;
				case S::kRight: tap (VK_RIGHT, 0, true); break;
				case S::kShiftLeft: tap (VK_LEFT, VK_SHIFT, true); break;
				case S::kShiftHome: tap (VK_HOME, VK_SHIFT, true); break;
				case S::kBackspace: tap (VK_BACK); break;
				case S::kDelete: tap (VK_DELETE, 0, true); break;
				case S::kSelectAll: tap ('A', VK_CONTROL); break;
				case S::kReturn: tap (VK_RETURN); break;
				case S::kKeypadEnter: tap (VK_RETURN, 0, true); break;
				case S::kEscape: tap (VK_ESCAPE); break;
				case S::kClickElsewhere: click (10, box.bottom + 20); break;
			}
		}
		showsStart = !c.committed;
		if (c.committed)
		{
			ASSERT_TRUE (waitForGestureEnd ()) << "no edit from the typed text";
			EXPECT_EQ (committedText (), c.committed);
			host->clearEdits ();
		}
		else
		{
			// Keys after leaving reach no box; were it still editing, this
			// would commit, and the next start would see it.
			typeText ("7");
			tap (VK_RETURN);
		}
	}
	start ();
}

//------------------------------------------------------------------------
// The preset bar in the header: the step buttons load presets as edits and
// wrap round; "Save as…" from the menu takes a typed name and writes the
// preset into Documents\VST3 Presets\<vendor>\<plug-in>\.
TEST_F (EditorWindowTest, PresetBarStepsAndSavesIntoTheDocumentsFolder)
{
	const double barLeft = 232, barTop = 12, barWidth = 224, row = 28;
	PWSTR documents = nullptr;
	ASSERT_EQ (SHGetKnownFolderPath (FOLDERID_Documents, 0, nullptr, &documents), S_OK);
	const std::filesystem::path folder =
	    std::filesystem::path (documents) / L"VST3 Presets" / L"Morvane Soft" / L"zelk Phaser";
	CoTaskMemFree (documents);
	const std::filesystem::path file = folder / L"win.vstpreset";
	std::error_code ec;
	std::filesystem::remove (file, ec);

	click (barLeft + barWidth - 13, barTop + row / 2); // next: the first preset, "Slow Wide Sweep"
	ASSERT_TRUE (waitForGestureEnd ());
	host->runFor (100ms);
	EXPECT_EQ (value (2), 1.0);  // Depth 100 %
	EXPECT_EQ (value (6), 1.0);  // Mix 100 %
	click (barLeft + 13, barTop + row / 2); // previous: round to the last, "Subtle Swirl"
	host->runFor (200ms);
	EXPECT_NEAR (value (2), 0.4, 1e-12);
	EXPECT_NEAR (value (6), 0.5, 1e-12);

	// The menu's "Save as…": below the eight factory presets and a separator
	// (no other presets of the user's are there).
	ASSERT_FALSE (std::filesystem::exists (folder) && !std::filesystem::is_empty (folder))
	    << "presets in " << folder.u8string () << " move the menu's rows";
	click ((barLeft + barWidth / 2), barTop + row / 2);
	host->runFor (100ms);
	click (barLeft + 60, barTop + row + 3 + 8 * 20 + 7 + 10);
	host->runFor (100ms);
	for (WORD key : {WORD ('W'), WORD ('I'), WORD ('N'), WORD (VK_RETURN)})
	{
		sendKey (key, true);
		sendKey (key, false);
		host->runFor (20ms);
	}
	host->runFor (200ms);
	EXPECT_TRUE (std::filesystem::exists (file)) << file.u8string ();
	std::filesystem::remove (file, ec);
}

} // namespace

//------------------------------------------------------------------------
// The keyboard with real key events: the shared table of key sequences
// (tests/keyboardcases.h), as on Linux. A click on a knob gives the
// editor's child window the focus; the keys the editor does not use reach
// the host's window.
TEST_F (EditorWindowTest, KeyboardSequencesFromTheTable)
{
	using K = KeyboardKey;
	struct Vk
	{
		WORD key;
		bool extended;
	};
	auto vkOf = [] (K::Key key) -> Vk {
		switch (key)
		{
			case K::kTab: return {VK_TAB, false};
			case K::kUp: return {VK_UP, true};
			case K::kDown: return {VK_DOWN, true};
			case K::kRight: return {VK_RIGHT, true};
			case K::kPageUp: return {VK_PRIOR, true};
			case K::kPageDown: return {VK_NEXT, true};
			case K::kHome: return {VK_HOME, true};
			case K::kEnd: return {VK_END, true};
			case K::kDelete: return {VK_DELETE, true};
			case K::kBackspace: return {VK_BACK, false};
			case K::kReturn: return {VK_RETURN, false};
			case K::kF2: return {VK_F2, false};
			case K::kSpace: return {VK_SPACE, false};
			case K::kEscape: return {VK_ESCAPE, false};
			case K::kF5: return {VK_F5, false};
			case K::kType: return {0, false};
		}
		return {0, false};
	};
	auto tap = [this] (Vk vk, uint8_t modifiers) {
		if (modifiers & K::kShift)
			sendKey (VK_SHIFT, true);
		if (modifiers & K::kCtrl)
			sendKey (VK_CONTROL, true);
		sendKey (vk.key, true, vk.extended);
		sendKey (vk.key, false, vk.extended);
		if (modifiers & K::kCtrl)
			sendKey (VK_CONTROL, false);
		if (modifiers & K::kShift)
			sendKey (VK_SHIFT, false);
		host->runFor (20ms);
	};
	auto* controller = host->controller ();
	HWND editor = host->window ().child ();
	ASSERT_TRUE (editor);
	for (const KeyboardCase& c : keyboardCases ())
	{
		SCOPED_TRACE (c.name);
		for (Steinberg::int32 i = 0; i < controller->getParameterCount (); ++i)
		{
			Steinberg::Vst::ParameterInfo info {};
			controller->getParameterInfo (i, info);
			controller->setParamNormalized (info.id, info.defaultNormalizedValue);
		}
		host->runFor (60ms);
		const auto& knob = control ("CKnob", int (c.clickTag));
		click (knob.centerX (), knob.centerY ());
		ASSERT_TRUE (host->runUntil ([&] { return GetFocus () == editor; }, 2s))
		    << "the click gave the editor's window no focus";
		host->runFor (60ms);
		host->clearEdits ();
		host->window ().clearKeysReceived ();
		for (const KeyboardKey& k : c.keys)
		{
			if (k.key == K::kType)
				for (const char* t = k.text; *t; ++t)
					tap ({WORD (*t), false}, k.modifiers);
			else
				tap (vkOf (k.key), k.modifiers);
		}
		host->runFor (100ms);
		EXPECT_NEAR (value (c.id), c.expected, 1e-6);
		const auto [begins, ends] = countGestures (host->edits (), c.id);
		EXPECT_EQ (begins, c.gestures);
		EXPECT_EQ (ends, c.gestures);
		const auto& received = host->window ().keysReceived ();
		const UINT last = vkOf (c.keys.back ().key).key;
		const bool hostGotLast = std::find (received.begin (), received.end (), last) != received.end ();
		EXPECT_EQ (hostGotLast, c.hostGetsLastKey);
	}
}
