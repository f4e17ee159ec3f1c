// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A view holding child views, drawn and hit in declaration order (later
// children on top). Children's sizes are relative to the container's
// top-left corner. The container owns one reference to each child.
//------------------------------------------------------------------------
#pragma once

#include "cview.h"

#include <functional>

namespace VSTGUI {

class CViewContainer : public CView
{
public:
	explicit CViewContainer (const CRect& size);
	~CViewContainer () noexcept override;

	/** Takes over the caller's reference to view. */
	virtual bool addView (CView* view);
	virtual bool removeView (CView* view, bool withForget = true);
	virtual bool removeAll (bool withForget = true);
	uint32_t getNbViews () const { return static_cast<uint32_t> (children.size ()); }
	CView* getView (uint32_t index) const;
	bool isChild (CView* view, bool deep = false) const;
	void forEachChild (const std::function<void (CView*)>& proc) const;
	/** The topmost visible, mouse-enabled child under where (container's
	    parent coordinates); with deep, the innermost view. */
	CView* getViewAt (const CPoint& where, bool deep = false, bool mustbeMouseEnabled = true) const;

	void setBackgroundColor (const CColor& color);
	const CColor& getBackgroundColor () const { return backgroundColor; }

	//--- CView ---
	void draw (CDrawContext* context) override;
	void drawRect (CDrawContext* context, const CRect& updateRect) override;
	/** When one of the children hides it. */
	bool hidesBelow (const CRect& area) const override;
	virtual void drawBackgroundRect (CDrawContext* context, const CRect& updateRect);
	/** The background image covers the background colour entirely here. */
	bool backgroundHidesColour (CDrawContext* context) const;
	void invalidRect (const CRect& rect) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseCancel () override;
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override;
	bool attached (CView* parent) override;
	bool removed (CView* parent) override;
	CViewContainer* asViewContainer () override { return this; }

protected:
	/** Deletes the view controller first (children still alive), then
	    removes and releases the children. */
	void beforeDelete () override;

	std::vector<CView*> children;
	CColor backgroundColor {kTransparentCColor};
	CView* mouseDownView {nullptr};
};

} // namespace VSTGUI
