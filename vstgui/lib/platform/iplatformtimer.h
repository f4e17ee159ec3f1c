// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A repeating timer on the UI thread: the host's run loop on Linux, Win32
// timers on Windows, a manual pump offscreen.
//------------------------------------------------------------------------
#pragma once

#include "../vstguibase.h"

namespace VSTGUI {

class IPlatformTimerCallback
{
public:
	virtual ~IPlatformTimerCallback () = default;
	virtual void fire () = 0;
};

class IPlatformTimer : public CBaseObject
{
public:
	virtual bool start (uint32_t milliseconds) = 0;
	virtual bool stop () = 0;
};

/** Calls its function on the UI thread soon after wake (), which any thread
    may call: work announced from other threads, with nothing running while
    nothing is announced (where the platform can). */
class IPlatformWaker : public CBaseObject
{
public:
	/** Any thread; never blocks. */
	virtual void wake () = 0;
	/** UI thread: the function is not called any more. */
	virtual void stop () = 0;
};

} // namespace VSTGUI
