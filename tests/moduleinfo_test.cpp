// SPDX-License-Identifier: GPL-3.0-or-later
// The bundle's module info (Contents/Resources/moduleinfo.json), read back as a
// host reads it and compared field by field with the factory of the built module;
// its layout; the snapshot naming convention it follows.
#include "bundle.h"
#include "vst3host/json5.h"
#include "vst3host/module.h"
#include "vst3host/moduleinfo.h"
#include "vst3host/text.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace Steinberg;
using vst3host::Json5Value;

namespace {

namespace fs = std::filesystem;

std::string readFile (const fs::path& path)
{
	std::ifstream file (path, std::ios::binary);
	return std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
}

// Copies a fixed-width char field from the factory structs into a string. It stops at the first
// NUL, or at width when the field is full with no terminator, so a full-length name is never read
// past its array.
std::string field (const char8* text, size_t width)
{
	return std::string (text, strnlen (text, width));
}

// The member names of an object, in file order.
std::vector<std::string> keys (const Json5Value& object)
{
	std::vector<std::string> result;
	for (const auto& member : object.members)
		result.push_back (member.first);
	return result;
}

// The class id spelled as its four words in order. Windows keeps the first three
// words' bytes in GUID order (least significant first), other platforms in order.
std::string wordOrderHex (const TUID cid)
{
#if SMTG_OS_WINDOWS
	// Maps each output position to a byte index. Bytes 3, 2, 1, 0 print first, then 5, 4 and 7, 6,
	// and the last eight bytes stay in place. So a cid starting with bytes 44 33 22 11 prints as
	// "11223344…".
	const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
#else
	// Here the bytes are already stored in reading order, so each one prints where it stands.
	const int order[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
#endif
	std::string hex;
	for (int i : order)
	{
		char digits[3];
		// The unsigned char cast makes a byte like 0xAB print as "AB" rather than sign-extend
		// through int. The three-byte buffer holds two digits plus the terminator.
		std::snprintf (digits, sizeof (digits), "%02X", static_cast<unsigned char> (cid[i]));
		hex += digits;
	}
	// The result is always 32 uppercase hex digits with no dashes, the form the "CID" text is
	// compared against.
	return hex;
}

// Looks up a key and records a non-fatal failure when it is absent. It then returns a shared
// default-constructed value, so callers can read .text, .number or .items without a null check and
// the test keeps going.
const Json5Value& member (const Json5Value& object, const std::string& key)
{
	static const Json5Value missing;
	const Json5Value* value = object.find (key);
	EXPECT_NE (value, nullptr) << "no \"" << key << "\"";
	return value ? *value : missing;
}

//------------------------------------------------------------------------
TEST (ModuleInfoFileTest, MatchesTheFactoryOfTheBuiltModule)
{
	// u8path reads the bundle path as UTF-8, so a non-ASCII folder name gives the same path on
	// every platform.
	const fs::path bundle = fs::u8path (bundlePath ());
	const std::string text = readFile (bundle / "Contents" / "Resources" / "moduleinfo.json");
	// An empty read stands for a missing file (or an empty one). The assertion stops the test,
	// since nothing below has anything to compare.
	ASSERT_FALSE (text.empty ()) << "no moduleinfo.json in " << bundlePath ();
	Json5Value root;
	std::string error;
	ASSERT_TRUE (vst3host::parseJson5 (text, root, error)) << error;
	ASSERT_EQ (root.type, Json5Value::Type::Object);
	// keys returns members in file order, so this checks the layout and its order, not just that
	// the members exist.
	EXPECT_EQ (keys (root), (std::vector<std::string> {"Name", "Version", "Factory Info", "Compatibility",
	                                                    "Classes"}));

	// The built module itself is loaded. Its factory is the reference that every field of the JSON
	// is compared with.
	auto module = vst3host::Module::load (bundlePath (), error);
	ASSERT_TRUE (module) << error;
	IPluginFactory* factory = module->getFactory ();
	ASSERT_NE (factory, nullptr);
	IPluginFactory3* factory3 = nullptr;
	// getClassInfo2 and getClassInfoUnicode are reached through IPluginFactory3. The interface
	// obtained here is released together with the factory at the end.
	ASSERT_EQ (factory->queryInterface (IPluginFactory3::iid, reinterpret_cast<void**> (&factory3)), kResultOk);

	EXPECT_EQ (member (root, "Name").text, "Zelk_Phaser");

	PFactoryInfo factoryInfo;
	ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), kResultOk);
	// The vendor is kept because it stands in for any class that reports an empty vendor of its
	// own.
	const std::string vendor = field (factoryInfo.vendor, PFactoryInfo::kNameSize);
	const Json5Value& info = member (root, "Factory Info");
	EXPECT_EQ (keys (info), (std::vector<std::string> {"Vendor", "URL", "E-Mail", "Flags"}));
	EXPECT_EQ (member (info, "Vendor").text, vendor);
	EXPECT_EQ (member (info, "URL").text, field (factoryInfo.url, PFactoryInfo::kURLSize));
	EXPECT_EQ (member (info, "E-Mail").text, field (factoryInfo.email, PFactoryInfo::kEmailSize));
	const Json5Value& flags = member (info, "Flags");
	EXPECT_EQ (keys (flags),
	           (std::vector<std::string> {"Unicode", "Classes Discardable", "Component Non Discardable"}));
	// Pairs each JSON flag name with its bit. One loop then checks that each flag is a Boolean and
	// is true exactly when the bit is set in the factory's flags.
	const std::pair<const char*, int32> bits[] = {
	    {"Unicode", PFactoryInfo::kUnicode},
	    {"Classes Discardable", PFactoryInfo::kClassesDiscardable},
	    {"Component Non Discardable", PFactoryInfo::kComponentNonDiscardable},
	};
	for (const auto& bit : bits)
	{
		const Json5Value& flag = member (flags, bit.first);
		EXPECT_EQ (flag.type, Json5Value::Type::Boolean) << bit.first;
		EXPECT_EQ (flag.boolean, (factoryInfo.flags & bit.second) != 0) << bit.first;
	}
	// Besides matching the factory, the Unicode flag must be on.
	EXPECT_TRUE (member (flags, "Unicode").boolean);

