// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The platform layer's one entry: made by initPlatform at module
// initialisation, it makes windows, draw contexts, timers and bitmaps, and
// keeps the resources folder every file of the editor is opened from.
//------------------------------------------------------------------------
#pragma once

#include "iplatformbitmap.h"
#include "iplatformframe.h"
#include "iplatformtimer.h"

#include <functional>
#include <memory>
#include <string>

namespace VSTGUI {

class IPlatformFactory
{
public:
	virtual ~IPlatformFactory () = default;

	/** Opens the window; null when the type is not supported here or the
	    window cannot be made. parent: see PlatformType. */
	virtual SharedPointer<IPlatformFrame> createFrame (IPlatformFrameCallback* callback,
	                                                   const CRect& size, void* parent,
	                                                   PlatformType type, double scaleFactor) = 0;
	virtual bool isPlatformTypeSupported (PlatformType type) const = 0;
	virtual SharedPointer<IPlatformTimer> createTimer (IPlatformTimerCallback* callback) = 0;
	/** A waker calling onWake on the UI thread. This one looks for wake ()
	    calls with a timer every pollInterval ms; a platform with a way to be
	    woken from another thread makes one that runs nothing while idle. */
	virtual SharedPointer<IPlatformWaker> createWaker (std::function<void ()> onWake, uint32_t pollInterval);
	/** Decodes PNG bytes; null when they are not a valid image. */
	virtual SharedPointer<IPlatformBitmap> createBitmapFromMemory (const void* data, size_t size,
	                                                              double scaleFactor) = 0;

	//--- the resources folder ---
	/** Keeps the folder, adding a final separator unless it is empty or has
	    one already. Set once at module initialisation. */
	void setResourceBasePath (const UTF8String& path);
	const UTF8String& getResourceBasePath () const { return resourceBasePath; }
	/** Reads the whole resource file name (relative to the resources folder)
	    into bytes. false when no folder is set, the name is empty, or the
	    file cannot be read: the module carries no resources of its own. */
	bool readResource (const UTF8String& name, std::string& bytes) const;

private:
	UTF8String resourceBasePath;
};

/** The factory of the platform the library is built for; each platform's
    own file defines it (linux/linuxfactory.cpp, win32/win32factory.cpp). */
std::unique_ptr<IPlatformFactory> createPlatformFactory (void* instance);

/** Makes the platform factory (once; later calls only count). instance:
    the module handle on Windows, unused elsewhere. */
void initPlatform (void* instance);
/** Undoes one initPlatform; the last one destroys the factory, which first
    closes whatever a host left open (windows, timers, run-loop
    registrations): the module may be unloaded right after. */
void exitPlatform ();
/** The factory made by initPlatform; one is made on first use otherwise. */
IPlatformFactory& getPlatformFactory ();

} // namespace VSTGUI
