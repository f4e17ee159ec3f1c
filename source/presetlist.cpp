// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The presets the editor offers.
//------------------------------------------------------------------------
#include "presetlist.h"

#include "factorypresetvalues.h"
#include "presetfile.h"
#include "version.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace Steinberg {
namespace Vst {

namespace fs = std::filesystem;

namespace {

// Compared without regard to ASCII case by hasPresetExtension, and appended to the name by
// fileFor.
const char* const kExtension = ".vstpreset";
// Deeper than anyone files presets; a link that loops ends here.
constexpr int kMaxDepth = 8;
// Leaves room for the extension within the 255 bytes a file name may have.
constexpr size_t kMaxNameBytes = 120;

// The length of the UTF-8 sequence at text[i], 0 when it is not well-formed.
size_t utf8Length (const std::string& text, size_t i)
{
	const auto byte = [&] (size_t k) { return static_cast<unsigned char> (text[k]); };
	const unsigned char c = byte (i);
	// The lead byte alone fixes the sequence length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx
	// gives 3, 11110xxx gives 4; a stray continuation byte or 0xF8 and above gives 0.
	size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
	// A sequence cut short by the end of the text is not well-formed.
	if (length == 0 || i + length > text.size ())
		return 0;
	// Keeps only the lead byte's payload bits: for 0xC3 with length 2 the mask is 0x1F, leaving
	// 0x03.
	uint32 code = length == 1 ? c : c & (0x7F >> length);
	for (size_t k = 1; k < length; ++k)
	{
		if ((byte (i + k) & 0xC0) != 0x80)
			return 0;
		// For "é" (0xC3 0xA9): 0x03 shifted by 6, or'ed with 0x29, gives 0xE9.
		code = (code << 6) | (byte (i + k) & 0x3F);
	}
	static const uint32 kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
	// Rejects overlong forms (0xC0 0x80 decodes to 0, below 0x80), code points past U+10FFFF and
	// the UTF-16 surrogate range.
	if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
		return 0;
	return length;
}

// Bytes that are not UTF-8 (a name written in another encoding) shown as U+FFFD.
std::string displayable (const std::string& text)
{
	std::string out;
	for (size_t i = 0; i < text.size ();)
	{
		const size_t length = utf8Length (text, i);
		// One replacement per bad byte; decoding starts again at the next byte, so the valid text
		// after a bad byte is kept.
		if (length == 0)
		{
			out += "\xEF\xBF\xBD";
			++i;
		}
		else
		{
			out.append (text, i, length);
			i += length;
		}
	}
	return out;
}

// A file name as UTF-8 for the menu; on Windows a name that is not valid
// UTF-16 cannot be converted, and is shown with a replacement character.
std::string nameOf (const fs::path& path)
{
#ifdef _WIN32
	try
	{
		return displayable (path.u8string ());
	}
	catch (...)
	{
		// A name that cannot be converted at all becomes a single replacement character.
		return "\xEF\xBF\xBD";
	}
#else
	return displayable (path.string ());
#endif
}

std::string lower (std::string text)
{
	// ASCII letters only; other bytes, including those of multi-byte UTF-8, are left as they are,
	// whatever the locale.
	for (char& c : text)
		if (c >= 'A' && c <= 'Z')
			c = static_cast<char> (c - 'A' + 'a');
	return text;
}

// By name without case, then by the bytes, so the order is the same everywhere.
bool nameBefore (const std::string& a, const std::string& b)
{
	const std::string la = lower (a), lb = lower (b);
	// Ties without case fall back to a byte compare: "Apple" sorts before "apple", since 'A' is
	// 0x41 and 'a' is 0x61.
	return la != lb ? la < lb : a < b;
}

bool hasPresetExtension (const fs::path& path)
{
	// So "Pad.VSTPRESET" counts as a preset file too.
	return lower (path.extension ().string ()) == kExtension;
}

} // namespace

//------------------------------------------------------------------------
fs::path userPresetFolder ()
{
	fs::path base;
#ifdef _WIN32
	PWSTR documents = nullptr;
	if (SHGetKnownFolderPath (FOLDERID_Documents, 0, nullptr, &documents) == S_OK && documents)
		base = fs::path (documents) / L"VST3 Presets";
	// Called even when the lookup failed; freeing a null pointer does nothing.
	CoTaskMemFree (documents);
#else
	const char* home = std::getenv ("HOME");
	if (home && *home)
		base = fs::path (home) / ".vst3" / "presets";
#endif
	if (base.empty ())
		return {};
	// The vendor and plug-in names are taken as UTF-8.
	return base / fs::u8path (stringCompanyName) / fs::u8path (stringPluginName);
}

//------------------------------------------------------------------------
PresetNameProblem checkPresetName (const std::string& name)
{
	// Catches the empty name and a name of spaces only; every later check can therefore rely on at
	// least one character, as name.back () does.
	if (name.find_first_not_of (' ') == std::string::npos)
		return PresetNameProblem::kEmpty;
	// The limit counts bytes, not characters, so a name of many multi-byte characters hits it
	// sooner.
	if (name.size () > kMaxNameBytes)
		return PresetNameProblem::kTooLong;
	for (size_t i = 0; i < name.size ();)
	{
		const size_t length = utf8Length (name, i);
		if (length == 0)
			return PresetNameProblem::kForbidden;
		const char c = name[i];
		if (c == '/' || c == '\\')
			return PresetNameProblem::kSeparator;
		// Only lead bytes are tested; the lead byte of a multi-byte sequence is at least 0x80, so
		// it never equals any of these ASCII characters.
		if ((length == 1 && static_cast<unsigned char> (c) < 0x20) || c == 0x7F ||
		    std::string ("<>:\"|?*").find (c) != std::string::npos)
			return PresetNameProblem::kForbidden;
		i += length;
	}
	// Windows drops a final dot or space, and keeps device names for devices,
	// with any extension.
	if (name.back () == '.' || name.back () == ' ' || name.front () == ' ')
		return PresetNameProblem::kReserved;
	// The stem ends at the first dot and has trailing spaces trimmed: "Con .txt" gives "con",
	// which is reserved.
	std::string stem = lower (name.substr (0, name.find ('.')));
	while (!stem.empty () && stem.back () == ' ')
		stem.pop_back ();
	static const char* const kDevices[] = {"con", "prn", "aux", "nul"};
	for (const char* device : kDevices)
		if (stem == device)
			return PresetNameProblem::kReserved;
	// Exactly one digit after COM or LPT: "com1" is reserved, "com10" is not.
	if (stem.size () == 4 && (stem.compare (0, 3, "com") == 0 || stem.compare (0, 3, "lpt") == 0) &&
	    stem[3] >= '0' && stem[3] <= '9')
		return PresetNameProblem::kReserved;
	return PresetNameProblem::kNone;
}

//------------------------------------------------------------------------
const char* describe (PresetNameProblem problem)
{
	switch (problem)
	{
		case PresetNameProblem::kNone: return "";
		case PresetNameProblem::kEmpty: return "Type a name";
		case PresetNameProblem::kSeparator: return "No / or \\ in a name";
		case PresetNameProblem::kForbidden: return "No < > : \" | ? * in a name";
		case PresetNameProblem::kReserved: return "Not usable as a file name";
		case PresetNameProblem::kTooLong: return "Name too long";
	}
	// Reached only for a value outside the enumerators.
	return "";
}

//------------------------------------------------------------------------
PresetList::PresetList (const FUID& classId, std::function<double (ParamID, double)> toNormalized)
: classId (classId), toNormalized (std::move (toNormalized))
{
}

//------------------------------------------------------------------------
void PresetList::scan (const fs::path& userFolder)
{
	// Rebuilt from scratch each time; indices from an earlier scan no longer hold.
	list.clear ();
	// The factory presets must be in the list before the folder is read, since isFactoryCopy
	// compares against them.
	for (const FactoryPresetValues& preset : kFactoryPresets)
	{
		PresetEntry entry;
		entry.name = preset.name;
		entry.factory = true;
		// Each plain value goes through the controller's conversion, so the state holds normalized
		// values as a loaded file would.
		for (ParamID id = 0; id < kNumParams; ++id)
			entry.state.setNormalized (id, toNormalized (id, preset.plain[id]));
		list.push_back (std::move (entry));
	}
	if (!userFolder.empty ())
	{
		std::vector<std::string> path;
		scanFolder (userFolder, path, 0);
	}
}

//------------------------------------------------------------------------
void PresetList::scanFolder (const fs::path& folder, std::vector<std::string>& path, int depth)
{
	std::vector<std::pair<std::string, fs::path>> files, folders;
	std::error_code ec;
	// An error opening or advancing the iterator ends the listing silently; an unreadable folder
	// contributes nothing.
	for (fs::directory_iterator it (folder, ec); !ec && it != fs::directory_iterator (); it.increment (ec))
	{
		std::error_code typeError;
		// The entry's type is looked up following links, so a link to a folder is walked; a failed
		// lookup counts as neither folder nor file.
		if (it->is_directory (typeError))
			folders.emplace_back (nameOf (it->path ().filename ()), it->path ());
		else if (hasPresetExtension (it->path ()) && it->is_regular_file (typeError))
			files.emplace_back (nameOf (it->path ().stem ()), it->path ());
	}
	auto byName = [] (const auto& a, const auto& b) { return nameBefore (a.first, b.first); };
	// Each folder's files are listed, sorted, before any of its subfolders.
	std::sort (files.begin (), files.end (), byName);
	std::sort (folders.begin (), folders.end (), byName);

	for (const auto& [name, file] : files)
	{
		PresetEntry entry;
		entry.name = name;
		entry.folder = path;
		entry.file = file;
		// readFile fills entry.state; the result decides whether the file is listed.
		const Presets::ReadResult result = Presets::readFile (file, classId, entry.state);
		// Another plug-in's preset does not belong in this menu at all.
		if (result == Presets::ReadResult::kOtherClass)
			continue;
		// Any other failure keeps the file in the menu, but with default values, and step passes
		// over it.
		entry.readable = result == Presets::ReadResult::kOk;
		if (!entry.readable)
			entry.state = ParamState ();
		// The installers put the factory presets' files into this folder on
		// Linux: such a copy is already in the menu, as a factory preset.
		if (entry.readable && path.empty () && isFactoryCopy (entry))
			continue;
		list.push_back (std::move (entry));
	}
	// The top folder is depth 0, so folders down to depth kMaxDepth are listed; the subfolders of
	// the deepest ones are not entered.
	if (depth >= kMaxDepth)
		return;
	for (const auto& [name, sub] : folders)
	{
		// path holds the folder names from the top down and is restored after each recursion, so
		// entries get their own copy through entry.folder.
		path.push_back (name);
		scanFolder (sub, path, depth + 1);
		path.pop_back ();
	}
}

//------------------------------------------------------------------------
bool PresetList::isFactoryCopy (const PresetEntry& entry) const
{
	for (const PresetEntry& factory : list)
	{
		// Only the first factory preset of that name is compared.
		if (!factory.factory || factory.name != entry.name)
			continue;
		const ParamState& a = factory.state;
		const ParamState& b = entry.state;
		// Equality is exact on every normalized value and on bypass; a file differing in one value
		// is listed as a user preset.
		return std::equal (std::begin (a.norm), std::end (a.norm), std::begin (b.norm)) && a.bypass == b.bypass;
	}
	return false;
}

//------------------------------------------------------------------------
int32 PresetList::step (int32 index, int32 direction) const
{
	const int32 count = size ();
	if (count == 0)
		return -1;
	int32 at = index;
	// An index out of range starts the walk just outside the list: -1 forward gives 0, count
	// backward gives count - 1.
	if (at < 0 || at >= count)
		at = direction > 0 ? -1 : count;
	for (int32 i = 0; i < count; ++i)
	{
		// A direction of 0 counts as backward. The double modulo keeps the index non-negative:
		// with count 5, stepping back from 0 gives (-1 % 5 + 5) % 5 = 4.
		at = ((at + (direction > 0 ? 1 : -1)) % count + count) % count;
		if (list[at].readable)
			return at;
	}
	// Each position is visited once; if only index itself is readable, the last step lands on it
	// and returns it.
	return -1;
}

//------------------------------------------------------------------------
int32 PresetList::find (const fs::path& file) const
{
	// Factory entries are skipped; paths are compared as they are written, not by the file they
	// resolve to.
	for (int32 i = 0; i < size (); ++i)
		if (!list[i].factory && list[i].file == file)
			return i;
	return -1;
}

//------------------------------------------------------------------------
int32 PresetList::findFactory (const std::string& name) const
{
	for (int32 i = 0; i < size (); ++i)
		if (list[i].factory && list[i].name == name)
			return i;
	return -1;
}

//------------------------------------------------------------------------
fs::path PresetList::fileFor (const fs::path& userFolder, const std::string& name)
{
	// The name is taken as UTF-8; it is expected to have passed checkPresetName, since a separator
	// in it would point into a subfolder.
	return userFolder / fs::u8path (name + kExtension);
}

//------------------------------------------------------------------------
bool PresetList::save (const fs::path& file, const ParamState& state) const
{
	std::error_code ec;
	// A failure to create the folder is not reported here; the result comes only from the write.
	fs::create_directories (file.parent_path (), ec);
	return Presets::writeFileAtomically (file, Presets::encode (classId, state));
}

} // namespace Vst
} // namespace Steinberg
