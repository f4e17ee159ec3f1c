// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A path of straight segments, built in points and drawn by a draw context
// (CDrawContext::drawGraphicsPath): one or more subpaths, each open or closed.
//------------------------------------------------------------------------
#pragma once

#include "cpoint.h"

#include <vector>

namespace VSTGUI {

class CGraphicsPath
{
public:
	struct Subpath
	{
		std::vector<CPoint> points;
		bool closed {false};
	};

	/** Starts a new subpath at start. */
	void beginSubpath (const CPoint& start)
	{
		Subpath subpath;
		if (!spare.empty ())
		{
			subpath.points.swap (spare.back ());
			spare.pop_back ();
		}
		subpath.points.push_back (start);
		subpaths.push_back (std::move (subpath));
	}
	/** A straight segment from the last point to end; starts a subpath when
	    there is none. */
	void addLine (const CPoint& end)
	{
		if (subpaths.empty () || subpaths.back ().closed)
			beginSubpath (end);
		else
			subpaths.back ().points.push_back (end);
	}
	/** Joins the current subpath's last point to its first. */
	void closeSubpath ()
	{
		if (!subpaths.empty ())
			subpaths.back ().closed = true;
	}
	/** Empties the path, keeping its memory for the next build. */
	void clear ()
	{
		for (Subpath& subpath : subpaths)
		{
			subpath.points.clear ();
			spare.push_back (std::move (subpath.points));
		}
		subpaths.clear ();
	}
	bool isEmpty () const { return subpaths.empty (); }
	const std::vector<Subpath>& getSubpaths () const { return subpaths; }

private:
	std::vector<Subpath> subpaths;
	// The points' storage of subpaths cleared, for the next ones (a display
	// builds its curves 30 times a second).
	std::vector<std::vector<CPoint>> spare;
};

} // namespace VSTGUI
