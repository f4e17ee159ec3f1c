// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Labels of the slider modes and the mouse-down rule of Zelk free click.
//------------------------------------------------------------------------
#include "vstgui-extension/slidermodes.h"

namespace VSTGUI {

//------------------------------------------------------------------------
const std::array<std::string, kNumSliderModes>& getSliderModeLabels ()
{
	static const std::array<std::string, kNumSliderModes> labels {
	    "touch", "relative touch", "free click", "Zelk free click", "ramp", "use global"};
	return labels;
}

//------------------------------------------------------------------------
const std::string& getSliderModeLabel (CSliderMode mode)
{
	const auto index = static_cast<size_t> (mode);
	const auto& labels = getSliderModeLabels ();
	return labels[index < kNumSliderModes ? index : static_cast<size_t> (CSliderMode::UseGlobal)];
}

//------------------------------------------------------------------------
bool getSliderModeFromLabel (const std::string& text, CSliderMode& mode)
{
	const auto& labels = getSliderModeLabels ();
	for (size_t i = 0; i < labels.size (); ++i)
	{
		if (labels[i] == text)
		{
			mode = static_cast<CSliderMode> (i);
			return true;
		}
	}
	return false;
}

//------------------------------------------------------------------------
float calculateZelkFreeClickDelta (const CPoint& where, bool horizontal, const CRect& handleRect,
                                   CCoord base, CCoord handlePosition, CCoord handleSize)
{
	if (handleRect.pointInside (where))
	{
		const CCoord axis = horizontal ? where.x : where.y;
		return static_cast<float> (base + (axis - handlePosition));
	}
	return static_cast<float> (base + handleSize / 2. - 1.);
}

} // namespace VSTGUI
