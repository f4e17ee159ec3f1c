// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The offscreen frame on Windows: Direct2D into a WIC bitmap.
//------------------------------------------------------------------------
#include "wicoffscreenframe.h"

#include "d2ddrawcontext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

//------------------------------------------------------------------------
OffscreenFrame::OffscreenFrame (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor)
: OffscreenFrameBase (callback, size, scaleFactor)
{
	// The image is made here, before anything is drawn, so getPixel and writePNG already see a
	// blank bitmap of the frame's size, or none when WIC is missing.
	createImage ();
}

//------------------------------------------------------------------------
OffscreenFrame::~OffscreenFrame () noexcept = default;

//------------------------------------------------------------------------
void OffscreenFrame::createImage ()
{
	// The render target draws into the old bitmap, so it is dropped first; canDraw makes a new one
	// for the new bitmap on the next draw.
	target.reset ();
	bitmap.reset ();
	// These device-pixel sizes are the bounds getPixel checks and the size writePNG writes.
	imageWidth = offscreenPixels (size.getWidth (), scaleFactor);
	imageHeight = offscreenPixels (size.getHeight (), scaleFactor);
	// The new bitmap is blank, so the whole frame is marked for redrawing.
	invalidAll ();
	// Without WIC, or when CreateBitmap fails, bitmap stays null from the reset above, and canDraw
	// then returns false.
	if (IWICImagingFactory* wic = getWICFactory ())
		wic->CreateBitmap (static_cast<UINT> (imageWidth), static_cast<UINT> (imageHeight),
		                   GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnDemand, bitmap.put ());
}

//------------------------------------------------------------------------
bool OffscreenFrame::canDraw ()
{
	// A target is made once and kept until a draw reports D2DERR_RECREATE_TARGET.
	if (target)
		return true;
	if (!bitmap || !getD2DFactory ())
		return false;
	// At 96 DPI one Direct2D unit is one bitmap pixel, so scaling comes only from the draw
	// context's scale factor; the pixel format matches the bitmap's premultiplied BGRA.
	const auto properties = D2D1::RenderTargetProperties (
	    D2D1_RENDER_TARGET_TYPE_DEFAULT,
	    D2D1::PixelFormat (DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.f, 96.f);
	if (FAILED (getD2DFactory ()->CreateWicBitmapRenderTarget (bitmap.get (), &properties,
	                                                            target.put ())))
		return false;
	// Each new target gets a fresh id from the process-wide counter, which is handed to every
	// context drawing into it.
	targetId = nextRenderTargetId ();
	return true;
}

//------------------------------------------------------------------------
void OffscreenFrame::draw (const CRect& area)
{
	// With no bitmap or no Direct2D nothing is drawn, and the dirty area is left as it is.
	if (!canDraw ())
		return;
	D2DDrawContext context (target.get (), targetId, scaleFactor);
	context.beginDraw (area);
	// An area the views don't cover opaquely is cleared first, or pixels from earlier draws would
	// show through.
	if (!callback->platformCoversOpaquely (area))
		context.clearRect (area);
	callback->platformDrawRect (&context, area);
	// A lost target is dropped so that the next canDraw makes a new one; this draw's pixels may be
	// missing.
	if (context.endDraw () == static_cast<HRESULT> (D2DERR_RECREATE_TARGET))
		target.reset ();
}

//------------------------------------------------------------------------
CColor OffscreenFrame::getPixel (int32_t x, int32_t y) const
{
	// Coordinates are device pixels; anything out of range, or a missing image, reads as fully
	// transparent.
	if (!bitmap || x < 0 || y < 0 || x >= imageWidth || y >= imageHeight)
		return CColor (0, 0, 0, 0);
	const WICRect r {x, y, 1, 1};
	ComPtr<IWICBitmapLock> lock;
	UINT bufferSize = 0;
	BYTE* data = nullptr;
	// Locks just the one pixel; fewer than 4 bytes would not hold a whole BGRA pixel.
	if (FAILED (bitmap->Lock (&r, WICBitmapLockRead, lock.put ())) ||
	    FAILED (lock->GetDataPointer (&bufferSize, &data)) || !data || bufferSize < 4)
		return CColor (0, 0, 0, 0);
	// The byte order is that of 32bppPBGRA: blue, green, red, alpha.
	const uint8_t blue = data[0], green = data[1], red = data[2], alpha = data[3];
	// With zero alpha every premultiplied channel is zero, and returning here also avoids dividing
	// by zero below.
	if (alpha == 0)
		return CColor (0, 0, 0, 0);
	// Premultiplied in the image.
	auto channel = [alpha] (uint32_t c) {
		// Undoes the premultiplication with rounding, e.g. alpha 128 and stored red 64 give
		// (64·255 + 64) / 128 = 128; a channel above alpha is clamped to 255.
		return static_cast<uint8_t> (std::min<uint32_t> (255u, (c * 255u + alpha / 2u) / alpha));
	};
	return CColor (channel (red), channel (green), channel (blue), alpha);
}

//------------------------------------------------------------------------
bool OffscreenFrame::writePNG (const std::string& path) const
{
	IWICImagingFactory* wic = getWICFactory ();
	if (!wic || !bitmap)
		return false;
	ComPtr<IWICStream> stream;
	ComPtr<IWICBitmapEncoder> encoder;
	ComPtr<IWICBitmapFrameEncode> frame;
	ComPtr<IWICFormatConverter> converter;
	// Opens the file, a PNG encoder and one frame; any failing step ends with false.
	if (FAILED (wic->CreateStream (stream.put ())) ||
	    FAILED (stream->InitializeFromFilename (widen (path).c_str (), GENERIC_WRITE)) ||
	    FAILED (wic->CreateEncoder (GUID_ContainerFormatPng, nullptr, encoder.put ())) ||
	    FAILED (encoder->Initialize (stream.get (), WICBitmapEncoderNoCache)) ||
	    FAILED (encoder->CreateNewFrame (frame.put (), nullptr)) || FAILED (frame->Initialize (nullptr)))
		return false;
	// PNG keeps straight alpha.
	WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
	// The converter turns premultiplied pixels into straight BGRA; SetPixelFormat may change
	// format to what the encoder takes, and anything other than 32bppBGRA gives false.
	if (FAILED (wic->CreateFormatConverter (converter.put ())) ||
	    FAILED (converter->Initialize (bitmap.get (), GUID_WICPixelFormat32bppBGRA,
	                                   WICBitmapDitherTypeNone, nullptr, 0.,
	                                   WICBitmapPaletteTypeCustom)) ||
	    FAILED (frame->SetSize (static_cast<UINT> (imageWidth), static_cast<UINT> (imageHeight))) ||
	    FAILED (frame->SetPixelFormat (&format)) || format != GUID_WICPixelFormat32bppBGRA ||
	    FAILED (frame->WriteSource (converter.get (), nullptr)) || FAILED (frame->Commit ()) ||
	    FAILED (encoder->Commit ()))
		return false;
	return true;
}

} // namespace VSTGUI
