// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The Windows platform factory, its module-wide objects and its timers.
//------------------------------------------------------------------------
#include "win32factory.h"

#include "../offscreen/offscreentimer.h"
#include "d2dbitmap.h"
#include "wicoffscreenframe.h"
#include "win32frame.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <memory>
#include <vector>

namespace VSTGUI {

//------------------------------------------------------------------------
namespace {
// Posted to the hidden window by a waker, from any thread.
constexpr UINT kWakeMessage = WM_APP + 1;
} // namespace

//------------------------------------------------------------------------
class Win32Waker : public IPlatformWaker
{
public:
	Win32Waker (Win32Factory* factory, HWND window, std::function<void ()> f)
	: factory (factory), window (window), onWake (std::move (f))
	{
	}

	// Safe from any thread: only the call that turns pending from false to true posts, so several
	// wakes before the UI thread runs post a single message.
	void wake () override
	{
		// One message until it is handled: a burst of changes posts once.
		if (!pending.exchange (true, std::memory_order_acq_rel))
			PostMessageW (window, kWakeMessage, 0, 0);
	}
	// Taken off the factory's list so callWokenWakers skips it; clearing onWake makes any later
	// callIfWoken return false.
	void stop () override
	{
		if (factory)
			factory->removeWaker (this);
		factory = nullptr;
		onWake = nullptr;
	}
	/** UI thread: calls the function when woken since the last call. */
	bool callIfWoken ()
	{
		// pending is cleared before onWake runs, so a wake during the call posts a new message and
		// is handled next time.
		if (!pending.exchange (false, std::memory_order_acq_rel) || !onWake)
			return false;
		// Keeps the waker alive even if onWake stops it and drops the last other reference.
		auto guard = shared (this);
		onWake ();
		return true;
	}
	// Called by the dying factory, so that a later stop does not call into it.
	void detach () { factory = nullptr; }

private:
	// Null after stop or detach.
	Win32Factory* factory;
	const HWND window;
	std::function<void ()> onWake;
	// True from a wake until callIfWoken takes it.
	std::atomic<bool> pending {false};
};


//------------------------------------------------------------------------
std::unique_ptr<IPlatformFactory> createPlatformFactory (void* instance)
{
	// When null, the handle of the module holding this code is taken without adding a reference,
	// so nothing has to free it.
	auto module = static_cast<HINSTANCE> (instance);
	if (!module) // used before the module initialised it: this module's own handle
		GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
		                        GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
		                    reinterpret_cast<LPCWSTR> (&createPlatformFactory), &module);
	return std::make_unique<Win32Factory> (module);
}

//------------------------------------------------------------------------
Win32Factory& getWin32Factory ()
{
	// The cast relies on the platform factory being the Win32Factory that createPlatformFactory
	// makes.
	return static_cast<Win32Factory&> (getPlatformFactory ());
}

//------------------------------------------------------------------------
HINSTANCE getModuleInstance () { return getWin32Factory ().getInstance (); }
// Each getter makes its factory on first use; afterwards it may return null when that attempt
// failed.
ID2D1Factory* getD2DFactory () { return getWin32Factory ().getD2DFactory (); }
IDWriteFactory* getDWriteFactory () { return getWin32Factory ().getDWriteFactory (); }
IWICImagingFactory* getWICFactory () { return getWin32Factory ().getWICFactory (); }

//------------------------------------------------------------------------
uint64_t nextRenderTargetId ()
{
	// Atomic so that ids stay unique across threads; the first id is 1.
	static std::atomic<uint64_t> counter {0};
	return ++counter;
}

//------------------------------------------------------------------------
Win32Factory::Win32Factory (HINSTANCE instance) : instance (instance)
{
}

//------------------------------------------------------------------------
Win32Factory::~Win32Factory ()
{
	// Every system timer is killed and each Win32Timer detached, so its later stop finds id 0 and
	// no longer calls into this factory.
	for (auto& entry : timers)
	{
		KillTimer (timerWindow, entry.first);
		entry.second->detach ();
	}
	timers.clear ();
	// Detached wakers no longer call removeWaker on this factory when stopped.
	for (Win32Waker* waker : wakers)
		waker->detach ();
	wakers.clear ();
	// The window goes before its class, because a class cannot be unregistered while a window of
	// it exists.
	if (timerWindow)
	{
		DestroyWindow (timerWindow);
		UnregisterClassW (timerClassName.c_str (), instance);
	}
	// A host may end the module with an editor still open (ExitDll and
	// FreeLibrary before removed, or none at all before the process ends).
	Win32Frame::closeAllWindows (instance);
	// Fonts hold DirectWrite formats and go before the factories; COM is ended last, after the WIC
	// factory, which is a COM object, is released.
	fontCache.clear ();
	dwriteFactory.reset ();
	d2dFactory.reset ();
	wicFactory.reset ();
	// CoUninitialize must run on the thread that started COM, and only when that start succeeded.
	if (comThread == GetCurrentThreadId ())
		CoUninitialize ();
}

