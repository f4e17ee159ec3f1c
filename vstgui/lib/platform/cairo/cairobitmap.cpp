// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// PNG decoding into cairo image surfaces.
//------------------------------------------------------------------------
#include "cairobitmap.h"

#include "../decodedimages.h"

#include <png.h>
#include <sys/mman.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace VSTGUI {

namespace {

// The decoded images the editors share: each one as a bitmap at 1x, whose
// surface new bitmaps of any scale draw from.
using SharedImages = DecodedImages<SharedPointer<CairoBitmap>>;

//------------------------------------------------------------------------
// Pixel memory of large surfaces. A fresh buffer costs a page fault for each
// 4 KB page its pixels first touch; for a 2x background (4.7 MB) that cost
// more than decoding it. Mapped 2 MB aligned and advised, the kernel gives it
// 2 MB pages where it has transparent huge pages (one fault for each): sizes
// are rounded up to whole 2 MB pages, as a partly covered one stays small.
constexpr size_t kLargePage = size_t (2) << 20;
constexpr size_t kLargeSurface = kLargePage / 4; // smaller ones: cairo's own

struct LargePixels
{
	void* data;
	size_t size;
};

// The last two large buffers let go, kept for the next ones: a frame's
// pixels and the response picture go and come again with each editor closed
// and opened (the frame's also with each step of a resize), and fresh pages
// cost their faults every time (as memory glibc keeps in its heap would
// not). At most two idle buffers.
class SpareLargePixels
{
public:
	static SpareLargePixels& instance ()
	{
		static auto* spare = new SpareLargePixels; // never destroyed, as the images
		return *spare;
	}
	/** A spare one that holds size bytes and is not much larger, else null. */
	LargePixels* take (size_t size)
	{
		std::lock_guard<std::mutex> lock (mutex);
		for (LargePixels*& pixels : kept)
		{
			if (pixels && pixels->size >= size && pixels->size <= 2 * size + kLargePage)
				return std::exchange (pixels, nullptr);
		}
		return nullptr;
	}
	/** Keeps pixels as a spare one, unmapping the older one it replaces. */
	void put (LargePixels* pixels)
	{
		LargePixels* old = nullptr;
		{
			std::lock_guard<std::mutex> lock (mutex);
			if (!kept[0])
				std::swap (kept[0], kept[1]);
			old = std::exchange (kept[0], kept[1]);
			kept[1] = pixels;
		}
		if (old)
		{
			::munmap (old->data, old->size);
			delete old;
		}
	}

private:
	std::mutex mutex;
	LargePixels* kept[2] {}; // the older first
};

cairo_user_data_key_t largePixelsKey;

void freeLargePixels (void* closure)
{
	SpareLargePixels::instance ().put (static_cast<LargePixels*> (closure));
}

// Zeroed pixels of size bytes, or null.
LargePixels* mapLargePixels (size_t size)
{
	if (LargePixels* spare = SpareLargePixels::instance ().take (size))
	{
		std::memset (spare->data, 0, size);
		return spare;
	}
	const size_t length = (size + kLargePage - 1) / kLargePage * kLargePage;
	void* mapped = ::mmap (nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	if (mapped == MAP_FAILED)
		return nullptr;
	// The aligned part kept, the rest given back.
	const auto start = reinterpret_cast<uintptr_t> (mapped);
	const uintptr_t aligned = (start + kLargePage - 1) & ~(uintptr_t (kLargePage) - 1);
	if (aligned > start)
		::munmap (mapped, aligned - start);
	if (const size_t tail = start + length + kLargePage - (aligned + length))
		::munmap (reinterpret_cast<void*> (aligned + length), tail);
	void* data = reinterpret_cast<void*> (aligned);
	::madvise (data, length, MADV_HUGEPAGE); // a hint: without, 4 KB pages
	return new LargePixels {data, length};
}

//------------------------------------------------------------------------
// PNG decoding with libpng, into the pixels cairo draws from: 8-bit RGB as
// RGB24 (opaque, nothing to premultiply), anything with alpha as
// premultiplied ARGB32, both native-endian; other kinds converted to one of
// the two, as cairo's own loader does.
struct PngInput
{
	const unsigned char* data;
	size_t size;
	size_t position;
};

void readPng (png_structp png, png_bytep out, png_size_t length)
{
	auto* input = static_cast<PngInput*> (png_get_io_ptr (png));
	if (length > input->size - input->position)
		png_error (png, "truncated");
	std::memcpy (out, input->data + input->position, length);
	input->position += length;
}

void onPngError (png_structp png, png_const_charp)
{
	png_longjmp (png, 1);
}

void onPngWarning (png_structp, png_const_charp) {}

uint8_t premultiply (uint8_t alpha, uint8_t colour)
{
	const unsigned t = alpha * unsigned (colour) + 0x80;
	return static_cast<uint8_t> ((t + (t >> 8)) >> 8);
}

// A row of RGBA bytes to premultiplied native-endian ARGB, in place.
void toPremultipliedARGB (png_structp, png_row_infop row, png_bytep data)
{
	for (size_t i = 0; i < row->rowbytes; i += 4)
	{
		const uint8_t a = data[i + 3];
		uint32_t pixel = 0;
		if (a == 0xff)
			pixel = 0xff000000u | (uint32_t (data[i]) << 16) | (uint32_t (data[i + 1]) << 8) | data[i + 2];
		else if (a != 0)
			pixel = (uint32_t (a) << 24) | (uint32_t (premultiply (a, data[i])) << 16) |
			        (uint32_t (premultiply (a, data[i + 1])) << 8) | premultiply (a, data[i + 2]);
		std::memcpy (data + i, &pixel, 4);
	}
}

#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
// A row of RGBx bytes to native-endian xRGB, in place.
void toRGB24 (png_structp, png_row_infop row, png_bytep data)
{
	for (size_t i = 0; i < row->rowbytes; i += 4)
	{
		const uint32_t pixel =
		    0xff000000u | (uint32_t (data[i]) << 16) | (uint32_t (data[i + 1]) << 8) | data[i + 2];
		std::memcpy (data + i, &pixel, 4);
	}
}
#endif

// Between setjmp and a png_error's longjmp: nothing with a destructor.
cairo_surface_t* decodePng (PngInput& input, png_structp png, png_infop info, std::vector<png_bytep>& rows)
{
	cairo_surface_t* volatile surface = nullptr;
	if (setjmp (png_jmpbuf (png)))
	{
		if (surface)
			cairo_surface_destroy (surface);
		return nullptr;
	}
	png_set_read_fn (png, &input, readPng);
	// Our own resources: the zlib checksum over every decoded byte is a
	// tenth of the decoding, the chunks' CRCs still catch a damaged file.
	png_set_option (png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
	png_read_info (png, info);
	png_uint_32 width = 0, height = 0;
	int depth = 0, colourType = 0, interlace = 0;
	png_get_IHDR (png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
	if (colourType == PNG_COLOR_TYPE_PALETTE)
		png_set_palette_to_rgb (png);
	if (colourType == PNG_COLOR_TYPE_GRAY)
		png_set_expand_gray_1_2_4_to_8 (png);
	if (png_get_valid (png, info, PNG_INFO_tRNS))
		png_set_tRNS_to_alpha (png);
	if (depth == 16)
		png_set_strip_16 (png);
	if (depth < 8)
		png_set_packing (png);
	if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
		png_set_gray_to_rgb (png);
	if (interlace != PNG_INTERLACE_NONE)
		png_set_interlace_handling (png);
	png_set_filler (png, 0xff, PNG_FILLER_AFTER);
	png_read_update_info (png, info);
	png_get_IHDR (png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
	if (depth != 8 || (colourType != PNG_COLOR_TYPE_RGB && colourType != PNG_COLOR_TYPE_RGB_ALPHA) ||
	    height != rows.size () || width > 32767)
		return nullptr;
	const bool opaque = colourType == PNG_COLOR_TYPE_RGB;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
	// B, G, R, 0xff in memory is native xRGB already: libpng swaps as it goes.
	if (opaque)
		png_set_bgr (png);
	else
		png_set_read_user_transform_fn (png, toPremultipliedARGB);
#else
	png_set_read_user_transform_fn (png, opaque ? toRGB24 : toPremultipliedARGB);
#endif

	surface = CairoBitmap::createImageSurface (opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
	                                           static_cast<int32_t> (width), static_cast<int32_t> (height));
	if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS)
		png_error (png, "no memory");
	unsigned char* pixels = cairo_image_surface_get_data (surface);
	const int stride = cairo_image_surface_get_stride (surface);
	for (png_uint_32 y = 0; y < height; ++y)
		rows[y] = pixels + ptrdiff_t (y) * stride;
	png_read_image (png, rows.data ());
	png_read_end (png, nullptr);
	cairo_surface_mark_dirty (surface);
	return surface;
}

cairo_surface_t* decodePng (const void* data, size_t size)
{
	PngInput input {static_cast<const unsigned char*> (data), size, 0};
	png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
	if (!png)
		return nullptr;
	png_infop info = png_create_info_struct (png);
	cairo_surface_t* surface = nullptr;
	if (info)
	{
		// The row pointers, sized from the header before libpng's setjmp.
		std::vector<png_bytep> rows;
		if (size >= 24)
		{
			const auto* b = static_cast<const unsigned char*> (data);
			const uint32_t height = (uint32_t (b[20]) << 24) | (uint32_t (b[21]) << 16) | (uint32_t (b[22]) << 8) | b[23];
			if (height <= 32767)
				rows.resize (height);
		}
		surface = decodePng (input, png, info, rows);
	}
	png_destroy_read_struct (&png, info ? &info : nullptr, nullptr);
	return surface;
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
	const auto key = SharedImages::keyOf (data, size);
	if (auto shared = SharedImages::instance ().find (key))
		return makeOwned<CairoBitmap> (shared->getSurface (), scaleFactor);
	cairo_surface_t* image = decodePng (data, size);
	if (!image)
		return nullptr;
	SharedImages::instance ().add (key, makeOwned<CairoBitmap> (image, 1.));
	auto bitmap = makeOwned<CairoBitmap> (image, scaleFactor);
	cairo_surface_destroy (image);
	return bitmap;
}

//------------------------------------------------------------------------
SharedPointer<CairoBitmap> CairoBitmap::create (int32_t pixelWidth, int32_t pixelHeight, double scaleFactor)
{
	if (pixelWidth <= 0 || pixelHeight <= 0)
		return nullptr;
	cairo_surface_t* image = createImageSurface (CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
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
cairo_surface_t* CairoBitmap::createImageSurface (cairo_format_t format, int32_t pixelWidth, int32_t pixelHeight)
{
	const int stride = cairo_format_stride_for_width (format, pixelWidth);
	if (stride <= 0 || pixelHeight <= 0 || size_t (stride) * size_t (pixelHeight) < kLargeSurface)
		return cairo_image_surface_create (format, pixelWidth, pixelHeight);
	LargePixels* pixels = mapLargePixels (size_t (stride) * size_t (pixelHeight));
	if (!pixels)
		return cairo_image_surface_create (format, pixelWidth, pixelHeight);
	cairo_surface_t* surface = cairo_image_surface_create_for_data (static_cast<unsigned char*> (pixels->data),
	                                                                format, pixelWidth, pixelHeight, stride);
	if (cairo_surface_set_user_data (surface, &largePixelsKey, pixels, freeLargePixels) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy (surface);
		freeLargePixels (pixels);
		return cairo_image_surface_create (format, pixelWidth, pixelHeight);
	}
	return surface;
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
