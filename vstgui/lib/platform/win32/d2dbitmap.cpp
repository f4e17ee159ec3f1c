// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// PNG decoding through WIC, and the upload of the pixels to Direct2D.
//------------------------------------------------------------------------
#include "d2dbitmap.h"

#include "../decodedimages.h"

namespace VSTGUI {

namespace {

using SharedImages = DecodedImages<ComPtr<IWICBitmap>>;

} // namespace

//------------------------------------------------------------------------
SharedPointer<D2DBitmap> D2DBitmap::createFromPNG (const void* data, size_t size, double scaleFactor)
{
	IWICImagingFactory* wic = getWICFactory ();
	if (!wic || !data || size == 0 || size > 0xFFFFFFFFu)
		return {};
	const auto key = SharedImages::keyOf (data, size);
	if (ComPtr<IWICBitmap> shared = SharedImages::instance ().find (key))
		return owned (new D2DBitmap (shared, scaleFactor));
	ComPtr<IWICStream> stream;
	if (FAILED (wic->CreateStream (stream.put ())) ||
	    FAILED (stream->InitializeFromMemory (static_cast<BYTE*> (const_cast<void*> (data)),
	                                          static_cast<DWORD> (size))))
		return {};
	// PNG only, as on every other platform of the library.
	ComPtr<IWICBitmapDecoder> decoder;
	if (FAILED (wic->CreateDecoder (GUID_ContainerFormatPng, nullptr, decoder.put ())) ||
	    FAILED (decoder->Initialize (stream.get (), WICDecodeMetadataCacheOnDemand)))
		return {};
	ComPtr<IWICBitmapFrameDecode> frame;
	if (FAILED (decoder->GetFrame (0, frame.put ())))
		return {};
	ComPtr<IWICFormatConverter> converter;
	if (FAILED (wic->CreateFormatConverter (converter.put ())) ||
	    FAILED (converter->Initialize (frame.get (), GUID_WICPixelFormat32bppPBGRA,
	                                   WICBitmapDitherTypeNone, nullptr, 0.,
	                                   WICBitmapPaletteTypeCustom)))
		return {};
	// Decoded now, while the bytes are still there.
	ComPtr<IWICBitmap> bitmap;
	if (FAILED (wic->CreateBitmapFromSource (converter.get (), WICBitmapCacheOnLoad, bitmap.put ())))
		return {};
	SharedImages::instance ().add (key, bitmap);
	return owned (new D2DBitmap (bitmap, scaleFactor));
}

//------------------------------------------------------------------------
D2DBitmap::D2DBitmap (ComPtr<IWICBitmap> bitmap, double scaleFactor)
: wicBitmap (bitmap), scaleFactor (scaleFactor)
{
	UINT w = 0, h = 0;
	wicBitmap->GetSize (&w, &h);
	width = static_cast<int32_t> (w);
	height = static_cast<int32_t> (h);
}

//------------------------------------------------------------------------
ID2D1Bitmap* D2DBitmap::getD2DBitmap (ID2D1RenderTarget* target, uint64_t targetId)
{
	for (auto& upload : uploads)
		if (upload.targetId == targetId)
			return upload.bitmap.get ();
	ComPtr<ID2D1Bitmap> bitmap;
	// 96 DPI: one bitmap pixel is one unit of the target before its transform.
	const auto properties = D2D1::BitmapProperties (
	    D2D1::PixelFormat (DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.f, 96.f);
	if (FAILED (target->CreateBitmapFromWicBitmap (wicBitmap.get (), &properties, bitmap.put ())))
		return nullptr;
	if (uploads.size () >= 2)
		uploads.erase (uploads.begin ());
	uploads.push_back ({targetId, bitmap});
	return bitmap.get ();
}

} // namespace VSTGUI
