// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Windows module entry: Windows calls DllMain when it maps the module; hosts
// call InitDll right after loading it and ExitDll right before unloading it.
//------------------------------------------------------------------------
#include "public.sdk/source/main/moduleinit.h"

#include "pluginterfaces/base/fplatform.h"

#include <windows.h>

extern "C" {

// Only the handle is kept: the loader lock is held here, so the real work
// waits for InitDll.
BOOL WINAPI DllMain (HINSTANCE hInst, DWORD reason, LPVOID /*reserved*/)
{
	if (reason == DLL_PROCESS_ATTACH)
		Steinberg::setPlatformModuleHandle (hInst);
	return TRUE;
}

SMTG_EXPORT_SYMBOL bool InitDll ()
{
	return Steinberg::moduleInitCountUp ();
}

SMTG_EXPORT_SYMBOL bool ExitDll ()
{
	return Steinberg::moduleInitCountDown ();
}

} // extern "C"
