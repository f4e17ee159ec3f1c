// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A display of magnitude responses.
//------------------------------------------------------------------------
#include "cfrequencyresponseview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace VSTGUI {

namespace {

constexpr CCoord kInset = 1.;      // inside the frame
constexpr CCoord kCornerRadius = 4.;
constexpr CCoord kLabelHeight = 12.;
constexpr CCoord kCurveWidth = 1.5;

// The parts of r outside cut, appended to out as up to four boxes.
void subtract (const CRect& r, const CRect& cut, std::vector<CRect>& out)
{
	if (cut.left >= r.right || cut.right <= r.left || cut.top >= r.bottom || cut.bottom <= r.top)
	{
		out.push_back (r);
		return;
	}
	if (cut.top > r.top)
		out.emplace_back (r.left, r.top, r.right, cut.top);
	if (cut.bottom < r.bottom)
		out.emplace_back (r.left, cut.bottom, r.right, r.bottom);
	const CCoord top = std::max (r.top, cut.top), bottom = std::min (r.bottom, cut.bottom);
	if (cut.left > r.left)
		out.emplace_back (r.left, top, cut.left, bottom);
	if (cut.right < r.right)
		out.emplace_back (cut.right, top, r.right, bottom);
}

struct GridLine
{
	double hz;
	const char* label; // null: a minor line
};
constexpr GridLine kFrequencyLines[] = {
    {50., nullptr},   {100., "100"}, {200., nullptr},  {500., nullptr},  {1000., "1k"},
    {2000., nullptr}, {5000., nullptr}, {10000., "10k"},
};

} // namespace

//------------------------------------------------------------------------
CFrequencyResponseView::CFrequencyResponseView (const CRect& size)
: CView (size), font (kNormalFontVerySmall)
{
}

//------------------------------------------------------------------------
void CFrequencyResponseView::setSource (Source* newSource)
{
	source = newSource;
	invalid ();
}

//------------------------------------------------------------------------
void CFrequencyResponseView::invalid ()
{
	curvesValid = false;
	CView::invalid ();
}

//------------------------------------------------------------------------
void CFrequencyResponseView::invalidCurves ()
{
	const CRect bounds = getViewSize ();
	const CRect plot = getPlotRect ();
	if (bounds.getWidth () < 2. * kCornerRadius + 2. * kInset)
	{
		invalid ();
		return;
	}
	// Over the same picture as drawn last, at the scale drawn last, the
	// curves are made now and only where they are or were is redrawn: the
	// rest of the plot shows the picture alone either way.
	double lowHz = 0.;
	double highHz = 0.;
	const bool band = source && source->getBand (lowHz, highHz) && highHz > lowHz;
	if (source && backDrawn && curvesScale > 0. && curvesPlot == plot &&
	    backKey (band, lowHz, highHz) == drawnBackKey)
	{
		makeCurves (plot, curvesScale);
		CRect area (curvesArea);
		for (const CRect& r : shownCurves)
			area.unite (r);
		area.bound (plot);
		if (!area.isEmpty ())
			invalidPlotArea (area);
		return;
	}
	curvesValid = false;
	invalidPlotArea (plot);
}

//------------------------------------------------------------------------
void CFrequencyResponseView::invalidPlotArea (const CRect& area)
{
	const CRect bounds = getViewSize ();
	if (area.top >= bounds.top + kCornerRadius && area.bottom <= bounds.bottom - kCornerRadius)
	{
		invalidRect (area);
		return;
	}
	const CCoord innerLeft = bounds.left + kCornerRadius, innerRight = bounds.right - kCornerRadius;
	const CRect middle (std::max (area.left, innerLeft), area.top, std::min (area.right, innerRight), area.bottom);
	if (!middle.isEmpty ())
		invalidRect (middle);
	if (area.left < innerLeft)
		invalidRect (CRect (area.left, area.top, std::min (area.right, innerLeft), area.bottom));
	if (area.right > innerRight)
		invalidRect (CRect (std::max (area.left, innerRight), area.top, area.right, area.bottom));
}

//------------------------------------------------------------------------
bool CFrequencyResponseView::hidesBelow (const CRect& area) const
{
	if (backColor.alpha != 255)
		return false;
	const CRect bounds = getViewSize ();
	const CRect plot = getPlotRect ();
	if (area.left < plot.left || area.top < plot.top || area.right > plot.right || area.bottom > plot.bottom)
		return false;
	return (area.left >= bounds.left + kCornerRadius && area.right <= bounds.right - kCornerRadius) ||
	       (area.top >= bounds.top + kCornerRadius && area.bottom <= bounds.bottom - kCornerRadius);
}

