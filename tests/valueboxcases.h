// SPDX-License-Identifier: GPL-3.0-or-later
// What a musician types into a value box, and what the box must commit: one
// table that the views test (offscreen), the Linux window test (XTest) and
// the Windows window test (SendInput) each play with their own keys. Every
// case starts with a click into a box showing kValueBoxStart, not yet being
// edited.
#pragma once

#include <vector>

struct ValueBoxStep
{
	enum Kind
	{
		kType, // the characters of text, one key each
		kHome,
		kEnd,
		kLeft,
		kRight,
		kShiftLeft,
		kShiftHome,
		kBackspace,
		kDelete,
		kSelectAll, // Ctrl+A
		kReturn,
		kKeypadEnter,
		kEscape,
		kClickElsewhere, // on the editor, outside the box
	};
	Kind kind;
	const char* text = "";
};

struct ValueBoxCase
{
	const char* name;
	std::vector<ValueBoxStep> steps;
	/** The text the box commits; null: nothing is committed and the box
	    shows kValueBoxStart again. */
	const char* committed;
};

// A frequency, as in the report that typing "1000" into a box showing
// "1500" gave "15001000". The cases stay inside 100 to 4000 so that the
// product's Frequency box takes each as it is.
constexpr const char* kValueBoxStart = "1500";

inline std::vector<ValueBoxCase> valueBoxCases ()
{
	using S = ValueBoxStep;
	return {
	    {"typing replaces the whole value", {{S::kType, "1000"}, {S::kReturn}}, "1000"},
	    {"keypad Enter commits", {{S::kType, "250"}, {S::kKeypadEnter}}, "250"},
	    {"Backspace on the selection empties the box", {{S::kBackspace}, {S::kType, "2000"}, {S::kReturn}}, "2000"},
	    {"End, then Backspace edits the end",
	     {{S::kEnd}, {S::kBackspace}, {S::kBackspace}, {S::kType, "20"}, {S::kReturn}},
	     "1520"},
	    {"Home, then Delete edits the start", {{S::kHome}, {S::kDelete}, {S::kType, "2"}, {S::kReturn}}, "2500"},
	    {"arrows move the caret",
	     {{S::kRight}, {S::kLeft}, {S::kLeft}, {S::kBackspace}, {S::kType, "9"}, {S::kReturn}},
	     "1900"},
	    {"Left leaves the caret at the start",
	     {{S::kLeft}, {S::kDelete}, {S::kDelete}, {S::kType, "3"}, {S::kReturn}},
	     "300"},
	    {"Shift+Left selects", {{S::kEnd}, {S::kShiftLeft}, {S::kShiftLeft}, {S::kType, "55"}, {S::kReturn}}, "1555"},
	    {"Shift+Home selects to the start", {{S::kEnd}, {S::kLeft}, {S::kShiftHome}, {S::kType, "300"}, {S::kReturn}},
	     "3000"},
	    {"Ctrl+A selects all again", {{S::kEnd}, {S::kSelectAll}, {S::kType, "3500"}, {S::kReturn}}, "3500"},
	    {"Escape restores the value", {{S::kType, "3000"}, {S::kEscape}}, nullptr},
	    {"Return without a change commits nothing", {{S::kEnd}, {S::kReturn}}, nullptr},
	    {"a click elsewhere commits", {{S::kType, "800"}, {S::kClickElsewhere}}, "800"},
	};
}
