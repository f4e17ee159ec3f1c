// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The root view between the platform window and the views.
//------------------------------------------------------------------------
#include "cframe.h"

#include "cfocusnavigation.h"
#include "controls/ctextedit.h"
#include "platform/platformfactory.h"

namespace VSTGUI {

//------------------------------------------------------------------------
CFrame::CFrame (const CRect& size) : CViewContainer (size)
{
	// The root is its own parent frame; attached() below hands this same frame down to the
	// children.
	setParentFrame (this);
}

//------------------------------------------------------------------------
bool CFrame::open (void* parent, PlatformType type, double factor)
{
	// An open frame refuses a second open and keeps its window and its scale.
	if (platformFrame)
		return false;
	// Stored first, so that if the platform cannot make a window, getScaleFactor still returns the
	// factor asked for.
	scaleFactor = factor;
	platformFrame = getPlatformFactory ().createFrame (this, size, parent, type, factor);
	if (!platformFrame)
		return false;
	// Attaching waits for the platform window, and the full invalidation must follow it:
	// invalidRect drops every rectangle while there is no platform frame.
	attached (this);
	invalid ();
	return true;
}

//------------------------------------------------------------------------
void CFrame::close ()
{
	// The guard keeps the frame alive to the end of this method, since forget() below drops the
	// frame's own reference and may be the last one.
	auto guard = shared (this);
	// The focus is let go first, while the focused view is still attached, so its looseFocus runs
	// before the views are removed.
	setFocusView (nullptr);
	// Each view is taken out of the window and released; a container
	// deletes its sub-controller before its children.
	removeAll (true);
	if (isAttached ())
		CView::removed (nullptr);
	// The window goes before the reference is dropped; from here isOpen is false and invalidRect
	// does nothing.
	platformFrame = nullptr;
	forget ();
}

//------------------------------------------------------------------------
void CFrame::beforeDelete ()
{
	// The raw pointers are cleared before the container tears down its children, so nothing
	// reaches a view being deleted through them during that teardown.
	focusView = nullptr;
	modalView = nullptr;
	valueBox = valueBoxOwner = nullptr;
	CViewContainer::beforeDelete ();
	platformFrame = nullptr;
}

//------------------------------------------------------------------------
bool CFrame::attached (CView* /*parent*/)
{
	// The root: its own frame, no parent view.
	const bool result = CViewContainer::attached (this);
	// The container's attached takes the frame itself as the parent; the root keeps no parent
	// view.
	setParentView (nullptr);
	return result;
}

//------------------------------------------------------------------------
void CFrame::setScaleFactor (double factor)
{
	// A zero or negative factor is ignored, leaving the current scale.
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
	// The container's own setViewSize, not this class's override, so the window is not resized
	// here and again by setSizeAndScaleFactor below.
	CViewContainer::setViewSize (rect, true);
	if (platformFrame)
		platformFrame->setSizeAndScaleFactor (rect, factor);
	invalid ();
}

//------------------------------------------------------------------------
void CFrame::platformOnScaleFactorChanged (double factor)
{
	// The handler picks the factor and applies it itself; without one the system's factor is
	// applied, still subject to setScaleFactor's check for positive values.
	if (scaleFactorChanged)
		scaleFactorChanged (factor);
	else
		setScaleFactor (factor);
}

//------------------------------------------------------------------------
double CFrame::getScaleFactor () const
{
	// While open, the platform's factor wins; before open, or after a failed open, the stored one
	// is returned.
	return platformFrame ? platformFrame->getScaleFactor () : scaleFactor;
}

//------------------------------------------------------------------------
void CFrame::setFocusView (CView* view)
{
	// Refocusing the same view does nothing, so that view gets no looseFocus and takeFocus pair.
	if (view == focusView)
		return;
	auto guard = shared (this);
	// Focusing anything other than the keyboard-opened value box forgets that box's pairing, so a
	// later endFocus will not send the focus back to the control.
	if (view != valueBox)
		valueBox = valueBoxOwner = nullptr;
	// The ring is invalidated around the old view here and around the new one below, because
	// invalidFocusRing measures whichever view focusView holds.
	invalidFocusRing ();
	CView* old = focusView;
	// focusView changes before the old view loses focus, so a setFocusView made inside looseFocus
	// is the one that stands; the check after it stops this call from overriding that choice.
	focusView = view;
	if (old)
		old->looseFocus ();
	// The old view may have handed the focus on while it went.
	if (focusView != view)
		return;
	invalidFocusRing ();
	// The platform window takes the keyboard before the view does; with no view the platform
	// releases the keyboard.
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
void CFrame::endFocus (CView* view)
{
	// Only the current focus view can end the focus; a late call from a view that has already lost
	// it is ignored.
	if (!view || view != focusView)
		return;
	// For example, Return on a focused knob opens its value box; committing the box calls endFocus
	// and the knob is focused again, provided it is still attached. A box focused by a click has
	// no owner recorded, so the focus is simply cleared.
	CView* owner = view == valueBox ? valueBoxOwner : nullptr;
	setFocusView (owner && owner->isAttached () ? owner : nullptr);
}

//------------------------------------------------------------------------
bool CFrame::advanceNextFocusView (CView* from, bool backwards)
{
	CView* next = FocusNavigation::nextFocusView (this, from, backwards);
	if (!next)
		return false;
	setFocusView (next);
	return true;
}

//------------------------------------------------------------------------
bool CFrame::platformWantsTab () const
{
	// Tab is claimed from the platform only when there is another stop to go to; const_cast
	// because nextFocusView takes a non-const frame.
	return FocusNavigation::nextFocusView (const_cast<CFrame*> (this), focusView, false) != nullptr;
}

//------------------------------------------------------------------------
void CFrame::onViewRemoved (CView* view)
{
	// Each raw pointer naming the leaving view is cleared, so no later event reaches it. The ring
	// is invalidated while focusView still names it, since its rectangle comes from that view.
	if (view == focusView)
	{
		invalidFocusRing ();
		focusView = nullptr;
	}
	if (view == modalView)
		modalView = nullptr;
	// Losing either the box or its control drops the pair together.
	if (view == valueBox || view == valueBoxOwner)
		valueBox = valueBoxOwner = nullptr;
	if (view == mouseDownView)
		mouseDownView = nullptr;
}

//------------------------------------------------------------------------
void CFrame::setFocusDrawingEnabled (bool state)
{
	if (focusDrawing == state)
		return;
	// Invalidated before and after the change: invalidFocusRing does nothing while no ring is
	// shown, so the first call covers turning it off and the second turning it on.
	invalidFocusRing ();
	focusDrawing = state;
	invalidFocusRing ();
}

//------------------------------------------------------------------------
void CFrame::setFocusColor (const CColor& color)
{
	focusColor = color;
	invalidFocusRing ();
}

//------------------------------------------------------------------------
void CFrame::setFocusWidth (CCoord width)
{
	invalidFocusRing ();
	// Widths below half a point are raised to it, so 0 or a negative width gives 0.5; the ring is
	// invalidated at the old width and again at the new.
	focusWidth = std::max (width, 0.5);
	invalidFocusRing ();
}

//------------------------------------------------------------------------
bool CFrame::isFocusRingShown () const
{
	return focusDrawing && keyboardInUse && focusView && focusView->isVisible () && focusView->isAttached ();
}

//------------------------------------------------------------------------
void CFrame::showFocusRing (bool state)
{
	if (keyboardInUse == state)
		return;
	invalidFocusRing ();
	keyboardInUse = state;
	invalidFocusRing ();
}

//------------------------------------------------------------------------
CRect CFrame::focusRingRect () const
{
	// Just outside the view, so the view's own drawing never covers it.
	CRect r (focusView->getViewSize ());
	// The view's rectangle is moved by its origin in frame coordinates, then grown by half the
	// stroke plus one point: with the default width 2 it sits 2 points outside the view on each
	// side.
	CPoint origin;
	focusView->localToFrame (origin);
	r.offset (origin);
	r.inset (-(focusWidth / 2. + 1.), -(focusWidth / 2. + 1.));
	return r;
}

//------------------------------------------------------------------------
void CFrame::invalidFocusRing ()
{
	if (!isFocusRingShown ())
		return;
	CRect r (focusRingRect ());
	// Grown once more by the same amount, covering the stroke's outer half and its antialiased
	// edge: with width 2 the invalidated area reaches 4 points beyond the view.
	r.inset (-(focusWidth / 2. + 1.), -(focusWidth / 2. + 1.));
	invalidRect (r);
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
	// Clipped to the frame's own area from the origin; a rectangle wholly outside it is not passed
	// to the platform.
	r.bound (CRect (0, 0, size.getWidth (), size.getHeight ()));
	if (!r.isEmpty ())
		platformFrame->invalidRect (r);
}

//------------------------------------------------------------------------
int32_t CFrame::onKeyDown (VstKeyCode& keyCode)
{
	// The frame and the focused view are both held for the call, so either may be removed while
	// the key is handled without being deleted under it.
	auto guard = shared (this);
	if (focusView)
	{
		auto view = shared (focusView);
		// Read before the key is passed on, since a key such as Return may end the editing.
		const bool typing = FocusNavigation::isEditingText (view);
		if (view->onKeyDown (keyCode) == 1)
		{
			// Typing into a box shows no ring; a control's own key does.
			if (!typing)
				showFocusRing (true);
			return 1;
		}
	}
	// A popped-up list keeps the keyboard to itself until it closes.
	if (modalView)
		return -1;
	// The editor-wide keys come after the focus view's own: a menu's Space
	// opens its list, a preset bar button's Space presses it.
	if (keyboardHook && keyboardHook->onKeyDown (keyCode, this) == 1)
		return 1;
	// A key that neither the view, the hook nor navigation used is reported unused (-1).
	if (onNavigationKey (keyCode) != 1)
		return -1;
	showFocusRing (true);
	return 1;
}

//------------------------------------------------------------------------
int32_t CFrame::onNavigationKey (const VstKeyCode& keyCode)
{
	const unsigned char modifier = keyCode.modifier;
	// Tab with no modifier or with Shift alone; Shift moves backwards. Tab with any other modifier
	// falls through to the checks below.
	if (keyCode.virt == VKEY_TAB && (modifier & ~MODIFIER_SHIFT) == 0)
		return advanceNextFocusView (focusView, modifier == MODIFIER_SHIFT) ? 1 : -1;
	// A text being edited keeps every other key to itself or the host.
	if (!focusView || FocusNavigation::isEditingText (focusView))
		return -1;
	if (auto* control = dynamic_cast<CControl*> (focusView))
	{
		const bool opensBox = keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER || keyCode.virt == VKEY_F2;
		if (opensBox && modifier == 0)
		{
			CView* box = FocusNavigation::findValueBox (this, control);
			if (!box)
				return -1;
			setFocusView (box);
			// The pair is recorded only if the box still holds the focus; it is set after
			// setFocusView because the box was not yet valueBox when that call cleared the old
			// pair.
			if (focusView == box)
			{
				valueBox = box;
				valueBoxOwner = control;
			}
			return 1;
		}
		if (FocusNavigation::applyControlKey (control, keyCode))
			return 1;
	}
	// Escape ends keyboard navigation; the next one is the host's.
	if (keyCode.virt == VKEY_ESCAPE && modifier == 0)
	{
		// Escape with a focus view clears it; a second Escape finds no focus view and returns -1
		// above.
		setFocusView (nullptr);
		return 1;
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
	// The ring is drawn after the views, over them, and only where the redraw rectangle comes near
	// its stroke.
	if (!isFocusRingShown ())
		return;
	const CRect ring (focusRingRect ());
	CRect outer (ring);
	outer.inset (-focusWidth, -focusWidth);
	if (!outer.rectOverlap (rect))
		return;
	// The clip, mode, width and colour set for the ring are restored afterwards so they do not
	// carry into later drawing.
	context->saveGlobalState ();
	context->setClipRect (rect);
	context->setDrawMode (kAntiAliasing);
	context->setLineWidth (focusWidth);
	context->setFrameColor (focusColor);
	context->drawRoundRect (ring, 3., kDrawStroked);
	context->restoreGlobalState ();
}

//------------------------------------------------------------------------
CMouseEventResult CFrame::platformOnMouseDown (CPoint& where, const CButtonState& buttons)
{
	auto guard = shared (this);
	// While a modal view is set it takes every press, in its own coordinates, and nothing else
	// sees it.
	if (modalView)
	{
		auto modal = shared (modalView);
		CPoint p (where);
		modal->frameToLocal (p);
		return modal->onMouseDown (p, buttons);
	}
	// The mouse is in use: the focus ring goes until the next key.
	showFocusRing (false);
	if (mouseObserver && mouseObserver->onMouseDown (this, where, buttons) == kMouseEventHandled)
		return kMouseEventHandled;

	// A left click gives the view under it that wants the keyboard the
	// focus (a text edit takes it itself, once it has seen the click).
	CView* clicked = nullptr;
	if (buttons.isLeftButton ())
	{
		// From the deepest view under the point up towards the frame, the first that wants focus
		// is taken.
		for (CView* v = getViewAt (where, true, true); v && v != this; v = v->getParentView ())
			if (v->wantsFocus ())
			{
				clicked = v;
				break;
			}
	}
	if (clicked)
	{
		if (clicked != focusView && FocusNavigation::takesFocusOnClick (clicked))
			setFocusView (clicked);
	}
	// A click outside the focus view ends its editing.
	else if (focusView)
	{
		// A click landing on no focus-taking view clears the focus only when it falls outside the
		// focus view's rectangle in frame coordinates.
		CRect focusRect (focusView->getViewSize ());
		CPoint origin;
		focusView->localToFrame (origin);
		focusRect.offset (origin);
		if (!focusRect.pointInside (where))
			setFocusView (nullptr);
	}

	CPoint p (where);
	const CMouseEventResult result = onMouseDown (p, buttons);
	// A press a view handled captures the mouse, so its moves and release arrive even outside the
	// window; platformOnMouseUp releases it.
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
		// Capture is released before the modal view handles the release, since that handler may
		// end the modal state.
		if (platformFrame)
			platformFrame->setMouseCapture (false);
		return modal->onMouseUp (p, buttons);
	}
	CPoint p (where);
	const CMouseEventResult result = onMouseUp (p, buttons);
	// Released whatever the views returned, so a press that captured the mouse always ends its
	// capture.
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