//------------------------------------------------------------------------
void CFrequencyResponseView::setCurveColor (int curve, const CColor& color)
{
	if (curve >= 0 && curve < kMaxCurves)
		curveColor[curve] = color;
}

//------------------------------------------------------------------------
const CColor& CFrequencyResponseView::getCurveColor (int curve) const
{
	return curveColor[std::clamp (curve, 0, kMaxCurves - 1)];
}

//------------------------------------------------------------------------
void CFrequencyResponseView::setFont (CFontRef newFont)
{
	if (newFont)
		font = newFont;
	++lookVersion;
}

//------------------------------------------------------------------------
void CFrequencyResponseView::setDbRange (double low, double high)
{
	if (!(low < high) || !std::isfinite (low) || !std::isfinite (high))
		return;
	minDb = low;
	maxDb = high;
	++lookVersion;
	curvesValid = false;
}

//------------------------------------------------------------------------
CRect CFrequencyResponseView::getPlotRect () const
{
	CRect plot (getViewSize ());
	plot.inset (kInset, kInset);
	return plot;
}

//------------------------------------------------------------------------
CCoord CFrequencyResponseView::xOfFrequency (double hz) const
{
	const CRect plot = getPlotRect ();
	const double position = std::log (hz / kLowHz) / std::log (kHighHz / kLowHz);
	return plot.left + position * plot.getWidth ();
}

//------------------------------------------------------------------------
CCoord CFrequencyResponseView::yOfDb (double db) const
{
	const CRect plot = getPlotRect ();
	return plot.top + (maxDb - db) / (maxDb - minDb) * plot.getHeight ();
}

//------------------------------------------------------------------------
void CFrequencyResponseView::drawGrid (CDrawContext* context, const CRect& plot)
{
	context->setLineWidth (1.);
	context->setFrameColor (gridColor);
	context->setFont (font);
	context->setFontColor (fontColor);
	for (const GridLine& line : kFrequencyLines)
	{
		const CCoord x = std::round (xOfFrequency (line.hz));
		context->drawLine (CPoint (x, plot.top), CPoint (x, plot.bottom - 1.));
		if (line.label)
			context->drawString (line.label,
			                     CRect (x + 3., plot.bottom - kLabelHeight - 1., x + 40., plot.bottom - 1.),
			                     kLeftText);
	}
	// Every 12 dB, with 0 dB a little brighter.
	for (double db = std::ceil (minDb / 12.) * 12.; db <= maxDb; db += 12.)
	{
		const CCoord y = std::round (yOfDb (db));
		if (y <= plot.top || y >= plot.bottom - 1.)
			continue;
		CColor color = gridColor;
		if (db == 0.)
			color.alpha = static_cast<uint8_t> (std::min (255, color.alpha * 2));
		context->setFrameColor (color);
		context->drawLine (CPoint (plot.left, y), CPoint (plot.right - 1., y));
		const std::string label = (db > 0. ? "+" : "") + std::to_string (static_cast<int> (db)) + " dB";
		context->drawString (label.c_str (), CRect (plot.left + 3., y - kLabelHeight, plot.left + 60., y),
		                     kLeftText);
	}
}

