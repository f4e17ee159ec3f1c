// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// DirectWrite text formats and the choice of family.
//------------------------------------------------------------------------
#include "d2dfont.h"

namespace VSTGUI {

namespace {

// Sans families to fall back on: the ones Windows ships first, then those
// of Wine and Linux desktops, in the order the Linux backend prefers them.
const wchar_t* const kFallbackFamilies[] = {L"Segoe UI", L"Tahoma", L"Arial", L"DejaVu Sans",
                                            L"Liberation Sans"};

bool hasFamily (IDWriteFontCollection* fonts, const wchar_t* name)
{
	UINT32 index = 0;
	BOOL exists = FALSE;
	return SUCCEEDED (fonts->FindFamilyName (name, &index, &exists)) && exists;
}

std::wstring firstFamilyName (IDWriteFontCollection* fonts)
{
	if (fonts->GetFontFamilyCount () == 0)
		return {};
	ComPtr<IDWriteFontFamily> family;
	ComPtr<IDWriteLocalizedStrings> names;
	if (FAILED (fonts->GetFontFamily (0, family.put ())) ||
	    FAILED (family->GetFamilyNames (names.put ())) || names->GetCount () == 0)
		return {};
	UINT32 length = 0;
	if (FAILED (names->GetStringLength (0, &length)))
		return {};
	std::wstring name (length + 1, L'\0');
	if (FAILED (names->GetString (0, &name[0], length + 1)))
		return {};
	name.resize (length);
	return name;
}

} // namespace

//------------------------------------------------------------------------
std::wstring D2DFontCache::resolveFamily (const UTF8String& name)
{
	auto it = families.find (name.getString ());
	if (it != families.end ())
		return it->second;
	std::wstring result = widen (name.getString ());
	IDWriteFactory* factory = getDWriteFactory ();
	ComPtr<IDWriteFontCollection> fonts;
	if (factory && SUCCEEDED (factory->GetSystemFontCollection (fonts.put (), FALSE)))
	{
		if (result.empty () || !hasFamily (fonts.get (), result.c_str ()))
		{
			result.clear ();
			for (const wchar_t* fallback : kFallbackFamilies)
				if (hasFamily (fonts.get (), fallback))
				{
					result = fallback;
					break;
				}
			if (result.empty ())
				result = firstFamilyName (fonts.get ());
		}
	}
	families[name.getString ()] = result;
	return result;
}

//------------------------------------------------------------------------
const D2DFont* D2DFontCache::getFont (const CFontDesc* desc, double scale)
{
	if (!desc)
		desc = kSystemFont;
	const double points = desc->getSize () > 0. ? desc->getSize () : 12.;
	const Key key {desc->getName ().getString (), points * scale, desc->getStyle ()};
	auto it = fonts.find (key);
	if (it != fonts.end ())
		return &it->second;
	IDWriteFactory* factory = getDWriteFactory ();
	if (!factory)
		return nullptr;
	const std::wstring family = resolveFamily (desc->getName ());
	const auto weight =
	    (desc->getStyle () & kBoldFace) ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL;
	const auto style =
	    (desc->getStyle () & kItalicFace) ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL;
	// The size is in points of the editor, as the other backends take it.
	const auto size = static_cast<float> (points * scale);
	D2DFont font;
	if (FAILED (factory->CreateTextFormat (family.c_str (), nullptr, weight, style,
	                                       DWRITE_FONT_STRETCH_NORMAL, size, L"", font.format.put ())))
		return nullptr;
	font.format->SetWordWrapping (DWRITE_WORD_WRAPPING_NO_WRAP);

	// The font's ascent and descent place the baseline, as on the other
	// platforms; a font that cannot be asked gets typical sans proportions.
	font.ascent = size * 0.9f;
	font.descent = size * 0.22f;
	ComPtr<IDWriteFontCollection> collection;
	ComPtr<IDWriteFontFamily> fontFamily;
	ComPtr<IDWriteFont> match;
	UINT32 index = 0;
	BOOL exists = FALSE;
	if (SUCCEEDED (factory->GetSystemFontCollection (collection.put (), FALSE)) &&
	    SUCCEEDED (collection->FindFamilyName (family.c_str (), &index, &exists)) && exists &&
	    SUCCEEDED (collection->GetFontFamily (index, fontFamily.put ())) &&
	    SUCCEEDED (fontFamily->GetFirstMatchingFont (weight, DWRITE_FONT_STRETCH_NORMAL, style,
	                                                 match.put ())))
	{
		DWRITE_FONT_METRICS metrics {};
		match->GetMetrics (&metrics);
		if (metrics.designUnitsPerEm > 0)
		{
			font.ascent = size * metrics.ascent / metrics.designUnitsPerEm;
			font.descent = size * metrics.descent / metrics.designUnitsPerEm;
		}
	}
	return &(fonts[key] = font);
}

//------------------------------------------------------------------------
void D2DFontCache::clear ()
{
	fonts.clear ();
	families.clear ();
}

} // namespace VSTGUI
