// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// PNG decoding into cairo image surfaces.
//------------------------------------------------------------------------
#include "cairobitmap.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace VSTGUI {

namespace {

// Decoded images by their PNG bytes, shared by every editor of the process
// (each instance's editor, and each reopening, draws the same few images):
// decoding is most of the cost of opening an editor, at 2x by far, and the
// pixels are held once rather than once per open editor. They stay for the
// life of the process, as a host keeps the module loaded while it may open
// the editor again. Images are only ever a source to draw from.
class DecodedImages
{
public:
	static DecodedImages& instance ()
	{
		// Never destroyed: a bitmap may outlive the statics of the module.
		static auto* images = new DecodedImages;
		return *images;
	}

	/** A new reference to the surface decoded from bytes, or null. */
	cairo_surface_t* find (const std::string& bytes)
	{
		std::lock_guard<std::mutex> lock (mutex);
		const auto found = surfaces.find (bytes);
		return found == surfaces.end () ? nullptr : cairo_surface_reference (found->second);
	}

	/** Keeps a reference to surface, decoded from bytes. */
	void add (const std::string& bytes, cairo_surface_t* surface)
	{
		std::lock_guard<std::mutex> lock (mutex);
		cairo_surface_t*& entry = surfaces[bytes];
		if (!entry)
			entry = cairo_surface_reference (surface);
	}

private:
	std::mutex mutex;
	std::map<std::string, cairo_surface_t*> surfaces;
};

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
	const std::string bytes (static_cast<const char*> (data), size);
	if (cairo_surface_t* shared = DecodedImages::instance ().find (bytes))
	{
		auto bitmap = makeOwned<CairoBitmap> (shared, scaleFactor);
		cairo_surface_destroy (shared);
		return bitmap;
	}
	MemoryReader reader {static_cast<const unsigned char*> (data), size, 0};
	cairo_surface_t* image = cairo_image_surface_create_from_png_stream (readFromMemory, &reader);
	if (cairo_surface_status (image) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy (image);
		return nullptr;
	}
	DecodedImages::instance ().add (bytes, image);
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
