// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Linux module entry: what Linux hosts call right after loading the module and
// right before unloading it.
//------------------------------------------------------------------------
#include "public.sdk/source/main/moduleinit.h"

#include "pluginterfaces/base/fplatform.h"

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry (void* sharedLibraryHandle)
{
	Steinberg::setPlatformModuleHandle (sharedLibraryHandle);
	return Steinberg::moduleInitCountUp ();
}

SMTG_EXPORT_SYMBOL bool ModuleExit ()
{
	return Steinberg::moduleInitCountDown ();
}

} // extern "C"
