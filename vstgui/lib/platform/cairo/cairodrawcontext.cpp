// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Drawing with cairo.
//------------------------------------------------------------------------
#include "cairodrawcontext.h"

#include "cairobitmap.h"
#include "cairofont.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VSTGUI {

namespace {

constexpr double kPi = 3.14159265358979323846;

double toRadians (double degrees)
{
	return degrees * kPi / 180.;
}

// cairo's fixed-point coordinates overflow long before the "no clip"
// rectangle of the state does.
CCoord clampCoordinate (CCoord c)
{
	return std::min (std::max (c, -1.e6), 1.e6);
}

void roundRectPath (cairo_t* cr, const CRect& r, CCoord radius)
{
	radius = std::min ({radius, r.getWidth () / 2., r.getHeight () / 2.});
	if (radius <= 0.)
	{
		cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
		return;
	}
	cairo_new_sub_path (cr);
	cairo_arc (cr, r.right - radius, r.top + radius, radius, -kPi / 2., 0.);
	cairo_arc (cr, r.right - radius, r.bottom - radius, radius, 0., kPi / 2.);
	cairo_arc (cr, r.left + radius, r.bottom - radius, radius, kPi / 2., kPi);
	cairo_arc (cr, r.left + radius, r.top + radius, radius, kPi, 3. * kPi / 2.);
	cairo_close_path (cr);
}

// Adds the outline of an open polyline stroked with bevel joins and butt
// caps, as one closed contour to fill by the nonzero rule: cairo fills it in
// well under the time its stroker takes for the same shape with many
// corners. Along each side the offset lines of two segments meet where the
// line turns towards that side (or, where the segments are too short for
// that, the contour passes through the corner, as a stroker's does); the
// other side is bevelled. False, and nothing added, for fewer than two
// distinct points or a line that turns straight back.
bool addStrokeOutline (cairo_t* cr, const std::vector<CPoint>& input, double half)
{
	std::vector<CPoint> p;
	std::vector<CPoint> dir;
	std::vector<double> length;
	p.reserve (input.size ());
	for (const CPoint& point : input)
		if (p.empty () || point != p.back ())
			p.push_back (point);
	const size_t n = p.size ();
	if (n < 2)
		return false;
	dir.resize (n - 1);
	length.resize (n - 1);
	for (size_t i = 0; i + 1 < n; ++i)
	{
		const double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
		length[i] = std::sqrt (dx * dx + dy * dy);
		dir[i] = CPoint (dx / length[i], dy / length[i]);
	}
	for (size_t i = 1; i + 1 < n; ++i)
		if (dir[i - 1].x * dir[i].y - dir[i - 1].y * dir[i].x == 0. &&
		    dir[i - 1].x * dir[i].x + dir[i - 1].y * dir[i].y < 0.)
			return false;
	// Point at corner v offset to side s along the normal of segment seg.
	auto offset = [&] (size_t v, size_t seg, double s) {
		return CPoint (p[v].x - dir[seg].y * half * s, p[v].y + dir[seg].x * half * s);
	};
	for (const double side : {1., -1.})
	{
		const bool forward = side > 0.;
		const CPoint start = forward ? offset (0, 0, side) : offset (n - 1, n - 2, side);
		if (forward)
			cairo_move_to (cr, start.x, start.y);
		else
			cairo_line_to (cr, start.x, start.y);
		for (size_t k = 1; k + 1 < n; ++k)
		{
			const size_t v = forward ? k : n - 1 - k;
			const CPoint a = offset (v, v - 1, side); // end of the segment before v
			const CPoint b = offset (v, v, side);     // start of the segment after v
			const CPoint& first = forward ? a : b;
			const CPoint& second = forward ? b : a;
			const double cross = dir[v - 1].x * dir[v].y - dir[v - 1].y * dir[v].x;
			if (cross * side <= 0.)
			{
				// The side the line turns away from: bevelled.
				cairo_line_to (cr, first.x, first.y);
				if (second != first)
					cairo_line_to (cr, second.x, second.y);
				continue;
			}
			// The offset lines meet half * tan (turn / 2) before the corner.
			const double dot = dir[v - 1].x * dir[v].x + dir[v - 1].y * dir[v].y;
			const double back = half * std::fabs (cross) / (1. + dot);
			if (back <= length[v - 1] && back <= length[v])
				cairo_line_to (cr, a.x - dir[v - 1].x * back, a.y - dir[v - 1].y * back);
			else
			{
				cairo_line_to (cr, first.x, first.y);
				cairo_line_to (cr, p[v].x, p[v].y);
				cairo_line_to (cr, second.x, second.y);
			}
		}
		const CPoint end = forward ? offset (n - 1, n - 2, side) : offset (0, 0, side);
		cairo_line_to (cr, end.x, end.y);
	}
	cairo_close_path (cr);
	return true;
}

// A layer's picture and what it was painted for.
class CairoLayer : public CBaseObject
{
public:
	CairoLayer (int width, int height)
	: surface (CairoBitmap::createImageSurface (CAIRO_FORMAT_ARGB32, width, height))
	{
	}
	~CairoLayer () noexcept override { cairo_surface_destroy (surface); }

