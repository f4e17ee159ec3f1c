// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Observers of a view's life and of a control's value.
//------------------------------------------------------------------------
#pragma once

#include "vstguibase.h"

namespace VSTGUI {

class CView;
class CControl;

class IViewListener
{
public:
	virtual ~IViewListener () noexcept = default;
	virtual void viewSizeChanged (CView* view, const struct CRect& oldSize) = 0;
	virtual void viewAttached (CView* view) = 0;
	virtual void viewRemoved (CView* view) = 0;
	virtual void viewLostFocus (CView* view) = 0;
	virtual void viewTookFocus (CView* view) = 0;
	/** The view is about to be destroyed: forget it. */
	virtual void viewWillDelete (CView* view) = 0;
};

/** Empty bodies for every notification. */
class ViewListenerAdapter : public IViewListener
{
public:
	void viewSizeChanged (CView*, const struct CRect&) override {}
	void viewAttached (CView*) override {}
	void viewRemoved (CView*) override {}
	void viewLostFocus (CView*) override {}
	void viewTookFocus (CView*) override {}
	void viewWillDelete (CView*) override {}
};

class IControlListener
{
public:
	virtual ~IControlListener () noexcept = default;
	virtual void valueChanged (CControl* control) = 0;
	virtual int32_t controlModifierClicked (CControl* /*control*/, CButtonState /*button*/) { return 0; }
	virtual void controlBeginEdit (CControl* /*control*/) {}
	virtual void controlEndEdit (CControl* /*control*/) {}
	virtual void controlTagWillChange (CControl* /*control*/) {}
	virtual void controlTagDidChange (CControl* /*control*/) {}
};

} // namespace VSTGUI
