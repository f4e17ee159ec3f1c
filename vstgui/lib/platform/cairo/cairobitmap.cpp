// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// PNG decoding into cairo image surfaces.
//------------------------------------------------------------------------
#include "cairobitmap.h"

#include <cstring>

namespace VSTGUI {

namespace {

struct MemoryReader
{
	const unsigned char* data;
	size_t size;
	size_t position;
};

cairo_status_t readFromMemory (void* closure, unsigned char* out, unsigned int length)
{
	auto* reader = static_cast<MemoryReader*> (closure);
	if (length > reader->size - reader->position)
		return CAIRO_STATUS_READ_ERROR;
	std::memcpy (out, reader->data + reader->position, length);
	reader->position += length;
	return CAIRO_STATUS_SUCCESS;
}

} // namespace

//------------------------------------------------------------------------
CairoBitmap::CairoBitmap (cairo_surface_t* surface, double scaleFactor)
: surface (cairo_surface_reference (surface)), scaleFactor (scaleFactor)
{
}

//------------------------------------------------------------------------
CairoBitmap::~CairoBitmap () noexcept
{
	cairo_surface_destroy (surface);
}

//------------------------------------------------------------------------
SharedPointer<CairoBitmap> CairoBitmap::createFromPNG (const void* data, size_t size, double scaleFactor)
{
	if (!data || size == 0)
		return nullptr;
	MemoryReader reader {static_cast<const unsigned char*> (data), size, 0};
	cairo_surface_t* image = cairo_image_surface_create_from_png_stream (readFromMemory, &reader);
	if (cairo_surface_status (image) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy (image);
		return nullptr;
	}
	auto bitmap = makeOwned<CairoBitmap> (image, scaleFactor);
	cairo_surface_destroy (image);
	return bitmap;
}

//------------------------------------------------------------------------
SharedPointer<CairoBitmap> CairoBitmap::create (int32_t pixelWidth, int32_t pixelHeight, double scaleFactor)
{
	if (pixelWidth <= 0 || pixelHeight <= 0)
		return nullptr;
	cairo_surface_t* image = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
	if (cairo_surface_status (image) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy (image);
		return nullptr;
	}
	auto bitmap = makeOwned<CairoBitmap> (image, scaleFactor);
	cairo_surface_destroy (image);
	return bitmap;
}

//------------------------------------------------------------------------
int32_t CairoBitmap::getPixelWidth () const
{
	return cairo_image_surface_get_width (surface);
}

//------------------------------------------------------------------------
int32_t CairoBitmap::getPixelHeight () const
{
	return cairo_image_surface_get_height (surface);
}

} // namespace VSTGUI
