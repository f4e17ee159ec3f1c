// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// An image loaded by name from the resources folder, with its optional
// versions at more pixels per point (name_2.0x.png, name_3.0x.png, ...).
// Sizes are in points (1x pixels).
//------------------------------------------------------------------------
#pragma once

#include "cpoint.h"
#include "platform/iplatformbitmap.h"

#include <iterator>
#include <string>

namespace VSTGUI {

class CBitmap : public CBaseObject
{
public:
	/** Reads name; its size comes from the PNG header, and it is decoded
	    when a drawing first needs it, as are its versions at more pixels
	    ("knob_2.0x.png" up to "knob_5.0x.png"). A missing file, or one
	    that does not start as a PNG image, gives a bitmap that is not
	    loaded. */
	explicit CBitmap (const UTF8String& resourceName);
	/** An image of its own, as a platform bitmap (1x). */
	explicit CBitmap (SharedPointer<IPlatformBitmap> platformBitmap);

	bool isLoaded () const { return bitmap1x != nullptr || pixelSize1x.x > 0; }
	CCoord getWidth () const;
	CCoord getHeight () const;
	CPoint getSize () const { return {getWidth (), getHeight ()}; }
	const UTF8String& getResourceName () const { return resourceName; }

	/** The image to draw at this scale factor (device pixels per point):
	    the version with the fewest pixels that still has as many as the
	    scale needs, so it is drawn at its size or smaller, never stretched;
	    beyond the largest version, that one. Null when nothing is loaded.
	    UI thread. */
	IPlatformBitmap* getBestPlatformBitmapForScaleFactor (double scaleFactor) const;

	/** The pixels per point of the versions looked for beside the 1x file. */
	static constexpr double kVersionScales[] = {2., 3., 4., 5.};

private:
	IPlatformBitmap* version (size_t index) const;
	IPlatformBitmap* image1x () const;

	UTF8String resourceName;
	mutable SharedPointer<IPlatformBitmap> bitmap1x;
	// Until the 1x image is decoded: its file's bytes and its size in pixels
	// from the header. At 2x it is never needed.
	mutable std::string bytes1x;
	CPoint pixelSize1x;
	struct Version
	{
		SharedPointer<IPlatformBitmap> bitmap;
		bool looked {false};
	};
	mutable Version versions[std::size (kVersionScales)];
};

} // namespace VSTGUI
