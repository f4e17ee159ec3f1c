//------------------------------------------------------------------------
// The Windows platform factory. The window, Direct2D drawing and WIC
// bitmaps are still to come: no window type is supported yet and no image
// loads, so an editor opened here stays empty.
//------------------------------------------------------------------------
#include "../platformfactory.h"

namespace VSTGUI {

namespace {

class Win32Factory : public IPlatformFactory
{
public:
	explicit Win32Factory (void* instance) : instance (instance) {}

	SharedPointer<IPlatformFrame> createFrame (IPlatformFrameCallback*, const CRect&, void*, PlatformType,
	                                           double) override
	{
		return nullptr;
	}
	bool isPlatformTypeSupported (PlatformType) const override { return false; }
	SharedPointer<IPlatformTimer> createTimer (IPlatformTimerCallback*) override { return nullptr; }
	SharedPointer<IPlatformBitmap> createBitmapFromMemory (const void*, size_t, double) override
	{
		return nullptr;
	}

	void* getInstance () const { return instance; }

private:
	void* instance; // the module handle, for the window class to come
};

} // namespace

//------------------------------------------------------------------------
std::unique_ptr<IPlatformFactory> createPlatformFactory (void* instance)
{
	return std::make_unique<Win32Factory> (instance);
}

} // namespace VSTGUI