	const Json5Value& compatibility = member (root, "Compatibility");
	EXPECT_EQ (compatibility.type, Json5Value::Type::Array);
	// The module declares no compatibility entries, written as an empty array rather than left
	// out.
	EXPECT_TRUE (compatibility.items.empty ());

	const Json5Value& classes = member (root, "Classes");
	ASSERT_EQ (classes.type, Json5Value::Type::Array);
	// The counts must agree before the loop indexes items by class index. The assertion keeps
	// items[i] in range.
	ASSERT_EQ (static_cast<int32> (classes.items.size ()), factory->countClasses ());
	std::string processorVersion;
	for (int32 i = 0; i < factory->countClasses (); ++i)
	{
		// Every failure inside this iteration is tagged with the class index.
		SCOPED_TRACE ("class " + std::to_string (i));
		PClassInfo2 ci;
		PClassInfoW cw;
		ASSERT_EQ (factory3->getClassInfo2 (i, &ci), kResultOk);
		ASSERT_EQ (factory3->getClassInfoUnicode (i, &cw), kResultOk);
		const Json5Value& cls = classes.items[static_cast<size_t> (i)];
		// The factory gives its subcategories as one '|'-joined string, possibly empty.
		const std::string subCategories = field (ci.subCategories, PClassInfo2::kSubCategoriesSize);

		std::vector<std::string> expectedKeys = {"CID", "Category", "Name", "Vendor", "Version", "SDKVersion"};
		// "Sub Categories" is expected only when that string is non-empty, placed between
		// "SDKVersion" and "Class Flags".
		if (!subCategories.empty ())
			expectedKeys.push_back ("Sub Categories");
		for (const char* key : {"Class Flags", "Cardinality", "Snapshots"})
			expectedKeys.push_back (key);
		EXPECT_EQ (keys (cls), expectedKeys);

		const std::string cid = wordOrderHex (ci.cid);
		EXPECT_EQ (member (cls, "CID").text, cid);
		EXPECT_EQ (member (cls, "Category").text, field (ci.category, PClassInfo::kCategorySize));
		EXPECT_EQ (member (cls, "Name").text, field (ci.name, PClassInfo::kNameSize));
		// The name is checked against both the char and the UTF-16 class info, so the two must
		// agree once the wide name is converted to UTF-8.
		EXPECT_EQ (member (cls, "Name").text, vst3host::utf16ToUtf8 (cw.name));
		// A class without a vendor of its own is the factory's, as hosts take it.
		const std::string classVendor = field (ci.vendor, PClassInfo2::kVendorSize);
		EXPECT_EQ (member (cls, "Vendor").text, classVendor.empty () ? vendor : classVendor);
		EXPECT_EQ (member (cls, "Version").text, field (ci.version, PClassInfo2::kVersionSize));
		EXPECT_EQ (member (cls, "SDKVersion").text, field (ci.sdkVersion, PClassInfo2::kVersionSize));
		// Rejoins the JSON array with '|'. For example, ["Fx", "Modulation"] becomes
		// "Fx|Modulation", which must equal the factory string exactly, order included.
		if (const Json5Value* subs = cls.find ("Sub Categories"))
		{
			std::string joined;
			for (const Json5Value& sub : subs->items)
				joined += (joined.empty () ? "" : "|") + sub.text;
			EXPECT_EQ (joined, subCategories);
		}
		// JSON numbers are read as double. The integer fields are compared after conversion, which
		// is exact for 32-bit values.
		EXPECT_EQ (member (cls, "Class Flags").number, static_cast<double> (ci.classFlags));
		EXPECT_EQ (member (cls, "Cardinality").number, static_cast<double> (ci.cardinality));

		// Every snapshot image of the class in the bundle is listed, and only those.
		std::set<std::string> listed, present;
		// Each snapshot must have exactly "Scale Factor" then "Path", with a positive scale. Only
		// the paths are gathered for the comparison with the folder.
		for (const Json5Value& snapshot : member (cls, "Snapshots").items)
		{
			EXPECT_EQ (keys (snapshot), (std::vector<std::string> {"Scale Factor", "Path"}));
			EXPECT_GT (member (snapshot, "Scale Factor").number, 0.0);
			listed.insert (member (snapshot, "Path").text);
		}
		// This is the error_code form, so a missing Snapshots folder ends the loop with nothing
		// present instead of throwing. A class without images must then list none.
		std::error_code ec;
		for (fs::directory_iterator it (bundle / "Contents" / "Resources" / "Snapshots", ec);
		     !ec && it != fs::directory_iterator (); it.increment (ec))
		{
			const std::string name = it->path ().filename ().u8string ();
			// rfind with position 0 is a starts-with test. Only .png files whose name begins with
			// the class id followed by "_snapshot" count. They are stored by bundle-relative path,
			// the form the JSON uses.
			if (name.rfind (cid + "_snapshot", 0) == 0 && it->path ().extension () == ".png")
				present.insert ("Contents/Resources/Snapshots/" + name);
		}
		// As sets, the comparison ignores listing order and folds duplicates. Every image must be
		// listed, and every listed path must exist.
		EXPECT_EQ (listed, present);

		// The module's "Version" comes from the audio effect class; a later such class would
		// overwrite an earlier one. If there is none, the value stays empty and the comparison
		// below expects an empty "Version".
		if (field (ci.category, PClassInfo::kCategorySize) == kVstAudioEffectClass)
			processorVersion = field (ci.version, PClassInfo2::kVersionSize);
	}
	EXPECT_EQ (member (root, "Version").text, processorVersion);
	EXPECT_EQ (processorVersion, "3.1.0.0");

