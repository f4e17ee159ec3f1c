// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Shared parts of the built-in view creators.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include <cstdio>

namespace VSTGUI {
namespace UIViewCreator {

//------------------------------------------------------------------------
bool ViewCreatorBase::getAttributeNames (std::list<std::string>& names) const
{
	// Supplies the attribute listing for every ViewCreatorBase, plus the helpers the creators
	// share for turning description names into colours, bitmaps and fonts and back. The
	// string-to-value helpers return false when the attribute is absent or cannot be resolved. The
	// value-to-string helpers prefer a name registered in the description and otherwise fall back
	// to hex text or an empty string. Names are appended here without clearing the list first.
	for (const auto& attribute : attributes)
		names.emplace_back (attribute.name);
	return true;
}

//------------------------------------------------------------------------
IViewCreator::AttrType ViewCreatorBase::getAttributeType (const std::string& name) const
{
	// Linear search; the first matching entry wins, and an unlisted name gives kUnknownType.
	for (const auto& attribute : attributes)
		if (name == attribute.name)
			return attribute.type;
	return kUnknownType;
}

//------------------------------------------------------------------------
bool stringToColor (const std::string* value, CColor& color, const IUIDescription* description)
{
	return value && description && description->getColor (value->c_str (), color);
}

//------------------------------------------------------------------------
bool stringToBitmap (const std::string* value, CBitmap*& bitmap, const IUIDescription* description)
{
	if (!value)
		return false;
	// An empty string is a valid request for no bitmap and succeeds with a null pointer. An
	// unknown name, by contrast, fails and leaves bitmap as it was.
	if (value->empty ())
	{
		bitmap = nullptr;
		return true;
	}
	CBitmap* found = description ? description->getBitmap (value->c_str ()) : nullptr;
	if (!found)
		return false;
	bitmap = found;
	return true;
}

//------------------------------------------------------------------------
bool stringToFont (const std::string* value, CFontRef& font, const IUIDescription* description)
{
	// Unlike stringToBitmap, an empty name gets no special case and goes to the description's
	// lookup like any other name.
	if (!value || !description)
		return false;
	CFontRef found = description->getFont (value->c_str ());
	if (!found)
		return false;
	font = found;
	return true;
}

//------------------------------------------------------------------------
std::string colorToString (const CColor& color, const IUIDescription* description)
{
	if (description)
		if (UTF8StringPtr name = description->lookupColorName (color))
			return name;
	char text[10];
	// Each 8-bit channel becomes two hex digits after "#", so nine characters plus the terminator
	// fill the ten bytes. For example, red 255, green 128, blue 0, alpha 255 gives "#ff8000ff".
	std::snprintf (text, sizeof (text), "#%02x%02x%02x%02x", color.red, color.green, color.blue, color.alpha);
	return text;
}

//------------------------------------------------------------------------
std::string bitmapToString (const CBitmap* bitmap, const IUIDescription* description)
{
	if (bitmap && description)
		if (UTF8StringPtr name = description->lookupBitmapName (bitmap))
			return name;
	// The empty result for a null or unnamed bitmap is the same text that stringToBitmap reads as
	// "no bitmap".
	return "";
}

//------------------------------------------------------------------------
std::string fontToString (CFontRef font, const IUIDescription* description)
{
	if (font && description)
		if (UTF8StringPtr name = description->lookupFontName (font))
			return name;
	return "";
}

} // namespace UIViewCreator
} // namespace VSTGUI
