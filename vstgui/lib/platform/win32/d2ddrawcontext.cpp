// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Drawing with Direct2D and DirectWrite. The geometry follows the other
// backends exactly (strokes inside rectangles, half-pixel alignment of odd
// strokes, the baseline from the font's ascent and descent), so a view
// looks the same on every platform.
//------------------------------------------------------------------------
#include "d2ddrawcontext.h"

#include "../../cbitmap.h"
#include "d2dbitmap.h"
#include "win32factory.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Far beyond any window, yet exact in single precision after scaling.
CCoord clampCoordinate (CCoord c)
{
	return std::min (std::max (c, -1.e6), 1.e6);
}

D2D1_RECT_F toRectF (const CRect& r)
{
	return D2D1::RectF (static_cast<float> (r.left), static_cast<float> (r.top),
	                    static_cast<float> (r.right), static_cast<float> (r.bottom));
}

D2D1_POINT_2F toPointF (CCoord x, CCoord y)
{
	return D2D1::Point2F (static_cast<float> (x), static_cast<float> (y));
}

D2D1_POINT_2F pointOnEllipse (const CPoint& center, CCoord rx, CCoord ry, double radians)
{
	return toPointF (center.x + rx * std::cos (radians), center.y + ry * std::sin (radians));
}

/** Adds the arc of the ellipse from start, sweeping clockwise, as cubic
    Bezier curves of at most a quarter turn each (off the true ellipse by
    less than 0.03 % of its radius). The geometry sink's own arc segment is
    not used: Wine's Direct2D draws it as a straight line. */
void addArc (ID2D1GeometrySink* sink, const CPoint& center, CCoord rx, CCoord ry, double startDegrees,
             double sweepDegrees)
{
	const int segments = std::max (1, static_cast<int> (std::ceil (sweepDegrees / 90. - 1e-9)));
	const double step = sweepDegrees / segments * kPi / 180.;
	const double k = 4. / 3. * std::tan (step / 4.);
	double a0 = startDegrees * kPi / 180.;
	for (int i = 0; i < segments; ++i)
	{
		const double a1 = a0 + step;
		const double c0 = std::cos (a0), s0 = std::sin (a0);
		const double c1 = std::cos (a1), s1 = std::sin (a1);
		sink->AddBezier (D2D1::BezierSegment (
		    toPointF (center.x + rx * (c0 - k * s0), center.y + ry * (s0 + k * c0)),
		    toPointF (center.x + rx * (c1 + k * s1), center.y + ry * (s1 - k * c1)),
		    pointOnEllipse (center, rx, ry, a1)));
		a0 = a1;
	}
}

} // namespace

//------------------------------------------------------------------------
D2DDrawContext::D2DDrawContext (ID2D1RenderTarget* renderTarget, uint64_t targetId, double scaleFactor)
: CDrawContext (scaleFactor), targetId (targetId)
{
	renderTarget->AddRef ();
	*target.put () = renderTarget;
}

//------------------------------------------------------------------------
D2DDrawContext::~D2DDrawContext () noexcept
{
	if (drawing)
		endDraw ();
}

