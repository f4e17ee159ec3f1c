// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The areas of a window waiting to be drawn.
//------------------------------------------------------------------------
#include "dirtyrects.h"

namespace VSTGUI {

namespace {

bool contains (const CRect& outer, const CRect& inner)
{
	return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
	       outer.bottom >= inner.bottom;
}

double area (const CRect& r)
{
	return r.getWidth () * r.getHeight ();
}

} // namespace

//------------------------------------------------------------------------
bool DirtyRects::add (const CRect& rect, const CRect& within)
{
	CRect r (rect);
	r.bound (within);
	if (r.isEmpty ())
		return false;
	// An overlapping rectangle is joined when the box around both costs no
	// more to draw than the two: their common part is not drawn twice.
	for (bool joined = true; joined;)
	{
		joined = false;
		for (auto it = rects.begin (); it != rects.end (); ++it)
		{
			if (contains (*it, r))
				return false;
			CRect both (*it);
			both.unite (r);
			CRect common (*it);
			common.bound (r);
			if (contains (r, *it) || (!common.isEmpty () && area (both) <= area (*it) + area (r) - area (common)))
			{
				r = both;
				rects.erase (it);
				joined = true;
				break;
			}
		}
	}
	rects.push_back (r);
	if (rects.size () > kMaxRects)
		setAll (bounds ());
	return true;
}

//------------------------------------------------------------------------
CRect DirtyRects::bounds () const
{
	CRect all;
	for (const auto& r : rects)
		all.unite (r);
	return all;
}

} // namespace VSTGUI
