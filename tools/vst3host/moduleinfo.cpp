// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The VST 3 module info from a loaded module.
//------------------------------------------------------------------------
#include "vst3host/moduleinfo.h"

#include "vst3host/text.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

using namespace Steinberg;

namespace vst3host {

namespace {

// A full fixed-width field has no terminator, so strnlen stops at the width. A name filling the
// whole field is read without running past it.
std::string fixedString (const char8* text, size_t width)
{
	return std::string (text, strnlen (text, width));
}

// "Fx|Delay" gives {"Fx", "Delay"}. An empty text gives an empty list, and "Fx||EQ" keeps the
// empty item between the bars.
std::vector<std::string> splitSubCategories (const std::string& text)
{
	std::vector<std::string> result;
	std::istringstream stream (text);
	std::string item;
	while (std::getline (stream, item, '|'))
		result.push_back (item);
	return result;
}

std::string upper (std::string text)
{
	// Goes through unsigned char, as toupper requires for bytes above 0x7F.
	std::transform (text.begin (), text.end (), text.begin (),
	                [] (unsigned char c) { return static_cast<char> (std::toupper (c)); });
	return text;
}

// Writes JSON5 the way the SDK's moduleinfo tool lays it out: every member and
// element on its own line, indented two spaces per level, each followed by a
// comma; closing brackets on their own line, so an empty list spans two lines.
class Json5Writer
{
public:
	// The classic locale keeps a number such as 1.5 from being written with a comma as decimal
	// separator.
	Json5Writer () { out.imbue (std::locale::classic ()); }

	std::string text () const { return out.str (); }

	void beginObject () { open ('{'); }
	void endObject () { close ('}'); }
	void beginArray () { open ('['); }
	void endArray () { close (']'); }

	// Each key starts a line at the current depth. The caller then writes the value and calls next
	// for its comma.
	void key (const std::string& name)
	{
		newLine ();
		string (name);
		out << ": ";
	}
	/** Starts an element of an array; the value follows. */
	void element () { newLine (); }
	/** Ends a member or element. */
	void next () { out << ','; }

	void string (const std::string& value)
	{
		out << '"';
		for (char c : value)
		{
			if (c == '"' || c == '\\')
				out << '\\' << c;
			else if (static_cast<unsigned char> (c) < 0x20)
			{
				char escaped[8];
				std::snprintf (escaped, sizeof (escaped), "\\u%04x", static_cast<unsigned> (c));
				out << escaped;
			}
			else
				out << c;
		}
		out << '"';
	}
	void boolean (bool value) { out << (value ? "true" : "false"); }
	template <typename Number>
	void number (Number value) { out << value; }

	void member (const std::string& name, const std::string& value)
	{
		key (name);
		string (value);
		next ();
	}

private:
	void open (char bracket)
	{
		out << bracket;
		++depth;
	}
	// depth drops before the line break, so the bracket lines up with the line that opened it: "["
	// then "]" at depth 1 gives "[\n  ]".
	void close (char bracket)
	{
		--depth;
		newLine ();
		out << bracket;
	}
	void newLine ()
	{
		out << '\n';
		for (int i = 0; i < depth; ++i)
			out << "  ";
	}

