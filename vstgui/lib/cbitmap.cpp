// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Images by name from the resources folder, with their 2x twins.
//------------------------------------------------------------------------
#include "cbitmap.h"

#include "platform/platformfactory.h"

namespace VSTGUI {

namespace {

// "knob.png" -> "knob_2.0x.png"; a name without an extension gets the
// suffix at its end.
std::string doubleResolutionName (const std::string& name)
{
	const auto slash = name.find_last_of ("/\\");
	const auto dot = name.rfind ('.');
	if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
		return name + "_2.0x";
	return name.substr (0, dot) + "_2.0x" + name.substr (dot);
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
	// The 2x twin is read when a 2x drawing first asks for it: decoding it costs
	// more than the whole rest of opening an editor at 1x.
	twinPending = bitmap1x && !resourceName.empty ();
}

//------------------------------------------------------------------------
CBitmap::CBitmap (SharedPointer<IPlatformBitmap> platformBitmap) : bitmap1x (std::move (platformBitmap))
{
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
IPlatformBitmap* CBitmap::getBestPlatformBitmapForScaleFactor (double scaleFactor) const
{
	if (scaleFactor < 1.5)
		return bitmap1x;
	if (twinPending)
	{
		twinPending = false;
		bitmap2x = loadResource (doubleResolutionName (resourceName.getString ()), 2.);
	}
	if (bitmap2x)
		return bitmap2x;
	return bitmap1x;
}

} // namespace VSTGUI
