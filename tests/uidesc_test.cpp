// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's resources as installed in the bundle: plug.uidesc and every
// image it names, at 1x and 2x, sized to the views that show them; control
// tags that reach every parameter; the about container the sub-controller
// needs. Read from the built bundle, the way the editor finds them.
#include "bundle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

//------------------------------------------------------------------------
// A small reader for the description's XML: elements, attributes, the five
// predefined entities. Enough for a file we write ourselves.
//------------------------------------------------------------------------
struct Element
{
	// Tag name; the nameless holder that parseXml builds around the document keeps this empty.
	std::string name;
	std::map<std::string, std::string> attributes;
	std::vector<Element> children;

	bool has (const std::string& key) const { return attributes.count (key) != 0; }
	// A missing attribute and an empty one both come back as "", so callers that need to tell them
	// apart use has () first.
	std::string get (const std::string& key) const
	{
		auto it = attributes.find (key);
		return it == attributes.end () ? std::string () : it->second;
	}
	// Returns the first child with that name, or null. The pointer points into the children vector
	// and stays valid only while that vector is not grown.
	const Element* child (const std::string& childName) const
	{
		for (const auto& c : children)
			if (c.name == childName)
				return &c;
		return nullptr;
	}
};

// Tries each of the five entities at every position. On a match it appends the one character and
// skips the rest of the entity, so "a &lt; b" becomes "a < b". Any other '&' sequence is copied
// unchanged, and decoding is single-pass, so "&amp;lt;" yields "&lt;", not "<".
std::string decodeEntities (const std::string& text)
{
	static const std::pair<const char*, char> entities[] = {
	    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
	std::string out;
	for (size_t i = 0; i < text.size (); ++i)
	{
		bool replaced = false;
		for (const auto& e : entities)
		{
			const std::string name = e.first;
			if (text.compare (i, name.size (), name) == 0)
			{
				out += e.second;
				// One less than the entity's length, because the loop's ++i steps past its final
				// ';'.
				i += name.size () - 1;
				replaced = true;
				break;
			}
		}
		if (!replaced)
			out += text[i];
	}
	return out;
}

// Only the four ASCII whitespace characters count as separators between a tag's name and its
// attributes.
bool isSpace (char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Stores the reason and returns null, so each parse error can be a single return statement.
std::unique_ptr<Element> fail (std::string& error, const std::string& reason)
{
	error = reason;
	return nullptr;
}

// Returns the root element, or null (with a reason) when the text is not
// well-formed as far as this reader can tell.
std::unique_ptr<Element> parseXml (const std::string& text, std::string& error)
{
	// The root is a nameless holder, and the document element becomes its child. The holder stays
	// at the bottom of the open stack, so a stray close tag can never pop it.
	auto root = std::make_unique<Element> ();
	// The stack of currently open elements, innermost last. Only the top element gains children,
	// and the stack never points into that vector, so growing it cannot invalidate any pointer
	// held here.
	std::vector<Element*> open {root.get ()};
	size_t pos = 0;
	// Text between tags is never examined; only tags and comments matter.
	while ((pos = text.find ('<', pos)) != std::string::npos)
	{
		// Comments are skipped before tags are cut out, so a comment may contain '<' or '>', as in
		// "<!-- <c> -->".
		if (text.compare (pos, 4, "<!--") == 0)
		{
			pos = text.find ("-->", pos);
			if (pos == std::string::npos)
				return fail (error, "unterminated comment");
			pos += 3;
			continue;
		}
		const size_t end = text.find ('>', pos);
		if (end == std::string::npos)
			return fail (error, "unterminated tag");
		std::string tag = text.substr (pos + 1, end - pos - 1);
		pos = end + 1;
		// Skips processing instructions such as the "<?xml ...?>" header, and an empty "<>".
		if (tag.empty () || tag[0] == '?')
			continue;
		if (tag[0] == '/')
		{
			const std::string name = tag.substr (1);
			// A close tag must name the innermost open element. Fewer than two entries means only
			// the holder is open, so there is nothing to close.
			if (open.size () < 2 || open.back ()->name != name)
				return fail (error, "unbalanced </" + name + ">");
			open.pop_back ();
			continue;
		}
		// "<b/>" gives tag "b/". The '/' is dropped, and the element is never pushed onto the
		// stack.
		const bool selfClosing = tag.back () == '/';
		if (selfClosing)
			tag.pop_back ();
		Element element;
		size_t i = 0;
		while (i < tag.size () && !isSpace (tag[i]))
			element.name += tag[i++];
		while (true)
		{
			while (i < tag.size () && isSpace (tag[i]))
				++i;
			if (i >= tag.size ())
				break;
			// The key runs from i to '=', with trailing spaces trimmed. The value must begin with
			// a double quote right after '='. For "<a x=1/>", the character after '=' is '1', so
			// the tag is rejected.
			const size_t eq = tag.find ('=', i);
			if (eq == std::string::npos || eq + 1 >= tag.size () || tag[eq + 1] != '"')
				return fail (error, "bad attribute in <" + element.name + ">");
			const size_t close = tag.find ('"', eq + 2);
			if (close == std::string::npos)
				return fail (error, "unterminated attribute in <" + element.name + ">");
			std::string key = tag.substr (i, eq - i);
			while (!key.empty () && isSpace (key.back ()))
				key.pop_back ();
			// A repeated attribute is an error, not an overwrite.
			if (element.attributes.count (key))
				return fail (error, "attribute " + key + " twice in <" + element.name + ">");
			element.attributes[key] = decodeEntities (tag.substr (eq + 2, close - eq - 2));
			i = close + 1;
		}
		// The element is moved into its parent first. If it stays open, the pointer pushed is to
		// that stored copy, not to the local.
		open.back ()->children.push_back (std::move (element));
		if (!selfClosing)
			open.push_back (&open.back ()->children.back ());
	}
	// Reports the innermost element still open, for example "<a>" in "<a>".
	if (open.size () != 1)
		return fail (error, "<" + open.back ()->name + "> is not closed");
	// "<a/><b/>" gives the holder two children and is rejected.
	if (root->children.size () != 1)
		return fail (error, "not exactly one root element");
	return std::make_unique<Element> (std::move (root->children.front ()));
}

//------------------------------------------------------------------------
struct Point
{
	double x = 0, y = 0;
};

// Accepts "x,y", with whitespace allowed before either number and at the end. "10 20" fails
// because the comma slot reads '2', and "10,20px" fails because text remains after 20.
bool parsePoint (const std::string& text, Point& p)
{
	char comma = 0;
	std::istringstream in (text);
	return static_cast<bool> (in >> p.x >> comma >> p.y) && comma == ',' && (in >> std::ws).eof ();
}

struct PngSize
{
	uint32_t width = 0, height = 0;
};

// Width and height from a PNG file's signature and IHDR chunk.
bool readPngSize (const std::string& path, PngSize& size)
{
	std::ifstream file (path, std::ios::binary);
	unsigned char header[24] = {};
	if (!file.read (reinterpret_cast<char*> (header), sizeof (header)))
		return false;
	static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	if (std::string (header, header + 8) != std::string (signature, signature + 8) ||
	    std::string (header + 12, header + 16) != "IHDR")
		return false;
	// Big-endian 32 bits: bytes 00 00 01 2C give 300.
	auto be32 = [&] (int at) {
		return (uint32_t (header[at]) << 24) | (uint32_t (header[at + 1]) << 16) |
		       (uint32_t (header[at + 2]) << 8) | uint32_t (header[at + 3]);
	};
	size.width = be32 (16);
	size.height = be32 (20);
	// A zero width or height counts as unreadable.
	return size.width > 0 && size.height > 0;
}

std::string resourcesFolder ()
{
	// Ends in '/', so file names can be appended directly.
	return bundlePath () + "/Contents/Resources/";
}

//------------------------------------------------------------------------
class UIDescriptionTest : public ::testing::Test
{
protected:
	// Reads and parses once for the whole suite. Errors are kept in loadError rather than asserted
	// here, so SetUp can fail every test with the reason.
	static void SetUpTestSuite ()
	{
		std::ifstream file (resourcesFolder () + "plug.uidesc", std::ios::binary);
		std::ostringstream text;
		text << file.rdbuf ();
		loadError = file ? "" : "plug.uidesc missing from the bundle";
		if (loadError.empty ())
			description = parseXml (text.str (), loadError);
	}
	static void TearDownTestSuite () { description.reset (); }

	// Stops each test early if the file is absent, failed to parse, has the wrong root, or lacks
	// the "view" template; the tests dereference all of these without further checks.
	void SetUp () override
	{
		ASSERT_TRUE (description) << loadError;
		ASSERT_EQ (description->name, "vstgui-ui-description");
		ASSERT_TRUE (findTemplate ()) << "no template \"view\"";
	}

	static const Element* findTemplate ()
	{
		for (const auto& c : description->children)
			if (c.name == "template" && c.get ("name") == "view")
				return &c;
		return nullptr;
	}

	// Names declared in a list such as <bitmaps>, with one attribute's value each.
	static std::map<std::string, std::string> declared (const std::string& list,
	                                                    const std::string& valueAttribute)
	{
		std::map<std::string, std::string> names;
		if (const Element* e = description->child (list))
			for (const auto& item : e->children)
				names[item.get ("name")] = item.get (valueAttribute);
		return names;
	}

	struct PlacedView
	{
		const Element* element;
		std::string path; // for messages: class names from the template down
		// True for the view that carries sub-controller and for every view below it.
		bool insideSubController;
	};
	// Every view of the template, depth first, in declaration order.
	static std::vector<PlacedView> allViews ()
	{
		std::vector<PlacedView> out;
		// A named functor, because a lambda cannot call itself. Each view is recorded before its
		// children, which gives depth-first declaration order.
		struct Walk
		{
			std::vector<PlacedView>& out;
			void operator() (const Element& parent, const std::string& path, bool inSub)
			{
				for (const auto& v : parent.children)
				{
					if (v.name != "view")
						continue;
					// Paths read like "view/CViewContainer@0, 0/CKnob@10, 20", so messages locate
					// a view even when several share a class.
					const std::string here = path + "/" + v.get ("class") + "@" + v.get ("origin");
					const bool sub = inSub || v.has ("sub-controller");
					out.push_back ({&v, here, sub});
					(*this) (v, here, sub);
				}
			}
		};
		Walk {out}(*findTemplate (), "view", false);
		return out;
	}

	static std::unique_ptr<Element> description;
	static std::string loadError;
};
std::unique_ptr<Element> UIDescriptionTest::description;
std::string UIDescriptionTest::loadError;

//------------------------------------------------------------------------
TEST_F (UIDescriptionTest, EveryBitmapIsInTheBundleAtOneToFiveTimesTheSize)
{
	// Up to 250 % zoom on a screen of twice the pixels.
	const auto bitmaps = declared ("bitmaps", "path");
	ASSERT_FALSE (bitmaps.empty ());
	for (const auto& [name, path] : bitmaps)
	{
		SCOPED_TRACE (name);
		ASSERT_GT (path.size (), 4u);
		ASSERT_EQ (path.substr (path.size () - 4), ".png");
		PngSize one;
		ASSERT_TRUE (readPngSize (resourcesFolder () + path, one)) << path;
		// For "knob.png" it expects "knob_2.0x.png" through "knob_5.0x.png", each exactly scale
		// times the 1x width and height.
		for (int scale = 2; scale <= 5; ++scale)
		{
			const std::string version =
			    path.substr (0, path.size () - 4) + "_" + std::to_string (scale) + ".0x.png";
			PngSize size;
			ASSERT_TRUE (readPngSize (resourcesFolder () + version, size)) << version;
			EXPECT_EQ (size.width, scale * one.width);
			EXPECT_EQ (size.height, scale * one.height);
		}
	}
}

TEST_F (UIDescriptionTest, ViewsNameOnlyDeclaredBitmapsFontsAndColours)
{
	const auto bitmaps = declared ("bitmaps", "path");
	const auto fonts = declared ("fonts", "font-name");
	const auto colours = declared ("colors", "rgba");
	// A colour literal must be '#' plus eight hex-digit places (RRGGBBAA), nine characters in all.
	for (const auto& [name, rgba] : colours)
		EXPECT_TRUE (rgba.size () == 9 && rgba[0] == '#') << name << " " << rgba;

	const Element* view = findTemplate ();
	std::vector<std::pair<std::string, const Element*>> all {{"template", view}};
	for (const auto& v : allViews ())
		all.emplace_back (v.path, v.element);
	for (const auto& [where, e] : all)
	{
		SCOPED_TRACE (where);
		for (const auto& [key, value] : e->attributes)
		{
			// Values starting "~ " are names the library itself provides, so they need no
			// declaration. Bitmaps have no such exemption.
			const bool builtIn = value.rfind ("~ ", 0) == 0;
			// Any key ending in "-color", such as "font-color", holds either a declared colour
			// name or an inline '#' literal.
			const bool colour = key.size () > 6 && key.compare (key.size () - 6, 6, "-color") == 0;
			if (key == "bitmap" || key == "handle-bitmap")
			{
				EXPECT_TRUE (bitmaps.count (value)) << key << "=" << value;
			}
			else if (key == "font" && !builtIn)
			{
				EXPECT_TRUE (fonts.count (value)) << key << "=" << value;
			}
			else if (colour && !builtIn && value.rfind ('#', 0) != 0)
			{
				EXPECT_TRUE (colours.count (value)) << key << "=" << value;
			}
		}
	}
}

TEST_F (UIDescriptionTest, ViewsLieInsideTheirParentsAndTheSizeIsFixed)
{
	const Element* view = findTemplate ();
	Point size, minSize, maxSize;
	ASSERT_TRUE (parsePoint (view->get ("size"), size));
	EXPECT_TRUE (parsePoint (view->get ("minSize"), minSize) && minSize.x == size.x &&
	             minSize.y == size.y);
	EXPECT_TRUE (parsePoint (view->get ("maxSize"), maxSize) && maxSize.x == size.x &&
	             maxSize.y == size.y);

	struct Check
	{
		// Each child's origin is relative to its parent, and its own size bounds its children. For
		// a 200x100 parent, a child at 150,0 of size 60,20 ends at 210 and fails.
		void operator() (const Element& parent, Point parentSize, const std::string& path)
		{
			for (const auto& v : parent.children)
			{
				if (v.name != "view")
					continue;
				const std::string here = path + "/" + v.get ("class") + "@" + v.get ("origin");
				Point origin, extent;
				// Inside this void call operator, ASSERT returns only from the current call, so
				// other branches of the tree are still checked.
				ASSERT_TRUE (parsePoint (v.get ("origin"), origin)) << here;
				ASSERT_TRUE (parsePoint (v.get ("size"), extent)) << here;
				EXPECT_TRUE (origin.x >= 0 && origin.y >= 0 && extent.x > 0 && extent.y > 0 &&
				             origin.x + extent.x <= parentSize.x &&
				             origin.y + extent.y <= parentSize.y)
				    << here << " size " << v.get ("size");
				(*this) (v, extent, here);
			}
		}
	};
	Check {}(*view, size, "view");
}

// Images and the views that show them must agree, since both are made by us
// in two places: a knob or slider background the size of its view, a slider
// handle as tall as its slider and wide enough to grab, buttons with two
// frames (off above on) of the view's size.
TEST_F (UIDescriptionTest, ImagesFitTheirViews)
{
	const auto bitmaps = declared ("bitmaps", "path");
	// An undeclared bitmap or unreadable file yields 0x0, which then fails the size comparisons
	// below instead of stopping the test.
	auto pngOf = [&] (const std::string& bitmap) {
		PngSize s;
		auto it = bitmaps.find (bitmap);
		if (it != bitmaps.end ())
			readPngSize (resourcesFolder () + it->second, s);
		return s;
	};
	int checked = 0;
	for (const auto& placed : allViews ())
	{
		const Element& v = *placed.element;
		SCOPED_TRACE (placed.path);
		const std::string cls = v.get ("class");
		Point size;
		ASSERT_TRUE (parsePoint (v.get ("size"), size));
		if (cls == "COnOffButton")
		{
			const PngSize s = pngOf (v.get ("bitmap"));
			EXPECT_EQ (s.width, size.x);
			// Two frames stacked vertically, so the image is twice the view's height.
			EXPECT_EQ (s.height, 2 * size.y);
			++checked;
		}
		else if (cls == "CKnob" || cls == "CSlider")
		{
			const PngSize s = pngOf (v.get ("bitmap"));
			EXPECT_EQ (s.width, size.x);
			EXPECT_EQ (s.height, size.y);
			++checked;
		}
		// A separate if, so a slider gets both the background check above and the handle check
		// here.
		if (cls == "CSlider")
		{
			EXPECT_FALSE (v.has ("mode")) << "sliders take the global mode";
			EXPECT_NE (v.get ("orientation"), "vertical");
			const PngSize handle = pngOf (v.get ("handle-bitmap"));
			EXPECT_GE (handle.width, 12u);
			EXPECT_EQ (handle.height, size.y);
			EXPECT_LT (handle.width, size.x);
		}
	}
	// Guards against a template with no buttons, knobs or sliders passing vacuously.
	EXPECT_GT (checked, 0);
}

TEST_F (UIDescriptionTest, ControlTagsReachEveryParameter)
{
	std::map<std::string, int> tagByName;
	std::set<int> declaredTags;
	const Element* list = description->child ("control-tags");
	ASSERT_TRUE (list);
	for (const auto& t : list->children)
	{
		const std::string name = t.get ("name");
		// std::stoi throws on a tag that is not a number.
		const int tag = std::stoi (t.get ("tag"));
		// Tags 0 to 7 are the parameter ids the loop below requires a control for.
		EXPECT_TRUE (tag >= 0 && tag <= 7) << name << " " << tag;
		EXPECT_TRUE (tagByName.emplace (name, tag).second) << name << " twice";
		EXPECT_TRUE (declaredTags.insert (tag).second) << "tag " << tag << " twice";
	}

	// per parameter: the classes of the controls bound to it
	std::map<int, std::multiset<std::string>> controls;
	for (const auto& placed : allViews ())
	{
		const Element& v = *placed.element;
		if (!v.has ("control-tag"))
			continue;
		SCOPED_TRACE (placed.path);
		EXPECT_FALSE (placed.insideSubController) << "a parameter control in the about box";
		// a declared name, or the number itself
		const std::string written = v.get ("control-tag");
		// A control-tag may be a declared name or plain digits. Anything else leaves -1, which
		// fails the range check.
		auto named = tagByName.find (written);
		int tag = -1;
		if (named != tagByName.end ())
			tag = named->second;
		else if (!written.empty () && written.find_first_not_of ("0123456789") == std::string::npos)
			tag = std::stoi (written);
		EXPECT_TRUE (tag >= 0 && tag <= 7) << "control-tag " << written;
		controls[tag].insert (v.get ("class"));
	}
	// Parameter 7 needs an on/off button. Every other parameter needs exactly one knob or slider,
	// plus exactly one text edit.
	for (int id = 0; id <= 7; ++id)
	{
		SCOPED_TRACE ("parameter " + std::to_string (id));
		ASSERT_TRUE (controls.count (id)) << "no control";
		const auto& classes = controls[id];
		if (id == 7)
			EXPECT_TRUE (classes.count ("COnOffButton"));
		else
		{
			// a knob or slider, and a text edit showing and taking its value
			EXPECT_EQ (classes.count ("CKnob") + classes.count ("CSlider"), 1u);
			EXPECT_EQ (classes.count ("CTextEdit"), 1u);
		}
	}
}

// The about sub-controller needs one container holding a text label declared
// before an on/off button; the label must hold the longest about text.
TEST_F (UIDescriptionTest, AboutContainerHoldsALabelBeforeAButton)
{
	// Exactly one view may name AboutController.
	std::vector<const Element*> containers;
	for (const auto& placed : allViews ())
		if (placed.element->get ("sub-controller") == "AboutController")
			containers.push_back (placed.element);
	ASSERT_EQ (containers.size (), 1u);
	const Element& box = *containers.front ();
	EXPECT_EQ (box.get ("class"), "CViewContainer");
	std::vector<std::string> classes;
	const Element* label = nullptr;
	for (const auto& v : box.children)
	{
		classes.push_back (v.get ("class"));
		if (v.get ("class") == "CTextLabel")
			label = &v;
	}
	// Every child element counts here, views or not, and the order must be label first, then
	// button.
	EXPECT_EQ (classes, (std::vector<std::string> {"CTextLabel", "COnOffButton"}));
	ASSERT_TRUE (label);
	// "3.1.0, VST3 x86_64-linux": 24 characters; at most 0.62 em each in the
	// sans fonts we name, so a width of 24 x 0.62 x size holds it.
	const auto fonts = declared ("fonts", "size");
	Point size;
	ASSERT_TRUE (parsePoint (label->get ("size"), size));
	ASSERT_TRUE (fonts.count (label->get ("font")));
	const double fontSize = std::stod (fonts.at (label->get ("font")));
	// With font size 12: 24 × 0.62 × 12 = 178.56 wide, and 12 × 1.2 = 14.4 tall, at least.
	EXPECT_GE (size.x, 24 * 0.62 * fontSize);
	EXPECT_GE (size.y, fontSize * 1.2);
}

//------------------------------------------------------------------------
TEST (UIDescriptionReaderTest, RejectsWhatIsNotWellFormed)
{
	struct Case
	{
		const char* text;
		bool ok;
	};
	// Well-formed input, comments with tags inside, then one case per error: a mismatched close, a
	// duplicate attribute, an unquoted value, two roots, and an unclosed element.
	const Case cases[] = {
	    {"<a x=\"1\"><b/></a>", true},
	    {"<?xml version=\"1.0\"?><!-- <c> --><a/>", true},
	    {"<a><b></a>", false},
	    {"<a x=\"1\" x=\"2\"/>", false},
	    {"<a x=1/>", false},
	    {"<a/><b/>", false},
	    {"<a>", false},
	};
	for (const auto& c : cases)
	{
		std::string error;
		EXPECT_EQ (parseXml (c.text, error) != nullptr, c.ok) << c.text << ": " << error;
	}
	std::string error;
	// Entities are decoded inside attribute values, including quotes written as &quot;.
	auto e = parseXml ("<a t=\"x &amp; &quot;y&quot;\"/>", error);
	ASSERT_TRUE (e);
	EXPECT_EQ (e->get ("t"), "x & \"y\"");
}

} // namespace
