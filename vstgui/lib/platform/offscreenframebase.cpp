// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The platforms' offscreen frames: what they share.
//------------------------------------------------------------------------
#include "offscreenframebase.h"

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
	// Each new size remakes the image, and the new image marks the whole frame dirty; setting the
	// size never fails.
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
	// The frame's own rectangle in points, from the origin, is passed as the limit for the
	// invalidated area.
	dirtyRects.add (rect, CRect (0, 0, size.getWidth (), size.getHeight ()));
}

//------------------------------------------------------------------------
void OffscreenFrameBase::invalidAll ()
{
	dirtyRects.setAll (CRect (0, 0, size.getWidth (), size.getHeight ()));
}

//------------------------------------------------------------------------
CRect OffscreenFrameBase::getDirtyRect () const
{
	return dirtyRects.bounds ();
}

//------------------------------------------------------------------------
void OffscreenFrameBase::setScaleFactor (double factor)
{
	// A factor that is not positive or that equals the current one is ignored, so no image is
	// remade.
	if (factor <= 0. || factor == scaleFactor)
		return;
	scaleFactor = factor;
	createImage ();
}

//------------------------------------------------------------------------
bool OffscreenFrameBase::setSizeAndScaleFactor (const CRect& newSize, double factor)
{
	// The factor is set without remaking the image, so setSize below makes the image once for both
	// changes; a factor that is not positive leaves the old scale.
	if (factor > 0.)
		scaleFactor = factor;
	return setSize (newSize);
}

//------------------------------------------------------------------------
CRect OffscreenFrameBase::drawDirty ()
{
	// The list is cleared first, so it is empty after a call that found nothing dirty.
	drawnRects.clear ();
	CRect all;
	for (CRect area : dirtyRects.take ())
	{
		area.bound (CRect (0, 0, size.getWidth (), size.getHeight ()));
		// A rectangle lying wholly outside the frame comes out empty after bounding and is
		// skipped.
		if (area.isEmpty ())
			continue;
		// Whole device pixels, so no edge pixel is left half drawn.
		area = CRect (std::floor (area.left * scaleFactor) / scaleFactor,
		              std::floor (area.top * scaleFactor) / scaleFactor,
		              std::ceil (area.right * scaleFactor) / scaleFactor,
		              std::ceil (area.bottom * scaleFactor) / scaleFactor);
		// The area was widened to device pixels: at scale 1.5, left 10.5 gives floor (15.75) = 15
		// and 15 / 1.5 = 10, and right 20.2 gives ceil (30.3) = 31 and about 20.67.
		draw (area);
		drawnRects.push_back (area);
		// The returned rectangle is the union of the widened areas that were drawn.
		all.unite (area);
	}
	return all;
}

//------------------------------------------------------------------------
void OffscreenFrameBase::drawAll ()
{
	// Pending dirty areas are discarded, since the whole frame is drawn once and recorded as the
	// one drawn rectangle.
	dirtyRects.clear ();
	const CRect all (0, 0, size.getWidth (), size.getHeight ());
	draw (all);
	drawnRects.assign (1, all);
}

} // namespace VSTGUI
