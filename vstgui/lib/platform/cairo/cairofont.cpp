// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Font family look-up through fontconfig.
//------------------------------------------------------------------------
#include "cairofont.h"

#include <fontconfig/fontconfig.h>

#include <map>

namespace VSTGUI {

namespace {

bool familyInstalled (const std::string& family)
{
	if (family.empty ())
		return false;
	FcPattern* pattern = FcPatternCreate ();
	FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.c_str ()));
	FcObjectSet* objects = FcObjectSetBuild (FC_FAMILY, nullptr);
	FcFontSet* fonts = FcFontList (nullptr, pattern, objects);
	const bool found = fonts && fonts->nfont > 0;
	if (fonts)
		FcFontSetDestroy (fonts);
	FcObjectSetDestroy (objects);
	FcPatternDestroy (pattern);
	return found;
}

// Debian's fonts-dejavu-core and fonts-liberation2; fontconfig's own default
// as the last resort.
const char* const kFallbackFamilies[] = {"DejaVu Sans", "Liberation Sans"};
const char* const kGenericFamily = "sans-serif";

} // namespace

//------------------------------------------------------------------------
const std::string& resolveFontFamily (const std::string& requested)
{
	// Views are drawn on the UI thread only.
	static std::map<std::string, std::string> resolved;
	auto it = resolved.find (requested);
	if (it != resolved.end ())
		return it->second;

	std::string family = requested;
	if (!familyInstalled (family))
	{
		family = kGenericFamily;
		for (const char* fallback : kFallbackFamilies)
		{
			if (familyInstalled (fallback))
			{
				family = fallback;
				break;
			}
		}
	}
	return resolved.emplace (requested, family).first->second;
}

} // namespace VSTGUI
