// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Loads a VST 3 bundle the way a host does.
//------------------------------------------------------------------------
#include "vst3host/module.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vst3host {

namespace {

using GetFactoryProc = Steinberg::IPluginFactory* (PLUGIN_API*) ();
#ifdef _WIN32
using InitProc = bool (PLUGIN_API*) ();
using ExitProc = bool (PLUGIN_API*) ();
// Each group gives, for this platform, the architecture folder inside Contents, the module file's
// suffix and the names of the entry and exit functions.
const char* const kArchFolder = "x86_64-win";
const char* const kModuleSuffix = ".vst3";
// The loader wants backslashes, and the module's own path comes back with them.
const char kSeparator = '\\';
const char* const kEntryName = "InitDll";
const char* const kExitName = "ExitDll";
#else
using InitProc = bool (PLUGIN_API*) (void*);
using ExitProc = bool (PLUGIN_API*) ();
const char* const kArchFolder = "x86_64-linux";
const char* const kModuleSuffix = ".so";
const char kSeparator = '/';
const char* const kEntryName = "ModuleEntry";
const char* const kExitName = "ModuleExit";
#endif

// Drops trailing slashes or backslashes but keeps at least one character, so "/" stays "/".
std::string stripTrailingSeparators (std::string path)
{
	while (path.size () > 1 && (path.back () == '/' || path.back () == '\\'))
		path.pop_back ();
	return path;
}


} // namespace

//------------------------------------------------------------------------
std::string Module::modulePathInBundle (const std::string& bundlePath)
{
	// On Linux, "/x/Delay.vst3/" loses its trailing slash, the name becomes "Delay", and the
	// result is "/x/Delay.vst3/Contents/x86_64-linux/Delay.so". The name is cut at the last
	// ".vst3" it contains.
	std::string bundle = stripTrailingSeparators (bundlePath);
#ifdef _WIN32
	std::replace (bundle.begin (), bundle.end (), '/', kSeparator);
#endif
	const auto slash = bundle.find_last_of ("/\\");
	std::string name = slash == std::string::npos ? bundle : bundle.substr (slash + 1);
	const auto dot = name.rfind (".vst3");
	if (dot != std::string::npos)
		name.erase (dot);
	return bundle + kSeparator + "Contents" + kSeparator + kArchFolder + kSeparator + name +
	       kModuleSuffix;
}

//------------------------------------------------------------------------
std::unique_ptr<Module> Module::load (const std::string& bundlePath, std::string& error)
{
	// Returning null after this point destroys the module. Its destructor then unloads the library
	// but, with entered still false, calls no exit function.
	std::unique_ptr<Module> module (new Module ());
	module->modulePath = modulePathInBundle (bundlePath);

#ifdef _WIN32
	module->handle = LoadLibraryW (VST3::StringConvert::toWide (module->modulePath).c_str ());
	if (!module->handle)
	{
		error = "cannot load " + module->modulePath + " (error " +
		        std::to_string (GetLastError ()) + ")";
		return nullptr;
	}
#else
	// RTLD_LOCAL keeps the module's symbols out of the global namespace used by modules loaded
	// later.
	module->handle = dlopen (module->modulePath.c_str (), RTLD_LAZY | RTLD_LOCAL);
	if (!module->handle)
	{
		const char* reason = dlerror ();
		error = "cannot load " + module->modulePath + ": " + (reason ? reason : "unknown error");
		return nullptr;
	}
#endif

	auto entry = reinterpret_cast<InitProc> (module->symbol (kEntryName));
	// Both exports must exist before the entry function runs. The factory itself is only fetched
	// later, by getFactory.
	if (!entry || !module->symbol ("GetPluginFactory"))
	{
		error = module->modulePath + " lacks " + kEntryName + " or GetPluginFactory";
		return nullptr;
	}
#ifdef _WIN32
	const bool entered = entry ();
#else
	// On Linux the entry function receives the dlopen handle.
	const bool entered = entry (module->handle);
#endif
	if (!entered)
	{
		error = std::string (kEntryName) + " of " + module->modulePath + " failed";
		return nullptr;
	}
	// Set only after the entry function succeeded, so the exit function runs only to pair with a
	// successful entry.
	module->entered = true;
	return module;
}

//------------------------------------------------------------------------
Module::~Module ()
{
	// The exit function lives in the module, so it has to run before the library is unloaded.
	if (entered)
	{
		if (auto exitFunc = reinterpret_cast<ExitProc> (symbol (kExitName)))
			exitFunc ();
	}
	if (handle)
	{
#ifdef _WIN32
		FreeLibrary (static_cast<HMODULE> (handle));
#else
		dlclose (handle);
#endif
	}
}

//------------------------------------------------------------------------
void* Module::symbol (const char* name) const
{
	if (!handle)
		return nullptr;
#ifdef _WIN32
	return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
#else
	return dlsym (handle, name);
#endif
}

//------------------------------------------------------------------------
Steinberg::IPluginFactory* Module::getFactory () const
{
	// Looks up the export and calls it afresh on each call, so each call hands out a reference
	// that the caller must release.
	auto getFactory = reinterpret_cast<GetFactoryProc> (symbol ("GetPluginFactory"));
	return getFactory ? getFactory () : nullptr;
}

} // namespace vst3host