	std::ostringstream out;
	int depth = 0;
};

} // namespace

//------------------------------------------------------------------------
std::string classIdString (const TUID cid)
{
	// Room for 32 hexadecimal characters and the terminator.
	char8 text[33] = {};
	FUID::fromTUID (cid).toString (text);
	return text;
}

//------------------------------------------------------------------------
std::vector<ModuleInfo::Snapshot> findSnapshots (const std::string& bundlePath,
                                                 const std::string& cid)
{
	namespace fs = std::filesystem;
	static const std::string kFolder = "Contents/Resources/Snapshots";
	static const std::string kTag = "_snapshot";
	static const std::string kSuffix = ".png";

	std::vector<ModuleInfo::Snapshot> result;
	std::error_code ec;
	// A bundle without the folder gives an empty list, not an error.
	fs::directory_iterator it (fs::u8path (bundlePath) / fs::u8path (kFolder), ec);
	if (ec)
		return result;
	for (; it != fs::directory_iterator (); it.increment (ec))
	{
		const std::string name = it->path ().filename ().u8string ();
		// Only the class ID part is compared without regard to case, so a name starting with the
		// ID in lower case still matches. "_snapshot" and ".png" must match exactly.
		if (name.size () < cid.size () + kTag.size () + kSuffix.size () ||
		    upper (name.substr (0, cid.size ())) != upper (cid) ||
		    name.compare (cid.size (), kTag.size (), kTag) != 0 ||
		    name.compare (name.size () - kSuffix.size (), kSuffix.size (), kSuffix) != 0)
			continue;
		// "<cid>_snapshot.png" is the picture at scale 1, "<cid>_snapshot_2.0x.png" at 2.
		std::string rest = name.substr (cid.size () + kTag.size ());
		rest.erase (rest.size () - kSuffix.size ());
		ModuleInfo::Snapshot snapshot;
		if (!rest.empty ())
		{
			// The remainder must be "_<number>x". For "_2.0x" the text "2.0" is parsed; it must be
			// consumed wholly and be positive, so "_2.0ax", "_0x" and "_x" skip the file.
			if (rest.size () < 3 || rest.front () != '_' || rest.back () != 'x')
				continue;
			std::istringstream factor (rest.substr (1, rest.size () - 2));
			factor.imbue (std::locale::classic ());
			if (!(factor >> snapshot.scaleFactor) || !factor.eof () || !(snapshot.scaleFactor > 0))
				continue;
		}
		// The path is relative to the bundle and uses '/' on every platform.
		snapshot.path = kFolder + "/" + name;
		result.push_back (snapshot);
	}
	// Sorted by scale factor, then by path, so the result does not depend on directory order.
	std::sort (result.begin (), result.end (), [] (const auto& a, const auto& b) {
		return a.scaleFactor != b.scaleFactor ? a.scaleFactor < b.scaleFactor : a.path < b.path;
	});
	return result;
}

//------------------------------------------------------------------------
bool readModuleInfo (const Module& module, const std::string& bundlePath, ModuleInfo& info,
                     std::string& error)
{
	IPluginFactory* factory = module.getFactory ();
	if (!factory)
	{
		error = "no factory in " + module.path ();
		return false;
	}
	// Cleared only once a factory exists, so info is left as it was when there is none.
	info = ModuleInfo ();

	// The bundle's name without ".vst3".
	std::string bundle = bundlePath;
	while (bundle.size () > 1 && (bundle.back () == '/' || bundle.back () == '\\'))
		bundle.pop_back ();
	const auto slash = bundle.find_last_of ("/\\");
	info.name = slash == std::string::npos ? bundle : bundle.substr (slash + 1);
	// Cut at the last dot, whatever follows it: "/p/My.Delay.vst3/" gives "My.Delay".
	const auto dot = info.name.find_last_of ('.');
	if (dot != std::string::npos)
		info.name.erase (dot);

	PFactoryInfo factoryInfo;
	if (factory->getFactoryInfo (&factoryInfo) != kResultOk)
	{
		// Each return path releases the reference that getFactory handed out.
		factory->release ();
		error = "getFactoryInfo failed";
		return false;
	}
	info.vendor = fixedString (factoryInfo.vendor, PFactoryInfo::kNameSize);
	info.url = fixedString (factoryInfo.url, PFactoryInfo::kURLSize);
	info.email = fixedString (factoryInfo.email, PFactoryInfo::kEmailSize);
	info.flags = factoryInfo.flags;

	IPluginFactory2* factory2 = nullptr;
	IPluginFactory3* factory3 = nullptr;
	// A failed query leaves the pointer null, so each fallback below is tried only when its
	// interface exists.
	factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2));
	factory->queryInterface (IPluginFactory3::iid, reinterpret_cast<void**> (&factory3));

	bool ok = true;
	const int32 count = factory->countClasses ();
	// Each class picks its own record. A class the Unicode query refuses may still come from
	// getClassInfo2 or getClassInfo. The plain record leaves class flags, sub-categories, vendor
	// and versions unset.
	for (int32 i = 0; i < count && ok; ++i)
	{
		ModuleInfo::ClassInfo ci;
		PClassInfoW infoW;
		PClassInfo2 info2;
		PClassInfo info1;
		// The richest record the factory offers, as hosts take it.
		if (factory3 && factory3->getClassInfoUnicode (i, &infoW) == kResultOk)
		{
			ci.cid = classIdString (infoW.cid);
			ci.cardinality = infoW.cardinality;
			ci.category = fixedString (infoW.category, PClassInfo::kCategorySize);
			ci.name = utf16ToUtf8 (infoW.name);
			ci.classFlags = infoW.classFlags;
			ci.subCategories = splitSubCategories (
			    fixedString (infoW.subCategories, PClassInfo2::kSubCategoriesSize));
			ci.vendor = utf16ToUtf8 (infoW.vendor);
			ci.version = utf16ToUtf8 (infoW.version);
			ci.sdkVersion = utf16ToUtf8 (infoW.sdkVersion);
		}
		else if (factory2 && factory2->getClassInfo2 (i, &info2) == kResultOk)
		{
			ci.cid = classIdString (info2.cid);
			ci.cardinality = info2.cardinality;
			ci.category = fixedString (info2.category, PClassInfo::kCategorySize);
			ci.name = fixedString (info2.name, PClassInfo::kNameSize);
			ci.classFlags = info2.classFlags;
			ci.subCategories =
			    splitSubCategories (fixedString (info2.subCategories, PClassInfo2::kSubCategoriesSize));
			ci.vendor = fixedString (info2.vendor, PClassInfo2::kVendorSize);
			ci.version = fixedString (info2.version, PClassInfo2::kVersionSize);
			ci.sdkVersion = fixedString (info2.sdkVersion, PClassInfo2::kVersionSize);
		}
		else if (factory->getClassInfo (i, &info1) == kResultOk)
		{
			ci.cid = classIdString (info1.cid);
			ci.cardinality = info1.cardinality;
			ci.category = fixedString (info1.category, PClassInfo::kCategorySize);
			ci.name = fixedString (info1.name, PClassInfo::kNameSize);
		}
		else
		{
			// Stops at the first unreadable class. info keeps the classes read before it, and the
			// interfaces are still released below.
			error = "class " + std::to_string (i) + " cannot be read";
			ok = false;
			break;
		}
		// A class without a vendor of its own takes the factory's.
		if (ci.vendor.empty ())
			ci.vendor = info.vendor;
		ci.snapshots = findSnapshots (bundlePath, ci.cid);
		// The module's version comes from the first audio effect class whose version is not empty.
		if (info.version.empty () && ci.category == kVstAudioEffectClass)
			info.version = ci.version;
		info.classes.push_back (ci);
	}

	// Each queried interface holds its own reference, released along with the factory's.
	if (factory3)
		factory3->release ();
	if (factory2)
		factory2->release ();
	factory->release ();
	return ok;
}

