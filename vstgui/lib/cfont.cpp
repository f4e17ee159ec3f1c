// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The built-in fonts, in the sizes descriptions expect of them.
//------------------------------------------------------------------------
#include "cfont.h"

namespace VSTGUI {

namespace {

// A sans family that Debian's fonts-dejavu-core provides and that Wine's
// DirectWrite finds; the backends fall back to another family where it is
// missing.
constexpr const char* kBuiltInFamily = "DejaVu Sans";

CFontDesc systemFont (kBuiltInFamily, 12);
CFontDesc normalFontVeryBig (kBuiltInFamily, 18);
CFontDesc normalFontBig (kBuiltInFamily, 14);
CFontDesc normalFont (kBuiltInFamily, 12);
CFontDesc normalFontSmall (kBuiltInFamily, 11);
CFontDesc normalFontSmaller (kBuiltInFamily, 10);
CFontDesc normalFontVerySmall (kBuiltInFamily, 9);

} // namespace

const CFontRef kSystemFont = &systemFont;
const CFontRef kNormalFontVeryBig = &normalFontVeryBig;
const CFontRef kNormalFontBig = &normalFontBig;
const CFontRef kNormalFont = &normalFont;
const CFontRef kNormalFontSmall = &normalFontSmall;
const CFontRef kNormalFontSmaller = &normalFontSmaller;
const CFontRef kNormalFontVerySmall = &normalFontVerySmall;

} // namespace VSTGUI
