// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A UI description file and the views built from its templates.
//------------------------------------------------------------------------
#include "uidescription.h"

#include "iviewcreator.h"
#include "xmlparser.h"
#include "../lib/cview.h"
#include "../lib/cviewcontainer.h"
#include "../lib/platform/platformfactory.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace VSTGUI {

namespace {

// The only root element name the parser accepts; a document with any other root is skipped whole
// and parse reports failure.
const char* const kRootElement = "vstgui-ui-description";

//------------------------------------------------------------------------
struct BuiltinColor
{
	const char* name;
	CColor color;
};

// Names that getColor and lookupColorName know without any colors list; both look in the
// description's own colours first, so a description colour with the same name is found before the
// built-in one.
const BuiltinColor kBuiltinColors[] = {
    {"~ BlackCColor", kBlackCColor},         {"~ WhiteCColor", kWhiteCColor},
    {"~ GreyCColor", kGreyCColor},           {"~ LightGreyCColor", kLightGreyCColor},
    {"~ RedCColor", kRedCColor},             {"~ GreenCColor", kGreenCColor},
    {"~ BlueCColor", kBlueCColor},           {"~ YellowCColor", kYellowCColor},
    {"~ CyanCColor", kCyanCColor},           {"~ MagentaCColor", kMagentaCColor},
    {"~ TransparentCColor", kTransparentCColor},
};

//------------------------------------------------------------------------
struct BuiltinFont
{
	const char* name;
	// getFont reads through this pointer on each lookup and falls back here only when the
	// description has no font of that name.
	const CFontRef* font; // the library's built-in fonts are made at static initialisation
};

const BuiltinFont kBuiltinFonts[] = {
    {"~ SystemFont", &kSystemFont},
    {"~ NormalFontVeryBig", &kNormalFontVeryBig},
    {"~ NormalFontBig", &kNormalFontBig},
    {"~ NormalFont", &kNormalFont},
    {"~ NormalFontSmall", &kNormalFontSmall},
    {"~ NormalFontSmaller", &kNormalFontSmaller},
    {"~ NormalFontVerySmall", &kNormalFontVerySmall},
};

//------------------------------------------------------------------------
int hexDigit (char c)
{
	// Gives the digit's value 0 to 15 for either case, and -1 for any other character, which
	// parseColor treats as a failure.
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

//------------------------------------------------------------------------
/** A whole text that is a decimal integer within int32_t. */
bool parseInteger (const std::string& text, int32_t& result)
{
	// Every int32_t fits in eleven characters ("-2147483648"), so the bound drops longer texts
	// before any conversion; the range check below settles the rest.
	if (text.empty () || text.size () > 12)
		return false;
	// Only digits, with one leading minus; this refuses leading spaces and a plus sign, both of
	// which strtoll would accept.
	for (size_t i = 0; i < text.size (); ++i)
		if (!(std::isdigit (static_cast<unsigned char> (text[i])) || (i == 0 && text[i] == '-')))
			return false;
	// errno is reset so that an ERANGE set by an earlier call is not taken for one from this
	// conversion.
	errno = 0;
	char* end = nullptr;
	const long long value = std::strtoll (text.c_str (), &end, 10);
	// A lone "-" passes the character check but converts nothing, so end stays at the start and
	// the text is refused.
	if (errno != 0 || end == text.c_str () || *end != '\0')
		return false;
	// Example: "3000000000" fits a long long but is above the int32_t maximum, so it is refused
	// here.
	if (value < std::numeric_limits<int32_t>::min () || value > std::numeric_limits<int32_t>::max ())
		return false;
	result = static_cast<int32_t> (value);
	return true;
}

} // namespace

//------------------------------------------------------------------------
/** Walks the document: the root, its lists and the templates' view trees.
    Elements it does not know are skipped with everything inside them. */
class UIDescription::ParseHandler : public IXmlParserHandler
{
public:
	explicit ParseHandler (UIDescription& description) : d (description) {}

	bool rootSeen () const { return rootOk; }

