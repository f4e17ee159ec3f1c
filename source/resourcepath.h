// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The bundle's resources folder: found from the module's own path when the
// module is initialised and handed to the editor library's platform layer,
// which keeps it and opens the description and images from there by name.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/base/fplatform.h"

#include <string>

namespace Steinberg {
namespace Vst {

/** Separator in the module paths the platform reports. */
#if SMTG_OS_WINDOWS
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

/** The resources folder of the bundle whose module file is at modulePath: the
    file name and then the architecture folder are cut off at the last
    separator, "Resources" and a final separator are appended. Empty when the
    path has fewer than two separators. */
std::string resourcesFolderFromModulePath (const std::string& modulePath,
                                           char separator = kPathSeparator);

/** Full path, as UTF-8, of a loaded module file: on Windows the module with
    the given handle, elsewhere the module containing the given address.
    Empty when the platform cannot tell. */
std::string moduleFilePath (const void* handleOrAddress);

/** Full path of the module file this code was linked into. */
std::string thisModuleFilePath ();

} // namespace Vst
} // namespace Steinberg
