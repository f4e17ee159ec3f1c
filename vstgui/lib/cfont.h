// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A font description: family name, size in points and style. The draw
// context resolves the family through the platform (fontconfig on Linux).
//------------------------------------------------------------------------
#pragma once

#include "vstguibase.h"

namespace VSTGUI {

enum CTxtFace : int32_t
{
	kNormalFace = 0,
	kBoldFace = 1 << 1,
	kItalicFace = 1 << 2,
};

class CFontDesc : public CBaseObject
{
public:
	CFontDesc (const UTF8String& name = "", CCoord size = 12., int32_t style = kNormalFace)
	: name (name), size (size), style (style)
	{
	}

	const UTF8String& getName () const { return name; }
	CCoord getSize () const { return size; }
	int32_t getStyle () const { return style; }
	void setName (const UTF8String& n) { name = n; }
	void setSize (CCoord s) { size = s; }
	void setStyle (int32_t s) { style = s; }

private:
	UTF8String name;
	CCoord size;
	int32_t style;
};

using CFontRef = CFontDesc*;

/** The built-in fonts, "~ NormalFont" and the like in a description. The
    family is a sans face every supported machine has. */
extern const CFontRef kSystemFont;
extern const CFontRef kNormalFontVeryBig;
extern const CFontRef kNormalFontBig;
extern const CFontRef kNormalFont;
extern const CFontRef kNormalFontSmall;
extern const CFontRef kNormalFontSmaller;
extern const CFontRef kNormalFontVerySmall;

} // namespace VSTGUI