	// Releases the interface from queryInterface, then the factory.
	factory3->release ();
	factory->release ();
}

//------------------------------------------------------------------------
TEST (ModuleInfoFormatTest, LaidOutAsTheSdkToolWritesIt)
{
	// A hand-built info with one effect and one controller class is turned into text and compared
	// byte for byte with the expected layout.
	vst3host::ModuleInfo info;
	info.name = "Example";
	info.version = "1.2.3.4";
	info.vendor = "Vendor";
	info.url = "https://example.org";
	info.email = "mailto:mail@example.org";
	info.flags = PFactoryInfo::kUnicode;
	vst3host::ModuleInfo::ClassInfo effect;
	effect.cid = "00112233445566778899AABBCCDDEEFF";
	effect.category = "Audio Module Class";
	effect.name = "Effect";
	effect.vendor = "Vendor";
	effect.version = "1.2.3.4";
	effect.sdkVersion = "VST 3.7.3";
	effect.subCategories = {"Fx", "Modulation"};
	effect.classFlags = 1;
	effect.cardinality = 0x7FFFFFFF;
	effect.snapshots = {{1.0, "Contents/Resources/Snapshots/00112233445566778899AABBCCDDEEFF_snapshot.png"},
	                    {2.0, "Contents/Resources/Snapshots/00112233445566778899AABBCCDDEEFF_snapshot_2.0x.png"}};
	// The controller starts as a copy of the effect, then loses its subcategories and snapshots.
	// This shows that an empty "Sub Categories" is left out, while empty "Snapshots" is still
	// written as an empty array.
	vst3host::ModuleInfo::ClassInfo controller = effect;
	controller.cid = "FFEEDDCCBBAA99887766554433221100";
	controller.category = "Component Controller Class";
	controller.name = "Effect Controller";
	controller.subCategories.clear ();
	controller.classFlags = 0;
	controller.snapshots.clear ();
	info.classes = {effect, controller};

	// The layout has two-space indents and a trailing comma after every member and item. An empty
	// array's closing bracket sits on its own line. Whole numbers print without a fraction, so
	// scale 1.0 becomes 1 and cardinality 0x7FFFFFFF becomes 2147483647.
	const char* const expected = R"({
  "Name": "Example",
  "Version": "1.2.3.4",
  "Factory Info": {
    "Vendor": "Vendor",
    "URL": "https://example.org",
    "E-Mail": "mailto:mail@example.org",
    "Flags": {
      "Unicode": true,
      "Classes Discardable": false,
      "Component Non Discardable": false,
    },
  },
  "Compatibility": [
  ],
  "Classes": [
    {
      "CID": "00112233445566778899AABBCCDDEEFF",
      "Category": "Audio Module Class",
      "Name": "Effect",
      "Vendor": "Vendor",
      "Version": "1.2.3.4",
      "SDKVersion": "VST 3.7.3",
      "Sub Categories": [
        "Fx",
        "Modulation",
      ],
      "Class Flags": 1,
      "Cardinality": 2147483647,
      "Snapshots": [
        {
          "Scale Factor": 1,
          "Path": "Contents/Resources/Snapshots/00112233445566778899AABBCCDDEEFF_snapshot.png",
        },
        {
          "Scale Factor": 2,
          "Path": "Contents/Resources/Snapshots/00112233445566778899AABBCCDDEEFF_snapshot_2.0x.png",
        },
      ],
    },
    {
      "CID": "FFEEDDCCBBAA99887766554433221100",
      "Category": "Component Controller Class",
      "Name": "Effect Controller",
      "Vendor": "Vendor",
      "Version": "1.2.3.4",
      "SDKVersion": "VST 3.7.3",
      "Class Flags": 0,
      "Cardinality": 2147483647,
      "Snapshots": [
      ],
    },
  ],
})";
	const std::string text = vst3host::toJson5 (info);
	EXPECT_EQ (text, expected);

	Json5Value root;
	std::string error;
	// Round trip: the writer's output must parse back with the reader, keeping the second
	// snapshot's scale and path.
	ASSERT_TRUE (vst3host::parseJson5 (text, root, error)) << error;
	const Json5Value& snapshots = *root.find ("Classes")->items[0].find ("Snapshots");
	ASSERT_EQ (snapshots.items.size (), 2u);
	EXPECT_EQ (snapshots.items[1].find ("Scale Factor")->number, 2.0);
	EXPECT_EQ (snapshots.items[1].find ("Path")->text, effect.snapshots[1].path);
}

