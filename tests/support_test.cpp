// SPDX-License-Identifier: GPL-3.0-or-later
// Our SDK support layer on its own: the class factory with stand-in classes,
// and the module's init/exit count with its two lists.
#include "public.sdk/source/main/moduleinit.h"
#include "public.sdk/source/main/pluginfactory.h"

#include "base/source/fobject.h"

#include <gtest/gtest.h>

using namespace Steinberg;

namespace {

int liveObjects = 0;

// An object that offers only FUnknown and counts its instances.
class Counted : public FObject
{
public:
	Counted () { ++liveObjects; }
	~Counted () override { --liveObjects; }
	static FUnknown* create (void*) { return static_cast<FObject*> (new Counted ()); }
};

FUnknown* createNothing (void*)
{
	return nullptr;
}

const TUID kCountedCid = INLINE_UID (1, 2, 3, 4);
const TUID kNothingCid = INLINE_UID (5, 6, 7, 8);

CPluginFactory* makeFactory ()
{
	static const PFactoryInfo info ("v", "u", "e", PFactoryInfo::kUnicode);
	auto* factory = new CPluginFactory (info);
	const PClassInfo2 counted (kCountedCid, PClassInfo::kManyInstances, "c", "Counted", 0, "", nullptr,
	                           "1", "s");
	const PClassInfo2 nothing (kNothingCid, PClassInfo::kManyInstances, "c", "Nothing", 0, "", nullptr,
	                           "1", "s");
	factory->registerClass (&counted, Counted::create);
	factory->registerClass (&nothing, createNothing);
	return factory;
}

} // namespace

TEST (PluginFactoryTest, CreateInstanceFailuresLeaveNothingBehind)
{
	CPluginFactory* factory = makeFactory ();
	const TUID unknownCid = INLINE_UID (9, 9, 9, 9);
	struct Case
	{
		const TUID* cid;
		const FUID* iid;
	};
	const Case failures[] = {
	    {&kCountedCid, &IPluginBase::iid}, // object made, interface not offered
	    {&kNothingCid, &FUnknown::iid},    // creation function gives no object
	    {&unknownCid, &FUnknown::iid},     // no such class
	};
	for (const Case& c : failures)
	{
		void* obj = reinterpret_cast<void*> (0x1);
		EXPECT_EQ (factory->createInstance (*c.cid, c.iid->toTUID (), &obj), kNoInterface);
		EXPECT_EQ (obj, nullptr);
		EXPECT_EQ (liveObjects, 0);
	}

	void* obj = nullptr;
	ASSERT_EQ (factory->createInstance (kCountedCid, FUnknown::iid, &obj), kResultOk);
	EXPECT_EQ (liveObjects, 1);
	EXPECT_EQ (static_cast<FUnknown*> (obj)->release (), 0u); // the caller held the only reference
	EXPECT_EQ (liveObjects, 0);
	EXPECT_EQ (factory->release (), 0u);
}

TEST (PluginFactoryTest, CurrentFactoryClearedWhenDestroyed)
{
	CPluginFactory* factory = makeFactory ();
	gPluginFactory = factory;
	factory->release ();
	EXPECT_EQ (gPluginFactory, nullptr);
}

TEST (ModuleInitTest, InitExitCountTable)
{
	int inits = 0, terms = 0;
	std::vector<int> order;
	addModuleInitializer ([&] { ++inits; order.push_back (2); }, 20);
	addModuleInitializer ([&] { order.push_back (1); }, 10);
	addModuleTerminator ([&] { ++terms; });

	enum Call { Init, Exit };
	struct Step
	{
		Call call;
		bool result;
		int inits, terms; // runs of each list so far
	};
	const Step steps[] = {
	    {Init, true, 1, 0},  // the first init runs the initialisation list
	    {Init, true, 1, 0},  // a nested one does not
	    {Exit, true, 1, 0},
	    {Exit, true, 1, 1},  // back to 0: the termination list runs
	    {Exit, false, 1, 1}, // a surplus exit fails and runs nothing
	    {Init, true, 1, 1},  // only back to 0: nothing runs
	    {Init, true, 2, 1},  // now 1 again: the list runs once more
	    {Exit, true, 2, 2},
	};
	int index = 0;
	for (const Step& step : steps)
	{
		SCOPED_TRACE (index++);
		const bool result = step.call == Init ? moduleInitCountUp () : moduleInitCountDown ();
		EXPECT_EQ (result, step.result);
		EXPECT_EQ (inits, step.inits);
		EXPECT_EQ (terms, step.terms);
	}
	EXPECT_EQ (order, (std::vector<int> {1, 2, 1, 2})); // lower priority first
}
