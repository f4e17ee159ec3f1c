// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The response display of the editor library and the paths it draws with,
// drawn offscreen by the platform's backend (cairo, or Direct2D into a WIC
// bitmap on Windows) and read back by pixels.
//------------------------------------------------------------------------
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/cfrequencyresponseview.h"
#include "vstgui/lib/platform/platformoffscreen.h"
#include "platformenvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace VSTGUI {
inline void PrintTo (const CColor& c, std::ostream* os)
{
	*os << "rgba(" << int (c.red) << ", " << int (c.green) << ", " << int (c.blue) << ", " << int (c.alpha) << ")";
}
} // namespace VSTGUI

namespace {

using namespace VSTGUI;

struct Offscreen
{
	Offscreen (CCoord width, CCoord height, double scale)
	{
		frame = makeOwned<CFrame> (CRect (0, 0, width, height));
		EXPECT_TRUE (frame->open (nullptr, PlatformType::kOffscreen, scale));
		frame->remember ();
		frame->setBackgroundColor (kBlackCColor);
	}
	~Offscreen ()
	{
		if (frame->isOpen ())
			frame->close ();
	}
	OffscreenFrame& image () const { return *static_cast<OffscreenFrame*> (frame->getPlatformFrame ()); }
	/** The pixel at a point (points), scaled to the image. */
	CColor at (CCoord x, CCoord y) const
	{
		const double s = image ().getScaleFactor ();
		return image ().getPixel (static_cast<int32_t> (x * s), static_cast<int32_t> (y * s));
	}
	SharedPointer<CFrame> frame;
};

// Draws a path given to it.
class PathView : public CView
{
public:
	PathView (const CRect& size, CGraphicsPath path, CDrawStyle style)
	: CView (size), path (std::move (path)), style (style) {}
	void draw (CDrawContext* context) override
	{
		context->setDrawMode (kAliasing);
		context->setLineWidth (2.);
		context->setFrameColor (kRedCColor);
		context->setFillColor (kGreenCColor);
		context->drawGraphicsPath (path, style);
	}

private:
	CGraphicsPath path;
	CDrawStyle style;
};

// Two flat curves and a band.
class FlatSource : public CFrequencyResponseView::Source
{
public:
	int getNumCurves () const override { return 2; }
	void getGains (int curve, const double*, double* gains, size_t count) const override
	{
		for (size_t i = 0; i < count; ++i)
			gains[i] = curve == 0 ? 1. : std::pow (10., -12. / 20.);
	}
	bool getBand (double& lowHz, double& highHz) const override
	{
		lowHz = 100.;
		highHz = 1000.;
		return true;
	}
	bool isDimmed () const override { return dimmed; }
	bool dimmed {false};
};

// Two sloping curves at levels of their own, and a band, all to be moved.
class MovingSource : public CFrequencyResponseView::Source
{
public:
	int getNumCurves () const override { return 2; }
	void getGains (int curve, const double* hz, double* gains, size_t count) const override
	{
		for (size_t i = 0; i < count; ++i)
			gains[i] = std::pow (10., (levelDb[curve] + 3. * std::log10 (hz[i] / 632.)) / 20.);
	}
	bool getBand (double& low, double& high) const override
	{
		low = lowHz;
		high = 1000.;
		return true;
	}
	double levelDb[2] {-6., -18.};
	double lowHz {100.};
};

// The largest difference of a colour channel between the pixels of two images.
int largestDifference (const std::vector<CColor>& a, const std::vector<CColor>& b)
{
	int largest = a.size () == b.size () ? 0 : 255;
	for (size_t i = 0; i < std::min (a.size (), b.size ()); ++i)
		for (int d : {a[i].red - b[i].red, a[i].green - b[i].green, a[i].blue - b[i].blue, a[i].alpha - b[i].alpha})
			largest = std::max (largest, std::abs (d));
	return largest;
}

std::vector<CColor> pixelsOf (const OffscreenFrame& image)
{
	std::vector<CColor> pixels;
	for (int32_t y = 0; y < image.getImageHeight (); ++y)
		for (int32_t x = 0; x < image.getImageWidth (); ++x)
			pixels.push_back (image.getPixel (x, y));
	return pixels;
}

// Mostly the colour of a 1.5-point line, whose edges are antialiased.
bool onLine (const CColor& pixel, const CColor& line)
{
	auto close = [] (int p, int l) { return l > 0 ? p > l / 2 : p < 60; };
	return close (pixel.red, line.red) && close (pixel.green, line.green) && close (pixel.blue, line.blue);
}

} // namespace

TEST (ResponseView, PathsAreFilledAndStroked)
{
	for (double scale : {1., 2.})
	{
		SCOPED_TRACE (scale);
		Offscreen o (100, 100, scale);
		// A triangle, filled; and an open corner, stroked: its ends not joined.
		CGraphicsPath triangle;
		triangle.beginSubpath (CPoint (10, 10));
		triangle.addLine (CPoint (90, 10));
		triangle.addLine (CPoint (10, 90));
		o.frame->addView (new PathView (CRect (0, 0, 100, 100), triangle, kDrawFilled));
		CGraphicsPath corner;
		corner.beginSubpath (CPoint (60, 60));
		corner.addLine (CPoint (90, 60));
		corner.addLine (CPoint (90, 90));
		o.frame->addView (new PathView (CRect (0, 0, 100, 100), corner, kDrawStroked));
		o.image ().drawAll ();

		EXPECT_EQ (o.at (20, 20), kGreenCColor);
		EXPECT_EQ (o.at (80, 80), kBlackCColor); // beyond the triangle's long side
		EXPECT_EQ (o.at (75, 60), kRedCColor);
		EXPECT_EQ (o.at (90, 75), kRedCColor);
		EXPECT_EQ (o.at (75, 75), kBlackCColor); // the open side
	}
}

TEST (ResponseView, CurvesLieAtTheirLevelAndTheBandIsShaded)
{
	for (double scale : {1., 2.})
	{
		SCOPED_TRACE (scale);
		Offscreen o (400, 200, scale);
		auto* display = new CFrequencyResponseView (CRect (0, 0, 400, 200));
		display->setDbRange (-36., 18.);
		display->setGridColor (kTransparentCColor);
		display->setFontColor (kTransparentCColor);
		display->setBackColor (kBlackCColor);
		display->setFrameColor (kBlackCColor);
		display->setBandColor (CColor (255, 255, 255, 64));
		display->setCurveColor (0, kRedCColor);
		display->setCurveColor (1, kBlueCColor);
		FlatSource source;
		display->setSource (&source);
		o.frame->addView (display);
		o.image ().drawAll ();

		const CCoord at3k = display->xOfFrequency (3000.);
		EXPECT_TRUE (onLine (o.at (at3k, display->yOfDb (0.)), kRedCColor));
		EXPECT_TRUE (onLine (o.at (at3k, display->yOfDb (-12.)), kBlueCColor));
		EXPECT_EQ (o.at (at3k, display->yOfDb (-24.)), kBlackCColor);
		// Inside the band a veil, outside none.
		const CColor veiled = o.at (display->xOfFrequency (300.), display->yOfDb (-24.));
		EXPECT_GT (veiled.red, 40);
		EXPECT_LT (veiled.red, 100);
		EXPECT_EQ (o.at (display->xOfFrequency (50.), display->yOfDb (-24.)), kBlackCColor);
		EXPECT_EQ (o.at (display->xOfFrequency (2000.), display->yOfDb (-24.)), kBlackCColor);

		// Dimmed: the curves faint.
		source.dimmed = true;
		display->invalid ();
		o.image ().drawAll ();
		const CColor faint = o.at (at3k, display->yOfDb (0.));
		EXPECT_GT (faint.red, 20);
		EXPECT_LT (faint.red, 128);

		// Without a source: the plot alone.
		display->setSource (nullptr);
		o.image ().drawAll ();
		EXPECT_EQ (o.at (at3k, display->yOfDb (0.)), kBlackCColor);
	}
}

// Moved curves are redrawn where they are and where they were, the rounded
// corners apart when the curves reach them, and the whole plot when the
// band moves: each frame as a full redraw draws it.
TEST (ResponseView, MovedCurvesRedrawWhereTheyAreAndWereAsAFullRedrawDraws)
{
	for (double scale : {1., 2.})
	{
		SCOPED_TRACE (scale);
		Offscreen o (400, 200, scale);
		o.frame->setBackgroundColor (kGreenCColor); // shows in the rounded corners
		auto* display = new CFrequencyResponseView (CRect (0, 0, 400, 200));
		MovingSource source;
		display->setSource (&source);
		o.frame->addView (display);
		o.image ().drawAll ();
		const CRect plot = display->getPlotRect ();
		// Where the plot is drawn in parts (the corners apart), cairo's
		// rasterizer rounds a curve's antialiased edges a few levels apart
		// from a drawing in one piece; a curve left behind differs by far
		// more than that.
		constexpr int kInParts = 32;
		struct Step
		{
			const char* what;
			double left, right, lowHz;
			size_t rects; // 0: the whole plot
			int tolerance;
		};
		const Step steps[] = {
		    {"a little lower", -9., -19., 100., 1, 0},
		    {"back", -6., -18., 100., 1, 0},
		    {"one through the top", 16., -18., 100., 3, kInParts},
		    {"both far down", -30., -31., 100., 3, kInParts},
		    {"the band moved", -30., -31., 200., 0, kInParts},
		};
		for (const Step& step : steps)
		{
			SCOPED_TRACE (step.what);
			source.levelDb[0] = step.left;
			source.levelDb[1] = step.right;
			source.lowHz = step.lowHz;
			display->invalidCurves ();
			const CRect dirty = o.image ().getDirtyRect ();
			if (step.rects == 0)
				EXPECT_EQ (dirty, plot);
			else
			{
				EXPECT_EQ (o.image ().getDirtyRects ().size (), step.rects);
				EXPECT_EQ (CRect (dirty).bound (plot), dirty);
				if (step.rects == 1)
				{
					EXPECT_LT (dirty.getHeight (), plot.getHeight () / 2.);
				}
			}
			o.image ().drawDirty ();
			const auto drawn = pixelsOf (o.image ());
			o.image ().drawAll ();
			EXPECT_LE (largestDifference (drawn, pixelsOf (o.image ())), step.tolerance);
		}
	}
}

#ifndef _WIN32
#include "vstgui/lib/platform/cairo/cairodrawcontext.h"

// The cairo context fills a stroked path's outline itself: it covers the
// pixels cairo's own stroker covers. Drawn without antialiasing at eight
// times the scale, so that a pixel is a sample of the shape: gentle and
// sharp turns, turns on both sides, segments shorter than the line width,
// at several widths.
TEST (ResponseView, StrokedPathCoversWhatCairosStrokerCovers)
{
	std::vector<std::vector<CPoint>> lines;
	lines.push_back ({{10, 50}, {40, 50}, {40, 80}});                   // a right angle
	lines.push_back ({{10, 20}, {50, 90}, {90, 20}});                   // a sharp V
	lines.push_back ({{10, 50}, {11, 48}, {12, 50}, {13, 47}, {60, 52}}); // short zigzags
	std::vector<CPoint> wave;
	for (int i = 0; i <= 80; ++i)
		wave.emplace_back (10 + i, 50 + 30 * std::sin (i * 0.3) * std::cos (i * 0.05));
	lines.push_back (wave);
	constexpr double kScale = 8.;
	constexpr int kSide = 100 * 8;
	for (double width : {1., 1.5, 4.})
	{
		for (const auto& line : lines)
		{
			SCOPED_TRACE (testing::Message () << "width " << width << ", " << line.size () << " points");
			cairo_surface_t* ours = cairo_image_surface_create (CAIRO_FORMAT_A8, kSide, kSide);
			cairo_surface_t* theirs = cairo_image_surface_create (CAIRO_FORMAT_A8, kSide, kSide);
			{
				CairoDrawContext context (ours, kScale);
				context.setDrawMode (kAliasing);
				context.setLineWidth (width);
				context.setFrameColor (kBlackCColor);
				CGraphicsPath path;
				for (const CPoint& p : line)
					path.addLine (p);
				context.drawGraphicsPath (path, kDrawStroked);
			}
			cairo_t* cr = cairo_create (theirs);
			cairo_scale (cr, kScale, kScale);
			cairo_set_antialias (cr, CAIRO_ANTIALIAS_NONE);
			cairo_set_line_width (cr, width);
			cairo_set_line_join (cr, CAIRO_LINE_JOIN_BEVEL);
			for (const CPoint& p : line)
				cairo_line_to (cr, p.x, p.y);
			cairo_stroke (cr);
			cairo_destroy (cr);
			cairo_surface_flush (theirs);
			int covered = 0, differing = 0;
			for (int y = 0; y < kSide; ++y)
				for (int x = 0; x < kSide; ++x)
				{
					const bool a = cairo_image_surface_get_data (ours)[y * cairo_image_surface_get_stride (ours) + x];
					const bool b =
					    cairo_image_surface_get_data (theirs)[y * cairo_image_surface_get_stride (theirs) + x];
					covered += b;
					differing += a != b;
				}
			EXPECT_GT (covered, 0);
			// Rounding of the edges' positions to cairo's fixed point only.
			EXPECT_LE (differing, covered / 500) << differing << " of " << covered;
			cairo_surface_destroy (ours);
			cairo_surface_destroy (theirs);
		}
	}
}
#endif