//------------------------------------------------------------------------
// Snapshots are found by name: <class id>_snapshot.png at scale 1 and
// <class id>_snapshot_<factor>x.png, in Contents/Resources/Snapshots.
TEST (ModuleInfoSnapshotsTest, FoundByTheNamingConvention)
{
	const std::string cid = "31926CCEF10C46EB1653C89022A15105";
	const fs::path bundle = fs::u8path (testing::TempDir ()) / "snapshots-test.vst3";
	const fs::path folder = bundle / "Contents" / "Resources" / "Snapshots";
	std::error_code ec;
	// Clears anything left from an earlier run. The error_code form means a missing folder is not
	// an error.
	fs::remove_all (bundle, ec);
	// create_directories returns true only when it created something, which after the removal also
	// confirms a fresh tree.
	ASSERT_TRUE (fs::create_directories (folder));
	// Three matching scales are written out of order, among decoys: another class id, a .jpg, an
	// unrelated .png, and "<cid>.png" without "_snapshot". The file contents do not matter; only
	// names are examined.
	for (const std::string& name : std::vector<std::string> {cid + "_snapshot_2.0x.png", cid + "_snapshot.png", cid + "_snapshot_1.5x.png",
	                               "2B75BA0138EA6D76C9C465C06BACC16C_snapshot.png", cid + "_snapshot.jpg",
	                               "editor.png", cid + ".png"})
		std::ofstream (folder / name) << "png";

	// The expected list is ordered by ascending scale, 1.0 for the bare name and 1.5 and 2.0 from
	// the "_<factor>x" suffix. Every path is relative to the bundle.
	const auto found = vst3host::findSnapshots (bundle.u8string (), cid);
	const std::vector<std::pair<double, std::string>> expected = {
	    {1.0, "Contents/Resources/Snapshots/" + cid + "_snapshot.png"},
	    {1.5, "Contents/Resources/Snapshots/" + cid + "_snapshot_1.5x.png"},
	    {2.0, "Contents/Resources/Snapshots/" + cid + "_snapshot_2.0x.png"},
	};
	ASSERT_EQ (found.size (), expected.size ());
	for (size_t i = 0; i < expected.size (); ++i)
	{
		EXPECT_EQ (found[i].scaleFactor, expected[i].first);
		EXPECT_EQ (found[i].path, expected[i].second);
	}
	// A bundle without a Snapshots folder yields an empty list, not a failure.
	EXPECT_TRUE (vst3host::findSnapshots ((bundle / "missing").u8string (), cid).empty ());
	fs::remove_all (bundle, ec);
}

