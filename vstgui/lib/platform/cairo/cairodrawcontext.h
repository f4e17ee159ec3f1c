// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The draw context on a cairo surface (an image offscreen, an xcb surface
// in a window). Coordinates are points; the scale factor maps them to the
// surface's pixels.
//------------------------------------------------------------------------
#pragma once

#include "../../cdrawcontext.h"

#include <cairo.h>

namespace VSTGUI {

class CairoDrawContext : public CDrawContext
{
public:
	/** Draws into surface until destroyed, then flushes it. */
	CairoDrawContext (cairo_surface_t* surface, double scaleFactor);
	~CairoDrawContext () noexcept override;

	cairo_t* getCairo () const { return cr; }

	void drawLine (const CPoint& start, const CPoint& end) override;
	void drawRect (const CRect& rect, CDrawStyle style = kDrawStroked) override;
	void drawRoundRect (const CRect& rect, CCoord radius, CDrawStyle style = kDrawStroked) override;
	void drawEllipse (const CRect& rect, CDrawStyle style = kDrawStroked) override;
	void drawArc (const CRect& rect, float startAngle, float endAngle,
	              CDrawStyle style = kDrawStroked) override;
	void drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint (),
	                 float alpha = 1.f) override;
	void drawString (const UTF8String& string, const CRect& rect, CHoriTxtAlign hAlign = kCenterText,
	                 bool antialias = true) override;
	CCoord getStringWidth (const UTF8String& string) override;
	void drawGraphicsPath (const CGraphicsPath& path, CDrawStyle style = kDrawStroked) override;
	void clearRect (const CRect& rect) override;
	void drawLayer (SharedPointer<CBaseObject>& layer, uint64_t key, const CRect& area,
	                const std::function<void (CDrawContext*)>& paint, bool replace = false) override;

protected:
	void stateChanged () override;

private:
	void applyState ();
	void setSourceColor (const CColor& color);
	void applyLineAndMode ();
	/** Half a device pixel when a stroke of the current width would
	    otherwise straddle two pixel rows. */
	CCoord strokeAlignment () const;
	void selectFont (bool antialias);
	void fillOrStroke (CDrawStyle style);

	cairo_t* cr;
	cairo_font_options_t* fontOptions;
	// The clip and offset cairo has now.
	bool stateApplied {false};
	CRect appliedClip;
	CPoint appliedOffset;
};

} // namespace VSTGUI
