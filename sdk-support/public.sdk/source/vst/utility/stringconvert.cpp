// SPDX-License-Identifier: GPL-3.0-or-later
#include "public.sdk/source/vst/utility/stringconvert.h"

#include <algorithm>

namespace VST3 {
namespace StringConvert {
namespace {

// U+FFFD replaces lone surrogates. In the lenient conversions it also replaces bytes that start no
// valid UTF-8 sequence.
constexpr char32_t kReplacement = 0xFFFD;

// High surrogates are 0xD800–0xDBFF and low ones 0xDC00–0xDFFF; a high one followed by a low one
// forms a pair.
bool isHighSurrogate (char32_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLowSurrogate (char32_t c) { return c >= 0xDC00 && c < 0xE000; }

void appendUtf8 (std::string& out, char32_t c)
{
	if (c < 0x80)
		out += static_cast<char> (c);
	else if (c < 0x800)
	{
		// Example: U+00E9 is below 0x800, so it becomes 0xC0|(0xE9>>6) = 0xC3 followed by
		// 0x80|(0xE9&0x3F) = 0xA9.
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
		// Example: U+1F600 minus 0x10000 is 0xF600, which gives the units 0xD800+0x3D = 0xD83D and
		// 0xDC00+0x200 = 0xDE00.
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
	// The lead byte is consumed before any check, so a failed sequence moves i on by one byte and
	// decoding resumes at the next one. Only j walks the continuation bytes, so i passes them only
	// on success.
	const auto lead = static_cast<unsigned char> (text[i++]);
	int more = 0;
	char32_t min = 0;
	if (lead < 0x80)
	{
		c = lead;
		return true;
	}
	// Continuation bytes 0x80–0xBF and bytes from 0xF8 up start no sequence. 0xC0 and 0xC1 pass
	// here, but C0 AF decodes to 0x2F, which is below min 0x80, and is refused as overlong.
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

/** length units of UTF-16 (any unit type of 16 bits) as UTF-8. */
template <typename Unit>
std::string utf16ToUtf8 (const Unit* str, size_t length)
{
	std::string out;
	for (size_t i = 0; i < length; ++i)
	{
		char32_t c = static_cast<char16_t> (str[i]);
		// Example: 0xD83D then 0xDE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600, and i skips
		// the low unit. A surrogate without its partner becomes U+FFFD.
		if (isHighSurrogate (c) && i + 1 < length && isLowSurrogate (static_cast<char16_t> (str[i + 1])))
			c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t> (str[++i]) - 0xDC00);
		else if (isHighSurrogate (c) || isLowSurrogate (c))
			c = kReplacement;
		appendUtf8 (out, c);
	}
	return out;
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
	if (!str)
		return {};
	// Length stops at the first 0 unit or at max units, whichever comes first.
	uint32_t length = 0;
	while (length < max && str[length])
		++length;
	return utf16ToUtf8 (str, length);
}

//------------------------------------------------------------------------
std::u16string convert (const std::string& utf8Str)
{
	std::u16string out;
	char32_t c = 0;
	// Each failed decode adds one U+FFFD, and the loop goes on from the next byte.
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
		// Any invalid sequence returns false before str is written.
		if (!decodeUtf8 (utf8Str, i, c))
			return false;
		appendUtf16 (out, c);
	}
	// String128 holds 128 units including the terminator, so at most 127 UTF-16 units fit, and a
	// surrogate pair counts as two.
	if (out.size () >= 128)
		return false;
	std::copy (out.begin (), out.end (), str);
	str[out.size ()] = 0;
	return true;
}

#if defined(_WIN32)
//------------------------------------------------------------------------
std::string fromWide (const wchar_t* str, size_t length)
{
	static_assert (sizeof (wchar_t) == sizeof (char16_t), "Windows' wide text is UTF-16");
	return str ? utf16ToUtf8 (str, length) : std::string ();
}

//------------------------------------------------------------------------
std::wstring toWide (const std::string& utf8Str)
{
	// Invalid UTF-8 becomes U+FFFD here, as in the lenient convert, before the units are copied
	// into wchar_t.
	const std::u16string utf16 = convert (utf8Str);
	return std::wstring (utf16.begin (), utf16.end ());
}
#endif

} // namespace StringConvert
} // namespace VST3
