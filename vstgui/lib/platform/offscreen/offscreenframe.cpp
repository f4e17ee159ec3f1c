// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The offscreen frame.
//------------------------------------------------------------------------
#include "offscreenframe.h"

#include "../cairo/cairobitmap.h"
#include "../cairo/cairodrawcontext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

//------------------------------------------------------------------------
OffscreenFrame::OffscreenFrame (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor)
: OffscreenFrameBase (callback, size, scaleFactor)
{
	// The call sits here and not in the base constructor because a virtual call from the base
	// constructor could not reach this class's override; from here it resolves to
	// OffscreenFrame::createImage.
	createImage ();
}

//------------------------------------------------------------------------
OffscreenFrame::~OffscreenFrame () noexcept
{
	cairo_surface_destroy (surface);
}

//------------------------------------------------------------------------
void OffscreenFrame::createImage ()
{
	// A size or scale change replaces the whole image, so the old surface is destroyed first and
	// nothing drawn before survives.
	if (surface)
		cairo_surface_destroy (surface);
	// cairo makes no image side over 32767 pixels (it gives an error surface,
	// which draws nothing).
	surface = CairoBitmap::createImageSurface (CAIRO_FORMAT_ARGB32, offscreenPixels (size.getWidth (), scaleFactor),
	                                           offscreenPixels (size.getHeight (), scaleFactor));
	// The fresh surface lets the first draw skip clearing, and the whole frame is marked dirty
	// because the new image holds nothing yet.
	surfaceClear = true;
	invalidAll ();
}

//------------------------------------------------------------------------
void OffscreenFrame::draw (const CRect& area)
{
	CairoDrawContext context (surface, scaleFactor);
	// Clipping keeps the clear and the views' drawing inside area, so pixels outside it keep what
	// earlier draws left.
	context.setClipRect (area);
	// A new image starts transparent (cairo does not know it of pixels it
	// did not allocate itself).
	if (!surfaceClear && !callback->platformCoversOpaquely (area))
		context.clearRect (area);
	// Every later draw clears first unless the views cover area opaquely, so translucent views do
	// not blend over stale pixels.
	surfaceClear = false;
	callback->platformDrawRect (&context, area);
}

//------------------------------------------------------------------------
CColor OffscreenFrame::getPixel (int32_t x, int32_t y) const
{
	// The bounds are device pixels of the image, not points of the frame.
	if (x < 0 || y < 0 || x >= getImageWidth () || y >= getImageHeight ())
		return CColor (0, 0, 0, 0);
	// Flushing makes drawing that cairo still holds reach the pixel data before it is read.
	cairo_surface_flush (surface);
	const unsigned char* data = cairo_image_surface_get_data (surface);
	const int stride = cairo_image_surface_get_stride (surface);
	// ARGB32 is one native 32-bit word per pixel, with alpha in the top byte and then red, green
	// and blue.
	const auto pixel = *reinterpret_cast<const uint32_t*> (data + y * stride + x * 4);
	const auto alpha = static_cast<uint8_t> (pixel >> 24);
	if (alpha == 0)
		return CColor (0, 0, 0, 0);
	// Premultiplied in the surface.
	auto channel = [alpha] (uint32_t c) {
		// This divides by alpha with rounding: alpha 128 and stored 64 give (16320 + 64) / 128 =
		// 128; the clamp keeps a stored value above alpha at 255.
		return static_cast<uint8_t> (std::min<uint32_t> (255u, (c * 255u + alpha / 2u) / alpha));
	};
	return CColor (channel ((pixel >> 16) & 0xff), channel ((pixel >> 8) & 0xff), channel (pixel & 0xff), alpha);
}

//------------------------------------------------------------------------
bool OffscreenFrame::writePNG (const std::string& path) const
{
	cairo_surface_flush (surface);
	// Any cairo error status, such as an unwritable path, gives false.
	return cairo_surface_write_to_png (surface, path.c_str ()) == CAIRO_STATUS_SUCCESS;
}

//------------------------------------------------------------------------
int32_t OffscreenFrame::getImageWidth () const
{
	// These sizes are device pixels, as offscreenPixels made them from the points and the scale.
	return cairo_image_surface_get_width (surface);
}

//------------------------------------------------------------------------
int32_t OffscreenFrame::getImageHeight () const
{
	return cairo_image_surface_get_height (surface);
}

} // namespace VSTGUI