	cairo_surface_t* surface;
	uint64_t key {0};
	double scale {0.};
	CPoint phase; // where the area starts within its first device pixel
};

} // namespace

//------------------------------------------------------------------------
CairoDrawContext::CairoDrawContext (cairo_surface_t* surface, double scaleFactor)
: CDrawContext (scaleFactor), cr (cairo_create (surface)), fontOptions (cairo_font_options_create ())
{
	// Grey antialiasing and unhinted metrics: the same text at every scale
	// factor and on every screen.
	cairo_font_options_set_antialias (fontOptions, CAIRO_ANTIALIAS_GRAY);
	cairo_font_options_set_hint_metrics (fontOptions, CAIRO_HINT_METRICS_OFF);
	applyState ();
}

//------------------------------------------------------------------------
CairoDrawContext::~CairoDrawContext () noexcept
{
	cairo_surface_flush (cairo_get_target (cr));
	cairo_font_options_destroy (fontOptions);
	cairo_destroy (cr);
}

//------------------------------------------------------------------------
void CairoDrawContext::stateChanged ()
{
	applyState ();
}

//------------------------------------------------------------------------
void CairoDrawContext::applyState ()
{
	// Views save, narrow and restore the state around every child they
	// draw, mostly to what it was already: only a change reaches cairo
	// (every other call here leaves cairo's clip and matrix as it found them).
	const auto& state = getState ();
	const bool clipChanged = !stateApplied || state.clip != appliedClip;
	if (!clipChanged && state.offset == appliedOffset)
		return;
	if (clipChanged)
		cairo_reset_clip (cr);
	cairo_identity_matrix (cr);
	cairo_scale (cr, getScaleFactor (), getScaleFactor ());
	if (clipChanged)
	{
		const CRect& clip = state.clip;
		const CCoord left = clampCoordinate (clip.left), top = clampCoordinate (clip.top);
		cairo_rectangle (cr, left, top, clampCoordinate (clip.right) - left, clampCoordinate (clip.bottom) - top);
		cairo_clip (cr);
	}
	cairo_translate (cr, state.offset.x, state.offset.y);
	stateApplied = true;
	appliedClip = state.clip;
	appliedOffset = state.offset;
}

//------------------------------------------------------------------------
void CairoDrawContext::setSourceColor (const CColor& color)
{
	cairo_set_source_rgba (cr, color.normRed (), color.normGreen (), color.normBlue (),
	                       color.normAlpha () * getGlobalAlpha ());
}

