// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The platforms' offscreen frames: what they share.
//------------------------------------------------------------------------
#include "offscreenframebase.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

//------------------------------------------------------------------------
OffscreenFrameBase::OffscreenFrameBase (IPlatformFrameCallback* callback, const CRect& size,
                                        double scaleFactor)
: IPlatformFrame (callback), size (size), scaleFactor (scaleFactor > 0. ? scaleFactor : 1.)
{
}

//------------------------------------------------------------------------
bool OffscreenFrameBase::setSize (const CRect& newSize)
{
	size = newSize;
	createImage ();
	return true;
}

//------------------------------------------------------------------------
bool OffscreenFrameBase::getSize (CRect& result) const
{
	result = size;
	return true;
}

//------------------------------------------------------------------------
void OffscreenFrameBase::invalidRect (const CRect& rect)
{
	CRect r (rect);
	r.bound (CRect (0, 0, size.getWidth (), size.getHeight ()));
	if (r.isEmpty ())
		return;
	auto contains = [] (const CRect& outer, const CRect& inner) {
		return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
		       outer.bottom >= inner.bottom;
	};
	auto area = [] (const CRect& a) { return a.getWidth () * a.getHeight (); };
	// An overlapping rectangle is joined when the box around both costs no
	// more to draw than the two: their common part is not drawn twice.
	for (bool joined = true; joined;)
	{
		joined = false;
		for (auto it = dirtyRects.begin (); it != dirtyRects.end (); ++it)
		{
			if (contains (*it, r))
				return;
			CRect both (*it);
			both.unite (r);
			CRect common (*it);
			common.bound (r);
			if (contains (r, *it) || (!common.isEmpty () && area (both) <= area (*it) + area (r) - area (common)))
			{
				r = both;
				dirtyRects.erase (it);
				joined = true;
				break;
			}
		}
	}
	dirtyRects.push_back (r);
	if (dirtyRects.size () > kMaxDirtyRects)
		dirtyRects.assign (1, getDirtyRect ());
}

//------------------------------------------------------------------------
void OffscreenFrameBase::invalidAll ()
{
	dirtyRects.assign (1, CRect (0, 0, size.getWidth (), size.getHeight ()));
}

//------------------------------------------------------------------------
CRect OffscreenFrameBase::getDirtyRect () const
{
	CRect all;
	for (const auto& d : dirtyRects)
		all.unite (d);
	return all;
}

//------------------------------------------------------------------------
void OffscreenFrameBase::setScaleFactor (double factor)
{
	if (factor <= 0. || factor == scaleFactor)
		return;
	scaleFactor = factor;
	createImage ();
}

//------------------------------------------------------------------------
bool OffscreenFrameBase::setSizeAndScaleFactor (const CRect& newSize, double factor)
{
	if (factor > 0.)
		scaleFactor = factor;
	return setSize (newSize);
}

//------------------------------------------------------------------------
CRect OffscreenFrameBase::drawDirty ()
{
	std::vector<CRect> rects;
	rects.swap (dirtyRects);
	drawnRects.clear ();
	CRect all;
	for (CRect area : rects)
	{
		area.bound (CRect (0, 0, size.getWidth (), size.getHeight ()));
		if (area.isEmpty ())
			continue;
		// Whole device pixels, so no edge pixel is left half drawn.
		area = CRect (std::floor (area.left * scaleFactor) / scaleFactor,
		              std::floor (area.top * scaleFactor) / scaleFactor,
		              std::ceil (area.right * scaleFactor) / scaleFactor,
		              std::ceil (area.bottom * scaleFactor) / scaleFactor);
		draw (area);
		drawnRects.push_back (area);
		all.unite (area);
	}
	return all;
}

//------------------------------------------------------------------------
void OffscreenFrameBase::drawAll ()
{
	dirtyRects.clear ();
	const CRect all (0, 0, size.getWidth (), size.getHeight ());
	draw (all);
	drawnRects.assign (1, all);
}

} // namespace VSTGUI
