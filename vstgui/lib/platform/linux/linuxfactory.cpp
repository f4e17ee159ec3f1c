// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The Linux platform factory: cairo bitmaps; X11 child windows with the
// host's run loop for timers while an editor is open, the offscreen frame
// with its hand-pumped timers otherwise.
//------------------------------------------------------------------------
#include "../platformfactory.h"

#include "../cairo/cairobitmap.h"
#include "../offscreen/offscreenframe.h"
#include "../offscreen/offscreentimer.h"
#include "x11frame.h"
#include "x11runloop.h"

#include <cstdint>

namespace VSTGUI {

namespace {

class LinuxFactory : public IPlatformFactory
{
public:
	// The last exitPlatform: the module may be unloaded next, so nothing the
	// host still holds may lead into it. Editors a host never removed lose
	// their windows and every run-loop registration here.
	~LinuxFactory () override
	{
		X11::Frame::closeAll ();
		X11::RunLoop::shutdown ();
	}

	SharedPointer<IPlatformFrame> createFrame (IPlatformFrameCallback* callback, const CRect& size,
	                                           void* parent, PlatformType type,
	                                           double scaleFactor) override
	{
		switch (type)
		{
			case PlatformType::kOffscreen:
				return makeOwned<OffscreenFrame> (callback, size, scaleFactor);
			case PlatformType::kX11EmbedWindowID:
				return X11::Frame::create (callback, size,
				                           static_cast<uint32_t> (reinterpret_cast<uintptr_t> (parent)),
				                           scaleFactor);
			default:
				return nullptr;
		}
	}

	bool isPlatformTypeSupported (PlatformType type) const override
	{
		return type == PlatformType::kOffscreen || type == PlatformType::kX11EmbedWindowID;
	}

	// Timers made while an editor is open run on the host's loop; without
	// one (tests, snapshots) they wait for fireOffscreenTimers.
	SharedPointer<IPlatformTimer> createTimer (IPlatformTimerCallback* callback) override
	{
		if (X11::RunLoop::get ())
			return makeOwned<X11::Timer> (callback);
		return makeOwned<OffscreenTimer> (callback);
	}

	// With an editor open, parameter changes from any thread wake the host's
	// loop through an eventfd; nothing runs while nothing changes.
	SharedPointer<IPlatformWaker> createWaker (std::function<void ()> onWake, uint32_t pollInterval) override
	{
		if (X11::RunLoop::get ())
		{
			if (auto waker = X11::EventWaker::create (onWake))
				return waker;
		}
		return IPlatformFactory::createWaker (std::move (onWake), pollInterval);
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
