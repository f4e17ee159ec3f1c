// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// What every built-in view creator shares: its attribute list in the order
// the attributes are applied, registration as a static object, and the
// readers and writers for the description's colours, bitmaps and fonts.
//------------------------------------------------------------------------
#pragma once

#include "../iviewcreator.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace VSTGUI {
namespace UIViewCreator {

class ViewCreatorBase : public IViewCreator
{
public:
	struct Attribute
	{
		const char* name;
		AttrType type;
	};

	explicit ViewCreatorBase (std::initializer_list<Attribute> attributes) : attributes (attributes) {}

	bool getAttributeNames (std::list<std::string>& names) const override;
	AttrType getAttributeType (const std::string& name) const override;
	bool hasAttribute (const std::string& name) const { return getAttributeType (name) != kUnknownType; }

private:
	std::vector<Attribute> attributes;
};

/** A creator that registers itself for as long as it lives: the built-in
    creators are static objects of this kind. */
template <class Creator>
class Registered : public Creator
{
public:
	Registered () { UIViewFactory::registerViewCreator (*this); }
	~Registered () noexcept override { UIViewFactory::unregisterViewCreator (*this); }
};

//--- value forms ---
/** A colour name the description knows ("~ BlackCColor", "#RRGGBBAA",
    a declared name). */
bool stringToColor (const std::string* value, CColor& color, const IUIDescription* description);
/** A declared bitmap; the empty text is "no bitmap" (null). false for an
    unknown name. */
bool stringToBitmap (const std::string* value, CBitmap*& bitmap, const IUIDescription* description);
/** A declared or built-in font; false for an unknown name. */
bool stringToFont (const std::string* value, CFontRef& font, const IUIDescription* description);
std::string colorToString (const CColor& color, const IUIDescription* description);
std::string bitmapToString (const CBitmap* bitmap, const IUIDescription* description);
std::string fontToString (CFontRef font, const IUIDescription* description);

} // namespace UIViewCreator
} // namespace VSTGUI
