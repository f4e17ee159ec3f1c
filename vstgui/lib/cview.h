// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The base of every view. A view's size is in its parent container's
// coordinates; mouse positions handed to a view are in the same system.
//------------------------------------------------------------------------
#pragma once

#include "cbitmap.h"
#include "cdrawcontext.h"
#include "crect.h"
#include "iviewlistener.h"

#include <algorithm>
#include <vector>

namespace VSTGUI {

class CFrame;
class CViewContainer;
class IController;
class UIViewFactory;

class CView : public CBaseObject
{
public:
	explicit CView (const CRect& size);
	~CView () noexcept override;

	/** The last reference going: tells the listeners (viewWillDelete) and
	    runs beforeDelete while the object is still whole. */
	void forget () override;

	//--- drawing ---
	virtual void draw (CDrawContext* context);
	/** Draws the part of the view inside updateRect (parent coordinates). */
	virtual void drawRect (CDrawContext* context, const CRect& updateRect);
	virtual bool checkUpdate (const CRect& updateRect) const { return updateRect.rectOverlap (size); }
	/** Whether the view's drawing covers all of area (parent coordinates)
	    with opaque pixels: its container then draws nothing below it there. */
	virtual bool hidesBelow (const CRect& area) const
	{
		(void)area;
		return false;
	}
	/** Marks the whole view for redrawing. */
	virtual void invalid () { invalidRect (size); }
	/** Marks rect (parent coordinates) for redrawing. */
	virtual void invalidRect (const CRect& rect);
	virtual void setDirty (bool state = true);
	bool isDirty () const { return dirty; }

	//--- events (where: parent coordinates) ---
	virtual CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseCancel ();
	virtual CMouseEventResult onMouseEntered (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseExited (CPoint& where, const CButtonState& buttons);
	virtual bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	                      const CButtonState& buttons);
	/** 1 when handled, -1 when not. */
	virtual int32_t onKeyDown (VstKeyCode& keyCode);
	virtual int32_t onKeyUp (VstKeyCode& keyCode);

	//--- focus ---
	virtual bool wantsFocus () const { return wantsFocusFlag; }
	void setWantsFocus (bool state) { wantsFocusFlag = state; }
	virtual void takeFocus ();
	virtual void looseFocus ();

	//--- geometry and look ---
	const CRect& getViewSize () const { return size; }
	virtual void setViewSize (const CRect& rect, bool invalid = true);
	const CRect& getMouseableArea () const { return mouseableArea; }
	virtual void setMouseableArea (const CRect& rect) { mouseableArea = rect; }
	CCoord getWidth () const { return size.getWidth (); }
	CCoord getHeight () const { return size.getHeight (); }
	/** Converts between this view's parent coordinates and the frame's. */
	CPoint& localToFrame (CPoint& point) const;
	CPoint& frameToLocal (CPoint& point) const;

	virtual void setVisible (bool state);
	bool isVisible () const { return visible; }
	virtual void setMouseEnabled (bool state) { mouseEnabled = state; }
	bool getMouseEnabled () const { return mouseEnabled; }
	virtual void setTransparency (bool state) { transparent = state; }
	bool getTransparency () const { return transparent; }
	virtual void setBackground (CBitmap* bitmap);
	CBitmap* getBackground () const { return background; }
	virtual void setAlphaValue (float alpha) { alphaValue = alpha; }
	float getAlphaValue () const { return alphaValue; }

	//--- hierarchy ---
	/** Called when the view is placed into a container that is part of an
	    open frame. */
	virtual bool attached (CView* parent);
	/** Called when the view leaves its attached parent. */
	virtual bool removed (CView* parent);
	bool isAttached () const { return attachedFlag; }
	CView* getParentView () const { return parentView; }
	CFrame* getFrame () const { return parentFrame; }
	void setParentView (CView* parent) { parentView = parent; }
	void setParentFrame (CFrame* frame) { parentFrame = frame; }
	virtual CViewContainer* asViewContainer () { return nullptr; }

	//--- listeners ---
	void registerViewListener (IViewListener* listener);
	void unregisterViewListener (IViewListener* listener);

	/** The sub-controller a description put on this view; the view owns it
	    and deletes it in beforeDelete, before any child goes. */
	void setViewController (IController* controller);
	IController* getViewController () const { return viewController; }

protected:
	/** Runs once, when the last reference goes, before the destructor. */
	virtual void beforeDelete ();
	/** Calls proc for each listener; one that unregisters meanwhile (it may
	    be gone) is skipped. */
	template <class Proc>
	void forEachViewListener (Proc proc)
	{
		auto copy = viewListeners;
		for (auto* l : copy)
			if (std::find (viewListeners.begin (), viewListeners.end (), l) != viewListeners.end ())
				proc (l);
	}

	CRect size;
	CRect mouseableArea;

private:
	std::vector<IViewListener*> viewListeners;
	SharedPointer<CBitmap> background;
	CView* parentView {nullptr};
	CFrame* parentFrame {nullptr};
	IController* viewController {nullptr};
	float alphaValue {1.f};
	bool dirty {false};
	bool visible {true};
	bool mouseEnabled {true};
	bool transparent {false};
	bool attachedFlag {false};
	bool wantsFocusFlag {false};

	friend class UIViewFactory;
	IdStringPtr viewClassName {nullptr}; // the description class it was built as
};

} // namespace VSTGUI
