// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The root view between the platform window and the views.
//------------------------------------------------------------------------
#include "cframe.h"

#include "platform/platformfactory.h"

namespace VSTGUI {

//------------------------------------------------------------------------
CFrame::CFrame (const CRect& size) : CViewContainer (size)
{
	setParentFrame (this);
}

//------------------------------------------------------------------------
bool CFrame::open (void* parent, PlatformType type, double factor)
{
	if (platformFrame)
		return false;
	scaleFactor = factor;
	platformFrame = getPlatformFactory ().createFrame (this, size, parent, type, factor);
	if (!platformFrame)
		return false;
	attached (this);
	invalid ();
	return true;
}

//------------------------------------------------------------------------
void CFrame::close ()
{
	auto guard = shared (this);
	setFocusView (nullptr);
	// Each view is taken out of the window and released; a container
	// deletes its sub-controller before its children.
	removeAll (true);
	if (isAttached ())
		CView::removed (nullptr);
	platformFrame = nullptr;
	forget ();
}

//------------------------------------------------------------------------
void CFrame::beforeDelete ()
{
	focusView = nullptr;
	modalView = nullptr;
	CViewContainer::beforeDelete ();
	platformFrame = nullptr;
}

//------------------------------------------------------------------------
bool CFrame::attached (CView* /*parent*/)
{
	// The root: its own frame, no parent view.
	const bool result = CViewContainer::attached (this);
	setParentView (nullptr);
	return result;
}

//------------------------------------------------------------------------
void CFrame::setScaleFactor (double factor)
{
	if (factor <= 0.)
		return;
	scaleFactor = factor;
	if (platformFrame)
		platformFrame->setScaleFactor (factor);
	invalid ();
}

//------------------------------------------------------------------------
void CFrame::setViewSizeAndScaleFactor (const CRect& rect, double factor)
{
	if (factor <= 0.)
		return;
	scaleFactor = factor;
	CViewContainer::setViewSize (rect, true);
	if (platformFrame)
		platformFrame->setSizeAndScaleFactor (rect, factor);
	invalid ();
}

//------------------------------------------------------------------------
void CFrame::platformOnScaleFactorChanged (double factor)
{
	if (scaleFactorChanged)
		scaleFactorChanged (factor);
	else
		setScaleFactor (factor);
}

//------------------------------------------------------------------------
double CFrame::getScaleFactor () const
{
	return platformFrame ? platformFrame->getScaleFactor () : scaleFactor;
}

//------------------------------------------------------------------------
void CFrame::setFocusView (CView* view)
{
	if (view == focusView)
		return;
	auto guard = shared (this);
	CView* old = focusView;
	focusView = view;
	if (old)
		old->looseFocus ();
	// The old view may have handed the focus on while it went.
	if (focusView != view)
		return;
	if (view)
	{
		if (platformFrame)
			platformFrame->takeFocus ();
		view->takeFocus ();
	}
	else if (platformFrame)
		platformFrame->releaseFocus ();
}

//------------------------------------------------------------------------
void CFrame::onViewRemoved (CView* view)
{
	if (view == focusView)
		focusView = nullptr;
	if (view == modalView)
		modalView = nullptr;
	if (view == mouseDownView)
		mouseDownView = nullptr;
}

//------------------------------------------------------------------------
void CFrame::setViewSize (const CRect& rect, bool doInvalid)
{
	CViewContainer::setViewSize (rect, doInvalid);
	if (platformFrame)
		platformFrame->setSize (rect);
}

//------------------------------------------------------------------------
void CFrame::invalidRect (const CRect& rect)
{
	if (!platformFrame)
		return;
	CRect r (rect);
	r.bound (CRect (0, 0, size.getWidth (), size.getHeight ()));
	if (!r.isEmpty ())
		platformFrame->invalidRect (r);
}

//------------------------------------------------------------------------
int32_t CFrame::onKeyDown (VstKeyCode& keyCode)
{
	if (focusView)
	{
		auto view = shared (focusView);
		return view->onKeyDown (keyCode);
	}
	return -1;
}

//------------------------------------------------------------------------
int32_t CFrame::onKeyUp (VstKeyCode& keyCode)
{
	if (focusView)
	{
		auto view = shared (focusView);
		return view->onKeyUp (keyCode);
	}
	return -1;
}

//------------------------------------------------------------------------
void CFrame::platformDrawRect (CDrawContext* context, const CRect& rect)
{
	auto guard = shared (this);
	drawRect (context, rect);
}

//------------------------------------------------------------------------
CMouseEventResult CFrame::platformOnMouseDown (CPoint& where, const CButtonState& buttons)
{
	auto guard = shared (this);
	if (modalView)
	{
		auto modal = shared (modalView);
		CPoint p (where);
		modal->frameToLocal (p);
		return modal->onMouseDown (p, buttons);
	}
	if (mouseObserver && mouseObserver->onMouseDown (this, where, buttons) == kMouseEventHandled)
		return kMouseEventHandled;

	// A click outside the focus view ends its editing.
	if (focusView)
	{
		CRect focusRect (focusView->getViewSize ());
		CPoint origin;
		focusView->localToFrame (origin);
		focusRect.offset (origin);
		if (!focusRect.pointInside (where))
			setFocusView (nullptr);
	}

	CPoint p (where);
	const CMouseEventResult result = onMouseDown (p, buttons);
	if (result == kMouseEventHandled && platformFrame)
		platformFrame->setMouseCapture (true);
	return result;
}

//------------------------------------------------------------------------
CMouseEventResult CFrame::platformOnMouseMoved (CPoint& where, const CButtonState& buttons)
{
	auto guard = shared (this);
	if (modalView)
	{
		auto modal = shared (modalView);
		CPoint p (where);
		modal->frameToLocal (p);
		return modal->onMouseMoved (p, buttons);
	}
	CPoint p (where);
	return onMouseMoved (p, buttons);
}

//------------------------------------------------------------------------
CMouseEventResult CFrame::platformOnMouseUp (CPoint& where, const CButtonState& buttons)
{
	auto guard = shared (this);
	if (modalView)
	{
		auto modal = shared (modalView);
		CPoint p (where);
		modal->frameToLocal (p);
		if (platformFrame)
			platformFrame->setMouseCapture (false);
		return modal->onMouseUp (p, buttons);
	}
	CPoint p (where);
	const CMouseEventResult result = onMouseUp (p, buttons);
	if (platformFrame)
		platformFrame->setMouseCapture (false);
	return result;
}

//------------------------------------------------------------------------
CMouseEventResult CFrame::platformOnMouseExited (CPoint&, const CButtonState&)
{
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
bool CFrame::platformOnMouseWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                   const CButtonState& buttons)
{
	auto guard = shared (this);
	if (modalView)
		return true; // nothing under a popped-up list scrolls
	return onWheel (where, axis, distance, buttons);
}

//------------------------------------------------------------------------
bool CFrame::platformOnKeyDown (VstKeyCode& keyCode)
{
	auto guard = shared (this);
	return onKeyDown (keyCode) == 1;
}

//------------------------------------------------------------------------
bool CFrame::platformOnKeyUp (VstKeyCode& keyCode)
{
	auto guard = shared (this);
	return onKeyUp (keyCode) == 1;
}

//------------------------------------------------------------------------
void CFrame::platformOnActivate (bool state)
{
	// The window lost the keyboard: a text being edited is committed.
	if (!state)
		setFocusView (nullptr);
}

} // namespace VSTGUI