//------------------------------------------------------------------------
void D2DDrawContext::beginDraw (const CRect& clip)
{
	target->BeginDraw ();
	drawing = true;
	// Grey text antialiasing: the same text on a window, a bitmap with
	// transparent pixels and a device context.
	target->SetTextAntialiasMode (D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
	setClipRect (clip);
}

//------------------------------------------------------------------------
HRESULT D2DDrawContext::endDraw ()
{
	if (!drawing)
		return S_OK;
	if (clipPushed)
	{
		target->PopAxisAlignedClip ();
		clipPushed = false;
	}
	drawing = false;
	return target->EndDraw ();
}

//------------------------------------------------------------------------
void D2DDrawContext::stateChanged ()
{
	if (drawing)
		applyClip ();
}

//------------------------------------------------------------------------
void D2DDrawContext::applyClip ()
{
	if (clipPushed)
		target->PopAxisAlignedClip ();
	const CRect& clip = getState ().clip;
	const double scale = getScaleFactor ();
	target->SetTransform (D2D1::Matrix3x2F::Scale (static_cast<float> (scale),
	                                               static_cast<float> (scale)));
	// Antialiased edges where a clip in points ends inside a pixel, as the
	// other backends do.
	target->PushAxisAlignedClip (
	    toRectF (CRect (clampCoordinate (clip.left), clampCoordinate (clip.top),
	                    clampCoordinate (clip.right), clampCoordinate (clip.bottom))),
	    D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
	clipPushed = true;
	applyTransform ();
}

//------------------------------------------------------------------------
void D2DDrawContext::applyTransform ()
{
	const CPoint& offset = getOffset ();
	const auto scale = static_cast<float> (getScaleFactor ());
	target->SetTransform (
	    D2D1::Matrix3x2F::Translation (static_cast<float> (offset.x), static_cast<float> (offset.y)) *
	    D2D1::Matrix3x2F::Scale (scale, scale));
}

//------------------------------------------------------------------------
void D2DDrawContext::applyAntialias ()
{
	target->SetAntialiasMode ((getDrawMode () & kAntiAliasing) ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE
	                                                           : D2D1_ANTIALIAS_MODE_ALIASED);
}

//------------------------------------------------------------------------
ID2D1SolidColorBrush* D2DDrawContext::brush (const CColor& color)
{
	const D2D1_COLOR_F c =
	    D2D1::ColorF (static_cast<float> (color.normRed ()), static_cast<float> (color.normGreen ()),
	                  static_cast<float> (color.normBlue ()),
	                  static_cast<float> (color.normAlpha () * getGlobalAlpha ()));
	if (!solidBrush)
		target->CreateSolidColorBrush (c, solidBrush.put ());
	else
		solidBrush->SetColor (c);
	return solidBrush.get ();
}

//------------------------------------------------------------------------
CCoord D2DDrawContext::strokeAlignment () const
{
	// Half a device pixel when a stroke of this width would otherwise
	// straddle two pixel rows.
	const double devicePixels = std::round (getLineWidth () * getScaleFactor ());
	if (static_cast<int64_t> (devicePixels) % 2 == 1)
		return 0.5 / getScaleFactor ();
	return 0.;
}

//------------------------------------------------------------------------
void D2DDrawContext::fillOrStroke (ID2D1Geometry* geometry, CDrawStyle style)
{
	if (style != kDrawStroked)
		target->FillGeometry (geometry, brush (getFillColor ()));
	if (style != kDrawFilled)
		target->DrawGeometry (geometry, brush (getFrameColor ()), static_cast<float> (getLineWidth ()));
}

//------------------------------------------------------------------------
void D2DDrawContext::drawLine (const CPoint& start, const CPoint& end)
{
	if (!drawing)
		return;
	applyAntialias ();
	const CCoord a = strokeAlignment ();
	target->DrawLine (toPointF (start.x + a, start.y + a), toPointF (end.x + a, end.y + a),
	                  brush (getFrameColor ()), static_cast<float> (getLineWidth ()));
}

//------------------------------------------------------------------------
void D2DDrawContext::drawRect (const CRect& rect, CDrawStyle style)
{
	if (!drawing)
		return;
	applyAntialias ();
	CRect r (rect);
	r.normalize ();
	if (style != kDrawStroked)
		target->FillRectangle (toRectF (r), brush (getFillColor ()));
	if (style != kDrawFilled)
	{
		// The frame lies inside the rectangle.
		const CCoord half = getLineWidth () / 2.;
		r.inset (half, half);
		target->DrawRectangle (toRectF (r), brush (getFrameColor ()),
		                       static_cast<float> (getLineWidth ()));
	}
}

//------------------------------------------------------------------------
void D2DDrawContext::drawRoundRect (const CRect& rect, CCoord radius, CDrawStyle style)
{
	if (!drawing)
		return;
	applyAntialias ();
	CRect r (rect);
	r.normalize ();
	auto rounded = [] (const CRect& box, CCoord rad) {
		rad = std::max (0., std::min ({rad, box.getWidth () / 2., box.getHeight () / 2.}));
		return D2D1::RoundedRect (toRectF (box), static_cast<float> (rad), static_cast<float> (rad));
	};
	if (style != kDrawStroked)
		target->FillRoundedRectangle (rounded (r, radius), brush (getFillColor ()));
	if (style != kDrawFilled)
	{
		const CCoord half = getLineWidth () / 2.;
		r.inset (half, half);
		target->DrawRoundedRectangle (rounded (r, radius - half), brush (getFrameColor ()),
		                              static_cast<float> (getLineWidth ()));
	}
}

//------------------------------------------------------------------------
void D2DDrawContext::drawEllipse (const CRect& rect, CDrawStyle style)
{
	drawArc (rect, 0.f, 360.f, style);
}

//------------------------------------------------------------------------
void D2DDrawContext::drawArc (const CRect& rect, float startAngle, float endAngle, CDrawStyle style)
{
	if (!drawing)
		return;
	applyAntialias ();
	CRect r (rect);
	r.normalize ();
	if (r.isEmpty ())
		return;
	const CPoint center = r.getCenter ();
	const CCoord rx = r.getWidth () / 2.;
	const CCoord ry = r.getHeight () / 2.;
	if (std::abs (endAngle - startAngle) >= 360.f)
	{
		const auto ellipse = D2D1::Ellipse (toPointF (center.x, center.y), static_cast<float> (rx),
		                                    static_cast<float> (ry));
		if (style != kDrawStroked)
			target->FillEllipse (ellipse, brush (getFillColor ()));
		if (style != kDrawFilled)
			target->DrawEllipse (ellipse, brush (getFrameColor ()), static_cast<float> (getLineWidth ()));
		return;
	}
	// Clockwise from the start to the end angle, as far as it takes.
	double sweep = static_cast<double> (endAngle) - startAngle;
	while (sweep < 0.)
		sweep += 360.;
	if (sweep == 0.)
		return;
	ComPtr<ID2D1PathGeometry> path;
	ComPtr<ID2D1GeometrySink> sink;
	if (FAILED (getD2DFactory ()->CreatePathGeometry (path.put ())) || FAILED (path->Open (sink.put ())))
		return;
	const bool pie = style != kDrawStroked;
	const auto start = pointOnEllipse (center, rx, ry, startAngle * kPi / 180.);
	if (pie)
	{
		sink->BeginFigure (toPointF (center.x, center.y), D2D1_FIGURE_BEGIN_FILLED);
		sink->AddLine (start);
	}
	else
		sink->BeginFigure (start, D2D1_FIGURE_BEGIN_HOLLOW);
	addArc (sink.get (), center, rx, ry, startAngle, sweep);
	sink->EndFigure (pie ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
	if (FAILED (sink->Close ()))
		return;
	fillOrStroke (path.get (), style);
}

//------------------------------------------------------------------------
void D2DDrawContext::drawGraphicsPath (const CGraphicsPath& path, CDrawStyle style)
{
	if (!drawing || path.isEmpty ())
		return;
	applyAntialias ();
	ComPtr<ID2D1PathGeometry> geometry;
	ComPtr<ID2D1GeometrySink> sink;
	if (FAILED (getD2DFactory ()->CreatePathGeometry (geometry.put ())) ||
	    FAILED (geometry->Open (sink.put ())))
		return;
	sink->SetFillMode (D2D1_FILL_MODE_ALTERNATE);
	const bool filled = style != kDrawStroked;
	for (const CGraphicsPath::Subpath& subpath : path.getSubpaths ())
	{
		if (subpath.points.empty ())
			continue;
		const CPoint& first = subpath.points[0];
		sink->BeginFigure (toPointF (first.x, first.y),
		                   filled ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW);
		for (size_t i = 1; i < subpath.points.size (); ++i)
			sink->AddLine (toPointF (subpath.points[i].x, subpath.points[i].y));
		sink->EndFigure (subpath.closed || filled ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
	}
	if (FAILED (sink->Close ()))
		return;
	fillOrStroke (geometry.get (), style);
}

//------------------------------------------------------------------------
void D2DDrawContext::drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
	if (!drawing || !bitmap)
		return;
	auto* image = dynamic_cast<D2DBitmap*> (bitmap->getBestPlatformBitmapForScaleFactor (getScaleFactor ()));
	if (!image)
		return;
	ID2D1Bitmap* d2dBitmap = image->getD2DBitmap (target.get (), targetId);
	if (!d2dBitmap)
		return;
	const double imageScale = image->getScaleFactor ();
	// The part of the image under dest, cut to the image itself: nothing is
	// drawn beyond its edges.
	CRect source (offset.x, offset.y, offset.x + dest.getWidth (), offset.y + dest.getHeight ());
	const CRect bounds (0., 0., image->getPixelWidth () / imageScale,
	                    image->getPixelHeight () / imageScale);
	CRect visible (source);
	visible.bound (bounds);
	if (visible.isEmpty ())
		return;
	CRect to (visible);
	to.offset (dest.left - offset.x, dest.top - offset.y);
	const CRect sourcePixels (visible.left * imageScale, visible.top * imageScale,
	                          visible.right * imageScale, visible.bottom * imageScale);
	// One image pixel on one device pixel needs no filtering at all.
	const auto interpolation = imageScale == getScaleFactor ()
	                               ? D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR
	                               : D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
	const D2D1_RECT_F sourceRect = toRectF (sourcePixels);
	target->DrawBitmap (d2dBitmap, toRectF (to), alpha * getGlobalAlpha (), interpolation, &sourceRect);
}

//------------------------------------------------------------------------
ComPtr<IDWriteTextLayout> D2DDrawContext::makeLayout (const UTF8String& string, double scale,
                                                      const D2DFont*& font)
{
	ComPtr<IDWriteTextLayout> layout;
	font = getWin32Factory ().getFontCache ().getFont (getFont (), scale);
	IDWriteFactory* factory = getDWriteFactory ();
	if (!font || !factory)
		return layout;
	const std::wstring text = widen (string.getString ());
	factory->CreateTextLayout (text.data (), static_cast<UINT32> (text.size ()), font->format.get (),
	                           1.e6f, 1.e6f, layout.put ());
	return layout;
}

//------------------------------------------------------------------------
void D2DDrawContext::drawString (const UTF8String& string, const CRect& rect, CHoriTxtAlign hAlign,
                                 bool antialias)
{
	if (!drawing || string.empty ())
		return;
	// Text is laid out at its size in device pixels and drawn without the
	// scale transform: Wine's Direct2D renders small glyphs at their
	// unscaled size under a scaling transform, and Windows draws both ways
	// alike.
	const double scale = getScaleFactor ();
	const D2DFont* font = nullptr;
	auto layout = makeLayout (string, scale, font);
	if (!layout)
		return;
	DWRITE_TEXT_METRICS metrics {};
	DWRITE_LINE_METRICS line {};
	UINT32 lineCount = 0;
	if (FAILED (layout->GetMetrics (&metrics)) ||
	    FAILED (layout->GetLineMetrics (&line, 1, &lineCount)) || lineCount == 0)
		return;
	const CCoord advance = metrics.widthIncludingTrailingWhitespace / scale;
	CCoord x = rect.left;
	if (hAlign == kCenterText)
		x = rect.left + (rect.getWidth () - advance) / 2.;
	else if (hAlign == kRightText)
		x = rect.right - advance;
	// The line's ink centred vertically, the baseline on a whole device pixel.
	CCoord y = rect.top + rect.getHeight () / 2. + (font->ascent - font->descent) / scale / 2.;
	x = std::round (x * scale) / scale;
	y = std::round (y * scale) / scale;
	const CPoint& offset = getOffset ();

	target->PushAxisAlignedClip (toRectF (rect), D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
	target->SetTransform (D2D1::Matrix3x2F::Identity ());
	target->SetTextAntialiasMode (antialias ? D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE
	                                        : D2D1_TEXT_ANTIALIAS_MODE_ALIASED);
	// The layout's origin is the top of its line box, one line baseline
	// above the baseline.
	target->DrawTextLayout (toPointF ((x + offset.x) * scale, (y + offset.y) * scale - line.baseline),
	                        layout.get (), brush (getFontColor ()));
	target->SetTextAntialiasMode (D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
	applyTransform ();
	target->PopAxisAlignedClip ();
}

//------------------------------------------------------------------------
CCoord D2DDrawContext::getStringWidth (const UTF8String& string)
{
	if (string.empty ())
		return 0.;
	const D2DFont* font = nullptr;
	auto layout = makeLayout (string, 1., font);
	DWRITE_TEXT_METRICS metrics {};
	if (!layout || FAILED (layout->GetMetrics (&metrics)))
		return 0.;
	return metrics.widthIncludingTrailingWhitespace;
}

//------------------------------------------------------------------------
void D2DDrawContext::clearRect (const CRect& rect)
{
	if (!drawing)
		return;
	target->PushAxisAlignedClip (toRectF (rect), D2D1_ANTIALIAS_MODE_ALIASED);
	target->Clear (D2D1::ColorF (0.f, 0.f, 0.f, 0.f));
	target->PopAxisAlignedClip ();
}

} // namespace VSTGUI
