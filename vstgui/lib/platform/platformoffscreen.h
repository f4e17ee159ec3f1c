// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The offscreen frame and its hand-pumped timers, for tests and snapshots,
// whichever backend draws them: cairo, or Direct2D into a WIC bitmap on
// Windows. Both frames answer the same calls (drawDirty, drawAll,
// getPixel, writePNG ...).
//------------------------------------------------------------------------
#pragma once

#ifdef _WIN32
#include "win32/wicoffscreenframe.h"
#else
#include "offscreen/offscreenframe.h"
#endif
#include "offscreen/offscreentimer.h"
