// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The backend-independent part of the draw context: the state stack, the
// clip rectangle and the origin offset.
//------------------------------------------------------------------------
#include "cdrawcontext.h"

namespace VSTGUI {

//------------------------------------------------------------------------
void CDrawContext::saveGlobalState ()
{
	stack.push_back (current);
}

//------------------------------------------------------------------------
void CDrawContext::restoreGlobalState ()
{
	if (stack.empty ())
		return;
	current = stack.back ();
	stack.pop_back ();
	stateChanged ();
}

//------------------------------------------------------------------------
void CDrawContext::setClipRect (const CRect& clip)
{
	CRect absolute (clip);
	absolute.offset (current.offset);
	// A view may narrow the area its container gave it, never widen it.
	if (!stack.empty ())
		absolute.bound (stack.back ().clip);
	absolute.normalize ();
	current.clip = absolute;
	stateChanged ();
}

//------------------------------------------------------------------------
CRect& CDrawContext::getClipRect (CRect& clip) const
{
	clip = current.clip;
	clip.offsetInverse (current.offset);
	return clip;
}

//------------------------------------------------------------------------
void CDrawContext::addOffset (const CPoint& delta)
{
	current.offset += delta;
	stateChanged ();
}

//------------------------------------------------------------------------
void CDrawContext::drawLines (const std::vector<std::pair<CPoint, CPoint>>& lines)
{
	for (const auto& line : lines)
		drawLine (line.first, line.second);
}

} // namespace VSTGUI
