// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// What every platform's offscreen frame shares: the size and scale, the
// dirty area collected until a test or a snapshot asks for a drawing, and
// the focus and capture requests tests look at. The image and the drawing
// into it are the platform's (cairo, WIC).
//------------------------------------------------------------------------
#pragma once

#include "dirtyrects.h"
#include "iplatformframe.h"

#include <vector>

namespace VSTGUI {

class OffscreenFrameBase : public IPlatformFrame
{
public:
	//--- IPlatformFrame ---
	bool setSize (const CRect& newSize) override;
	bool getSize (CRect& size) const override;
	void invalidRect (const CRect& rect) override;
	void setScaleFactor (double factor) override;
	bool setSizeAndScaleFactor (const CRect& newSize, double factor) override;
	double getScaleFactor () const override { return scaleFactor; }
	void takeFocus () override { ++focusRequests; }
	void setMouseCapture (bool state) override { mouseCaptured = state; }
	PlatformType getPlatformType () const override { return PlatformType::kOffscreen; }
	void* getPlatformRepresentation () const override { return nullptr; }

	//--- for tests and snapshots ---
	/** The union of what was invalidated since the last draw (points). */
	CRect getDirtyRect () const;
	/** What was invalidated since the last draw, kept apart as a window
	    keeps it (points). */
	const std::vector<CRect>& getDirtyRects () const { return dirtyRects.get (); }
	/** Draws each rectangle that was invalidated on its own and returns
	    their union (points, widened to whole device pixels); empty when
	    nothing was. */
	CRect drawDirty ();
	/** The rectangles the last drawDirty drew (points, whole device pixels). */
	const std::vector<CRect>& getDrawnRects () const { return drawnRects; }
	/** Draws everything. */
	void drawAll ();
	/** How often a view asked for the keyboard focus. */
	int32_t getFocusRequests () const { return focusRequests; }
	bool hasMouseCapture () const { return mouseCaptured; }

protected:
	OffscreenFrameBase (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor);

	/** Makes the image for the current size and scale; all of it is dirty. */
	virtual void createImage () = 0;
	/** Draws area (points) of the views into the image. */
	virtual void draw (const CRect& area) = 0;

	/** Everything is dirty. */
	void invalidAll ();

	CRect size;
	double scaleFactor;

private:
	DirtyRects dirtyRects;
	std::vector<CRect> drawnRects;
	int32_t focusRequests {0};
	bool mouseCaptured {false};
};

} // namespace VSTGUI