//------------------------------------------------------------------------
ID2D1Factory* Win32Factory::getD2DFactory ()
{
	// Only one attempt: a failure leaves null and is never retried.
	if (!triedD2D)
	{
		triedD2D = true;
		// All drawing happens on the UI thread.
		D2D1CreateFactory (D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof (ID2D1Factory), nullptr,
		                   reinterpret_cast<void**> (d2dFactory.put ()));
	}
	return d2dFactory.get ();
}

//------------------------------------------------------------------------
IDWriteFactory* Win32Factory::getDWriteFactory ()
{
	if (!triedDWrite)
	{
		triedDWrite = true;
		DWriteCreateFactory (DWRITE_FACTORY_TYPE_SHARED, __uuidof (IDWriteFactory),
		                     reinterpret_cast<IUnknown**> (dwriteFactory.put ()));
	}
	return dwriteFactory.get ();
}

//------------------------------------------------------------------------
IWICImagingFactory* Win32Factory::getWICFactory ()
{
	if (!triedWIC)
	{
		triedWIC = true;
		// A host has usually started COM on its UI thread already (S_FALSE, to
		// be balanced too); one that chose the other model is fine as well.
		const HRESULT hr = CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED);
		// S_OK and S_FALSE both need a matching CoUninitialize; a thread already in the other
		// apartment model records nothing, and WIC is still created in that model.
		if (hr == S_OK || hr == S_FALSE)
			comThread = GetCurrentThreadId ();
		CoCreateInstance (CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
		                  __uuidof (IWICImagingFactory),
		                  reinterpret_cast<void**> (wicFactory.put ()));
	}
	return wicFactory.get ();
}

//------------------------------------------------------------------------
SharedPointer<IPlatformFrame> Win32Factory::createFrame (IPlatformFrameCallback* callback,
                                                         const CRect& size, void* parent,
                                                         PlatformType type, double scaleFactor)
{
	// A zero or negative scale would give an empty image, so it becomes 1.
	if (scaleFactor <= 0.)
		scaleFactor = 1.;
	switch (type)
	{
		case PlatformType::kHWND:
			return Win32Frame::create (callback, size, static_cast<HWND> (parent), scaleFactor);
		case PlatformType::kOffscreen:
			return makeOwned<OffscreenFrame> (callback, size, scaleFactor);
		// The types isPlatformTypeSupported rejects get an empty pointer.
		default:
			return {};
	}
}

//------------------------------------------------------------------------
bool Win32Factory::isPlatformTypeSupported (PlatformType type) const
{
	return type == PlatformType::kHWND || type == PlatformType::kOffscreen;
}

//------------------------------------------------------------------------
SharedPointer<IPlatformTimer> Win32Factory::createTimer (IPlatformTimerCallback* callback)
{
	if (!callback)
		return {};
	return makeOwned<Win32Timer> (callback);
}

//------------------------------------------------------------------------
SharedPointer<IPlatformBitmap> Win32Factory::createBitmapFromMemory (const void* data, size_t size,
                                                                    double scaleFactor)
{
	return D2DBitmap::createFromPNG (data, size, scaleFactor);
}

//------------------------------------------------------------------------
SharedPointer<IPlatformWaker> Win32Factory::createWaker (std::function<void ()> onWake, uint32_t pollInterval)
{
	// Without the hidden window, the base factory's waker with its poll interval is used instead.
	if (!makeTimerWindow ())
		return IPlatformFactory::createWaker (std::move (onWake), pollInterval);
	auto waker = makeOwned<Win32Waker> (this, timerWindow, std::move (onWake));
	// A plain pointer is kept; stop takes it out again.
	wakers.push_back (waker);
	return waker;
}

//------------------------------------------------------------------------
void Win32Factory::removeWaker (Win32Waker* waker)
{
	wakers.erase (std::remove (wakers.begin (), wakers.end (), waker), wakers.end ());
}

//------------------------------------------------------------------------
uint32_t Win32Factory::callWokenWakers ()
{
	// A waker's function may stop it or another one: walk a copy.
	const auto current = wakers;
	// Looking each waker up in the live list skips any that an earlier function stopped during
	// this walk.
	uint32_t called = 0;
	for (Win32Waker* waker : current)
		if (std::find (wakers.begin (), wakers.end (), waker) != wakers.end () && waker->callIfWoken ())
			++called;
	return called;
}

