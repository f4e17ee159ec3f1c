// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// File paths for the Windows file functions.
//------------------------------------------------------------------------
#include "win32filepath.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include <windows.h>

#include <algorithm>

namespace VSTGUI {

//------------------------------------------------------------------------
std::wstring toWin32FilePath (const std::string& utf8Path)
{
	std::wstring path = VST3::StringConvert::toWide (utf8Path);
	if (path.size () < MAX_PATH || path.compare (0, 4, L"\\\\?\\") == 0)
		return path;
	// The prefix turns off every rewriting of the path: slashes are no
	// separators then, and "." and ".." no folders.
	std::replace (path.begin (), path.end (), L'/', L'\\');
	const bool share = path.compare (0, 2, L"\\\\") == 0;
	const bool drive = path.size () > 2 && path[1] == L':' && path[2] == L'\\';
	if (!share && !drive)
		return path; // relative: left to the file functions as it is
	DWORD length = GetFullPathNameW (path.c_str (), 0, nullptr, nullptr);
	if (length > 0)
	{
		std::wstring full (length, L'\0');
		length = GetFullPathNameW (path.c_str (), length, &full[0], nullptr);
		if (length > 0 && length < full.size ())
		{
			full.resize (length);
			path = full;
		}
	}
	if (path.compare (0, 2, L"\\\\") == 0)
		return L"\\\\?\\UNC\\" + path.substr (2);
	return L"\\\\?\\" + path;
}

} // namespace VSTGUI
