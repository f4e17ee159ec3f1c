// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Loads a VST 3 bundle the way a host does: the platform module from the
// bundle's architecture folder, its entry function, then the factory.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <memory>
#include <string>

namespace vst3host {

class Module
{
public:
	/** Loads the module of the bundle at bundlePath and calls its entry function.
	    Returns null and fills error when any step fails. */
	static std::unique_ptr<Module> load (const std::string& bundlePath, std::string& error);

	/** Calls the exit function, then unloads the module. */
	~Module ();

	Module (const Module&) = delete;
	Module& operator= (const Module&) = delete;

	/** A new reference to the module's factory (GetPluginFactory); the caller releases it. */
	Steinberg::IPluginFactory* getFactory () const;

	const std::string& path () const { return modulePath; }

	/** The platform's handle of the loaded module (HMODULE, or dlopen's handle). */
	void* nativeHandle () const { return handle; }

	/** Finds an exported function of the module, or null. */
	void* symbol (const char* name) const;

	/** Path of the module file inside a bundle, for this platform, with the
	    platform's separators. */
	static std::string modulePathInBundle (const std::string& bundlePath);

private:
	Module () = default;

	std::string modulePath;
	void* handle = nullptr;
	bool entered = false;
};

} // namespace vst3host
