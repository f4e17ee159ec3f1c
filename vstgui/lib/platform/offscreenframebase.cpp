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
	dirtyRect.unite (rect);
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
	CRect area (dirtyRect);
	dirtyRect = CRect ();
	area.bound (CRect (0, 0, size.getWidth (), size.getHeight ()));
	if (area.isEmpty ())
		return CRect ();
	// Whole device pixels, so no edge pixel is left half drawn.
	area = CRect (std::floor (area.left * scaleFactor) / scaleFactor,
	              std::floor (area.top * scaleFactor) / scaleFactor,
	              std::ceil (area.right * scaleFactor) / scaleFactor,
	              std::ceil (area.bottom * scaleFactor) / scaleFactor);
	draw (area);
	return area;
}

//------------------------------------------------------------------------
void OffscreenFrameBase::drawAll ()
{
	dirtyRect = CRect ();
	draw (CRect (0, 0, size.getWidth (), size.getHeight ()));
}

} // namespace VSTGUI