//------------------------------------------------------------------------
std::string toJson5 (const ModuleInfo& info)
{
	Json5Writer w;
	w.beginObject ();
	w.member ("Name", info.name);
	w.member ("Version", info.version);

	w.key ("Factory Info");
	w.beginObject ();
	w.member ("Vendor", info.vendor);
	w.member ("URL", info.url);
	w.member ("E-Mail", info.email);
	w.key ("Flags");
	w.beginObject ();
	// Each factory flag bit is written as its own boolean member, true when the bit is set.
	const std::pair<const char*, int32> flags[] = {
	    {"Unicode", PFactoryInfo::kUnicode},
	    {"Classes Discardable", PFactoryInfo::kClassesDiscardable},
	    {"Component Non Discardable", PFactoryInfo::kComponentNonDiscardable},
	};
	for (const auto& flag : flags)
	{
		w.key (flag.first);
		w.boolean ((info.flags & flag.second) != 0);
		w.next ();
	}
	w.endObject ();
	w.next ();
	w.endObject ();
	w.next ();

	// No class replaces another one.
	w.key ("Compatibility");
	w.beginArray ();
	// An empty array, written over two lines.
	w.endArray ();
	w.next ();

	w.key ("Classes");
	w.beginArray ();
	for (const ModuleInfo::ClassInfo& ci : info.classes)
	{
		w.element ();
		w.beginObject ();
		w.member ("CID", ci.cid);
		w.member ("Category", ci.category);
		w.member ("Name", ci.name);
		w.member ("Vendor", ci.vendor);
		w.member ("Version", ci.version);
		w.member ("SDKVersion", ci.sdkVersion);
		// As the SDK's tool does: no list at all for a class without sub-categories.
		if (!ci.subCategories.empty ())
		{
			w.key ("Sub Categories");
			w.beginArray ();
			for (const std::string& sub : ci.subCategories)
			{
				w.element ();
				w.string (sub);
				w.next ();
			}
			w.endArray ();
			w.next ();
		}
		w.key ("Class Flags");
		w.number (ci.classFlags);
		w.next ();
		w.key ("Cardinality");
		w.number (ci.cardinality);
		w.next ();
		w.key ("Snapshots");
		w.beginArray ();
		for (const ModuleInfo::Snapshot& snapshot : ci.snapshots)
		{
			w.element ();
			w.beginObject ();
			w.key ("Scale Factor");
			// Written through the stream, so a scale factor of 2.0 appears as 2 and 1.5 as 1.5.
			w.number (snapshot.scaleFactor);
			w.next ();
			w.member ("Path", snapshot.path);
			w.endObject ();
			w.next ();
		}
		w.endArray ();
		w.next ();
		w.endObject ();
		w.next ();
	}
	w.endArray ();
	w.next ();
	w.endObject ();
	// Every member and element ends with a comma, the last one included. Only the outermost
	// closing brace has none.
	return w.text ();
}

} // namespace vst3host
