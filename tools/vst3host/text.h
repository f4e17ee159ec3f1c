// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Text helpers for the host tool: class ids and UTF-16 strings as printable text.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/base/funknown.h"

#include <string>

namespace vst3host {

/** The 16 bytes of a class id as 32 hexadecimal digits, in memory order. */
std::string tuidToHex (const Steinberg::TUID tuid);

/** A zero-terminated UTF-16 text as UTF-8 (VST3::StringConvert). */
std::string utf16ToUtf8 (const Steinberg::char16* text);

/** UTF-8 text as UTF-16 (VST3::StringConvert). */
std::u16string utf8ToUtf16 (const std::string& text);

} // namespace vst3host