//------------------------------------------------------------------------
void CairoDrawContext::applyLineAndMode ()
{
	cairo_set_line_width (cr, getLineWidth ());
	cairo_set_antialias (cr, (getDrawMode () & kAntiAliasing) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

//------------------------------------------------------------------------
CCoord CairoDrawContext::strokeAlignment () const
{
	const double devicePixels = std::round (getLineWidth () * getScaleFactor ());
	if (static_cast<int64_t> (devicePixels) % 2 == 1)
		return 0.5 / getScaleFactor ();
	return 0.;
}

//------------------------------------------------------------------------
void CairoDrawContext::fillOrStroke (CDrawStyle style)
{
	switch (style)
	{
		case kDrawFilled:
			setSourceColor (getFillColor ());
			cairo_fill (cr);
			break;
		case kDrawFilledAndStroked:
			setSourceColor (getFillColor ());
			cairo_fill_preserve (cr);
			setSourceColor (getFrameColor ());
			cairo_stroke (cr);
			break;
		case kDrawStroked:
			setSourceColor (getFrameColor ());
			cairo_stroke (cr);
			break;
	}
}

//------------------------------------------------------------------------
void CairoDrawContext::drawLine (const CPoint& start, const CPoint& end)
{
	applyLineAndMode ();
	const CCoord a = strokeAlignment ();
	cairo_move_to (cr, start.x + a, start.y + a);
	cairo_line_to (cr, end.x + a, end.y + a);
	setSourceColor (getFrameColor ());
	cairo_stroke (cr);
}

//------------------------------------------------------------------------
void CairoDrawContext::drawRect (const CRect& rect, CDrawStyle style)
{
	applyLineAndMode ();
	CRect r (rect);
	r.normalize ();
	if (style != kDrawStroked)
	{
		cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
		setSourceColor (getFillColor ());
		cairo_fill (cr);
	}
	if (style != kDrawFilled)
	{
		// The frame lies inside the rectangle.
		const CCoord half = getLineWidth () / 2.;
		r.inset (half, half);
		cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
		setSourceColor (getFrameColor ());
		cairo_stroke (cr);
	}
}

//------------------------------------------------------------------------
void CairoDrawContext::drawRoundRect (const CRect& rect, CCoord radius, CDrawStyle style)
{
	applyLineAndMode ();
	CRect r (rect);
	r.normalize ();
	if (style != kDrawStroked)
	{
		roundRectPath (cr, r, radius);
		setSourceColor (getFillColor ());
		cairo_fill (cr);
	}
	if (style != kDrawFilled)
	{
		const CCoord half = getLineWidth () / 2.;
		r.inset (half, half);
		roundRectPath (cr, r, radius - half);
		setSourceColor (getFrameColor ());
		cairo_stroke (cr);
	}
}

//------------------------------------------------------------------------
void CairoDrawContext::drawEllipse (const CRect& rect, CDrawStyle style)
{
	drawArc (rect, 0.f, 360.f, style);
}

//------------------------------------------------------------------------
void CairoDrawContext::drawArc (const CRect& rect, float startAngle, float endAngle, CDrawStyle style)
{
	applyLineAndMode ();
	CRect r (rect);
	r.normalize ();
	if (r.isEmpty ())
		return;
	const bool fullCircle = std::abs (endAngle - startAngle) >= 360.f;
	const CPoint center = r.getCenter ();
	cairo_new_path (cr);
	cairo_save (cr);
	cairo_translate (cr, center.x, center.y);
	cairo_scale (cr, r.getWidth () / 2., r.getHeight () / 2.);
	if (style != kDrawStroked && !fullCircle)
		cairo_move_to (cr, 0., 0.); // a pie
	cairo_arc (cr, 0., 0., 1., toRadians (startAngle), toRadians (endAngle));
	if (style != kDrawStroked && !fullCircle)
		cairo_close_path (cr);
	cairo_restore (cr);
	fillOrStroke (style);
}

//------------------------------------------------------------------------
void CairoDrawContext::drawGraphicsPath (const CGraphicsPath& path, CDrawStyle style)
{
	applyLineAndMode ();
	cairo_new_path (cr);
	if (style == kDrawStroked)
	{
		// Open subpaths filled as their outlines, if all of them can be;
		// the runs of segments that reach into the clip only (their ends
		// and joins outside it lie farther than half the width beyond).
		const double half = getLineWidth () / 2.;
		double x1, y1, x2, y2;
		cairo_clip_extents (cr, &x1, &y1, &x2, &y2);
		const double margin = half + 1. / getScaleFactor ();
		const CRect reach (x1 - margin, y1 - margin, x2 + margin, y2 + margin);
		auto touches = [&reach] (const CPoint& a, const CPoint& b) {
			return std::max (a.x, b.x) >= reach.left && std::min (a.x, b.x) <= reach.right &&
			       std::max (a.y, b.y) >= reach.top && std::min (a.y, b.y) <= reach.bottom;
		};
		bool outlined = true;
		std::vector<CPoint> run;
		for (const CGraphicsPath::Subpath& subpath : path.getSubpaths ())
		{
			if (subpath.closed)
			{
				outlined = false;
				break;
			}
			const auto& points = subpath.points;
			for (size_t i = 0; i + 1 < points.size () && outlined; ++i)
			{
				if (!touches (points[i], points[i + 1]))
					continue;
				run.assign (1, points[i]);
				while (i + 1 < points.size () && touches (points[i], points[i + 1]))
					run.push_back (points[++i]);
				if (!addStrokeOutline (cr, run, half))
					outlined = false;
			}
			if (!outlined)
				break;
		}
		if (outlined)
		{
			cairo_set_fill_rule (cr, CAIRO_FILL_RULE_WINDING);
			setSourceColor (getFrameColor ());
			cairo_fill (cr);
			return;
		}
		cairo_new_path (cr);
	}
	for (const CGraphicsPath::Subpath& subpath : path.getSubpaths ())
	{
		if (subpath.points.empty ())
			continue;
		cairo_move_to (cr, subpath.points[0].x, subpath.points[0].y);
		for (size_t i = 1; i < subpath.points.size (); ++i)
			cairo_line_to (cr, subpath.points[i].x, subpath.points[i].y);
		if (subpath.closed || style != kDrawStroked)
			cairo_close_path (cr);
	}
	cairo_save (cr);
	cairo_set_fill_rule (cr, CAIRO_FILL_RULE_EVEN_ODD);
	// Bevelled: a round join costs an arc at every point of a long curve.
	cairo_set_line_join (cr, CAIRO_LINE_JOIN_BEVEL);
	fillOrStroke (style);
	cairo_restore (cr);
}

//------------------------------------------------------------------------
void CairoDrawContext::drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
	if (!bitmap)
		return;
	auto* image = dynamic_cast<CairoBitmap*> (bitmap->getBestPlatformBitmapForScaleFactor (getScaleFactor ()));
	if (!image)
		return;
	const double imageScale = image->getScaleFactor ();
	cairo_save (cr);
	cairo_rectangle (cr, dest.left, dest.top, dest.getWidth (), dest.getHeight ());
	cairo_clip (cr);
	cairo_translate (cr, dest.left - offset.x, dest.top - offset.y);
	cairo_scale (cr, 1. / imageScale, 1. / imageScale);
	cairo_set_source_surface (cr, image->getSurface (), 0., 0.);
	// One image pixel on one device pixel needs no filtering at all.
	if (imageScale == getScaleFactor ())
		cairo_pattern_set_filter (cairo_get_source (cr), CAIRO_FILTER_NEAREST);
	cairo_paint_with_alpha (cr, alpha * getGlobalAlpha ());
	cairo_restore (cr);
}

//------------------------------------------------------------------------
void CairoDrawContext::selectFont (bool antialias)
{
	CFontRef font = getFont () ? getFont () : kSystemFont;
	const bool bold = font->getStyle () & kBoldFace;
	const bool italic = font->getStyle () & kItalicFace;
	if (cairo_font_face_t* face = knownFontFace (font->getName ().getString (), bold, italic))
	{
		cairo_set_font_face (cr, face);
	}
	else
	{
		const std::string& family = resolveFontFamily (font->getName ().getString ());
		cairo_select_font_face (cr, family.c_str (), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
		                        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
	}
	cairo_set_font_size (cr, font->getSize ());
	cairo_font_options_set_antialias (fontOptions, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
	cairo_set_font_options (cr, fontOptions);
}

//------------------------------------------------------------------------
void CairoDrawContext::drawString (const UTF8String& string, const CRect& rect, CHoriTxtAlign hAlign,
                                   bool antialias)
{
	if (string.empty ())
		return;
	cairo_save (cr);
	selectFont (antialias);
	cairo_font_extents_t fontExtents;
	cairo_font_extents (cr, &fontExtents);
	cairo_text_extents_t textExtents;
	cairo_text_extents (cr, string.data (), &textExtents);

	CCoord x = rect.left;
	if (hAlign == kCenterText)
		x = rect.left + (rect.getWidth () - textExtents.x_advance) / 2.;
	else if (hAlign == kRightText)
		x = rect.right - textExtents.x_advance;
	// The line's ink centred vertically, the baseline on a whole device pixel.
	CCoord y = rect.top + rect.getHeight () / 2. + (fontExtents.ascent - fontExtents.descent) / 2.;
	const double scale = getScaleFactor ();
	x = std::round (x * scale) / scale;
	y = std::round (y * scale) / scale;

	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_clip (cr);
	setSourceColor (getFontColor ());
	cairo_move_to (cr, x, y);
	cairo_show_text (cr, string.data ());
	cairo_restore (cr);
}

//------------------------------------------------------------------------
CCoord CairoDrawContext::getStringWidth (const UTF8String& string)
{
	if (string.empty ())
		return 0.;
	cairo_save (cr);
	selectFont (true);
	cairo_text_extents_t extents;
	cairo_text_extents (cr, string.data (), &extents);
	cairo_restore (cr);
	return extents.x_advance;
}

//------------------------------------------------------------------------
void CairoDrawContext::clearRect (const CRect& rect)
{
	cairo_save (cr);
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_set_operator (cr, CAIRO_OPERATOR_CLEAR);
	cairo_fill (cr);
	cairo_restore (cr);
}

//------------------------------------------------------------------------
void CairoDrawContext::drawLayer (SharedPointer<CBaseObject>& layer, uint64_t key, const CRect& area,
                                  const std::function<void (CDrawContext*)>& paint, bool replace)
{
	// The area on the device, widened to whole pixels.
	const double scale = getScaleFactor ();
	const CPoint& offset = getOffset ();
	const double left = (area.left + offset.x) * scale, top = (area.top + offset.y) * scale;
	const double x = std::floor (left), y = std::floor (top);
	const int width = static_cast<int> (std::ceil ((area.right + offset.x) * scale) - x);
	const int height = static_cast<int> (std::ceil ((area.bottom + offset.y) * scale) - y);
	if (width <= 0 || height <= 0)
		return;
	const CPoint phase (left - x, top - y);
	auto* picture = dynamic_cast<CairoLayer*> (layer.get ());
	if (!picture || picture->key != key || picture->scale != scale || picture->phase != phase ||
	    cairo_image_surface_get_width (picture->surface) != width ||
	    cairo_image_surface_get_height (picture->surface) != height)
	{
		picture = new CairoLayer (width, height);
		layer = SharedPointer<CBaseObject> (picture, false);
		picture->key = key;
		picture->scale = scale;
		picture->phase = phase;
		// The same device pixels as drawn here, moved by whole pixels: the
		// picture is what drawing directly gives.
		CairoDrawContext painter (picture->surface, scale);
		painter.addOffset (CPoint (offset.x - x / scale, offset.y - y / scale));
		paint (&painter);
	}
	cairo_save (cr);
	cairo_identity_matrix (cr);
	cairo_set_source_surface (cr, picture->surface, x, y);
	cairo_pattern_set_filter (cairo_get_source (cr), CAIRO_FILTER_NEAREST);
	cairo_rectangle (cr, x, y, width, height);
	cairo_clip (cr);
	// Copied, not blended, where nothing below shows.
	if (replace && getGlobalAlpha () >= 1.f)
		cairo_set_operator (cr, CAIRO_OPERATOR_SOURCE);
	cairo_paint_with_alpha (cr, getGlobalAlpha ());
	cairo_restore (cr);
}

} // namespace VSTGUI
