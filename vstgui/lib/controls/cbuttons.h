// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The on/off button: a bitmap of two frames stacked vertically, off above
// on, and a value of min or max that a click toggles.
//------------------------------------------------------------------------
#pragma once

#include "../ccontrol.h"

namespace VSTGUI {

class COnOffButton : public CControl
{
public:
	COnOffButton (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	              CBitmap* background = nullptr);

	void draw (CDrawContext* context) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	int32_t onKeyDown (VstKeyCode& keyCode) override;
};

} // namespace VSTGUI