//------------------------------------------------------------------------
// The reader takes JSON5 as hosts may write it, and says where it stops.
TEST (Json5Test, ReadsJson5AndRefusesBrokenText)
{
	Json5Value value;
	std::string error;
	const char* const text = "// a comment\n{ unquoted: 'single', \"n\": -1.5e2, hex: 0x1F, /* c */ list: [1, 2,],"
	                         " t: true, f: false, z: null, esc: \"a\\\"b\\u00e9\", }";
	ASSERT_TRUE (vst3host::parseJson5 (text, value, error)) << error;
	EXPECT_EQ (keys (value), (std::vector<std::string> {"unquoted", "n", "hex", "list", "t", "f", "z", "esc"}));
	EXPECT_EQ (value.find ("unquoted")->text, "single");
	EXPECT_EQ (value.find ("n")->number, -150.0);
	EXPECT_EQ (value.find ("hex")->number, 31.0);
	// The trailing comma in [1, 2,] adds no third item.
	EXPECT_EQ (value.find ("list")->items.size (), 2u);
	EXPECT_TRUE (value.find ("t")->boolean);
	EXPECT_EQ (value.find ("z")->type, Json5Value::Type::Null);
	EXPECT_EQ (value.find ("esc")->text, "a\"b\xC3\xA9");

	struct Broken
	{
		const char* text;
		const char* line;
	};
	const Broken broken[] = {
	    {"{\"a\" 1}", "line 1"},
	    {"{\n\"a\": \"open\n}", "line 2"},
	    {"[1, 2", "line 1"},
	    {"{} x", "line 1"},
	    {"{\"a\": 1x}", "line 1"},
	    {"", "line 1"},
	};
	for (const Broken& b : broken)
	{
		SCOPED_TRACE (b.text);
		// The message is cleared so each case is judged on its own error alone.
		error.clear ();
		EXPECT_FALSE (vst3host::parseJson5 (b.text, value, error));
		// rfind at position 0 requires the message to start with "line N".
		EXPECT_EQ (error.rfind (b.line, 0), 0u) << error;
	}
}

} // namespace
