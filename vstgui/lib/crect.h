// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// An axis-aligned rectangle: left and top inside, right and bottom outside.
//------------------------------------------------------------------------
#pragma once

#include "cpoint.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// Stores the four edges rather than an origin and a size, so width and height are derived. Nothing
// keeps left <= right except normalize, and bound for its own result.
struct CRect
{
	constexpr CRect (CCoord l = 0., CCoord t = 0., CCoord r = 0., CCoord b = 0.)
	: left (l), top (t), right (r), bottom (b)
	{
	}
	constexpr CRect (const CPoint& origin, const CPoint& size)
	: left (origin.x), top (origin.y), right (origin.x + size.x), bottom (origin.y + size.y)
	{
	}

	CCoord getWidth () const { return right - left; }
	CCoord getHeight () const { return bottom - top; }
	// Keeps the left edge fixed and moves the right edge. setHeight does the same with the top and
	// bottom edges.
	CRect& setWidth (CCoord w) { right = left + w; return *this; }
	CRect& setHeight (CCoord h) { bottom = top + h; return *this; }
	CPoint getTopLeft () const { return {left, top}; }
	CPoint getTopRight () const { return {right, top}; }
	CPoint getBottomLeft () const { return {left, bottom}; }
	CPoint getBottomRight () const { return {right, bottom}; }
	CPoint getSize () const { return {getWidth (), getHeight ()}; }
	CPoint getCenter () const { return {left + getWidth () / 2., top + getHeight () / 2.}; }
	CRect& setTopLeft (const CPoint& p) { left = p.x; top = p.y; return *this; }
	CRect& setBottomRight (const CPoint& p) { right = p.x; bottom = p.y; return *this; }
	CRect& setSize (const CPoint& s) { setWidth (s.x); return setHeight (s.y); }
	CRect& moveTo (const CPoint& p) { return moveTo (p.x, p.y); }
	CRect& moveTo (CCoord x, CCoord y)
	{
		// Width and height are read before the edges are overwritten, so the size is kept. For
		// example, (10,10,30,20) moved to (0,5) becomes (0,5,20,15).
		const CCoord w = getWidth (), h = getHeight ();
		left = x;
		top = y;
		right = x + w;
		bottom = y + h;
		return *this;
	}
	CRect& offset (CCoord dx, CCoord dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
		return *this;
	}
	CRect& offset (const CPoint& p) { return offset (p.x, p.y); }
	CRect& offsetInverse (const CPoint& p) { return offset (-p.x, -p.y); }
	// Each side moves by dx or dy, so the width shrinks by 2*dx. Negative values grow the
	// rectangle, which is how extend works.
	CRect& inset (CCoord dx, CCoord dy)
	{
		left += dx;
		right -= dx;
		top += dy;
		bottom -= dy;
		return *this;
	}
	CRect& extend (CCoord dx, CCoord dy) { return inset (-dx, -dy); }
	CRect& normalize ()
	{
		if (left > right)
			std::swap (left, right);
		if (top > bottom)
			std::swap (top, bottom);
		return *this;
	}
	CRect& makeIntegral ()
	{
		// Rounds outward so the result still covers the original: (1.5,2.2,3.1,4.9) becomes
		// (1,2,4,5).
		left = std::floor (left);
		top = std::floor (top);
		right = std::ceil (right);
		bottom = std::ceil (bottom);
		return *this;
	}
	/** Left and top edges belong to the rectangle, right and bottom do not. */
	bool pointInside (const CPoint& p) const
	{
		// Half-open test: in (0,0,10,10) the point (0,5) is inside and (10,5) is not.
		return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
	}
	// A rectangle with zero or negative width or height is empty.
	bool isEmpty () const { return right <= left || bottom <= top; }
	bool rectOverlap (const CRect& r) const
	{
		// Strict comparisons, so rectangles that only share an edge, like (0,0,10,10) and
		// (10,0,20,10), do not overlap.
		return right > r.left && left < r.right && bottom > r.top && top < r.bottom;
	}
	CRect& bound (const CRect& r)
	{
		left = std::max (left, r.left);
		top = std::max (top, r.top);
		right = std::min (right, r.right);
		bottom = std::min (bottom, r.bottom);
		// Disjoint rectangles collapse to zero size instead of going negative. For example,
		// (0,0,10,10) bound by (20,0,30,10) gives left 20 and right 10, clamped to (20,0,20,10),
		// which isEmpty reports as empty.
		if (right < left)
			right = left;
		if (bottom < top)
			bottom = top;
		return *this;
	}
	CRect& unite (const CRect& r)
	{
		// An empty side is ignored, so an empty rectangle at the origin does not stretch the union
		// out to (0,0).
		if (isEmpty ())
			return *this = r;
		if (r.isEmpty ())
			return *this;
		left = std::min (left, r.left);
		top = std::min (top, r.top);
		right = std::max (right, r.right);
		bottom = std::max (bottom, r.bottom);
		return *this;
	}
	bool operator== (const CRect& o) const
	{
		return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
	}
	bool operator!= (const CRect& o) const { return !(*this == o); }

	CCoord left;
	CCoord top;
	CCoord right;
	CCoord bottom;
};

} // namespace VSTGUI
