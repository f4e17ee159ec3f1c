// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files made in memory, for images the tests decode through the editor
// library on any platform: 8-bit RGBA, stored without compression.
#pragma once

#include "vstgui/lib/ccolor.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace pngbytes {

inline uint32_t crc32 (const std::string& bytes)
{
	uint32_t crc = 0xffffffffu;
	for (unsigned char b : bytes)
	{
		crc ^= b;
		for (int k = 0; k < 8; ++k)
			crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
	}
	return ~crc;
}

inline std::string bigEndian (uint32_t v)
{
	return {char (v >> 24), char (v >> 16), char (v >> 8), char (v)};
}

inline std::string chunk (const std::string& type, const std::string& data)
{
	return bigEndian (uint32_t (data.size ())) + type + data + bigEndian (crc32 (type + data));
}

/** A PNG file of raw scanlines (each with its filter byte) of any kind:
    depth and colour type as in the header, chunks such as PLTE and tRNS
    placed before the image data. */
inline std::string encodeRaw (int width, int height, int depth, int colourType, const std::string& raw,
                              const std::string& chunksBefore = {})
{
	// A zlib stream of stored blocks, with its Adler-32.
	std::string z ("\x78\x01", 2);
	for (size_t pos = 0; pos == 0 || pos < raw.size (); pos += 65535)
	{
		const size_t n = std::min<size_t> (65535, raw.size () - pos);
		const bool last = pos + n >= raw.size ();
		z += char (last ? 1 : 0);
		z += {char (n & 0xff), char (n >> 8), char (~n & 0xff), char ((~n >> 8) & 0xff)};
		z += raw.substr (pos, n);
	}
	uint32_t a = 1, b = 0;
	for (unsigned char c : raw)
	{
		a = (a + c) % 65521;
		b = (b + a) % 65521;
	}
	z += bigEndian ((b << 16) | a);
	const std::string header = bigEndian (uint32_t (width)) + bigEndian (uint32_t (height)) +
	                           std::string {char (depth), char (colourType), 0, 0, 0};
	return std::string ("\x89PNG\r\n\x1a\n", 8) + chunk ("IHDR", header) + chunksBefore + chunk ("IDAT", z) +
	       chunk ("IEND", "");
}

/** A width x height image whose pixel (x, y) is pixel (x, y). */
inline std::string encode (int width, int height, const std::function<VSTGUI::CColor (int, int)>& pixel)
{
	std::string raw;
	for (int y = 0; y < height; ++y)
	{
		raw += '\0'; // no filter
		for (int x = 0; x < width; ++x)
		{
			const VSTGUI::CColor c = pixel (x, y);
			raw += {char (c.red), char (c.green), char (c.blue), char (c.alpha)};
		}
	}
	return encodeRaw (width, height, 8, 6, raw);
}

inline std::string solid (int width, int height, const VSTGUI::CColor& color)
{
	return encode (width, height, [&color] (int, int) { return color; });
}

} // namespace pngbytes