	void startXmlElement (const std::string& name, const UIAttributes& attributes) override
	{
		// depth counts every open element, skipped ones included, so the matching end always
		// brings it back down.
		++depth;
		// Inside a skipped element nothing is read; only depth moves until the skipped element's
		// end clears skipFrom.
		if (skipFrom)
			return;
		if (depth == 1)
		{
			// Only the first-level element decides: any name but the root skips the whole document
			// and rootSeen stays false.
			rootOk = (name == kRootElement);
			if (!rootOk)
				skipFrom = depth;
			return;
		}
		if (depth == 2)
		{
			// section tells the deeper elements which list or template they belong to; an unknown
			// second-level element is skipped with everything in it.
			section = name;
			if (name == "template")
				startTemplate (attributes);
			else if (name != "bitmaps" && name != "fonts" && name != "colors" && name != "control-tags")
				skipFrom = depth;
			return;
		}
		if (section == "template")
		{
			// Inside a template only "view" elements become nodes; any other element is skipped
			// with all it holds, views inside it included.
			if (name != "view" || nodes.empty ())
			{
				skipFrom = depth;
				return;
			}
			auto node = std::make_unique<Node> ();
			node->attributes = attributes;
			Node* raw = node.get ();
			// The parent's children own the node, and the raw pointer is pushed so views nested in
			// it attach to it; it stays valid because the node lives on the heap.
			nodes.back ()->children.push_back (std::move (node));
			nodes.push_back (raw);
			return;
		}
		// In the list sections only the direct entries are read.
		if (depth == 3)
			addEntry (name, attributes);
		skipFrom = depth; // list entries hold nothing
	}

	void endXmlElement (const std::string& /*name*/) override
	{
		// Closing the skipped element ends the skip; inside a template, closing a view that was
		// pushed pops it, so nodes always mirrors the open views.
		if (skipFrom == depth)
			skipFrom = 0;
		else if (!skipFrom && section == "template" && depth >= 3 && !nodes.empty ())
			nodes.pop_back ();
		// Closing a second-level element ends its section; this also drops the template root that
		// startTemplate pushed, which the pop above leaves because depth is 2.
		if (depth == 2)
		{
			section.clear ();
			nodes.clear ();
		}
		--depth;
	}

private:
	void startTemplate (const UIAttributes& attributes)
	{
		const std::string* name = attributes.getAttributeValue ("name");
		// Example: with two templates named "main", the second finds the name already taken and is
		// skipped with all its views.
		if (!name || d.templates.count (*name)) // the first of one name counts
		{
			skipFrom = depth;
			return;
		}
		auto node = std::make_unique<Node> ();
		node->attributes = attributes;
		// A template without a class is built as a CViewContainer, so its child views have a
		// container to go into.
		if (!attributes.hasAttribute ("class"))
			node->attributes.setAttribute ("class", "CViewContainer");
		// Pushed before the move into the map; the pointer still names the same node once the map
		// owns it.
		nodes.push_back (node.get ());
		d.templates[*name] = std::move (node);
	}

	void addEntry (const std::string& element, const UIAttributes& attributes)
	{
		const std::string* name = attributes.getAttributeValue ("name");
		// An entry without a name is ignored in every list.
		if (!name)
			return;
		if (section == "bitmaps" && element == "bitmap")
		{
			const std::string* path = attributes.getAttributeValue ("path");
			// A bitmap without a path is looked up by its name; nothing is loaded until getBitmap
			// asks for it.
			d.bitmaps[*name].path = path ? *path : *name;
		}
		else if (section == "fonts" && element == "font")
		{
			const std::string* family = attributes.getAttributeValue ("font-name");
			double size = 12.;
			// Example: size "0", "-3" or "big" all give 12; the negated test also turns away NaN.
			if (!attributes.getDoubleAttribute ("size", size) || !(size > 0.))
				size = 12.;
			bool bold = false, italic = false;
			int32_t style = kNormalFace;
			// A bold or italic that is missing, "false" or not a boolean adds nothing to the
			// style.
			if (attributes.getBooleanAttribute ("bold", bold) && bold)
				style |= kBoldFace;
			if (attributes.getBooleanAttribute ("italic", italic) && italic)
				style |= kItalicFace;
			// Unlike templates, a later font, bitmap, colour or tag of the same name replaces the
			// earlier one.
			d.fonts[*name] = makeOwned<CFontDesc> (family ? *family : std::string (), size, style);
		}
		else if (section == "colors" && element == "color")
		{
			CColor color;
			const std::string* rgba = attributes.getAttributeValue ("rgba");
			// A colour whose rgba is missing or not in one of parseColor's forms is not stored, so
			// its name stays unknown.
			if (rgba && parseColor (*rgba, color))
				d.colors[*name] = color;
		}
		else if (section == "control-tags" && element == "control-tag")
		{
			int32_t tag = -1;
			const std::string* text = attributes.getAttributeValue ("tag");
			// Example: tag "12" stores 12; tag "12a" or "" stores nothing.
			if (text && parseInteger (*text, tag))
				d.controlTags[*name] = tag;
		}
	}

