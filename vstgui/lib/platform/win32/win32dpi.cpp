// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// DPI awareness and DPI of the editor's windows on Windows.
//------------------------------------------------------------------------
#include "win32dpi.h"

namespace VSTGUI {

namespace {

//------------------------------------------------------------------------
template <class Proc>
Proc lookUp (HMODULE module, const char* name)
{
	// A null module or a missing export both give a null pointer, so each function below is null
	// where the system lacks it.
	return module ? reinterpret_cast<Proc> (reinterpret_cast<void*> (GetProcAddress (module, name)))
	              : nullptr;
}

// What Windows 10 (1607) brought; older systems, and some Wine versions,
// lack one or all of them.
struct DpiFunctions
{
	using SetThreadContext = DPI_AWARENESS_CONTEXT (WINAPI*) (DPI_AWARENESS_CONTEXT);
	using WindowContext = DPI_AWARENESS_CONTEXT (WINAPI*) (HWND);
	using AwarenessOf = DPI_AWARENESS (WINAPI*) (DPI_AWARENESS_CONTEXT);
	using IsValidContext = BOOL (WINAPI*) (DPI_AWARENESS_CONTEXT);
	using DpiForWindow = UINT (WINAPI*) (HWND);
	using DpiForSystem = UINT (WINAPI*) ();
	// shcore.dll (Windows 8.1); the type is MONITOR_DPI_TYPE.
	using DpiForMonitor = HRESULT (WINAPI*) (HMONITOR, int, UINT*, UINT*);

	DpiFunctions ()
	{
		// user32 is only looked up, not loaded: where the process has not got it, all six user32
		// functions stay null.
		HMODULE user32 = GetModuleHandleW (L"user32.dll");
		setThreadContext = lookUp<SetThreadContext> (user32, "SetThreadDpiAwarenessContext");
		windowContext = lookUp<WindowContext> (user32, "GetWindowDpiAwarenessContext");
		awarenessOf = lookUp<AwarenessOf> (user32, "GetAwarenessFromDpiAwarenessContext");
		isValidContext = lookUp<IsValidContext> (user32, "IsValidDpiAwarenessContext");
		dpiForWindow = lookUp<DpiForWindow> (user32, "GetDpiForWindow");
		dpiForSystem = lookUp<DpiForSystem> (user32, "GetDpiForSystem");
		// Left loaded: a system library, taken once per load of this module
		// and only when the process has not got it already.
		HMODULE shcore = GetModuleHandleW (L"shcore.dll");
		// Loaded only when the process has not got it already.
		if (!shcore)
			shcore = LoadLibraryW (L"shcore.dll");
		dpiForMonitor = lookUp<DpiForMonitor> (shcore, "GetDpiForMonitor");
	}

	// Any of these may be null; every caller checks before calling.
	SetThreadContext setThreadContext;
	WindowContext windowContext;
	AwarenessOf awarenessOf;
	IsValidContext isValidContext;
	DpiForWindow dpiForWindow;
	DpiForSystem dpiForSystem;
	DpiForMonitor dpiForMonitor;
};

const DpiFunctions& dpiFunctions ()
{
	// A function-local static: looked up once, on first use, with thread-safe initialisation.
	static const DpiFunctions functions;
	return functions;
}

constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

UINT screenDpi (HWND window)
{
	// Falls back to the horizontal DPI of the window's DC, and to 96 (USER_DEFAULT_SCREEN_DPI)
	// when there is no DC or no positive value.
	HDC dc = GetDC (window);
	const int dpi = dc ? GetDeviceCaps (dc, LOGPIXELSX) : 0;
	if (dc)
		ReleaseDC (window, dc);
	return dpi > 0 ? static_cast<UINT> (dpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

//------------------------------------------------------------------------
DPI_AWARENESS_CONTEXT perMonitorAwareContext ()
{
	const auto& f = dpiFunctions ();
	// Without both functions no thread context could be set or checked, so the caller gets null
	// and ThreadDpiAwareness does nothing.
	if (!f.setThreadContext || !f.isValidContext)
		return nullptr;
	// Version 2 came with Windows 10 (1703); Wine 8 knows only version 1.
	if (f.isValidContext (DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
		return DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
	if (f.isValidContext (DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
		return DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE;
	return nullptr;
}

//------------------------------------------------------------------------
DPI_AWARENESS_CONTEXT windowAwarenessContext (HWND window)
{
	const auto& f = dpiFunctions ();
	return f.windowContext && window ? f.windowContext (window) : nullptr;
}

//------------------------------------------------------------------------
ThreadDpiAwareness::ThreadDpiAwareness (DPI_AWARENESS_CONTEXT context)
{
	const auto& f = dpiFunctions ();
	// previous stays null when nothing is set, or when the call fails; isSet then reports false
	// and the destructor restores nothing.
	if (context && f.setThreadContext)
		previous = f.setThreadContext (context);
}

//------------------------------------------------------------------------
ThreadDpiAwareness::~ThreadDpiAwareness ()
{
	// previous is only non-null when setThreadContext exists, so the call cannot go through a null
	// pointer.
	if (previous)
		dpiFunctions ().setThreadContext (previous);
}

//------------------------------------------------------------------------
WindowDpi getWindowDpi (HWND window)
{
	const auto& f = dpiFunctions ();
	WindowDpi result;
	// Zero when GetDpiForWindow is missing, when there is no window, or when the call fails.
	const UINT dpi = f.dpiForWindow && window ? f.dpiForWindow (window) : 0;
	// Without GetDpiForWindow the whole process has one DPI, the screen's.
	result.dpi = dpi > 0 ? dpi : screenDpi (window);
	// Starting equal keeps scaledBySystem false on every early return.
	result.monitorDpi = result.dpi;

	const DPI_AWARENESS_CONTEXT context = windowAwarenessContext (window);
	// A per-monitor-aware window already has its monitor's DPI in dpi, and without a context there
	// is no awareness to compare.
	if (!context || !f.awarenessOf || f.awarenessOf (context) == DPI_AWARENESS_PER_MONITOR_AWARE)
		return result;
	// The monitor's real DPI shows only to a per-monitor-aware thread.
	ThreadDpiAwareness aware (perMonitorAwareContext ());
	// If the thread's awareness cannot be changed, the monitor's DPI cannot be read, and
	// monitorDpi stays equal to dpi.
	if (!aware.isSet ())
		return result;
	UINT monitorDpi = 0;
	UINT unused = 0;
	if (f.dpiForMonitor &&
	    FAILED (f.dpiForMonitor (MonitorFromWindow (window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi,
	                             &monitorDpi, &unused)))
		monitorDpi = 0;
	// GetDpiForMonitor missing or failing falls back to the system DPI; if that is missing too,
	// monitorDpi keeps dpi.
	if (monitorDpi == 0 && f.dpiForSystem)
		monitorDpi = f.dpiForSystem ();
	if (monitorDpi > 0)
		result.monitorDpi = monitorDpi;
	// E.g. a system-aware window at 96 DPI on a 144-DPI monitor gives dpi 96 and monitorDpi 144,
	// so scaledBySystem is true.
	result.scaledBySystem = result.monitorDpi != result.dpi;
	return result;
}

} // namespace VSTGUI