//------------------------------------------------------------------------
bool Win32Factory::makeTimerWindow ()
{
	if (!timerWindow)
	{
		// A class name of this factory's own: two modules with this library
		// may live in one process.
		wchar_t name[64];
		// %p of this makes the name unique to this factory; a pointer's text fits easily in 64
		// characters.
		std::swprintf (name, 64, L"VSTGUITimer%p", static_cast<void*> (this));
		timerClassName = name;
		WNDCLASSEXW windowClass {};
		windowClass.cbSize = sizeof (windowClass);
		windowClass.lpfnWndProc = timerWindowProc;
		windowClass.hInstance = instance;
		windowClass.lpszClassName = timerClassName.c_str ();
		RegisterClassExW (&windowClass);
		// HWND_MESSAGE makes a message-only window: never shown, yet it gets WM_TIMER and posted
		// messages on the thread that made it.
		timerWindow = CreateWindowExW (0, timerClassName.c_str (), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
		                               nullptr, instance, nullptr);
		// timerWindow stays null, so a later call tries again.
		if (!timerWindow)
			return false;
		// The static window procedure finds the factory through this pointer; messages arriving
		// before it is set find null and are ignored.
		SetWindowLongPtrW (timerWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (this));
	}
	return true;
}

//------------------------------------------------------------------------
UINT_PTR Win32Factory::startTimer (Win32Timer* timer, uint32_t milliseconds)
{
	if (!makeTimerWindow ())
		return 0;
	// Ids only grow and are never reused, so the ordered map keeps timers in the order they were
	// started.
	const UINT_PTR id = nextTimerId++;
	// A failed SetTimer returns 0, which Win32Timer::start reports as false; the used-up id is
	// skipped.
	if (!SetTimer (timerWindow, id, milliseconds, nullptr))
		return 0;
	timers[id] = timer;
	return id;
}

//------------------------------------------------------------------------
void Win32Factory::stopTimer (UINT_PTR id)
{
	// KillTimer runs only for an id still registered, so a second stop does nothing.
	if (timers.erase (id) && timerWindow)
		KillTimer (timerWindow, id);
}

//------------------------------------------------------------------------
void Win32Factory::fireTimer (UINT_PTR id)
{
	// WM_TIMER may still arrive for a timer already stopped; it is ignored.
	auto it = timers.find (id);
	if (it == timers.end ())
		return;
	// The callback may stop and release its timer.
	auto guard = shared (it->second);
	guard->fire ();
}

//------------------------------------------------------------------------
uint32_t Win32Factory::fireAllTimers ()
{
	// Restarting gives a timer a new, higher id: one started or restarted by
	// a callback waits for the next call.
	std::vector<UINT_PTR> due;
	// A copy of the ids taken now: timers started during the callbacks get higher ids and are not
	// in it.
	for (const auto& entry : timers)
		due.push_back (entry.first);
	uint32_t fired = 0;
	for (UINT_PTR id : due)
	{
		if (timers.count (id) == 0)
			continue; // stopped by an earlier callback
		fireTimer (id);
		++fired;
	}
	// The count includes the wakers called after the timers.
	return fired + callWokenWakers ();
}

//------------------------------------------------------------------------
uint32_t fireOffscreenTimers ()
{
	return getWin32Factory ().fireAllTimers ();
}

//------------------------------------------------------------------------
uint32_t countRunningOffscreenTimers ()
{
	return getWin32Factory ().countRunningTimers ();
}

//------------------------------------------------------------------------
LRESULT CALLBACK Win32Factory::timerWindowProc (HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
	// For WM_TIMER, wParam holds the timer id that startTimer gave SetTimer.
	if (message == WM_TIMER || message == kWakeMessage)
	{
		if (auto* factory =
		        reinterpret_cast<Win32Factory*> (GetWindowLongPtrW (window, GWLP_USERDATA)))
		{
			if (message == WM_TIMER)
				factory->fireTimer (wParam);
			else
				factory->callWokenWakers ();
		}
		return 0;
	}
	return DefWindowProcW (window, message, wParam, lParam);
}

//------------------------------------------------------------------------
bool Win32Timer::start (uint32_t milliseconds)
{
	// Stopping first releases the old id, so a restart never leaves two system timers for one
	// Win32Timer.
	stop ();
	id = getWin32Factory ().startTimer (this, milliseconds);
	return id != 0;
}

//------------------------------------------------------------------------
bool Win32Timer::stop ()
{
	// id 0 means not running: never started, failed to start, stopped, or detached by the factory.
	if (id == 0)
		return false;
	getWin32Factory ().stopTimer (id);
	id = 0;
	return true;
}

} // namespace VSTGUI
