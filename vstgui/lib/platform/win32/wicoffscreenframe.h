// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A frame drawn into a WIC bitmap instead of a window, with the same calls
// as the offscreen frame of the other platforms: the tests render the
// editor with it and read pixels back, and snapshots are written from it.
// Nothing is drawn until drawDirty or drawAll is called.
//------------------------------------------------------------------------
#pragma once

#include "../offscreenframebase.h"
#include "win32support.h"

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
	int32_t getImageWidth () const { return imageWidth; }
	int32_t getImageHeight () const { return imageHeight; }

	/** The image (premultiplied BGRA); null when WIC is missing. */
	IWICBitmap* getBitmap () const { return bitmap.get (); }
	/** False when Direct2D could not draw into the image (under Wine: no X
	    display to draw through). */
	bool canDraw ();

private:
	void createImage () override;
	void draw (const CRect& area) override;

	ComPtr<IWICBitmap> bitmap;
	ComPtr<ID2D1RenderTarget> target;
	uint64_t targetId {0};
	int32_t imageWidth {0};
	int32_t imageHeight {0};
};

} // namespace VSTGUI
