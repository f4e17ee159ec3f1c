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
	if (bitmap1x)
		bitmap2x = loadResource (doubleResolutionName (resourceName.getString ()), 2.);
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
	if (scaleFactor >= 1.5 && bitmap2x)
		return bitmap2x;
	return bitmap1x;
}

} // namespace VSTGUI
