// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Child views: ownership, drawing in order, hit testing topmost first and
// the routing of a drag to the view that took the mouse-down.
//------------------------------------------------------------------------
#include "cviewcontainer.h"

#include "cbitmap.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {

// A child that shows and covers area (its parent's coordinates) opaquely.
bool hidesArea (const CView* child, const CRect& area)
{
	// A child drawn with alpha below 1 lets what is below it show through, so it never hides
	// anything.
	return child->isVisible () && child->getAlphaValue () >= 1.f && child->hidesBelow (area);
}

} // namespace

//------------------------------------------------------------------------
CViewContainer::CViewContainer (const CRect& size) : CView (size)
{
}

//------------------------------------------------------------------------
CViewContainer::~CViewContainer () noexcept = default;

//------------------------------------------------------------------------
void CViewContainer::beforeDelete ()
{
	// The sub-controller may still talk to the views inside: it goes first.
	CView::beforeDelete ();
	// Every child is removed and its reference released, after the controller was dropped by
	// CView::beforeDelete above.
	removeAll (true);
}

//------------------------------------------------------------------------
bool CViewContainer::addView (CView* view)
{
	// Null, the container itself, and a view that is already a child are refused.
	if (!view || view == this || std::find (children.begin (), children.end (), view) != children.end ())
		return false;
	// Appended last, so the new view is drawn on top and is hit first.
	children.push_back (view);
	view->setParentView (this);
	// A view is attached only if the container already is; otherwise CViewContainer::attached
	// attaches it later.
	if (isAttached ())
	{
		view->attached (this);
		view->invalid ();
	}
	return true;
}

//------------------------------------------------------------------------
bool CViewContainer::removeView (CView* view, bool withForget)
{
	auto it = std::find (children.begin (), children.end (), view);
	if (it == children.end ())
		return false;
	// Clearing the capture stops later drag events from reaching a removed view.
	if (mouseDownView == view)
		mouseDownView = nullptr;
	// Invalidated while still linked to its parent and frame, so the area it covered is redrawn.
	view->invalid ();
	children.erase (it);
	if (view->isAttached ())
		view->removed (this);
	view->setParentView (nullptr);
	// The reference is released last, after every link is cut, because this may destroy the view.
	if (withForget)
		view->forget ();
	return true;
}

//------------------------------------------------------------------------
bool CViewContainer::removeAll (bool withForget)
{
	// Always takes the current front, so the vector is re-read after each removal. Unlike
	// removeView, no child is invalidated.
	mouseDownView = nullptr;
	while (!children.empty ())
	{
		CView* view = children.front ();
		children.erase (children.begin ());
		if (view->isAttached ())
			view->removed (this);
		view->setParentView (nullptr);
		if (withForget)
			view->forget ();
	}
	return true;
}

//------------------------------------------------------------------------
CView* CViewContainer::getView (uint32_t index) const
{
	// An out-of-range index gives null.
	return index < children.size () ? children[index] : nullptr;
}

//------------------------------------------------------------------------
bool CViewContainer::isChild (CView* view, bool deep) const
{
	for (auto* child : children)
	{
		if (child == view)
			return true;
		// With deep, the search goes depth-first into nested containers.
		if (deep)
			if (auto* container = child->asViewContainer ())
				if (container->isChild (view, true))
					return true;
	}
	return false;
}

//------------------------------------------------------------------------
void CViewContainer::forEachChild (const std::function<void (CView*)>& proc) const
{
	// The copy means proc sees the children as they were at the call; views added during it are
	// not visited.
	auto copy = children;
	for (auto* child : copy)
		proc (child);
}

//------------------------------------------------------------------------
CView* CViewContainer::getViewAt (const CPoint& where, bool deep, bool mustbeMouseEnabled) const
{
	CPoint local (where);
	// where is in the container's parent coordinates. For example, with the container at (100,50),
	// (110,60) becomes (10,10) in child coordinates.
	local.offsetInverse (size.getTopLeft ());
	// Reverse order, so the topmost child (the one added last) is tested first.
	for (auto it = children.rbegin (); it != children.rend (); ++it)
	{
		CView* child = *it;
		if (!child->isVisible () || (mustbeMouseEnabled && !child->getMouseEnabled ()))
			continue;
		if (!child->getMouseableArea ().pointInside (local))
			continue;
		// If a nested container has no deeper hit at the point, the container itself is returned.
		if (deep)
			if (auto* container = child->asViewContainer ())
				if (auto* inner = container->getViewAt (local, true, mustbeMouseEnabled))
					return inner;
		return child;
	}
	return nullptr;
}

//------------------------------------------------------------------------
void CViewContainer::setBackgroundColor (const CColor& color)
{
	if (backgroundColor == color)
		return;
	backgroundColor = color;
	invalid ();
}

