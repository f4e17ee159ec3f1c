// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Text helpers for the host tool.
//------------------------------------------------------------------------
#include "vst3host/text.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include <cstdio>

namespace vst3host {

//------------------------------------------------------------------------
std::string tuidToHex (const Steinberg::TUID tuid)
{
	std::string hex;
	char digits[3];
	for (int i = 0; i < 16; ++i)
	{
		std::snprintf (digits, sizeof (digits), "%02X", static_cast<unsigned char> (tuid[i]));
		hex += digits;
	}
	return hex;
}

//------------------------------------------------------------------------
std::string utf16ToUtf8 (const Steinberg::char16* text)
{
	return VST3::StringConvert::convert (text);
}

//------------------------------------------------------------------------
std::u16string utf8ToUtf16 (const std::string& text)
{
	return VST3::StringConvert::convert (text);
}

} // namespace vst3host
