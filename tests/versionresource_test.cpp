// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows module's version resource, read back from the built file with the
// calls Windows itself uses to show a file's properties.
#include "bundle.h"
#include "version.h"
#include "vst3host/module.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::wstring widen (const std::string& text)
{
	// Each char becomes one wchar_t, which keeps only ASCII text intact.
	return std::wstring (text.begin (), text.end ()); // the build folder's path is ASCII
}

std::string narrow (const std::wstring& text)
{
	// Used only for messages; any character from 0x80 upward becomes '?'.
	std::string out;
	for (wchar_t c : text)
		out += c < 0x80 ? static_cast<char> (c) : '?';
	return out;
}

// One node of the resource's tree: a key, a value, then child nodes, each
// starting on a 4-byte boundary.
struct Node
{
	std::wstring key;
	std::wstring text; // the value, when it is text
	std::vector<Node> children;
};

size_t align4 (size_t offset)
{
	// Rounds up to the next multiple of 4, for example 6 to 8 and 8 to 8.
	return (offset + 3) & ~size_t {3};
}

Node readNode (const BYTE* base, size_t offset)
{
	// Each node starts with three WORDs: its whole length in bytes, its value length and its type.
	// Its null-terminated UTF-16 key follows at byte 6.
	const auto* words = reinterpret_cast<const WORD*> (base + offset);
	const size_t length = words[0], valueLength = words[1], type = words[2];
	Node node;
	node.key = reinterpret_cast<const wchar_t*> (base + offset + 6);
	// The key's bytes include the terminator. For example, "VS_VERSION_INFO" has 15 characters: 6
	// + 16*2 = 38, aligned to 40.
	size_t pos = align4 (offset + 6 + (node.key.size () + 1) * 2);
	// Other values, such as the fixed part, have their length counted in bytes.
	if (type == 1 && valueLength > 0) // text, its length counted in characters
	{
		node.text = reinterpret_cast<const wchar_t*> (base + pos);
		pos += valueLength * 2;
	}
	else
		pos += valueLength;
	// Children fill the rest of the node up to offset + length. The first WORD of each child is
	// its own length, so pos skips past the child and is aligned again.
	for (pos = align4 (pos); pos < offset + length; pos = align4 (pos))
	{
		node.children.push_back (readNode (base, pos));
		pos += *reinterpret_cast<const WORD*> (base + pos);
	}
	return node;
}

class VersionResourceTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		file = widen (vst3host::Module::modulePathInBundle (bundlePath ()));
		DWORD ignored = 0;
		// A size of 0 means the file has no version resource. The fatal assertion then ends SetUp,
		// and the test body does not run.
		const DWORD size = GetFileVersionInfoSizeW (file.c_str (), &ignored);
		ASSERT_GT (size, 0u) << "no version resource in " << narrow (file);
		data.resize (size);
		ASSERT_TRUE (GetFileVersionInfoW (file.c_str (), 0, size, data.data ()));
	}

	// The value at a path such as L"\\VarFileInfo\\Translation", or null.
	const void* query (const std::wstring& subBlock, UINT& length)
	{
		// The returned pointer points into data, so it is valid only while the fixture lives.
		// length is as VerQueryValueW reports it for that value.
		void* value = nullptr;
		length = 0;
		if (!VerQueryValueW (data.data (), subBlock.c_str (), &value, &length))
			return nullptr;
		return value;
	}

	std::wstring file;
	std::vector<BYTE> data;
};

TEST_F (VersionResourceTest, FixedPart)
{
	UINT length = 0;
	const auto* info = static_cast<const VS_FIXEDFILEINFO*> (query (L"\\", length));
	ASSERT_NE (info, nullptr);
	ASSERT_EQ (length, sizeof (VS_FIXEDFILEINFO));
	struct Field
	{
		const char* name;
		DWORD value;
		DWORD expected;
	};
	// Each field is checked separately and named in the message, so one failure does not hide the
	// others.
	const Field fields[] = {
	    {"signature", info->dwSignature, 0xFEEF04BD},
	    {"structure version", info->dwStrucVersion, 0x00010000},
	    {"file version, high", info->dwFileVersionMS, 0x00030001}, // 3.1
	    {"file version, low", info->dwFileVersionLS, 0x00000000},  // .0.0
	    {"product version, high", info->dwProductVersionMS, 0x00030001},
	    {"product version, low", info->dwProductVersionLS, 0x00000000},
	    {"file flags mask", info->dwFileFlagsMask, 0x3F},
	    {"file flags", info->dwFileFlags, 0},
	    {"operating system", info->dwFileOS, 0x40004},
	    {"file type", info->dwFileType, 1},
	    {"file subtype", info->dwFileSubtype, 0},
	    {"date, high", info->dwFileDateMS, 0},
	    {"date, low", info->dwFileDateLS, 0},
	};
	for (const Field& f : fields)
		EXPECT_EQ (f.value, f.expected) << f.name;
}

TEST_F (VersionResourceTest, Translation)
{
	UINT length = 0;
	const auto* entry = static_cast<const WORD*> (query (L"\\VarFileInfo\\Translation", length));
	ASSERT_NE (entry, nullptr);
	// 4 bytes are two WORDs: a language, then a code page.
	ASSERT_EQ (length, 4u); // exactly one language and code page
	EXPECT_EQ (entry[0], 0x0400);
	EXPECT_EQ (entry[1], 1252);
}

TEST_F (VersionResourceTest, StringTable)
{
	const std::map<std::wstring, std::wstring> expected = {
	    {L"FileVersion", L"3.1.0"},
	    {L"ProductVersion", L"3.1.0"},
	    {L"OriginalFilename", L"Zelk_Phaser.vst3"},
	    {L"FileDescription", L"zelk Phaser VST3 x86_64-win"},
	    {L"InternalName", L"zelk Phaser VST3 x86_64-win"},
	    {L"ProductName", L"zelk Phaser"},
	    {L"CompanyName", L"Morvane Soft"},
	    {L"LegalCopyright", widen (stringLegalCopyright)},
	};
	EXPECT_NE (expected.at (L"LegalCopyright"), L"");

	// Each entry as Windows finds it.
	for (const auto& entry : expected)
	{
		SCOPED_TRACE (narrow (entry.first));
		UINT length = 0;
		const auto* text = static_cast<const wchar_t*> (
		    query (L"\\StringFileInfo\\040904e4\\" + entry.first, length));
		ASSERT_NE (text, nullptr);
		EXPECT_EQ (std::wstring (text), entry.second);
	}

	// And nothing else: one string table, holding exactly these entries.
	const Node root = readNode (data.data (), 0);
	EXPECT_EQ (root.key, L"VS_VERSION_INFO");
	std::vector<std::wstring> blocks;
	std::map<std::wstring, std::wstring> strings;
	for (const Node& block : root.children)
	{
		blocks.push_back (block.key);
		if (block.key != L"StringFileInfo")
			continue;
		ASSERT_EQ (block.children.size (), 1u);
		EXPECT_EQ (block.children[0].key, L"040904e4");
		for (const Node& entry : block.children[0].children)
			strings[entry.key] = entry.text;
	}
	// Also checks the blocks' order.
	EXPECT_EQ (blocks, (std::vector<std::wstring> {L"StringFileInfo", L"VarFileInfo"}));
	EXPECT_EQ (strings, expected);
}

} // namespace
