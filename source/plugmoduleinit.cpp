// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// What the module's first initialisation prepares (InitDll on Windows,
// ModuleEntry on Linux): the editor library's platform layer, and the
// bundle's resources folder it opens the editor's description and images
// from, found from the module's own path.
//------------------------------------------------------------------------
#include "resourcepath.h"

#include "vstgui/lib/platform/platformfactory.h"

#include "public.sdk/source/main/moduleinit.h"

namespace {

using namespace Steinberg;

ModuleInitializer editorLibraryInit ([] {
	VSTGUI::initPlatform (getPlatformModuleHandle ());
	VSTGUI::getPlatformFactory ().setResourceBasePath (
	    Vst::resourcesFolderFromModulePath (Vst::thisModuleFilePath ()));
});

ModuleTerminator editorLibraryExit ([] { VSTGUI::exitPlatform (); });

} // namespace
