// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Font families for cairo: a family the machine lacks falls back to one it
// has, so text always shows.
//------------------------------------------------------------------------
#pragma once

#include <string>

namespace VSTGUI {

/** The family to hand to cairo for the requested one: itself when
    fontconfig lists it, else the first installed fallback sans family. */
const std::string& resolveFontFamily (const std::string& requested);

} // namespace VSTGUI