	UIDescription& d;
	int depth {0};
	int skipFrom {0}; // depth of the element being skipped, 0 when none
	bool rootOk {false};
	std::string section;
	// Raw pointers to nodes owned through d.templates; the back is the view new children attach
	// to.
	std::vector<Node*> nodes; // the open view elements of the current template
};

//------------------------------------------------------------------------
UIDescription::UIDescription (const UTF8String& fileName) : fileName (fileName) {}

//------------------------------------------------------------------------
UIDescription::~UIDescription () noexcept = default;

//------------------------------------------------------------------------
void UIDescription::clear ()
{
	parsed = false;
	bitmaps.clear ();
	fonts.clear ();
	colors.clear ();
	controlTags.clear ();
	templates.clear ();
}

//------------------------------------------------------------------------
bool UIDescription::parse ()
{
	// Clearing first makes a second parse start from nothing instead of merging into the last
	// result.
	clear ();
	std::string document;
	if (!getPlatformFactory ().readResource (fileName, document))
		return false;
	ParseHandler handler (*this);
	// A well-formed document whose root has another name also fails, and what was read from it is
	// dropped.
	if (!parseXml (document, handler) || !handler.rootSeen ())
	{
		clear (); // half a description is none
		return false;
	}
	parsed = true;
	return true;
}

//------------------------------------------------------------------------
bool UIDescription::parseColor (const std::string& text, CColor& color)
{
	// Only the exact sizes pass, so "#FFF" or a colour with a trailing space is refused.
	if ((text.size () != 7 && text.size () != 9) || text[0] != '#')
		return false;
	// Alpha stays 255 for the seven-character form; the loop fills three bytes for 7 characters
	// and four for 9.
	uint8_t bytes[4] = {0, 0, 0, 255};
	// Example: "#FF000080" runs i from 0 to 3, giving bytes 255, 0, 0 and 128, a red at half
	// alpha.
	for (size_t i = 0; i * 2 + 1 < text.size (); ++i)
	{
		const int high = hexDigit (text[1 + i * 2]);
		const int low = hexDigit (text[2 + i * 2]);
		if (high < 0 || low < 0)
			return false;
		bytes[i] = static_cast<uint8_t> (high * 16 + low);
	}
	color = CColor (bytes[0], bytes[1], bytes[2], bytes[3]);
	return true;
}

//------------------------------------------------------------------------
const UIAttributes* UIDescription::getViewAttributes (UTF8StringPtr templateName) const
{
	if (!templateName)
		return nullptr;
	auto it = templates.find (templateName);
	// These are the template element's own attributes, with the class filled in when the file had
	// none.
	return it != templates.end () ? &it->second->attributes : nullptr;
}

//------------------------------------------------------------------------
CView* UIDescription::createView (UTF8StringPtr templateName, IController* controller)
{
	if (!templateName)
		return nullptr;
	auto it = templates.find (templateName);
	if (it == templates.end ())
		return nullptr;
	return buildView (*it->second, controller);
}

//------------------------------------------------------------------------
CView* UIDescription::buildView (const Node& node, IController* controller)
{
	const UIAttributes& attributes = node.attributes;

	// The sub-controller takes the controller's place for this view and
	// everything inside it.
	IController* subController = nullptr;
	const std::string* subName = attributes.getAttributeValue ("sub-controller");
	// A sub-controller is asked for only when there is a controller to create it and the name is
	// not empty.
	if (controller && subName && !subName->empty ())
		subController = controller->createSubController (subName->c_str (), this);
	IController* viewController = subController ? subController : controller;

	// Pushed before the view is made, so creators that call getController, getTagForName or
	// getControlListener while creating and applying reach this view's controller.
	controllerStack.push_back (viewController);
	CView* view = nullptr;
	// Only views carrying custom-view-name are offered to the controller; a view it returns still
	// gets the attribute values of its class chain.
	if (viewController && attributes.hasAttribute ("custom-view-name"))
	{
		view = viewController->createView (attributes, this);
		if (view)
			UIViewFactory::applyAttributeValues (view, attributes, this);
	}
	// With no controller view the factory builds by class; an unknown class gives null, which
	// leaves out this node and its children.
	if (!view)
		view = UIViewFactory::createView (attributes, this);
	if (view)
	{
		if (auto* container = view->asViewContainer ())
		{
			for (const auto& child : node.children)
			{
				// Children are built for viewController, so a sub-controller reaches every view
				// inside; a child that fails is left out while its siblings still build.
				if (CView* childView = buildView (*child, viewController))
					container->addView (childView);
			}
		}
		// After everything inside it; a controller that hands back another view
		// takes over the reference to the one it was given.
		if (viewController)
			view = viewController->verifyView (view, attributes, this);
	}
	// Popped on every path, so the stack after the call is what it was before.
	controllerStack.pop_back ();

	// Without a view to own it, nothing else holds the sub-controller, so it is deleted here.
	if (subController)
	{
		if (view)
			view->setViewController (subController); // the view owns it from here
		else
			delete subController;
	}
	return view;
}

//------------------------------------------------------------------------
CBitmap* UIDescription::getBitmap (UTF8StringPtr name) const
{
	if (!name)
		return nullptr;
	auto it = bitmaps.find (name);
	if (it == bitmaps.end ())
		return nullptr;
	const BitmapEntry& entry = it->second;
	if (!entry.tried)
	{
		// Marked tried before loading, so a file that fails to load is not tried again and each
		// later call returns null for it.
		entry.tried = true;
		auto bitmap = makeOwned<CBitmap> (UTF8String (entry.path));
		// Only a loaded bitmap is kept; otherwise entry.bitmap stays null.
		if (bitmap->isLoaded ())
			entry.bitmap = bitmap;
	}
	return entry.bitmap.get ();
}

//------------------------------------------------------------------------
CFontRef UIDescription::getFont (UTF8StringPtr name) const
{
	if (!name)
		return nullptr;
	auto it = fonts.find (name);
	// Description fonts come before built-ins, so a description font named "~ NormalFont" wins
	// over the library's.
	if (it != fonts.end ())
		return it->second.get ();
	for (const auto& builtin : kBuiltinFonts)
		if (std::strcmp (builtin.name, name) == 0)
			return *builtin.font;
	return nullptr;
}

//------------------------------------------------------------------------
bool UIDescription::getColor (UTF8StringPtr name, CColor& color) const
{
	if (!name)
		return false;
	auto it = colors.find (name);
	if (it != colors.end ())
	{
		color = it->second;
		return true;
	}
	for (const auto& builtin : kBuiltinColors)
	{
		if (std::strcmp (builtin.name, name) == 0)
		{
			color = builtin.color;
			return true;
		}
	}
	// Last, the name is read as a literal colour, so getColor("#00FF00") works without any entry.
	return parseColor (name, color);
}

//------------------------------------------------------------------------
int32_t UIDescription::getTagForName (UTF8StringPtr name) const
{
	if (!name)
		return -1;
	int32_t tag = -1;
	// Example: "12" with no control-tags entry reads as 12 through parseInteger; "gain" with no
	// entry gives -1.
	auto it = controlTags.find (name);
	if (it != controlTags.end ())
		tag = it->second;
	else if (!parseInteger (name, tag))
		tag = -1;
	// The current controller, the innermost one while createView runs, gets the name and the tag
	// found so far, and its answer is returned.
	if (IController* controller = getController ())
		return controller->getTagForName (name, tag);
	return tag;
}

//------------------------------------------------------------------------
IControlListener* UIDescription::getControlListener (UTF8StringPtr name) const
{
	IController* controller = getController ();
	return controller ? controller->getControlListener (name) : nullptr;
}

//------------------------------------------------------------------------
IController* UIDescription::getController () const
{
	// Outside createView the stack is empty, so callers get null.
	return controllerStack.empty () ? nullptr : controllerStack.back ();
}

//------------------------------------------------------------------------
UTF8StringPtr UIDescription::lookupColorName (const CColor& color) const
{
	// std::map walks names in sorted order, so among equal colours the alphabetically first
	// description name wins, and built-in names come only after all of them.
	for (const auto& entry : colors)
		if (entry.second == color)
			return entry.first.c_str ();
	for (const auto& builtin : kBuiltinColors)
		if (builtin.color == color)
			return builtin.name;
	return nullptr;
}

//------------------------------------------------------------------------
UTF8StringPtr UIDescription::lookupFontName (const CFontRef font) const
{
	if (!font)
		return nullptr;
	for (const auto& entry : fonts)
		if (entry.second.get () == font)
			return entry.first.c_str ();
	for (const auto& builtin : kBuiltinFonts)
		if (*builtin.font == font)
			return builtin.name;
	return nullptr;
}

//------------------------------------------------------------------------
UTF8StringPtr UIDescription::lookupBitmapName (const CBitmap* bitmap) const
{
	if (!bitmap)
		return nullptr;
	// Only bitmaps that getBitmap has loaded hold a pointer; unloaded entries hold null, which the
	// check above keeps from matching.
	for (const auto& entry : bitmaps)
		if (entry.second.bitmap.get () == bitmap)
			return entry.first.c_str ();
	return nullptr;
}

//------------------------------------------------------------------------
UTF8StringPtr UIDescription::lookupControlTagName (const int32_t tag) const
{
	// Among several names with the same tag, the first in sorted order is returned.
	for (const auto& entry : controlTags)
		if (entry.second == tag)
			return entry.first.c_str ();
	return nullptr;
}

} // namespace VSTGUI
