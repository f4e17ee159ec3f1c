// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// What every platform's offscreen frame shares: the size and scale, the
// dirty area collected until a test or a snapshot asks for a drawing, and
// the focus and capture requests tests look at. The image and the drawing
// into it are the platform's (cairo, WIC).
//------------------------------------------------------------------------
#pragma once

#include "iplatformframe.h"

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
	const CRect& getDirtyRect () const { return dirtyRect; }
	/** Draws what was invalidated and returns that area (points, widened
	    to whole device pixels); empty when nothing was. */
	CRect drawDirty ();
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

	CRect size;
	double scaleFactor;
	CRect dirtyRect;

private:
	int32_t focusRequests {0};
	bool mouseCaptured {false};
};

} // namespace VSTGUI
