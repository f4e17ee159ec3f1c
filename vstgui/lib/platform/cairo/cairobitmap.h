// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A bitmap held as a cairo image surface.
//------------------------------------------------------------------------
#pragma once

#include "../iplatformbitmap.h"

#include <cairo.h>

namespace VSTGUI {

class CairoBitmap : public IPlatformBitmap
{
public:
	/** Takes a reference to surface, an image surface. */
	CairoBitmap (cairo_surface_t* surface, double scaleFactor);
	~CairoBitmap () noexcept override;

	/** Decodes PNG bytes; null when they are no valid PNG image. */
	static SharedPointer<CairoBitmap> createFromPNG (const void* data, size_t size, double scaleFactor);
	/** A transparent image of that many pixels, to draw into (tests, offscreen
	    images). */
	static SharedPointer<CairoBitmap> create (int32_t pixelWidth, int32_t pixelHeight,
	                                         double scaleFactor = 1.);
	/** A cleared image surface, as cairo_image_surface_create makes one; a
	    large one on 2 MB pages where the system has them. For the pixels of
	    decoded images, of frames and of views' cached pictures. */
	static cairo_surface_t* createImageSurface (cairo_format_t format, int32_t pixelWidth,
	                                            int32_t pixelHeight);

	int32_t getPixelWidth () const override;
	int32_t getPixelHeight () const override;
	double getScaleFactor () const override { return scaleFactor; }
	/** Decoded from a PNG file without alpha (RGB24). */
	bool isOpaque () const override { return cairo_image_surface_get_format (surface) == CAIRO_FORMAT_RGB24; }
	cairo_surface_t* getSurface () const { return surface; }

private:
	cairo_surface_t* surface;
	double scaleFactor;
};

} // namespace VSTGUI
