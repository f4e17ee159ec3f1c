// SPDX-License-Identifier: GPL-3.0-or-later
#include "public.sdk/source/vst/utility/stringconvert.h"

#include <algorithm>

namespace VST3 {
namespace StringConvert {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate (char32_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLowSurrogate (char32_t c) { return c >= 0xDC00 && c < 0xE000; }

void appendUtf8 (std::string& out, char32_t c)
{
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

void appendUtf16 (std::u16string& out, char32_t c)
{
	if (c >= 0x10000)
	{
		c -= 0x10000;
		out += static_cast<char16_t> (0xD800 + (c >> 10));
		out += static_cast<char16_t> (0xDC00 + (c & 0x3FF));
	}
	else
		out += static_cast<char16_t> (c);
}

/** The code point that starts at text[i], and i moved past it; false for a
    byte that starts no valid sequence (i then moves past that byte). */
bool decodeUtf8 (const std::string& text, size_t& i, char32_t& c)
{
	const auto lead = static_cast<unsigned char> (text[i++]);
	int more = 0;
	char32_t min = 0;
	if (lead < 0x80)
	{
		c = lead;
		return true;
	}
	if (lead >= 0xC0 && lead < 0xE0)
		c = lead & 0x1F, more = 1, min = 0x80;
	else if (lead >= 0xE0 && lead < 0xF0)
		c = lead & 0x0F, more = 2, min = 0x800;
	else if (lead >= 0xF0 && lead < 0xF8)
		c = lead & 0x07, more = 3, min = 0x10000;
	else
		return false;
	size_t j = i;
	for (; more > 0; --more, ++j)
	{
		if (j >= text.size () || (static_cast<unsigned char> (text[j]) & 0xC0) != 0x80)
			return false;
		c = (c << 6) | (static_cast<unsigned char> (text[j]) & 0x3F);
	}
	// Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
	if (c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
		return false;
	i = j;
	return true;
}

} // namespace

//------------------------------------------------------------------------
std::string toUtf8 (char32_t codePoint)
{
	std::string out;
	appendUtf8 (out, codePoint);
	return out;
}

//------------------------------------------------------------------------
std::string convert (const Steinberg::Vst::TChar* str, uint32_t max)
{
	std::string out;
	if (!str)
		return out;
	for (uint32_t i = 0; i < max && str[i]; ++i)
	{
		char32_t c = static_cast<char16_t> (str[i]);
		if (isHighSurrogate (c) && i + 1 < max && isLowSurrogate (static_cast<char16_t> (str[i + 1])))
			c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t> (str[++i]) - 0xDC00);
		else if (isHighSurrogate (c) || isLowSurrogate (c))
			c = kReplacement;
		appendUtf8 (out, c);
	}
	return out;
}

//------------------------------------------------------------------------
std::u16string convert (const std::string& utf8Str)
{
	std::u16string out;
	char32_t c = 0;
	for (size_t i = 0; i < utf8Str.size ();)
		appendUtf16 (out, decodeUtf8 (utf8Str, i, c) ? c : kReplacement);
	return out;
}

//------------------------------------------------------------------------
bool convert (const std::string& utf8Str, Steinberg::Vst::String128 str)
{
	std::u16string out;
	char32_t c = 0;
	for (size_t i = 0; i < utf8Str.size ();)
	{
		if (!decodeUtf8 (utf8Str, i, c))
			return false;
		appendUtf16 (out, c);
	}
	if (out.size () >= 128)
		return false;
	std::copy (out.begin (), out.end (), str);
	str[out.size ()] = 0;
	return true;
}

} // namespace StringConvert
} // namespace VST3
