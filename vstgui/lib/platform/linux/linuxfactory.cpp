//------------------------------------------------------------------------
// The Linux platform factory: cairo bitmaps, and for now the offscreen
// frame with its hand-pumped timers.
//------------------------------------------------------------------------
#include "../platformfactory.h"

#include "../cairo/cairobitmap.h"
#include "../offscreen/offscreenframe.h"
#include "../offscreen/offscreentimer.h"

namespace VSTGUI {

namespace {

class LinuxFactory : public IPlatformFactory
{
public:
	SharedPointer<IPlatformFrame> createFrame (IPlatformFrameCallback* callback, const CRect& size,
	                                           void* /*parent*/, PlatformType type,
	                                           double scaleFactor) override
	{
		switch (type)
		{
			case PlatformType::kOffscreen:
				return makeOwned<OffscreenFrame> (callback, size, scaleFactor);
			default:
				return nullptr;
		}
	}

	bool isPlatformTypeSupported (PlatformType type) const override
	{
		return type == PlatformType::kOffscreen;
	}

	SharedPointer<IPlatformTimer> createTimer (IPlatformTimerCallback* callback) override
	{
		return makeOwned<OffscreenTimer> (callback);
	}

	SharedPointer<IPlatformBitmap> createBitmapFromMemory (const void* data, size_t size,
	                                                      double scaleFactor) override
	{
		return CairoBitmap::createFromPNG (data, size, scaleFactor);
	}
};

} // namespace

//------------------------------------------------------------------------
std::unique_ptr<IPlatformFactory> createPlatformFactory (void* /*instance*/)
{
	return std::make_unique<LinuxFactory> ();
}

} // namespace VSTGUI
