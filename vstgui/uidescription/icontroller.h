// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A controller of views built from a description: the editor itself, or a
// sub-controller that takes its place inside one container.
//------------------------------------------------------------------------
#pragma once

#include "../lib/iviewlistener.h"

namespace VSTGUI {

class CView;
class UIAttributes;
class IUIDescription;

class IController : public IControlListener
{
public:
	/** The tag for a control-tag name; registeredTag is what the
	    description's control-tags list gives (-1 when none). */
	virtual int32_t getTagForName (UTF8StringPtr /*name*/, int32_t registeredTag) const
	{
		return registeredTag;
	}
	/** The listener for a control with that tag name. */
	virtual IControlListener* getControlListener (UTF8StringPtr /*controlTagName*/) { return this; }
	/** A view of the controller's own making, or none. */
	virtual CView* createView (const UIAttributes& /*attributes*/,
	                           const IUIDescription* /*description*/)
	{
		return nullptr;
	}
	/** Called for each view built in the controller's scope, after the views
	    inside it; returns the view to keep (normally the same). */
	virtual CView* verifyView (CView* view, const UIAttributes& /*attributes*/,
	                           const IUIDescription* /*description*/)
	{
		return view;
	}
	/** A controller for a "sub-controller" attribute; the caller owns it. */
	virtual IController* createSubController (UTF8StringPtr /*name*/,
	                                          const IUIDescription* /*description*/)
	{
		return nullptr;
	}
};

} // namespace VSTGUI