//------------------------------------------------------------------------
void CFrequencyResponseView::makeCurvePath (int curve, const CRect& plot, double scale, CGraphicsPath& path)
{
	// The curve is the polyline through one point per device pixel across
	// the plot, thinned to a tenth of a device pixel. Most of it is smooth:
	// the source is asked at every kCoarseStep-th column first, then in the
	// middle of two columns asked wherever the straight line between them
	// could miss the curve by more than kInterpolationTolerance, judged by
	// the curve's bend at both ends (a line of length h misses a curve of
	// second derivative y'' by up to h * h / 8 * |y''|), down to
	// neighbouring columns. The thinning keeps the rest of the tenth.
	constexpr size_t kCoarseStep = 8;
	constexpr double kInterpolationTolerance = 0.01; // device pixels
	constexpr double kThinningTolerance = 0.09;

	const size_t count = static_cast<size_t> (std::ceil (plot.getWidth () * scale)) + 1;
	if (frequencies.size () != count)
	{
		frequencies.resize (count);
		for (size_t i = 0; i < count; ++i)
			frequencies[i] = kLowHz * std::pow (kHighHz / kLowHz, static_cast<double> (i) / (count - 1));
	}
	// Far enough outside the plot that a clamped line never shows its end.
	const double floorDb = minDb - 6.;
	const double ceilingDb = maxDb + 6.;
	ys.resize (count);
	auto ask = [&] (const std::vector<size_t>& which) {
		askedHz.resize (which.size ());
		gains.resize (which.size ());
		for (size_t k = 0; k < which.size (); ++k)
			askedHz[k] = frequencies[which[k]];
		source->getGains (curve, askedHz.data (), gains.data (), which.size ());
		for (size_t k = 0; k < which.size (); ++k)
		{
			const double db = gains[k] > 0. ? 20. * std::log10 (gains[k]) : floorDb;
			ys[which[k]] = yOfDb (std::clamp (std::isfinite (db) ? db : floorDb, floorDb, ceilingDb));
		}
	};

	// The columns asked, in order.
	asked.clear ();
	for (size_t i = 0; i < count; i += kCoarseStep)
		asked.push_back (i);
	if (asked.back () != count - 1)
		asked.push_back (count - 1);
	ask (asked);
	while (asked.size () > 2)
	{
		// The second derivative at each column asked, from its neighbours
		// (device pixels per column squared); at the ends, that of the
		// neighbour.
		const size_t n = asked.size ();
		bends.resize (n);
		for (size_t k = 1; k + 1 < n; ++k)
		{
			const size_t l = asked[k - 1], i = asked[k], r = asked[k + 1];
			const double left = (ys[i] - ys[l]) / static_cast<double> (i - l);
			const double right = (ys[r] - ys[i]) / static_cast<double> (r - i);
			bends[k] = std::fabs (2. * (right - left) / static_cast<double> (r - l) * scale);
		}
		bends.front () = bends[1];
		bends.back () = bends[n - 2];
		middles.clear ();
		for (size_t k = 0; k + 1 < n; ++k)
		{
			const size_t a = asked[k], b = asked[k + 1];
			const double h = static_cast<double> (b - a);
			if (b - a > 1 && h * h / 8. * std::max (bends[k], bends[k + 1]) > kInterpolationTolerance)
				middles.push_back ((a + b) / 2);
		}
		if (middles.empty ())
			break;
		ask (middles);
		merged.resize (n + middles.size ());
		std::merge (asked.begin (), asked.end (), middles.begin (), middles.end (), merged.begin ());
		asked.swap (merged);
	}

	points.resize (asked.size ());
	for (size_t k = 0; k < asked.size (); ++k)
		points[k] = CPoint (plot.left + plot.getWidth () * static_cast<double> (asked[k]) / (count - 1), ys[asked[k]]);
	// Thinned: from each corner the line goes on as far as it stays within
	// the tolerance of every point it passes (fewer corners than halving
	// does, and stroking costs per corner). Each point passed leaves a range
	// of slopes for the line, those passing within the tolerance of it.
	const double tolerance = kThinningTolerance / scale;
	path.clear ();
	path.beginSubpath (points.front ());
	for (size_t from = 0; from + 1 < points.size ();)
	{
		const CPoint& a = points[from];
		double low = -std::numeric_limits<double>::infinity ();
		double high = std::numeric_limits<double>::infinity ();
		size_t to = from + 1;
		for (size_t i = from + 1; i < points.size () && low <= high; ++i)
		{
			const double dx = points[i].x - a.x;
			const double dy = points[i].y - a.y;
			const double slope = dy / dx;
			if (slope >= low && slope <= high)
				to = i;
			// (slope * dx - dy)^2 <= tolerance^2 * (1 + slope^2), between its roots.
			const double a2 = dx * dx - tolerance * tolerance;
			if (a2 <= 0.)
				continue;
			const double root = tolerance * std::sqrt (dx * dx + dy * dy - tolerance * tolerance);
			low = std::max (low, (dx * dy - root) / a2);
			high = std::min (high, (dx * dy + root) / a2);
		}
		path.addLine (points[to]);
		from = to;
	}
}

//------------------------------------------------------------------------
void CFrequencyResponseView::makeCurves (const CRect& plot, double scale)
{
	curveCount = std::min (source->getNumCurves (), kMaxCurves);
	curvesArea = CRect ();
	bool any = false;
	for (int curve = 0; curve < curveCount; ++curve)
	{
		makeCurvePath (curve, plot, scale, curvePaths[curve]);
		for (const CGraphicsPath::Subpath& subpath : curvePaths[curve].getSubpaths ())
			for (const CPoint& p : subpath.points)
			{
				if (!any)
					curvesArea = CRect (p.x, p.y, p.x, p.y);
				curvesArea.left = std::min (curvesArea.left, p.x);
				curvesArea.top = std::min (curvesArea.top, p.y);
				curvesArea.right = std::max (curvesArea.right, p.x);
				curvesArea.bottom = std::max (curvesArea.bottom, p.y);
				any = true;
			}
	}
	// The stroke reaches half its width beyond the points; a device pixel
	// more for the edges' antialiasing.
	const CCoord reach = kCurveWidth / 2. + 1. / scale;
	if (any)
	{
		curvesArea.inset (-reach, -reach);
		curvesArea.bound (plot);
	}
	curvesValid = true;
	curvesScale = scale;
	curvesPlot = plot;
}