//------------------------------------------------------------------------
void CViewContainer::draw (CDrawContext* context)
{
	// Draws the whole view through drawRect.
	drawRect (context, size);
}

//------------------------------------------------------------------------
void CViewContainer::drawBackgroundRect (CDrawContext* context, const CRect& updateRect)
{
	// A transparent container draws no background at all, neither the colour nor the bitmap.
	if (getTransparency ())
		return;
	// The colour fill is skipped when it is fully transparent or when the bitmap would paint over
	// it completely.
	if (backgroundColor.alpha != 0 && !backgroundHidesColour (context))
	{
		CRect r (size);
		r.bound (updateRect);
		context->setFillColor (backgroundColor);
		context->drawRect (r, kDrawFilled);
	}
	if (auto* bitmap = getBackground ())
		context->drawBitmap (bitmap, size, CPoint (), getAlphaValue ());
}

//------------------------------------------------------------------------
bool CViewContainer::backgroundHidesColour (CDrawContext* context) const
{
	// An opaque image over the whole container, one image pixel on one
	// device pixel: the colour under it would be painted over entirely (a
	// whole window's worth of pixels at every redraw of the panel).
	CBitmap* bitmap = getBackground ();
	// Requires both the view alpha and the context's global alpha to be exactly 1.
	if (!bitmap || getAlphaValue () != 1.f || context->getGlobalAlpha () != 1.f)
		return false;
	const double scale = context->getScaleFactor ();
	const IPlatformBitmap* image = bitmap->getBestPlatformBitmapForScaleFactor (scale);
	// The chosen image must be opaque and made for exactly the device scale.
	if (!image || !image->isOpaque () || image->getScaleFactor () != scale)
		return false;
	// Checks device-pixel alignment: at scale 2, 10.5 maps to 21 and passes, while 10.25 maps to
	// 20.5 and fails.
	auto whole = [scale] (CCoord c) { return c * scale == std::round (c * scale); };
	const CPoint& offset = context->getOffset ();
	// Offset plus left/top is the container's top-left corner in the context, and the bitmap must
	// be at least as large as the container.
	return whole (offset.x + size.left) && whole (offset.y + size.top) && bitmap->getWidth () >= size.getWidth () &&
	       bitmap->getHeight () >= size.getHeight ();
}

//------------------------------------------------------------------------
void CViewContainer::drawRect (CDrawContext* context, const CRect& updateRect)
{
	CRect area (size);
	// Both rectangles are in the parent's coordinates. When they do not meet there is nothing to
	// draw.
	area.bound (updateRect);
	if (area.isEmpty ())
		return;

	context->saveGlobalState ();
	// The clip is set in the parent's coordinates, before the offset is added below.
	context->setClipRect (area);
	CRect localArea (area);
	// The same area in children's coordinates, used for their checkUpdate and drawRect.
	localArea.offsetInverse (size.getTopLeft ());
	// A child that hides the whole area (an animating display redrawing
	// its inside): nothing below it is drawn.
	auto copy = children;
	size_t first = copy.size ();
	// Scans from the top child down. With three children where the middle one hides the area:
	// first goes 3, copy[2] fails so first becomes 2, copy[1] hides so the loop breaks, and first
	// then becomes 1. Drawing starts at child 1, with no background.
	while (first > 0)
	{
		if (hidesArea (copy[first - 1], localArea))
			break;
		--first;
	}
	// If a child hides the area, first points at that child. If none does, first is 0, the
	// background is drawn, and every child follows.
	if (first > 0)
		--first;
	else
		drawBackgroundRect (context, area);

	// Children are placed relative to our top-left corner.
	context->addOffset (size.getTopLeft ());
	// Read once, so each child's alpha multiplies the container's alpha rather than the previous
	// child's.
	const float alpha = context->getGlobalAlpha ();
	for (size_t i = first; i < copy.size (); ++i)
	{
		CView* child = copy[i];
		if (!child->isVisible () || !child->checkUpdate (localArea))
			continue;
		CRect childArea (child->getViewSize ());
		// Clipping to the child's share of the area keeps it from painting outside its own size.
		childArea.bound (localArea);
		context->saveGlobalState ();
		context->setClipRect (childArea);
		context->setGlobalAlpha (alpha * child->getAlphaValue ());
		// localArea is in this container's coordinates, which are the child's parent coordinates,
		// as drawRect expects.
		child->drawRect (context, localArea);
		context->restoreGlobalState ();
	}
	// Undoes both the outer clip and the added offset.
	context->restoreGlobalState ();
	setDirty (false);
}

