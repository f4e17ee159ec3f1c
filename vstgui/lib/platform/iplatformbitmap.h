// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A decoded image in device pixels, owned by the platform backend.
//------------------------------------------------------------------------
#pragma once

#include "../vstguibase.h"

namespace VSTGUI {

class IPlatformBitmap : public CBaseObject
{
public:
	virtual int32_t getPixelWidth () const = 0;
	virtual int32_t getPixelHeight () const = 0;
	/** 1 for an ordinary image, 2 for a name_2.0x.png one. */
	virtual double getScaleFactor () const = 0;
	/** Every pixel fully opaque (known from its format, not looked for). */
	virtual bool isOpaque () const { return false; }
};

} // namespace VSTGUI
