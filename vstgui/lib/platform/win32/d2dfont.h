// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Fonts on Windows: DirectWrite text formats, one per family, size and
// style, kept for the whole module. A family the system lacks is replaced
// by a sans family it has, so text shows on every machine.
//------------------------------------------------------------------------
#pragma once

#include "../../cfont.h"
#include "win32support.h"

#include <map>
#include <tuple>

namespace VSTGUI {

/** A text format with the vertical metrics of its font (in points). */
struct D2DFont
{
	ComPtr<IDWriteTextFormat> format;
	float ascent {0.f};
	float descent {0.f};
};

class D2DFontCache
{
public:
	/** The font for desc (the system font when null) at its size times
	    scale; null when DirectWrite is missing. Weight and style follow the
	    description's style. */
	const D2DFont* getFont (const CFontDesc* desc, double scale = 1.);
	/** The family drawn for the name asked for. */
	std::wstring resolveFamily (const UTF8String& name);
	void clear ();

private:
	using Key = std::tuple<std::string, double, int32_t>;
	std::map<Key, D2DFont> fonts;
	std::map<std::string, std::wstring> families;
};

} // namespace VSTGUI
