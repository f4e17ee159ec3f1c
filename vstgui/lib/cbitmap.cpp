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

SharedPointer<IPlatformBitmap> loadResource (const std::string& name, double scaleFactor)
{
	auto& factory = getPlatformFactory ();
	std::string bytes;
	if (!factory.readResource (name, bytes))
		return nullptr;
	return factory.createBitmapFromMemory (bytes.data (), bytes.size (), scaleFactor);
}

} // namespace

//------------------------------------------------------------------------
CBitmap::CBitmap (const UTF8String& resourceName) : resourceName (resourceName)
{
	bitmap1x = loadResource (resourceName.getString (), 1.);
	// The other versions are read when a drawing first asks for them:
	// decoding the 2x one alone costs more than the whole rest of opening an
	// editor at 1x.
	if (!bitmap1x || resourceName.empty ())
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
		return 0.;
	return bitmap1x->getPixelWidth () / bitmap1x->getScaleFactor ();
}

//------------------------------------------------------------------------
CCoord CBitmap::getHeight () const
{
	if (!bitmap1x)
		return 0.;
	return bitmap1x->getPixelHeight () / bitmap1x->getScaleFactor ();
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
		return bitmap1x;
	for (size_t i = 0; i < std::size (kVersionScales); ++i)
		if (kVersionScales[i] >= scaleFactor - kTolerance)
			if (IPlatformBitmap* found = version (i))
				return found;
	for (size_t i = std::size (kVersionScales); i-- > 0;)
		if (IPlatformBitmap* found = version (i))
			return found;
	return bitmap1x;
}

} // namespace VSTGUI
