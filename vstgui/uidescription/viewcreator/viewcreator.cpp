// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "CView": origin, size, transparency, mouse and background bitmap.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/cview.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Applies and reports the attributes every CView carries: position and size, transparency, mouse
// handling and background bitmap. Its base name is null, the only one among these creators. Unlike
// the others, apply and getAttributeValue accept any CView without a type check, and apply always
// returns true.
struct ViewCreator : ViewCreatorBase
{
	ViewCreator ()
	: ViewCreatorBase ({{"origin", kPointType},
	                    {"size", kPointType},
	                    {"transparent", kBooleanType},
	                    {"mouse-enabled", kBooleanType},
	                    {"bitmap", kBitmapType}})
	{
	}

	IdStringPtr getViewName () const override { return "CView"; }
	IdStringPtr getBaseViewName () const override { return nullptr; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		return new CView (CRect (0, 0, 0, 0));
	}

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
	{
		CPoint origin, size;
		const bool hasOrigin = attributes.getPointAttribute ("origin", origin);
		const bool hasSize = attributes.getPointAttribute ("size", size);
		// Origin and size are merged into the current rect, each keeping the other's part. A view
		// at (10, 10, 60, 40) given only "size" 100, 20 becomes (10, 10, 110, 30) and keeps its
		// top-left corner.
		if (hasOrigin || hasSize)
		{
			CRect r (view->getViewSize ());
			if (hasOrigin)
				r.moveTo (origin);
			if (hasSize)
				r.setSize (size);
			view->setViewSize (r, false);
			// The clickable area is set to the same rect, so it follows every move or resize made
			// here.
			view->setMouseableArea (r);
		}
		bool b;
		if (attributes.getBooleanAttribute ("transparent", b))
			view->setTransparency (b);
		if (attributes.getBooleanAttribute ("mouse-enabled", b))
			view->setMouseEnabled (b);
		CBitmap* bitmap;
		if (stringToBitmap (attributes.getAttributeValue ("bitmap"), bitmap, description))
			view->setBackground (bitmap);
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription* description) const override
	{
		if (name == "origin")
			value = UIAttributes::pointToString (view->getViewSize ().getTopLeft ());
		else if (name == "size")
			value = UIAttributes::pointToString (view->getViewSize ().getSize ());
		else if (name == "transparent")
			value = UIAttributes::boolToString (view->getTransparency ());
		else if (name == "mouse-enabled")
			value = UIAttributes::boolToString (view->getMouseEnabled ());
		else if (name == "bitmap")
			value = bitmapToString (view->getBackground (), description);
		else
			return false;
		return true;
	}
};

} // namespace

void registerViewCreators ()
{
	static Registered<ViewCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI
