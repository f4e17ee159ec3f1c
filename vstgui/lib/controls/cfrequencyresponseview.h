// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A display of magnitude responses: curves of gain over a logarithmic
// frequency axis (20 Hz to 20 kHz) in decibels, with a shaded band, a grid
// and its labels. What it draws comes from a source the owner sets; the view
// redraws when told: its own rectangle (invalid), or, when only what the
// source gives changed (invalidCurves), the part of its plot where the curves
// are or were. The frame, band, grid and labels are kept as a picture
// between redraws.
//------------------------------------------------------------------------
#pragma once

#include "../cview.h"

#include <vector>

namespace VSTGUI {

class CFrequencyResponseView : public CView
{
public:
	/** What the view draws; asked when told of a change (invalidCurves) or
	    when the view draws after an invalidation. */
	class Source
	{
	public:
		virtual ~Source () noexcept = default;
		virtual int getNumCurves () const = 0;
		/** The linear gain of a curve at each of count frequencies (Hz). */
		virtual void getGains (int curve, const double* hz, double* gains, size_t count) const = 0;
		/** The band to shade, in Hz; false for none. */
		virtual bool getBand (double& lowHz, double& highHz) const = 0;
		/** Whether the curves stand for nothing that is heard now (drawn faint). */
		virtual bool isDimmed () const { return false; }
	};

	static constexpr int kMaxCurves = 2;
	static constexpr double kLowHz = 20.;
	static constexpr double kHighHz = 20000.;

	explicit CFrequencyResponseView (const CRect& size);

	/** Not owned: the source outlives the view or sets null before it goes. */
	void setSource (Source* newSource);
	Source* getSource () const { return source; }

	void setCurveColor (int curve, const CColor& color);
	const CColor& getCurveColor (int curve) const;
	void setBandColor (const CColor& color)
	{
		bandColor = color;
		++lookVersion;
	}
	const CColor& getBandColor () const { return bandColor; }
	void setGridColor (const CColor& color)
	{
		gridColor = color;
		++lookVersion;
	}
	const CColor& getGridColor () const { return gridColor; }
	void setBackColor (const CColor& color)
	{
		backColor = color;
		++lookVersion;
	}
	const CColor& getBackColor () const { return backColor; }
	void setFrameColor (const CColor& color)
	{
		frameColor = color;
		++lookVersion;
	}
	const CColor& getFrameColor () const { return frameColor; }
	void setFont (CFontRef newFont);
	CFontRef getFont () const { return font; }
	void setFontColor (const CColor& color)
	{
		fontColor = color;
		++lookVersion;
	}
	const CColor& getFontColor () const { return fontColor; }
	/** The decibels at the bottom and the top of the plot. */
	void setDbRange (double minDb, double maxDb);
	double getMinDb () const { return minDb; }
	double getMaxDb () const { return maxDb; }

	/** The plot's area inside the view (local coordinates of the parent, as
	    the view's size). */
	CRect getPlotRect () const;
	/** Where a frequency lies on the plot's x axis, and a level on its y axis. */
	CCoord xOfFrequency (double hz) const;
	CCoord yOfDb (double db) const;

	void draw (CDrawContext* context) override;
	void invalid () override;
	/** What the source says changed (curves, band, dimming): the curves are
	    made now, and redrawn where they are and where they were; the whole
	    plot when the band moved. The rounded corners are redrawn apart from
	    the rest, where the curves reach them. */
	void invalidCurves ();
	/** Opaque inside the plot but for the rounded corners, with an opaque
	    back colour. */
	bool hidesBelow (const CRect& area) const override;

private:
	/** What stays while the curves animate: frame, band, grid, labels. */
	void drawBack (CDrawContext* context, const CRect& plot, bool band, double lowHz, double highHz);
	void drawGrid (CDrawContext* context, const CRect& plot);
	/** The curve's polyline into path, for a plot of scale device pixels
	    per point. */
	void makeCurvePath (int curve, const CRect& plot, double scale, CGraphicsPath& path);
	/** Every curve's path, and the area they cover. */
	void makeCurves (const CRect& plot, double scale);
	/** What identifies the picture of frame, band and grid. */
	uint64_t backKey (bool band, double lowHz, double highHz) const;
	/** Part of the plot to redraw, the rounded corners (where what lies
	    below shows) apart from the rest where area reaches into them. */
	void invalidPlotArea (const CRect& area);

	Source* source {nullptr};
	CColor curveColor[kMaxCurves] {CColor (79, 214, 200), CColor (240, 176, 90)};
	CColor bandColor {255, 255, 255, 20};
	CColor gridColor {255, 255, 255, 28};
	CColor backColor {13, 15, 18};
	CColor frameColor {52, 58, 69};
	CColor fontColor {140, 149, 165};
	SharedPointer<CFontDesc> font;
	double minDb {-36.};
	double maxDb {18.};

	// Counts the changes of colours, font and range: the picture of the
	// frame, band and grid is drawn again after one.
	uint64_t lookVersion {0};
	SharedPointer<CBaseObject> backLayer;

	// Kept between draws: an animating display builds them 30 times a second.
	std::vector<double> frequencies; // of every device column
	std::vector<double> ys;
	std::vector<size_t> asked; // columns
	std::vector<size_t> middles;
	std::vector<size_t> merged;
	std::vector<double> bends;
	std::vector<double> askedHz;
	std::vector<double> gains;
	std::vector<CPoint> points;
	CGraphicsPath curvePaths[kMaxCurves];
	int curveCount {0};
	bool curvesValid {false};
	double curvesScale {0.};
	CRect curvesPlot;
	// What an animating frame redraws: where the curves are now and where
	// those drawn before may still show (boxes, each inside the plot), over
	// the same picture as last drawn.
	CRect curvesArea;
	std::vector<CRect> shownCurves;
	std::vector<CRect> stillShown;
	uint64_t drawnBackKey {0};
	bool backDrawn {false};
};

} // namespace VSTGUI
