// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Images by name from the resources folder, with their versions at more
// pixels per point.
//------------------------------------------------------------------------
#include "cbitmap.h"

#include "platform/platformfactory.h"

namespace VSTGUI {

namespace {

// "knob.png" at 3 -> "knob_3.0x.png"; a name without an extension gets the
// suffix at its end.
std::string versionName (const std::string& name, double scale)
{
	const std::string suffix = "_" + std::to_string (static_cast<int> (scale)) + ".0x";
	const auto slash = name.find_last_of ("/\\");
	const auto dot = name.rfind ('.');
	if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
		return name + suffix;
	return name.substr (0, dot) + suffix + name.substr (dot);
}

SharedPointer<IPlatformBitmap> decode (const std::string& bytes, double scaleFactor)
{
	return getPlatformFactory ().createBitmapFromMemory (bytes.data (), bytes.size (), scaleFactor);
}

SharedPointer<IPlatformBitmap> loadResource (const std::string& name, double scaleFactor)
{
	std::string bytes;
	if (!getPlatformFactory ().readResource (name, bytes))
		return nullptr;
	return decode (bytes, scaleFactor);
}

// The size in a PNG file's header (the signature, then the IHDR chunk with
// the width and the height); false when bytes do not start that way.
bool pngSize (const std::string& bytes, CPoint& size)
{
	static const char kStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
	constexpr size_t kStartLength = sizeof (kStart) - 1;
	if (bytes.size () < kStartLength + 8 || bytes.compare (0, kStartLength, kStart, kStartLength) != 0)
		return false;
	auto bigEndian = [&] (size_t at) {
		uint32_t v = 0;
		for (size_t i = 0; i < 4; ++i)
			v = (v << 8) | static_cast<unsigned char> (bytes[at + i]);
		return v;
	};
	const uint32_t width = bigEndian (kStartLength), height = bigEndian (kStartLength + 4);
	// The format allows up to 2^31 - 1; zero is invalid.
	if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
		return false;
	size = CPoint (width, height);
	return true;
}

} // namespace

//------------------------------------------------------------------------
CBitmap::CBitmap (const UTF8String& resourceName) : resourceName (resourceName)
{
	// Nothing is decoded yet: views take their sizes from the header, and a
	// drawing decodes just the version its scale needs (at 2x the 1x one is
	// never drawn). Decoding is most of what opening an editor costs.
	if (!resourceName.empty () && getPlatformFactory ().readResource (resourceName.getString (), bytes1x) &&
	    pngSize (bytes1x, pixelSize1x))
		return;
	bytes1x = {};
	for (auto& v : versions)
		v.looked = true;
}

//------------------------------------------------------------------------
CBitmap::CBitmap (SharedPointer<IPlatformBitmap> platformBitmap) : bitmap1x (std::move (platformBitmap))
{
	for (auto& v : versions)
		v.looked = true; // an image of its own has no files
}

//------------------------------------------------------------------------
CCoord CBitmap::getWidth () const
{
	if (!bitmap1x)
		return pixelSize1x.x;
	return bitmap1x->getPixelWidth () / bitmap1x->getScaleFactor ();
}

//------------------------------------------------------------------------
CCoord CBitmap::getHeight () const
{
	if (!bitmap1x)
		return pixelSize1x.y;
	return bitmap1x->getPixelHeight () / bitmap1x->getScaleFactor ();
}

//------------------------------------------------------------------------
IPlatformBitmap* CBitmap::image1x () const
{
	if (!bytes1x.empty ())
	{
		// Corrupt past its header, it stays undecoded: nothing is drawn.
		bitmap1x = decode (bytes1x, 1.);
		bytes1x = {};
		bytes1x.shrink_to_fit ();
	}
	return bitmap1x;
}

//------------------------------------------------------------------------
IPlatformBitmap* CBitmap::version (size_t index) const
{
	Version& v = versions[index];
	if (!v.looked)
	{
		v.looked = true;
		v.bitmap = loadResource (versionName (resourceName.getString (), kVersionScales[index]),
		                         kVersionScales[index]);
	}
	return v.bitmap;
}

//------------------------------------------------------------------------
IPlatformBitmap* CBitmap::getBestPlatformBitmapForScaleFactor (double scaleFactor) const
{
	// A hair of tolerance: 1.0000001 from rounded sizes is 1x.
	constexpr double kTolerance = 1e-3;
	if (scaleFactor <= 1. + kTolerance)
		return image1x ();
	for (size_t i = 0; i < std::size (kVersionScales); ++i)
		if (kVersionScales[i] >= scaleFactor - kTolerance)
			if (IPlatformBitmap* found = version (i))
				return found;
	for (size_t i = std::size (kVersionScales); i-- > 0;)
		if (IPlatformBitmap* found = version (i))
			return found;
	return image1x ();
}

} // namespace VSTGUI
