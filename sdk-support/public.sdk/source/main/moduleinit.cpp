// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Module initialisation and termination lists.
//------------------------------------------------------------------------
#include "public.sdk/source/main/moduleinit.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Steinberg {
namespace {

using FunctionList = std::vector<std::pair<ModuleInitPriority, ModuleInitFunction>>;

// Function-local statics: the lists are filled from other files' static
// constructors, whose order the language leaves open.
FunctionList& initFunctions ()
{
	// Both lists last for the whole run and are never emptied, so if the count drops to 0 and
	// later climbs back to 1, the initialisers run a second time.
	static FunctionList list;
	return list;
}

FunctionList& termFunctions ()
{
	static FunctionList list;
	return list;
}

void addTo (FunctionList& list, ModuleInitFunction&& func, ModuleInitPriority prio)
{
	list.emplace_back (prio, std::move (func));
}

void runSorted (FunctionList& list)
{
	// stable_sort keeps registration order among equal priorities. Entries added with 1000, 10,
	// 1000 run as the 10 first, then the two 1000s in the order they were added.
	std::stable_sort (list.begin (), list.end (),
	                  [] (const auto& a, const auto& b) { return a.first < b.first; });
	for (auto& entry : list)
		entry.second ();
}

// Shared by every platform entry point: a plain, non-atomic count of init calls minus exit calls.
void* moduleHandle = nullptr;
int32 moduleCounter = 0;

} // namespace

//------------------------------------------------------------------------
void addModuleInitializer (ModuleInitFunction&& func, ModuleInitPriority prio)
{
	addTo (initFunctions (), std::move (func), prio);
}

//------------------------------------------------------------------------
void addModuleTerminator (ModuleInitFunction&& func, ModuleInitPriority prio)
{
	addTo (termFunctions (), std::move (func), prio);
}

//------------------------------------------------------------------------
void* getPlatformModuleHandle ()
{
	return moduleHandle;
}

//------------------------------------------------------------------------
void setPlatformModuleHandle (void* handle)
{
	moduleHandle = handle;
}

//------------------------------------------------------------------------
bool moduleInitCountUp ()
{
	// Only the step from 0 to 1 runs the list; later inits just add to the count.
	if (++moduleCounter == 1)
		runSorted (initFunctions ());
	return true;
}

//------------------------------------------------------------------------
bool moduleInitCountDown ()
{
	// Trace: from 2 the call leaves 1 and returns true. From 1 it leaves 0, runs the terminators
	// and returns true. From 0 it leaves -1, runs nothing and returns false.
	--moduleCounter;
	if (moduleCounter == 0)
	{
		runSorted (termFunctions ());
		return true;
	}
	return moduleCounter > 0;
}

} // namespace Steinberg
