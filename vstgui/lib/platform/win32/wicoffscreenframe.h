//------------------------------------------------------------------------
// A frame drawn into a WIC bitmap instead of a window, with the same calls
// as the offscreen frame of the other platforms: the tests render the
// editor with it and read pixels back, and snapshots are written from it.
// Nothing is drawn until drawDirty or drawAll is called.
//------------------------------------------------------------------------
#pragma once

#include "../iplatformframe.h"
#include "win32support.h"

#include <string>

namespace VSTGUI {

class OffscreenFrame : public IPlatformFrame
{
public:
	OffscreenFrame (IPlatformFrameCallback* callback, const CRect& size, double scaleFactor);
	~OffscreenFrame () noexcept override;

	//--- IPlatformFrame ---
	bool setSize (const CRect& newSize) override;
	bool getSize (CRect& size) const override;
	void invalidRect (const CRect& rect) override;
	void setScaleFactor (double factor) override;
	double getScaleFactor () const override { return scaleFactor; }
	void takeFocus () override { ++focusRequests; }
	void setMouseCapture (bool state) override { mouseCaptured = state; }
	PlatformType getPlatformType () const override { return PlatformType::kOffscreen; }
	void* getPlatformRepresentation () const override { return nullptr; }

	//--- for tests and snapshots ---
	/** The union of what was invalidated since the last draw (points). */
	const CRect& getDirtyRect () const { return dirtyRect; }
	/** Draws what was invalidated and returns that area (points, widened
	    to whole device pixels); empty when nothing was. */
	CRect drawDirty ();
	/** Draws everything. */
	void drawAll ();
	/** The pixel at (x, y) in device pixels, not premultiplied; transparent
	    outside the image. */
	CColor getPixel (int32_t x, int32_t y) const;
	bool writePNG (const std::string& path) const;
	int32_t getImageWidth () const { return imageWidth; }
	int32_t getImageHeight () const { return imageHeight; }
	/** How often a view asked for the keyboard focus. */
	int32_t getFocusRequests () const { return focusRequests; }
	bool hasMouseCapture () const { return mouseCaptured; }

	/** The image (premultiplied BGRA); null when WIC is missing. */
	IWICBitmap* getBitmap () const { return bitmap.get (); }
	/** False when Direct2D could not draw into the image (under Wine: no X
	    display to draw through). */
	bool canDraw ();

private:
	void createBitmap ();
	void draw (const CRect& area);

	CRect size;
	double scaleFactor;
	ComPtr<IWICBitmap> bitmap;
	ComPtr<ID2D1RenderTarget> target;
	uint64_t targetId {0};
	int32_t imageWidth {0};
	int32_t imageHeight {0};
	CRect dirtyRect;
	int32_t focusRequests {0};
	bool mouseCaptured {false};
};

} // namespace VSTGUI
