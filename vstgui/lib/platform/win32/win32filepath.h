// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// File paths for the Windows file functions: UTF-8 widened, and a long
// absolute path written in the form that is not held to MAX_PATH.
//------------------------------------------------------------------------
#pragma once

#include <string>

namespace VSTGUI {

/** The path as the wide-character file functions take it. An absolute path
    of MAX_PATH characters or more ("C:\..." or "\\server\share\...") gets
    the "\\?\" prefix ("\\?\UNC\..." for a share) with backslashes only, so
    a bundle in a deep folder still opens; others are only widened. */
std::wstring toWin32FilePath (const std::string& utf8Path);

} // namespace VSTGUI
