// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A frame drawn into a cairo image instead of a window: the tests render
// the editor with it and read pixels back, and snapshots are written from
// it. Nothing is drawn until drawDirty or drawAll is called.
//------------------------------------------------------------------------
#pragma once

#include "../offscreenframebase.h"

#include <cairo.h>
#include <string>

namespace VSTGUI {

class OffscreenFrame : public OffscreenFrameBase
{
public:
	OffscreenFrame (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor);
	~OffscreenFrame () noexcept override;

	//--- for tests and snapshots ---
	/** The pixel at (x, y) in device pixels, not premultiplied; transparent
	    outside the image. */
	CColor getPixel (int32_t x, int32_t y) const;
	bool writePNG (const std::string& path) const;
	int32_t getImageWidth () const;
	int32_t getImageHeight () const;
	cairo_surface_t* getSurface () const { return surface; }

private:
	void createImage () override;
	void draw (const CRect& area) override;

	cairo_surface_t* surface {nullptr};

	bool surfaceClear {false}; // nothing drawn since it was made
};

} // namespace VSTGUI
