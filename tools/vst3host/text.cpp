// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Text helpers for the host tool.
//------------------------------------------------------------------------
#include "vst3host/text.h"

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
	std::string out;
	if (!text)
		return out;
	for (; *text; ++text)
	{
		uint32_t c = static_cast<uint16_t> (*text);
		if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
		{
			c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint16_t> (text[1]) - 0xDC00);
			++text;
		}
		if (c < 0x80)
			out += static_cast<char> (c);
		else if (c < 0x800)
		{
			out += static_cast<char> (0xC0 | (c >> 6));
			out += static_cast<char> (0x80 | (c & 0x3F));
		}
		else if (c < 0x10000)
		{
			out += static_cast<char> (0xE0 | (c >> 12));
			out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
			out += static_cast<char> (0x80 | (c & 0x3F));
		}
		else
		{
			out += static_cast<char> (0xF0 | (c >> 18));
			out += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
			out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
			out += static_cast<char> (0x80 | (c & 0x3F));
		}
	}
	return out;
}

//------------------------------------------------------------------------
std::u16string utf8ToUtf16 (const std::string& text)
{
	std::u16string out;
	for (size_t i = 0; i < text.size ();)
	{
		const auto byte = static_cast<unsigned char> (text[i]);
		uint32_t c = byte;
		size_t extra = 0;
		if (byte >= 0xF0)
			c = byte & 0x07, extra = 3;
		else if (byte >= 0xE0)
			c = byte & 0x0F, extra = 2;
		else if (byte >= 0xC0)
			c = byte & 0x1F, extra = 1;
		for (size_t k = 1; k <= extra && i + k < text.size (); ++k)
			c = (c << 6) | (static_cast<unsigned char> (text[i + k]) & 0x3F);
		i += extra + 1;
		if (c >= 0x10000)
		{
			c -= 0x10000;
			out += static_cast<char16_t> (0xD800 + (c >> 10));
			out += static_cast<char16_t> (0xDC00 + (c & 0x3FF));
		}
		else
			out += static_cast<char16_t> (c);
	}
	return out;
}

} // namespace vst3host
