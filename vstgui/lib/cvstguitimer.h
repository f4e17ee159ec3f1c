// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A repeating UI-thread timer calling a function.
//------------------------------------------------------------------------
#pragma once

#include "platform/iplatformtimer.h"

#include <functional>

namespace VSTGUI {

// Holds a function that takes the timer itself, a fire time (100 unless given) and a running flag,
// and keeps a shared platform timer. It inherits IPlatformTimerCallback privately, so outside code
// reaches fire only through that interface; start, stop and isRunning switch and report the timer.
class CVSTGUITimer : public CBaseObject, private IPlatformTimerCallback
{
public:
	using CallbackFunc = std::function<void (CVSTGUITimer*)>;

	CVSTGUITimer (CallbackFunc callback, uint32_t fireTime = 100, bool doStart = true);
	~CVSTGUITimer () noexcept override;

	bool start ();
	bool stop ();
	bool isRunning () const { return running; }
	uint32_t getFireTime () const { return fireTime; }

private:
	void fire () override;

	CallbackFunc callback;
	uint32_t fireTime;
	bool running {false};
	SharedPointer<IPlatformTimer> platformTimer;
};

} // namespace VSTGUI
