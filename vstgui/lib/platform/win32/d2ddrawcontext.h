// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The draw context on Direct2D: any render target (a window's, a WIC
// bitmap's, a device context's), points scaled to its pixels by a world
// transform, the clip as an axis-aligned clip, text through DirectWrite.
//------------------------------------------------------------------------
#pragma once

#include "../../cdrawcontext.h"
#include "d2dfont.h"

namespace VSTGUI {

class D2DDrawContext : public CDrawContext
{
public:
	/** targetId: nextRenderTargetId () of the target, for bitmap uploads. */
	D2DDrawContext (ID2D1RenderTarget* target, uint64_t targetId, double scaleFactor);
	~D2DDrawContext () noexcept override;

	/** Starts drawing; everything is clipped to clip (points) from here. */
	void beginDraw (const CRect& clip);
	/** Ends drawing: D2DERR_RECREATE_TARGET when the target must be made
	    anew (its device was lost). */
	HRESULT endDraw ();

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

protected:
	void stateChanged () override;

private:
	ID2D1SolidColorBrush* brush (const CColor& color);
	void applyClip ();
	void applyTransform ();
	void applyAntialias ();
	CCoord strokeAlignment () const;
	void fillOrStroke (ID2D1Geometry* geometry, CDrawStyle style);
	ComPtr<IDWriteTextLayout> makeLayout (const UTF8String& string, double scale,
	                                      const D2DFont*& font);

	ComPtr<ID2D1RenderTarget> target;
	uint64_t targetId;
	ComPtr<ID2D1SolidColorBrush> solidBrush;
	bool drawing {false};
	bool clipPushed {false};
};

} // namespace VSTGUI
