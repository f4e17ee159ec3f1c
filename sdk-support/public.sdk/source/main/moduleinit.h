// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Module initialisation and termination lists, and the init/exit count that
// every platform's module entry shares.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <functional>

namespace Steinberg {

using ModuleInitFunction = std::function<void ()>;
using ModuleInitPriority = uint32;
static constexpr ModuleInitPriority DefaultModuleInitPriority = 1000;

/** Adds a function run by the first module initialisation; lower priorities run first. */
void addModuleInitializer (ModuleInitFunction&& func,
                           ModuleInitPriority prio = DefaultModuleInitPriority);
/** Adds a function run when the module's init count returns to 0. */
void addModuleTerminator (ModuleInitFunction&& func,
                          ModuleInitPriority prio = DefaultModuleInitPriority);

/** Registers an initialisation step from a static object's constructor. */
struct ModuleInitializer
{
	explicit ModuleInitializer (ModuleInitFunction&& func,
	                            ModuleInitPriority prio = DefaultModuleInitPriority)
	{
		addModuleInitializer (std::move (func), prio);
	}
};

/** Registers a termination step from a static object's constructor. */
struct ModuleTerminator
{
	explicit ModuleTerminator (ModuleInitFunction&& func,
	                           ModuleInitPriority prio = DefaultModuleInitPriority)
	{
		addModuleTerminator (std::move (func), prio);
	}
};

/** The handle the platform gave the module when it was loaded (HINSTANCE on
    Windows, the handle passed to ModuleEntry on Linux). */
void* getPlatformModuleHandle ();
void setPlatformModuleHandle (void* handle);

/** Adds 1 to the init count; the step to 1 runs the initialisation list.
    Always returns true. */
bool moduleInitCountUp ();
/** Takes 1 from the init count; the step to 0 runs the termination list.
    Returns false when the count has gone below 0 (more exits than inits). */
bool moduleInitCountDown ();

} // namespace Steinberg
