// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The areas of a window waiting to be drawn, kept apart: a change here and
// one there redraw two small rectangles rather than the box around both.
//------------------------------------------------------------------------
#pragma once

#include "../crect.h"

#include <vector>

namespace VSTGUI {

class DirtyRects
{
public:
	/** Adds rect, bounded by within. Overlapping rectangles are joined where
	    the box around them costs no more to draw than the two apart. False
	    when that made nothing dirty that was not already. */
	bool add (const CRect& rect, const CRect& within);
	/** All of area is dirty. */
	void setAll (const CRect& area) { rects.assign (1, area); }
	void clear () { rects.clear (); }
	bool empty () const { return rects.empty (); }
	const std::vector<CRect>& get () const { return rects; }
	/** The union of them all. */
	CRect bounds () const;
	/** Hands them over to be drawn; none is left dirty. */
	std::vector<CRect> take ()
	{
		std::vector<CRect> taken;
		taken.swap (rects);
		return taken;
	}

private:
	// Past this many separate rectangles one that holds them all is cheaper
	// to draw.
	static constexpr size_t kMaxRects = 16;

	std::vector<CRect> rects;
};

} // namespace VSTGUI