//------------------------------------------------------------------------
uint64_t CFrequencyResponseView::backKey (bool band, double lowHz, double highHz) const
{
	uint64_t key = 14695981039346656037ull;
	auto mix = [&key] (uint64_t word) {
		for (int i = 0; i < 8; ++i, word >>= 8)
			key = (key ^ (word & 0xff)) * 1099511628211ull;
	};
	auto bits = [] (double d) {
		uint64_t word;
		std::memcpy (&word, &d, sizeof word);
		return word;
	};
	mix (lookVersion);
	mix (band);
	mix (bits (band ? lowHz : 0.));
	mix (bits (band ? highHz : 0.));
	return key;
}

//------------------------------------------------------------------------
void CFrequencyResponseView::drawBack (CDrawContext* context, const CRect& plot, bool band, double lowHz,
                                       double highHz)
{
	context->setDrawMode (kAntiAliasing);
	context->setLineWidth (1.);
	context->setFillColor (backColor);
	context->setFrameColor (frameColor);
	context->drawRoundRect (getViewSize (), kCornerRadius, kDrawFilledAndStroked);

	context->saveGlobalState ();
	CRect clip;
	context->getClipRect (clip);
	clip.bound (plot);
	context->setClipRect (clip);
	if (band)
	{
		context->setFillColor (bandColor);
		const CCoord left = xOfFrequency (std::max (lowHz, kLowHz / 2.));
		const CCoord right = xOfFrequency (std::min (highHz, kHighHz * 2.));
		context->drawRect (CRect (left, plot.top, right, plot.bottom), kDrawFilled);
	}
	drawGrid (context, plot);
	context->restoreGlobalState ();
}

//------------------------------------------------------------------------
void CFrequencyResponseView::draw (CDrawContext* context)
{
	const CRect plot = getPlotRect ();
	double lowHz = 0.;
	double highHz = 0.;
	const bool band = source && source->getBand (lowHz, highHz) && highHz > lowHz;
	// The frame, the band, the grid and its labels stay while the curves
	// animate: a picture of them is copied, drawn again when they change.
	const uint64_t key = backKey (band, lowHz, highHz);
	// Where the view hides what lies below, the picture replaces it.
	CRect clip;
	context->getClipRect (clip);
	context->drawLayer (backLayer, key, getViewSize (),
	                    [&] (CDrawContext* layer) { drawBack (layer, plot, band, lowHz, highHz); },
	                    hidesBelow (clip));
	drawnBackKey = key;
	backDrawn = true;

	clip.bound (plot);
	const double scale = std::max (1., context->getScaleFactor ());
	if (source)
	{
		// The curves' paths are kept for the other rectangles of the same
		// redraw, made again after an invalidation (or already by it).
		if (!curvesValid || curvesScale != scale || curvesPlot != plot)
			makeCurves (plot, scale);
		context->saveGlobalState ();
		context->setClipRect (clip);
		context->setDrawMode (kAntiAliasing);
		context->setLineWidth (kCurveWidth);
		if (source->isDimmed ())
			context->setGlobalAlpha (0.35f);
		// Right first: the left curve stays on top where they meet.
		for (int curve = curveCount - 1; curve >= 0; --curve)
		{
			context->setFrameColor (curveColor[curve]);
			context->drawGraphicsPath (curvePaths[curve], kDrawStroked);
		}
		context->restoreGlobalState ();
	}
	// The device pixels wholly inside the clip now show these curves only;
	// those it touches may show them.
	const CRect redrawn (std::ceil (clip.left * scale) / scale, std::ceil (clip.top * scale) / scale,
	                     std::floor (clip.right * scale) / scale, std::floor (clip.bottom * scale) / scale);
	const CRect touched (std::floor (clip.left * scale) / scale, std::floor (clip.top * scale) / scale,
	                     std::ceil (clip.right * scale) / scale, std::ceil (clip.bottom * scale) / scale);
	stillShown.clear ();
	for (const CRect& r : shownCurves)
		if (redrawn.isEmpty ())
			stillShown.push_back (r);
		else
			subtract (r, redrawn, stillShown);
	if (source)
	{
		CRect now (curvesArea);
		now.bound (touched);
		if (!now.isEmpty ())
			stillShown.push_back (now);
	}
	// A few boxes; past that the box around them.
	if (stillShown.size () > 8)
	{
		CRect all;
		for (const CRect& r : stillShown)
			all.unite (r);
		stillShown.assign (1, all);
	}
	shownCurves.swap (stillShown);
	setDirty (false);
}

} // namespace VSTGUI
