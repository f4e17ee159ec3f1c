// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// .vstpreset files.
//------------------------------------------------------------------------
#include "presetfile.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstring>
#include <fstream>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Steinberg {
namespace Vst {
namespace Presets {

namespace {

// The file layout: "VST3", format version 1, the class id as 32 hex digits, the
// chunk list's offset; then the chunks; the list is "List", a count and per
// chunk its id, offset and size. Integers little-endian.
constexpr size_t kHeaderSize = 4 + 4 + 32 + 8;
constexpr size_t kEntrySize = 4 + 8 + 8;
constexpr int32 kFormatVersion = 1;
// Another host may add its own chunks (meta information); a file this size
// is no preset of ours, and reading it would only cost memory.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

void putBytes (std::string& out, const void* data, size_t size)
{
	out.append (static_cast<const char*> (data), size);
}

void putInt (std::string& out, uint64 value, int bytes)
{
	for (int i = 0; i < bytes; ++i)
		out.push_back (static_cast<char> ((value >> (8 * i)) & 0xFF));
}

uint64 getInt (const std::string& in, size_t at, int bytes)
{
	uint64 value = 0;
	for (int i = 0; i < bytes; ++i)
		value |= static_cast<uint64> (static_cast<unsigned char> (in[at + i])) << (8 * i);
	return value;
}

std::string classString (const FUID& classId)
{
	char8 text[33] = {};
	classId.toString (text);
	return std::string (text, 32);
}

} // namespace

//------------------------------------------------------------------------
std::string encode (const FUID& classId, const ParamState& state)
{
	// The state exactly as the processor's getState writes it.
	MemoryStream chunk;
	state.write (&chunk);
	const size_t stateSize = chunk.getSize ();

	std::string out;
	putBytes (out, "VST3", 4);
	putInt (out, kFormatVersion, 4);
	putBytes (out, classString (classId).data (), 32);
	const size_t stateOffset = kHeaderSize;
	const size_t listOffset = stateOffset + stateSize; // the controller's chunk is empty
	putInt (out, listOffset, 8);
	putBytes (out, chunk.getData (), stateSize);
	putBytes (out, "List", 4);
	putInt (out, 2, 4);
	putBytes (out, "Comp", 4);
	putInt (out, stateOffset, 8);
	putInt (out, stateSize, 8);
	putBytes (out, "Cont", 4);
	putInt (out, listOffset, 8);
	putInt (out, 0, 8);
	return out;
}

//------------------------------------------------------------------------
ReadResult decode (const std::string& bytes, const FUID& classId, ParamState& state)
{
	if (bytes.size () < kHeaderSize || bytes.compare (0, 4, "VST3") != 0)
		return ReadResult::kNotAPreset;
	FUID fileClass;
	const std::string fileClassText = bytes.substr (8, 32);
	if (fileClassText.find_first_not_of ("0123456789ABCDEFabcdef") != std::string::npos ||
	    !fileClass.fromString (fileClassText.c_str ()))
		return ReadResult::kNotAPreset;
	if (fileClass != classId)
		return ReadResult::kOtherClass;

	const uint64 listOffset = getInt (bytes, 40, 8);
	if (listOffset < kHeaderSize || listOffset > bytes.size () - 8 || bytes.compare (listOffset, 4, "List") != 0)
		return ReadResult::kNotAPreset;
	const uint64 count = getInt (bytes, listOffset + 4, 4);
	// Entries past the end of the file are not there, whatever the count says.
	const uint64 room = (bytes.size () - listOffset - 8) / kEntrySize;
	for (uint64 i = 0; i < count && i < room; ++i)
	{
		const size_t at = listOffset + 8 + i * kEntrySize;
		if (bytes.compare (at, 4, "Comp") != 0)
			continue;
		const uint64 offset = getInt (bytes, at + 4, 8);
		const uint64 size = getInt (bytes, at + 12, 8);
		if (offset > bytes.size () || size > bytes.size () - offset)
			return ReadResult::kBadState;
		MemoryStream chunk (const_cast<char*> (bytes.data () + offset), static_cast<TSize> (size));
		return state.read (&chunk) == kResultOk ? ReadResult::kOk : ReadResult::kBadState;
	}
	return ReadResult::kBadState;
}

//------------------------------------------------------------------------
ReadResult readFile (const std::filesystem::path& path, const FUID& classId, ParamState& state)
{
	std::error_code ec;
	const std::uintmax_t size = std::filesystem::file_size (path, ec);
	if (ec || size > kMaxFileSize)
		return ReadResult::kUnreadable;
	std::ifstream file (path, std::ios::binary);
	if (!file)
		return ReadResult::kUnreadable;
	std::string bytes (static_cast<size_t> (size), '\0');
	file.read (bytes.data (), static_cast<std::streamsize> (size));
	if (file.gcount () != static_cast<std::streamsize> (size))
		return ReadResult::kUnreadable;
	return decode (bytes, classId, state);
}

//------------------------------------------------------------------------
bool writeFileAtomically (const std::filesystem::path& path, const std::string& bytes)
{
	namespace fs = std::filesystem;
	// A name no preset scan takes for a preset: it does not end in .vstpreset.
	std::random_device random;
	fs::path temp = path;
	temp += ".tmp" + std::to_string (random () & 0xFFFFFF);
	bool ok = true;
#ifdef _WIN32
	HANDLE file = CreateFileW (temp.c_str (), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
	if (file == INVALID_HANDLE_VALUE)
		return false;
	DWORD written = 0;
	ok = WriteFile (file, bytes.data (), static_cast<DWORD> (bytes.size ()), &written, nullptr) &&
	     written == bytes.size () && FlushFileBuffers (file);
	ok = CloseHandle (file) && ok;
	ok = ok && MoveFileExW (temp.c_str (), path.c_str (), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
	if (!ok)
		DeleteFileW (temp.c_str ());
#else
	const int fd = ::open (temp.c_str (), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
	if (fd < 0)
		return false;
	size_t done = 0;
	while (ok && done < bytes.size ())
	{
		const ssize_t n = ::write (fd, bytes.data () + done, bytes.size () - done);
		if (n > 0)
			done += static_cast<size_t> (n);
		else
			ok = false;
	}
	// On the disk before the rename, so a crash leaves the old file or the new one.
	ok = ok && ::fsync (fd) == 0;
	ok = ::close (fd) == 0 && ok;
	ok = ok && ::rename (temp.c_str (), path.c_str ()) == 0;
	if (!ok)
		::unlink (temp.c_str ());
	else
	{
		const int dir = ::open (path.parent_path ().c_str (), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (dir >= 0)
		{
			::fsync (dir);
			::close (dir);
		}
	}
#endif
	return ok;
}

} // namespace Presets
} // namespace Vst
} // namespace Steinberg
