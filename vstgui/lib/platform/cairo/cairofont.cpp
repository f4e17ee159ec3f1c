// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Font family look-up through fontconfig.
//------------------------------------------------------------------------
#include "cairofont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <map>
#include <tuple>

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

// The files of the families a description names most, by style (regular,
// bold, italic, bold italic), and the folders Debian, Fedora and Arch keep
// them in.
struct KnownFamily
{
	const char* family;
	const char* files[4];
	const char* folders[3];
};
const KnownFamily kKnownFamilies[] = {
    {"DejaVu Sans",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"},
     {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu-sans-fonts/", "/usr/share/fonts/TTF/"}},
    {"Liberation Sans",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"},
     {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/liberation-sans/", "/usr/share/fonts/TTF/"}},
};

cairo_font_face_t* faceFromFile (const std::string& path)
{
	// With the file named, cairo opens it itself and never asks fontconfig:
	// no configuration to load (about 11 ms in a process that has not
	// loaded it yet). The options are those Debian's configuration gives
	// these faces, so the text looks the same either way.
	FcPattern* pattern = FcPatternCreate ();
	FcPatternAddString (pattern, FC_FILE, reinterpret_cast<const FcChar8*> (path.c_str ()));
	FcPatternAddInteger (pattern, FC_INDEX, 0);
	FcPatternAddBool (pattern, FC_ANTIALIAS, FcTrue);
	FcPatternAddBool (pattern, FC_HINTING, FcTrue);
	FcPatternAddInteger (pattern, FC_HINT_STYLE, FC_HINT_SLIGHT);
	FcPatternAddBool (pattern, FC_AUTOHINT, FcFalse);
	FcPatternAddBool (pattern, FC_EMBEDDED_BITMAP, FcTrue);
	FcPatternAddInteger (pattern, FC_LCD_FILTER, FC_LCD_DEFAULT);
	cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern (pattern);
	FcPatternDestroy (pattern);
	if (cairo_font_face_status (face) != CAIRO_STATUS_SUCCESS)
	{
		cairo_font_face_destroy (face);
		return nullptr;
	}
	return face;
}

} // namespace

//------------------------------------------------------------------------
cairo_font_face_t* knownFontFace (const std::string& family, bool bold, bool italic)
{
	// Views are drawn on the UI thread only. Misses are kept too, so a
	// family without a file here costs one look at the disk. Never
	// destroyed: a draw context may hold a face past the module's statics.
	static auto* faces = new std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*>;
	const auto key = std::make_tuple (family, bold, italic);
	auto it = faces->find (key);
	if (it != faces->end ())
		return it->second;

	cairo_font_face_t* face = nullptr;
	for (const KnownFamily& known : kKnownFamilies)
	{
		if (family != known.family)
			continue;
		const char* file = known.files[(bold ? 1 : 0) + (italic ? 2 : 0)];
		for (const char* folder : known.folders)
		{
			const std::string path = std::string (folder) + file;
			if (::access (path.c_str (), R_OK) == 0)
			{
				face = faceFromFile (path);
				break;
			}
		}
	}
	return faces->emplace (key, face).first->second;
}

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
