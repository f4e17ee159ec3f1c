// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The base view: geometry, invalidation, listeners and the hierarchy links.
//------------------------------------------------------------------------
#include "cview.h"

#include "cframe.h"
#include "../uidescription/icontroller.h"

#include <algorithm>

namespace VSTGUI {

//------------------------------------------------------------------------
CView::CView (const CRect& size) : size (size), mouseableArea (size)
{
}

//------------------------------------------------------------------------
CView::~CView () noexcept = default;

//------------------------------------------------------------------------
void CView::forget ()
{
	// Only the last release notifies listeners and runs beforeDelete, while the object is still
	// whole and virtual calls still reach the overrides. Listeners are cleared so none is called
	// after this point.
	if (getNbReference () == 1)
	{
		forEachViewListener ([this] (IViewListener* l) { l->viewWillDelete (this); });
		viewListeners.clear ();
		beforeDelete ();
	}
	CBaseObject::forget ();
}

//------------------------------------------------------------------------
void CView::beforeDelete ()
{
	// Releases the controller through setViewController, which forgets or deletes the old one.
	setViewController (nullptr);
}

//------------------------------------------------------------------------
void CView::setViewController (IController* controller)
{
	// Setting the same controller again is ignored; otherwise it would be released while still
	// installed.
	if (viewController == controller)
		return;
	IController* old = viewController;
	// The new controller is stored before the old one is released, so anything that runs during
	// the release already sees the new one.
	viewController = controller;
	if (!old)
		return;
	// A reference-counted controller is released, a plain one deleted.
	if (auto* object = dynamic_cast<CBaseObject*> (old))
		object->forget ();
	else
		delete old;
}

//------------------------------------------------------------------------
void CView::draw (CDrawContext* context)
{
	// The background bitmap is drawn over the whole view size at the view's alpha.
	if (background)
		context->drawBitmap (background, size, CPoint (), alphaValue);
}

//------------------------------------------------------------------------
void CView::drawRect (CDrawContext* context, const CRect& /*updateRect*/)
{
	// Ignores updateRect and draws everything, then clears the dirty flag without invalidating
	// again.
	draw (context);
	setDirty (false);
}

//------------------------------------------------------------------------
void CView::invalidRect (const CRect& rect)
{
	// A detached view, or one without a frame, invalidates nothing.
	if (!attachedFlag || !parentFrame)
		return;
	CPoint origin;
	// rect is in the parent's coordinates, so shifting it by the parent origin expressed in frame
	// coordinates gives frame coordinates. For example, with the parent at (10,20) inside the
	// root, (0,0,5,5) becomes (10,20,15,25).
	localToFrame (origin);
	CRect r (rect);
	r.offset (origin);
	parentFrame->invalidRect (r);
}

//------------------------------------------------------------------------
void CView::setDirty (bool state)
{
	dirty = state;
	// setDirty (true) also schedules a redraw; setDirty (false) only clears the flag.
	if (state)
		invalid ();
}

//------------------------------------------------------------------------
CMouseEventResult CView::onMouseDown (CPoint&, const CButtonState&)
{
	// The default handlers report "not implemented". CViewContainer::onMouseDown treats that like
	// "not handled" and tries the next child only if this view is transparent.
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseCancel ()
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

bool CView::onWheel (const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&)
{
	return false;
}

int32_t CView::onKeyDown (VstKeyCode&)
{
	// -1 means the key was not handled.
	return -1;
}

int32_t CView::onKeyUp (VstKeyCode&)
{
	return -1;
}

//------------------------------------------------------------------------
void CView::takeFocus ()
{
	// Focus changes only notify the listeners; no focus state is kept here.
	forEachViewListener ([this] (IViewListener* l) { l->viewTookFocus (this); });
}

//------------------------------------------------------------------------
void CView::looseFocus ()
{
	forEachViewListener ([this] (IViewListener* l) { l->viewLostFocus (this); });
}

//------------------------------------------------------------------------
void CView::setViewSize (const CRect& rect, bool doInvalid)
{
	// An unchanged size causes no invalidation and no listener calls.
	if (rect == size)
		return;
	const CRect oldSize (size);
	// Invalidating before and after the change redraws both the old area and the new one.
	if (doInvalid)
		invalid ();
	size = rect;
	// The mouseable area is reset to the new size, so any area set through setMouseableArea is
	// lost.
	mouseableArea = rect;
	if (doInvalid)
		invalid ();
	// Listeners receive the old size; the view already holds the new one.
	forEachViewListener ([&] (IViewListener* l) { l->viewSizeChanged (this, oldSize); });
}

//------------------------------------------------------------------------
CPoint& CView::localToFrame (CPoint& point) const
{
	// Every ancestor but the root adds its top-left corner.
	for (const CView* p = parentView; p && p->parentView; p = p->parentView)
		point.offset (p->size.left, p->size.top);
	return point;
}

//------------------------------------------------------------------------
CPoint& CView::frameToLocal (CPoint& point) const
{
	// Mirror of localToFrame. The root is skipped because its own size counts as frame
	// coordinates: with the parent at (10,20) inside the root, the frame point (15,25) becomes
	// (5,5).
	for (const CView* p = parentView; p && p->parentView; p = p->parentView)
		point.offset (-p->size.left, -p->size.top);
	return point;
}

//------------------------------------------------------------------------
void CView::setVisible (bool state)
{
	if (visible == state)
		return;
	// Showing sets the flag before invalidating; hiding invalidates while the view is still
	// visible.
	if (state)
	{
		visible = true;
		invalid ();
	}
	else
	{
		invalid ();
		visible = false;
	}
}

//------------------------------------------------------------------------
void CView::setBackground (CBitmap* bitmap)
{
	if (background.get () == bitmap)
		return;
	background = bitmap;
	invalid ();
}

//------------------------------------------------------------------------
bool CView::attached (CView* parent)
{
	// A second attach is refused, and the false result lets overrides stop early.
	if (attachedFlag)
		return false;
	parentView = parent;
	// The frame is taken from the parent, so the parent must be attached first. With a null parent
	// there is no frame, and invalidRect does nothing.
	parentFrame = parent ? parent->getFrame () : nullptr;
	attachedFlag = true;
	forEachViewListener ([this] (IViewListener* l) { l->viewAttached (this); });
	return true;
}

//------------------------------------------------------------------------
bool CView::removed (CView* /*parent*/)
{
	if (!attachedFlag)
		return false;
	// The frame is told before the listeners and before the attached flag clears.
	if (parentFrame)
		parentFrame->onViewRemoved (this);
	forEachViewListener ([this] (IViewListener* l) { l->viewRemoved (this); });
	attachedFlag = false;
	// parentView stays set here; the container clears it separately with setParentView.
	parentFrame = nullptr;
	return true;
}

//------------------------------------------------------------------------
void CView::registerViewListener (IViewListener* listener)
{
	// Null and duplicate registrations are ignored.
	if (listener && std::find (viewListeners.begin (), viewListeners.end (), listener) == viewListeners.end ())
		viewListeners.push_back (listener);
}

//------------------------------------------------------------------------
void CView::unregisterViewListener (IViewListener* listener)
{
	// Removing a listener that is not registered does nothing. During forEachViewListener the copy
	// is iterated, so a listener removed meanwhile is skipped.
	viewListeners.erase (std::remove (viewListeners.begin (), viewListeners.end (), listener),
	                     viewListeners.end ());
}

} // namespace VSTGUI
