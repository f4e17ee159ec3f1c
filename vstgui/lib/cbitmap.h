// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// An image loaded by name from the resources folder, with its optional
// double-resolution twin (name_2.0x.png). Sizes are in points (1x pixels).
//------------------------------------------------------------------------
#pragma once

#include "cpoint.h"
#include "platform/iplatformbitmap.h"

namespace VSTGUI {

class CBitmap : public CBaseObject
{
public:
	/** Loads name and, where it exists, its 2x twin ("knob.png" and
	    "knob_2.0x.png"). A missing file gives a bitmap that is not loaded. */
	explicit CBitmap (const UTF8String& resourceName);
	/** An image of its own, as a platform bitmap (1x). */
	explicit CBitmap (SharedPointer<IPlatformBitmap> platformBitmap);

	bool isLoaded () const { return bitmap1x != nullptr; }
	CCoord getWidth () const;
	CCoord getHeight () const;
	CPoint getSize () const { return {getWidth (), getHeight ()}; }
	const UTF8String& getResourceName () const { return resourceName; }

	/** The image to draw at this scale factor: the 2x one from 1.5 on, when
	    it exists (read on first use). Null when nothing is loaded. UI thread. */
	IPlatformBitmap* getBestPlatformBitmapForScaleFactor (double scaleFactor) const;

private:
	UTF8String resourceName;
	SharedPointer<IPlatformBitmap> bitmap1x;
	mutable SharedPointer<IPlatformBitmap> bitmap2x;
	mutable bool twinPending {false};
};

} // namespace VSTGUI
