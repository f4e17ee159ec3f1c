// SPDX-License-Identifier: GPL-3.0-or-later
// What a musician does with the keyboard in the product's editor, and what
// the host must then see: one table that the offscreen editor test (keys
// through IPlugView::onKeyDown), the Linux window test (XTest) and the
// Windows window test (SendInput) each play with their own keys. Every case
// starts from the parameters' defaults with a click on a knob (a click that
// moves nothing), then presses its keys in turn.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

struct KeyboardKey
{
	enum Key
	{
		kTab,
		kUp,
		kDown,
		kRight,
		kPageUp,
		kPageDown,
		kHome,
		kEnd,
		kDelete,
		kBackspace,
		kReturn,
		kF2,
		kSpace,
		kEscape,
		kF5,
		kType, // the characters of text, one key each
	};
	enum Modifier : uint8_t
	{
		kNone = 0,
		kShift = 1,
		kCtrl = 2,
	};
	Key key;
	uint8_t modifiers = kNone;
	const char* text = "";
};

struct KeyboardCase
{
	const char* name;
	/** The tag of the knob clicked first. */
	uint32_t clickTag;
	std::vector<KeyboardKey> keys;
	/** The parameter looked at afterwards, its normalized value, and the
	    edits (begin ... end) the host saw of it. */
	uint32_t id;
	double expected;
	int gestures;
	/** The last key was none of the editor's: the host receives it. */
	bool hostGetsLastKey = false;
};

// The product's parameters, defaults and Tab order (reading order: the
// preset bar's previous button, menu and next button, then Bypass, in the
// header; the knobs Frequency, Depth, Rate, Feedback; the sliders Level,
// Degree, Mix; the zoom menu and the about button in the footer).
namespace keyboardcases {
constexpr uint32_t kLevel = 0, kFrequency = 1, kDepth = 2, kDegree = 3, kRate = 4, kFeedback = 5, kMix = 6,
                   kBypass = 7;
// 1000 Hz on Frequency's 100 to 4000 Hz exponential range.
const double kThousandHz = 0.6241962407465937; // ln 10 / ln 40
} // namespace keyboardcases

/** The begins and ends of parameter id among a host's recorded edits (any
    record with a type of kBegin/kEnd and an id). */
template <class Edits>
std::pair<int, int> countGestures (const Edits& edits, uint32_t id)
{
	int begins = 0, ends = 0;
	for (const auto& e : edits)
		if (e.id == id)
		{
			using Edit = std::decay_t<decltype (e)>;
			begins += e.type == Edit::kBegin;
			ends += e.type == Edit::kEnd;
		}
	return {begins, ends};
}

inline std::vector<KeyboardCase> keyboardCases ()
{
	using K = KeyboardKey;
	using namespace keyboardcases;
	return {
	    {"Up steps the clicked knob", kDepth, {{K::kUp}}, kDepth, 0.51, 1},
	    {"Shift+Down steps finely", kDepth, {{K::kDown, K::kShift}}, kDepth, 0.499, 1},
	    {"Page Up twice: two coarse steps, two edits", kDepth, {{K::kPageUp}, {K::kPageUp}}, kDepth, 0.7, 2},
	    {"End, then Home", kFeedback, {{K::kEnd}, {K::kHome}}, kFeedback, 0., 2},
	    {"Delete brings the default back", kDepth, {{K::kUp}, {K::kUp}, {K::kDelete}}, kDepth, 0.5, 3},
	    {"Backspace too", kRate, {{K::kPageDown}, {K::kBackspace}}, kRate, 0.15, 2},
	    {"Up at the end changes nothing", kDepth, {{K::kEnd}, {K::kUp}}, kDepth, 1., 1},
	    {"Tab goes on in reading order: Feedback, then Level", kFeedback, {{K::kTab}, {K::kDown}}, kLevel, 0.74, 1},
	    {"Shift+Tab goes back: Frequency, then Bypass", kFrequency, {{K::kTab, K::kShift}, {K::kUp}}, kBypass, 1.,
	     1},
	    {"Shift+Tab from the first stop wraps to the last ones", kFrequency,
	     {{K::kTab, K::kShift}, {K::kTab, K::kShift}, {K::kTab, K::kShift}, {K::kTab, K::kShift},
	      {K::kTab, K::kShift}, {K::kTab, K::kShift}, {K::kTab, K::kShift}, {K::kDown}},
	     kMix, 0.99, 1},
	    {"Tab past the last stop wraps to the first, the preset bar, then Bypass", kRate,
	     {{K::kTab}, {K::kTab}, {K::kTab}, {K::kTab}, {K::kTab}, {K::kTab}, {K::kTab}, {K::kTab}, {K::kTab},
	      {K::kTab}, {K::kEnd}},
	     kBypass, 1., 1},
	    {"Return opens the value box; Return commits; Up is the knob's again", kFrequency,
	     {{K::kReturn}, {K::kType, K::kNone, "1000"}, {K::kReturn}, {K::kUp}},
	     kFrequency, kThousandHz + 0.01, 2},
	    {"F2 opens it too; Escape leaves the value", kDepth,
	     {{K::kF2}, {K::kType, K::kNone, "7"}, {K::kEscape}},
	     kDepth, 0.5, 0},
	    {"after Escape in the box the knob keeps the keys", kDepth,
	     {{K::kF2}, {K::kEscape}, {K::kDown}},
	     kDepth, 0.49, 1},
	    {"Space toggles Bypass wherever the focus is", kDepth, {{K::kSpace}}, kBypass, 1., 1},
	    {"Space twice: two edits, back off", kRate, {{K::kSpace}, {K::kSpace}}, kBypass, 0., 2},
	    {"a space in a value box is typed, not Bypass", kDepth,
	     {{K::kReturn}, {K::kSpace}, {K::kEscape}},
	     kBypass, 0., 0},
	    {"Ctrl+Up is the host's", kDepth, {{K::kUp, K::kCtrl}}, kDepth, 0.5, 0, true},
	    {"F5 is the host's", kDepth, {{K::kF5}}, kDepth, 0.5, 0, true},
	    {"Escape gives the keyboard back: the next Up is the host's", kDepth,
	     {{K::kEscape}, {K::kUp}},
	     kDepth, 0.5, 0, true},
	    {"after Escape Space is the host's too (its transport)", kDepth,
	     {{K::kEscape}, {K::kSpace}},
	     kBypass, 0., 0, true},
	};
}
