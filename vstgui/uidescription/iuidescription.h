// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// What a view creator may ask of the description it builds from.
//------------------------------------------------------------------------
#pragma once

#include "../lib/cbitmap.h"
#include "../lib/ccolor.h"
#include "../lib/cfont.h"

namespace VSTGUI {

class IController;
class IControlListener;

class IUIDescription
{
public:
	virtual ~IUIDescription () noexcept = default;

	/** A declared bitmap by name; null when none is declared or it failed to
	    load. */
	virtual CBitmap* getBitmap (UTF8StringPtr name) const = 0;
	/** A declared font, or a built-in one ("~ NormalFont"); null otherwise. */
	virtual CFontRef getFont (UTF8StringPtr name) const = 0;
	/** A declared colour, a built-in one ("~ BlackCColor"), or a literal
	    "#RRGGBB" / "#RRGGBBAA"; false otherwise. */
	virtual bool getColor (UTF8StringPtr name, CColor& color) const = 0;
	/** A declared control-tag name's number, or a number written as text;
	    -1 otherwise. Asks the current controller's getTagForName. */
	virtual int32_t getTagForName (UTF8StringPtr name) const = 0;
	/** The listener for a control with that tag name (the current
	    controller's choice). */
	virtual IControlListener* getControlListener (UTF8StringPtr name) const = 0;
	/** The controller views are being built for right now. */
	virtual IController* getController () const = 0;

	/** The reverse look-ups, for writing attributes back. */
	virtual UTF8StringPtr lookupColorName (const CColor& color) const = 0;
	virtual UTF8StringPtr lookupFontName (const CFontRef font) const = 0;
	virtual UTF8StringPtr lookupBitmapName (const CBitmap* bitmap) const = 0;
	virtual UTF8StringPtr lookupControlTagName (const int32_t tag) const = 0;
};

} // namespace VSTGUI
