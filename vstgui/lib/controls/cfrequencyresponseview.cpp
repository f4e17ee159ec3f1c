// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A display of magnitude responses.
//------------------------------------------------------------------------
#include "cfrequencyresponseview.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {

constexpr CCoord kInset = 1.;      // inside the frame
constexpr CCoord kLabelHeight = 12.;

struct GridLine
{
	double hz;
	const char* label; // null: a minor line
};
constexpr GridLine kFrequencyLines[] = {
    {50., nullptr},   {100., "100"}, {200., nullptr},  {500., nullptr},  {1000., "1k"},
    {2000., nullptr}, {5000., nullptr}, {10000., "10k"},
};

// Marks the points of points[first..last] that a polyline needs to stay
// within tolerance of all of them (Ramer-Douglas-Peucker): a smooth curve
// keeps a small share of its points, and stroking costs per point.
void markNeeded (const std::vector<CPoint>& points, size_t first, size_t last, double tolerance,
                 std::vector<bool>& needed)
{
	if (last <= first + 1)
		return;
	const CPoint& a = points[first];
	const CPoint& b = points[last];
	const double dx = b.x - a.x;
	const double dy = b.y - a.y;
	const double length = std::sqrt (dx * dx + dy * dy);
	double farthest = -1.;
	size_t at = first;
	for (size_t i = first + 1; i < last; ++i)
	{
		const double distance =
		    length > 0. ? std::fabs (dy * (points[i].x - a.x) - dx * (points[i].y - a.y)) / length
		                : std::hypot (points[i].x - a.x, points[i].y - a.y);
		if (distance > farthest)
		{
			farthest = distance;
			at = i;
		}
	}
	if (farthest <= tolerance)
		return;
	needed[at] = true;
	markNeeded (points, first, at, tolerance, needed);
	markNeeded (points, at, last, tolerance, needed);
}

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
}

//------------------------------------------------------------------------
void CFrequencyResponseView::setDbRange (double low, double high)
{
	if (!(low < high) || !std::isfinite (low) || !std::isfinite (high))
		return;
	minDb = low;
	maxDb = high;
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
void CFrequencyResponseView::draw (CDrawContext* context)
{
	const CRect bounds = getViewSize ();
	context->setDrawMode (kAntiAliasing);
	context->setLineWidth (1.);
	context->setFillColor (backColor);
	context->setFrameColor (frameColor);
	context->drawRoundRect (bounds, 4., kDrawFilledAndStroked);

	const CRect plot = getPlotRect ();
	context->saveGlobalState ();
	CRect clip;
	context->getClipRect (clip);
	clip.bound (plot);
	context->setClipRect (clip);

	double lowHz = 0.;
	double highHz = 0.;
	if (source && source->getBand (lowHz, highHz) && highHz > lowHz)
	{
		context->setFillColor (bandColor);
		const CCoord left = xOfFrequency (std::max (lowHz, kLowHz / 2.));
		const CCoord right = xOfFrequency (std::min (highHz, kHighHz * 2.));
		context->drawRect (CRect (left, plot.top, right, plot.bottom), kDrawFilled);
	}
	drawGrid (context, plot);

	if (source)
	{
		// One point per device pixel across the plot.
		const double scale = std::max (1., context->getScaleFactor ());
		const size_t count = static_cast<size_t> (std::ceil (plot.getWidth () * scale)) + 1;
		if (frequencies.size () != count)
		{
			frequencies.resize (count);
			for (size_t i = 0; i < count; ++i)
				frequencies[i] = kLowHz * std::pow (kHighHz / kLowHz, static_cast<double> (i) / (count - 1));
		}
		gains.resize (count);
		// Far enough outside the plot that a clamped line never shows its end.
		const double floorDb = minDb - 6.;
		const double ceilingDb = maxDb + 6.;
		context->setLineWidth (1.5);
		if (source->isDimmed ())
			context->setGlobalAlpha (0.35f);
		const int curves = std::min (source->getNumCurves (), kMaxCurves);
		// Right first: the left curve stays on top where they meet.
		for (int curve = curves - 1; curve >= 0; --curve)
		{
			source->getGains (curve, frequencies.data (), gains.data (), count);
			points.resize (count);
			for (size_t i = 0; i < count; ++i)
			{
				const double db = gains[i] > 0. ? 20. * std::log10 (gains[i]) : floorDb;
				points[i] = CPoint (plot.left + plot.getWidth () * static_cast<double> (i) / (count - 1),
				                    yOfDb (std::clamp (std::isfinite (db) ? db : floorDb, floorDb, ceilingDb)));
			}
			// A tenth of a device pixel off at most.
			needed.assign (count, false);
			needed.front () = needed.back () = true;
			markNeeded (points, 0, count - 1, 0.1 / scale, needed);
			path.clear ();
			for (size_t i = 0; i < count; ++i)
			{
				if (!needed[i])
					continue;
				if (path.isEmpty ())
					path.beginSubpath (points[i]);
				else
					path.addLine (points[i]);
			}
			context->setFrameColor (curveColor[curve]);
			context->drawGraphicsPath (path, kDrawStroked);
		}
	}
	context->restoreGlobalState ();
	setDirty (false);
}

} // namespace VSTGUI
