// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// UTF-8 <-> UTF-16 for the texts hosts and the editor exchange (String128
// buffers and the like), in one place for the plug-in and our host tools.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <string>

namespace VST3 {
namespace StringConvert {

/** A zero-terminated UTF-16 text (null: empty) as UTF-8, reading at most max
    units. A surrogate without its partner becomes U+FFFD. */
std::string convert (const Steinberg::Vst::TChar* str, uint32_t max = UINT32_MAX);

/** UTF-8 as UTF-16; a byte that starts no valid sequence becomes U+FFFD. */
std::u16string convert (const std::string& utf8Str);

/** One code point as UTF-8. */
std::string toUtf8 (char32_t codePoint);

/** UTF-8 into a zero-terminated String128; false, with str left as it was,
    when the text is not UTF-8 or does not fit in 127 units. */
bool convert (const std::string& utf8Str, Steinberg::Vst::String128 str);

#if defined(_WIN32)
/** Windows' wide text (UTF-16 there; length units, no terminator needed) as
    UTF-8, and back, as above. */
std::string fromWide (const wchar_t* str, size_t length);
std::wstring toWide (const std::string& utf8Str);
#endif

} // namespace StringConvert
} // namespace VST3
