// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Font families for cairo: a family the machine lacks falls back to one it
// has, so text always shows.
//------------------------------------------------------------------------
#pragma once

#include <cairo.h>

#include <string>

namespace VSTGUI {

/** The family to hand to cairo for the requested one: itself when
    fontconfig lists it, else the first installed fallback sans family. */
const std::string& resolveFontFamily (const std::string& requested);

/** A face read straight from its file, for the families whose files sit
    where the distributions install them; null for any other family, or
    when the file is missing (then the family goes through fontconfig).
    Kept for the life of the process; the caller does not release it. */
cairo_font_face_t* knownFontFace (const std::string& family, bool bold, bool italic);

} // namespace VSTGUI
