// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The slider's mouse modes with our own "Zelk free click": a click on the
// handle grabs it where it is, a click anywhere else on the slider puts the
// handle's centre under the mouse at once. It is the process-wide default.
//------------------------------------------------------------------------
#pragma once

#include "vstgui/lib/crect.h"

#include <array>
#include <string>

namespace VSTGUI {

/** The stored values are the ones descriptions and settings know: keep the
    order (ZelkFreeClick sits between FreeClick and Ramp). */
enum class CSliderMode : int32_t
{
	Touch,         // the handle grabs, a click elsewhere is ignored
	RelativeTouch, // a click anywhere grabs the handle without moving it
	FreeClick,     // every click centres the handle on the mouse
	ZelkFreeClick, // the handle grabs, a click elsewhere centres it
	Ramp,          // a click elsewhere moves the value toward the mouse step by step
	UseGlobal,     // whatever the global mode is
};

constexpr size_t kNumSliderModes = 6;

/** The labels of the "mode" attribute, in the order of the modes. */
const std::array<std::string, kNumSliderModes>& getSliderModeLabels ();
const std::string& getSliderModeLabel (CSliderMode mode);
/** The mode whose label equals text exactly (case included); false when
    none does. */
bool getSliderModeFromLabel (const std::string& text, CSliderMode& mode);

/** The mouse-down offset in ZelkFreeClick. handleRect is where the handle is
    drawn now, handlePosition its whole-number start along the slider, base
    where value 0 puts it, handleSize its extent along the slider. On the
    handle the offset keeps the handle under the mouse as it is; elsewhere it
    is free click's, which centres the handle on the mouse. */
float calculateZelkFreeClickDelta (const CPoint& where, bool horizontal, const CRect& handleRect,
                                   CCoord base, CCoord handlePosition, CCoord handleSize);

} // namespace VSTGUI
