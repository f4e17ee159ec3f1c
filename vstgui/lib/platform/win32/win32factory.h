// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The platform factory on Windows: child HWND frames drawn with Direct2D,
// offscreen frames on WIC bitmaps, Win32 timers, WIC image decoding. It
// keeps the module-wide Direct2D, DirectWrite and WIC factories and fonts.
//------------------------------------------------------------------------
#pragma once

#include "../platformfactory.h"
#include "d2dfont.h"
#include "win32support.h"

#include <map>

namespace VSTGUI {

class Win32Timer;
class Win32Waker;

class Win32Factory : public IPlatformFactory
{
public:
	explicit Win32Factory (HINSTANCE instance);
	~Win32Factory () override;

	SharedPointer<IPlatformFrame> createFrame (IPlatformFrameCallback* callback, const CRect& size,
	                                           void* parent, PlatformType type,
	                                           double scaleFactor) override;
	bool isPlatformTypeSupported (PlatformType type) const override;
	SharedPointer<IPlatformTimer> createTimer (IPlatformTimerCallback* callback) override;
	/** A message posted to the hidden window wakes the UI thread: nothing
	    runs while nothing changes. */
	SharedPointer<IPlatformWaker> createWaker (std::function<void ()> onWake, uint32_t pollInterval) override;
	SharedPointer<IPlatformBitmap> createBitmapFromMemory (const void* data, size_t size,
	                                                      double scaleFactor) override;

	HINSTANCE getInstance () const { return instance; }
	ID2D1Factory* getD2DFactory ();
	IDWriteFactory* getDWriteFactory ();
	IWICImagingFactory* getWICFactory ();
	D2DFontCache& getFontCache () { return fontCache; }

	//--- timers, on a hidden message window of the UI thread ---
	UINT_PTR startTimer (Win32Timer* timer, uint32_t milliseconds);
	void stopTimer (UINT_PTR id);
	/** Fires every running timer once, in the order they were started,
	    without waiting for their time, and calls the wakers woken since:
	    tests pump them by hand. */
	uint32_t fireAllTimers ();
	void removeWaker (Win32Waker* waker);
	uint32_t countRunningTimers () const { return static_cast<uint32_t> (timers.size ()); }

private:
	static LRESULT CALLBACK timerWindowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam);
	void fireTimer (UINT_PTR id);
	bool makeTimerWindow ();
	uint32_t callWokenWakers ();

	HINSTANCE instance;
	ComPtr<ID2D1Factory> d2dFactory;
	ComPtr<IDWriteFactory> dwriteFactory;
	ComPtr<IWICImagingFactory> wicFactory;
	bool triedD2D {false};
	bool triedDWrite {false};
	bool triedWIC {false};
	// COM is started on the thread that first needs WIC, and ended there.
	DWORD comThread {0};
	D2DFontCache fontCache;

	HWND timerWindow {nullptr};
	std::wstring timerClassName;
	std::map<UINT_PTR, Win32Timer*> timers;
	std::vector<Win32Waker*> wakers; // started and not stopped
	UINT_PTR nextTimerId {1};
};

/** The factory initPlatform made, as the Windows backend needs it. */
Win32Factory& getWin32Factory ();

//------------------------------------------------------------------------
class Win32Timer : public IPlatformTimer
{
public:
	explicit Win32Timer (IPlatformTimerCallback* callback) : callback (callback) {}
	~Win32Timer () noexcept override { stop (); }

	bool start (uint32_t milliseconds) override;
	bool stop () override;
	void fire () { callback->fire (); }
	/** The factory went first and took its timers with it. */
	void detach () { id = 0; }

private:
	IPlatformTimerCallback* callback;
	UINT_PTR id {0};
};

} // namespace VSTGUI
