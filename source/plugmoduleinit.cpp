//------------------------------------------------------------------------
// What the module's first initialisation prepares (InitDll on Windows,
// ModuleEntry on Linux): the editor's description and images are files in the
// bundle's resources folder, found from the module's own path.
//------------------------------------------------------------------------
#include "resourcepath.h"

#include "public.sdk/source/main/moduleinit.h"

namespace {

using namespace Steinberg;

ModuleInitializer resourceFolderInit ([] {
	Vst::setResourceBasePath (Vst::resourcesFolderFromModulePath (Vst::thisModuleFilePath ()));
});

} // namespace
