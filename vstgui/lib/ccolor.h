// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// An 8-bit RGBA colour and the built-in named colours.
//------------------------------------------------------------------------
#pragma once

#include "vstguibase.h"

namespace VSTGUI {

// A plain value of four 8-bit channels in red, green, blue, alpha order, where alpha 255 is fully
// opaque and 0 fully transparent, as the named colours below use.
struct CColor
{
	// Every channel has a default, so CColor () is opaque black and CColor (r, g, b) is opaque.
	constexpr CColor (uint8_t r = 0, uint8_t g = 0, uint8_t b = 0, uint8_t a = 255)
	: red (r), green (g), blue (b), alpha (a)
	{
	}
	constexpr bool operator== (const CColor& o) const
	{
		// All four channels count, so two fully transparent colours with different RGB are
		// unequal.
		return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
	}
	constexpr bool operator!= (const CColor& o) const { return !(*this == o); }

	double normRed () const { return red / 255.; }
	double normGreen () const { return green / 255.; }
	double normBlue () const { return blue / 255.; }
	double normAlpha () const { return alpha / 255.; }

	uint8_t red;
	uint8_t green;
	uint8_t blue;
	uint8_t alpha;
};

// Transparent is white with alpha 0, so it does not compare equal to CColor (0, 0, 0, 0).
constexpr CColor kTransparentCColor (255, 255, 255, 0);
constexpr CColor kBlackCColor (0, 0, 0, 255);
constexpr CColor kWhiteCColor (255, 255, 255, 255);
constexpr CColor kGreyCColor (127, 127, 127, 255);
constexpr CColor kRedCColor (255, 0, 0, 255);
constexpr CColor kGreenCColor (0, 255, 0, 255);
constexpr CColor kBlueCColor (0, 0, 255, 255);
constexpr CColor kYellowCColor (255, 255, 0, 255);
constexpr CColor kMagentaCColor (255, 0, 255, 255);
constexpr CColor kCyanCColor (0, 255, 255, 255);
constexpr CColor kLightGreyCColor (192, 192, 192, 255);

} // namespace VSTGUI
