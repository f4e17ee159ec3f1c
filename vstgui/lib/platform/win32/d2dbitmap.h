// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A decoded image on Windows: premultiplied BGRA pixels in a WIC bitmap,
// uploaded to each Direct2D render target that draws it.
//------------------------------------------------------------------------
#pragma once

#include "../iplatformbitmap.h"
#include "win32support.h"

#include <vector>

namespace VSTGUI {

class D2DBitmap : public IPlatformBitmap
{
public:
	/** Decodes PNG bytes; null when they are not a PNG image WIC can read. */
	static SharedPointer<D2DBitmap> createFromPNG (const void* data, size_t size, double scaleFactor);

	int32_t getPixelWidth () const override { return width; }
	int32_t getPixelHeight () const override { return height; }
	double getScaleFactor () const override { return scaleFactor; }

	/** The image as a bitmap of target, made once per target. */
	ID2D1Bitmap* getD2DBitmap (ID2D1RenderTarget* target, uint64_t targetId);

private:
	D2DBitmap (ComPtr<IWICBitmap> bitmap, double scaleFactor);

	struct Upload
	{
		uint64_t targetId;
		ComPtr<ID2D1Bitmap> bitmap;
	};

	ComPtr<IWICBitmap> wicBitmap;
	int32_t width {0};
	int32_t height {0};
	double scaleFactor;
	// A window draws into one target at a time; the last two are kept so a
	// snapshot beside an open window does not upload again on every frame.
	std::vector<Upload> uploads;
};

} // namespace VSTGUI
