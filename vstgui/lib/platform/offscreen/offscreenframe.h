//------------------------------------------------------------------------
// A frame drawn into a cairo image instead of a window: the tests render
// the editor with it and read pixels back, and snapshots are written from
// it. Nothing is drawn until drawDirty or drawAll is called.
//------------------------------------------------------------------------
#pragma once

#include "../iplatformframe.h"

#include <cairo.h>
#include <string>

namespace VSTGUI {

class OffscreenFrame : public IPlatformFrame
{
public:
	OffscreenFrame (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor);
	~OffscreenFrame () noexcept override;

	//--- IPlatformFrame ---
	bool setSize (const CRect& newSize) override;
	bool getSize (CRect& size) const override;
	void invalidRect (const CRect& rect) override;
	void setScaleFactor (double factor) override;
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
	/** The pixel at (x, y) in device pixels, not premultiplied; transparent
	    outside the image. */
	CColor getPixel (int32_t x, int32_t y) const;
	bool writePNG (const std::string& path) const;
	int32_t getImageWidth () const;
	int32_t getImageHeight () const;
	cairo_surface_t* getSurface () const { return surface; }
	/** How often a view asked for the keyboard focus. */
	int32_t getFocusRequests () const { return focusRequests; }
	bool hasMouseCapture () const { return mouseCaptured; }

private:
	void createSurface ();
	void draw (const CRect& area);

	CRect size;
	double scaleFactor;
	cairo_surface_t* surface {nullptr};
	CRect dirtyRect;
	int32_t focusRequests {0};
	bool mouseCaptured {false};
};

} // namespace VSTGUI