//------------------------------------------------------------------------
bool CViewContainer::hidesBelow (const CRect& area) const
{
	// Converts into children's coordinates. One child that hides the whole area is enough; the
	// container's own background is not considered.
	CRect localArea (area);
	localArea.offsetInverse (size.getTopLeft ());
	return std::any_of (children.begin (), children.end (),
	                    [&] (const CView* child) { return hidesArea (child, localArea); });
}

//------------------------------------------------------------------------
void CViewContainer::invalidRect (const CRect& rect)
{
	// Nothing of ours shows outside our own area.
	CRect r (rect);
	// Clipped to this view's size, and an empty result sends nothing to the frame.
	r.bound (size);
	if (!r.isEmpty ())
		CView::invalidRect (r);
}

//------------------------------------------------------------------------
CMouseEventResult CViewContainer::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	CPoint local (where);
	local.offsetInverse (size.getTopLeft ());
	// Reset so that a capture from an earlier press does not remain when nothing takes this one.
	mouseDownView = nullptr;
	auto copy = children;
	for (auto it = copy.rbegin (); it != copy.rend (); ++it)
	{
		CView* child = *it;
		if (!child->isVisible () || !child->getMouseEnabled () ||
		    !child->getMouseableArea ().pointInside (local))
			continue;
		// Keeps the child alive through its handler, even if the handler removes it.
		auto guard = shared (child);
		// Each child gets its own copy, so changes one handler makes to the point do not reach the
		// next child.
		CPoint p (local);
		const CMouseEventResult result = child->onMouseDown (p, buttons);
		if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented)
		{
			// The view goes on receiving the drag only if it is still ours.
			if (result == kMouseEventHandled && isChild (child))
				mouseDownView = child;
			return result;
		}
		// An opaque view keeps the click from what lies under it.
		if (!child->getTransparency ())
			return result;
	}
	return kMouseEventNotHandled;
}

//------------------------------------------------------------------------
CMouseEventResult CViewContainer::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	// Without a captured view a release is not handled.
	if (!mouseDownView)
		return kMouseEventNotHandled;
	auto view = shared (mouseDownView);
	// Cleared before the call, so a press or re-entry inside the handler sees no capture.
	mouseDownView = nullptr;
	CPoint local (where);
	// The captured view gets the release wherever the pointer is, even outside its area.
	local.offsetInverse (size.getTopLeft ());
	return view->onMouseUp (local, buttons);
}

//------------------------------------------------------------------------
CMouseEventResult CViewContainer::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!mouseDownView)
		return kMouseEventNotHandled;
	auto view = shared (mouseDownView);
	CPoint local (where);
	local.offsetInverse (size.getTopLeft ());
	const CMouseEventResult result = view->onMouseMoved (local, buttons);
	// The capture ends only if it still points at this view, so a change made inside the handler
	// is kept.
	if (result == kMouseMoveEventHandledButDontNeedMoreEvents && mouseDownView == view.get ())
		mouseDownView = nullptr;
	return result;
}

//------------------------------------------------------------------------
CMouseEventResult CViewContainer::onMouseCancel ()
{
	if (!mouseDownView)
		return kMouseEventNotHandled;
	auto view = shared (mouseDownView);
	// Cleared before the call, as in onMouseUp.
	mouseDownView = nullptr;
	return view->onMouseCancel ();
}

//------------------------------------------------------------------------
bool CViewContainer::onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons)
{
	CPoint local (where);
	local.offsetInverse (size.getTopLeft ());
	auto copy = children;
	// Topmost child first, as in onMouseDown. The wheel has no capture; each event is hit-tested
	// again.
	for (auto it = copy.rbegin (); it != copy.rend (); ++it)
	{
		CView* child = *it;
		if (!child->isVisible () || !child->getMouseEnabled () ||
		    !child->getMouseableArea ().pointInside (local))
			continue;
		auto guard = shared (child);
		if (child->onWheel (local, axis, distance, buttons))
			return true;
		// An opaque child that declines the wheel event stops it here.
		if (!child->getTransparency ())
			return false;
	}
	return false;
}

//------------------------------------------------------------------------
bool CViewContainer::attached (CView* parent)
{
	// If the container was already attached, the base refuses, and the children are not attached
	// again.
	if (!CView::attached (parent))
		return false;
	auto copy = children;
	// Children are attached after the container, because CView::attached reads the frame from its
	// parent.
	for (auto* child : copy)
		child->attached (this);
	return true;
}

//------------------------------------------------------------------------
bool CViewContainer::removed (CView* parent)
{
	if (!isAttached ())
		return false;
	// The capture is dropped, since no more events will arrive through this container.
	mouseDownView = nullptr;
	auto copy = children;
	// Children are removed while the container still has its frame, and the container's own
	// removal comes last.
	for (auto* child : copy)
		child->removed (this);
	return CView::removed (parent);
}

} // namespace VSTGUI
