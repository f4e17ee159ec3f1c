// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A point in view coordinates.
//------------------------------------------------------------------------
#pragma once

#include "vstguibase.h"

namespace VSTGUI {

// A CPoint serves both as a position and as a size or displacement: CRect's second constructor
// takes the size as a CPoint, and getSize returns one.
struct CPoint
{
	constexpr CPoint (CCoord x = 0., CCoord y = 0.) : x (x), y (y) {}

	CPoint& offset (CCoord dx, CCoord dy)
	{
		x += dx;
		y += dy;
		return *this;
	}
	CPoint& offset (const CPoint& p) { return offset (p.x, p.y); }
	// Subtracts p. For example, (5,5) with offsetInverse (2,3) becomes (3,2); the containers use
	// this to turn a point into their children's coordinates.
	CPoint& offsetInverse (const CPoint& p) { return offset (-p.x, -p.y); }
	// Exact floating-point comparison, so values that differ only by rounding are unequal.
	bool operator== (const CPoint& o) const { return x == o.x && y == o.y; }
	bool operator!= (const CPoint& o) const { return !(*this == o); }
	CPoint operator+ (const CPoint& o) const { return {x + o.x, y + o.y}; }
	CPoint operator- (const CPoint& o) const { return {x - o.x, y - o.y}; }
	CPoint operator- () const { return {-x, -y}; }
	CPoint& operator+= (const CPoint& o) { return offset (o); }
	CPoint& operator-= (const CPoint& o) { return offsetInverse (o); }

	CCoord x;
	CCoord y;
};

} // namespace VSTGUI
