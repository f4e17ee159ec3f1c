// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The bundle's resources folder.
//------------------------------------------------------------------------
#include "resourcepath.h"

#include "public.sdk/source/main/moduleinit.h"
#include "public.sdk/source/vst/utility/stringconvert.h"

#if SMTG_OS_WINDOWS
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace Steinberg {
namespace Vst {

//------------------------------------------------------------------------
std::string resourcesFolderFromModulePath (const std::string& modulePath, char separator)
{
	std::string folder = modulePath;
	for (int cut = 0; cut < 2; ++cut) // the file name, then the architecture folder
	{
		const auto pos = folder.rfind (separator);
		if (pos == std::string::npos)
			return {};
		folder.erase (pos);
	}
	return folder + separator + "Resources" + separator;
}

//------------------------------------------------------------------------
std::string moduleFilePath (const void* handleOrAddress)
{
#if SMTG_OS_WINDOWS
	// A module path may be far longer than MAX_PATH; a buffer that is too small
	// comes back filled to the brim with a cut path, so grow it until it fits.
	const auto module = static_cast<HMODULE> (const_cast<void*> (handleOrAddress));
	std::wstring path (MAX_PATH, L'\0');
	for (;;)
	{
		const DWORD length = GetModuleFileNameW (module, &path[0], static_cast<DWORD> (path.size ()));
		if (length == 0)
			return {};
		if (length < path.size ())
		{
			path.resize (length);
			return VST3::StringConvert::fromWide (path.data (), path.size ());
		}
		if (path.size () >= 0x10000) // beyond the longest path Windows has
			return {};
		path.resize (path.size () * 2);
	}
#else
	Dl_info info {};
	if (!dladdr (handleOrAddress, &info) || !info.dli_fname || !*info.dli_fname)
		return {};
	std::string path = info.dli_fname;
	if (path.front () != '/') // as the host named it when loading, relative to its folder then
	{
		char cwd[4096];
		if (!getcwd (cwd, sizeof (cwd)))
			return {};
		path = std::string (cwd) + '/' + path;
	}
	return path;
#endif
}

//------------------------------------------------------------------------
std::string thisModuleFilePath ()
{
#if SMTG_OS_WINDOWS
	return moduleFilePath (getPlatformModuleHandle ());
#else
	return moduleFilePath (reinterpret_cast<const void*> (&thisModuleFilePath));
#endif
}

} // namespace Vst
} // namespace Steinberg
