// SPDX-License-Identifier: GPL-3.0-or-later
// The module and its class factory, as a host sees them through the built bundle.
#include "bundle.h"
#include "vst3host/module.h"
#include "vst3host/text.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;

namespace {

// The 16 bytes hosts read in the class records, from the four words of each class
// id. Windows hosts read them in GUID layout: word 1 least significant byte first,
// word 2 as its upper then its lower half, each least significant byte first,
// words 3 and 4 most significant byte first.
#if SMTG_OS_WINDOWS
const char* const kProcessorCid = "CE6C92310CF1EB461653C89022A15105";
const char* const kControllerCid = "01BA752BEA38766DC9C465C06BACC16C";
#else
const char* const kProcessorCid = "31926CCEF10C46EB1653C89022A15105";
const char* const kControllerCid = "2B75BA0138EA6D76C9C465C06BACC16C";
#endif

// A fixed-width 8-bit field holds the text, then only zeros.
void expectField (const char* field, size_t width, const std::string& text)
{
	// strnlen reads at most width bytes, so a field that fills its whole width with no terminating
	// zero still compares, and the text ends at the first zero byte.
	EXPECT_EQ (std::string (field, strnlen (field, width)), text);
	// Every byte from the end of the text up to the width must be zero, so bytes the factory left
	// as they were show up as failures; for example, width 64 and a 12-character text check bytes
	// 12 to 63.
	for (size_t i = text.size (); i < width; ++i)
		ASSERT_EQ (field[i], 0) << "byte " << i << " after \"" << text << "\"";
}

// Converts a UTF-16 field of the wide class record to UTF-8 so it can be compared with the plain
// expected strings.
std::string str16 (const char16* text)
{
	return vst3host::utf16ToUtf8 (text);
}

// Each test loads the built bundle anew, then holds two references to one factory: one from
// getFactory and one from the query for IPluginFactory3.
class FactoryTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		std::string error;
		// A null module fails SetUp and reports the loader's error text.
		module = vst3host::Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
		factory = module->getFactory ();
		ASSERT_NE (factory, nullptr);
		ASSERT_EQ (factory->queryInterface (IPluginFactory3::iid, reinterpret_cast<void**> (&factory3)),
		           kResultOk);
	}
	void TearDown () override
	{
		// A test that releases a pointer itself sets it to null, so TearDown does not release it a
		// second time.
		if (factory3)
			factory3->release ();
		if (factory)
			factory->release ();
	}

	// Declared before the factory pointers and destroyed with the fixture, after TearDown has
	// already released both references.
	std::unique_ptr<vst3host::Module> module;
	IPluginFactory* factory = nullptr;
	IPluginFactory3* factory3 = nullptr;
};

} // namespace

TEST_F (FactoryTest, FactoryRecord)
{
	PFactoryInfo info;
	// Filling the record with 0x55 first lets expectField tell zeros the factory wrote from bytes
	// it never touched.
	memset (static_cast<void*> (&info), 0x55, sizeof (info));
	ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
	expectField (info.vendor, PFactoryInfo::kNameSize, "Morvane Soft");
	// The URL and email are not fixed texts. Each is taken as whatever comes before its first zero
	// byte, and then expectField checks that the rest of the field is zero.
	const std::string url (info.url, strnlen (info.url, PFactoryInfo::kURLSize));
	const std::string email (info.email, strnlen (info.email, PFactoryInfo::kEmailSize));
	expectField (info.url, PFactoryInfo::kURLSize, url);
	expectField (info.email, PFactoryInfo::kEmailSize, email);
	// rfind with start position 0 returns 0 only when the string begins with the given prefix, so
	// these two lines test prefixes.
	EXPECT_EQ (url.rfind ("https://", 0), 0u) << url;
	EXPECT_EQ (email.rfind ("mailto:", 0), 0u) << email;
	EXPECT_NE (email.find ('@'), std::string::npos) << email;
	EXPECT_EQ (info.flags, 16);
}

TEST_F (FactoryTest, ClassRecords)
{
	struct Expected
	{
		const char* cid;
		const char* category;
		const char* name;
		uint32 classFlags;
		const char* subCategories;
	};
	// Order matters: index 0 is the processor and index 1 the controller, and the later tests take
	// class ids by index on that basis.
	const Expected expected[] = {
	    {kProcessorCid, "Audio Module Class", "zelk Phaser", 1, "Fx|Modulation"},
	    {kControllerCid, "Component Controller Class", "zelk Phaser Controller", 0, ""},
	};
	// With exactly two classes, indices 0 and 1 cover every record.
	ASSERT_EQ (factory->countClasses (), 2);
	for (int32 index = 0; index < 2; ++index)
	{
		SCOPED_TRACE (index);
		const Expected& e = expected[index];

		PClassInfo info;
		memset (static_cast<void*> (&info), 0x55, sizeof (info));
		ASSERT_EQ (factory->getClassInfo (index, &info), kResultOk);
		EXPECT_EQ (vst3host::tuidToHex (info.cid), e.cid);
		EXPECT_EQ (info.cardinality, 0x7fffffff);
		expectField (info.category, PClassInfo::kCategorySize, e.category);
		expectField (info.name, PClassInfo::kNameSize, e.name);

		// The second and wide record layouts must repeat the id, category and name given by the
		// first layout for the same index.
		PClassInfo2 info2;
		memset (static_cast<void*> (&info2), 0x55, sizeof (info2));
		ASSERT_EQ (factory3->getClassInfo2 (index, &info2), kResultOk);
		EXPECT_EQ (vst3host::tuidToHex (info2.cid), e.cid);
		EXPECT_EQ (info2.cardinality, 0x7fffffff);
		expectField (info2.category, PClassInfo::kCategorySize, e.category);
		expectField (info2.name, PClassInfo::kNameSize, e.name);
		EXPECT_EQ (info2.classFlags, e.classFlags);
		expectField (info2.subCategories, PClassInfo2::kSubCategoriesSize, e.subCategories);
		expectField (info2.vendor, PClassInfo2::kVendorSize, "");
		expectField (info2.version, PClassInfo2::kVersionSize, "3.1.0.0");
		expectField (info2.sdkVersion, PClassInfo2::kVersionSize, "VST 3.7.3");

		// In the wide record, name, vendor and versions are UTF-16 and are compared after
		// conversion, while category and sub-categories stay 8-bit fields.
		PClassInfoW infoW;
		memset (static_cast<void*> (&infoW), 0x55, sizeof (infoW));
		ASSERT_EQ (factory3->getClassInfoUnicode (index, &infoW), kResultOk);
		EXPECT_EQ (vst3host::tuidToHex (infoW.cid), e.cid);
		EXPECT_EQ (infoW.cardinality, 0x7fffffff);
		expectField (infoW.category, PClassInfo::kCategorySize, e.category);
		EXPECT_EQ (str16 (infoW.name), e.name);
		EXPECT_EQ (infoW.classFlags, e.classFlags);
		expectField (infoW.subCategories, PClassInfoW::kSubCategoriesSize, e.subCategories);
		EXPECT_EQ (str16 (infoW.vendor), "");
		EXPECT_EQ (str16 (infoW.version), "3.1.0.0");
		EXPECT_EQ (str16 (infoW.sdkVersion), "VST 3.7.3");
	}
}

// Indices just below, just past and far past the two classes, and a null destination, must each be
// refused with kInvalidArgument by all three record calls.
TEST_F (FactoryTest, ClassInfoIndexOutsideRangeOrNullDestination)
{
	PClassInfo info;
	PClassInfo2 info2;
	PClassInfoW infoW;
	for (int32 index : {-1, 2, 1000})
	{
		SCOPED_TRACE (index);
		EXPECT_EQ (factory->getClassInfo (index, &info), kInvalidArgument);
		EXPECT_EQ (factory3->getClassInfo2 (index, &info2), kInvalidArgument);
		EXPECT_EQ (factory3->getClassInfoUnicode (index, &infoW), kInvalidArgument);
	}
	EXPECT_EQ (factory->getClassInfo (0, nullptr), kInvalidArgument);
	EXPECT_EQ (factory3->getClassInfo2 (0, nullptr), kInvalidArgument);
	EXPECT_EQ (factory3->getClassInfoUnicode (0, nullptr), kInvalidArgument);
}

TEST_F (FactoryTest, QueryInterface)
{
	// Each factory interface, down to the base FUnknown, must give back a referenced pointer, and
	// that reference is released at once so the count stays balanced.
	for (const FUID* iid : {&FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid})
	{
		void* obj = nullptr;
		EXPECT_EQ (factory->queryInterface (iid->toTUID (), &obj), kResultOk);
		ASSERT_NE (obj, nullptr);
		static_cast<FUnknown*> (obj)->release ();
	}
	// The pointer starts non-null so the check below shows that a refused query writes null into
	// it.
	void* obj = reinterpret_cast<void*> (0x1);
	EXPECT_EQ (factory->queryInterface (Vst::IComponent::iid, &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);
	EXPECT_EQ (factory3->setHostContext (nullptr), kNotImplemented);
}

TEST_F (FactoryTest, CreateInstanceByClassAndInterface)
{
	TUID processorCid, controllerCid;
	PClassInfo info;
	// Class ids here come from the records by index rather than from the hex constants, so
	// creation is tested with the exact bytes the factory gives out.
	factory->getClassInfo (0, &info);
	memcpy (processorCid, info.cid, sizeof (TUID));
	factory->getClassInfo (1, &info);
	memcpy (controllerCid, info.cid, sizeof (TUID));
	TUID unknownCid = {};

	struct Case
	{
		const TUID* cid;
		const FUID* iid;
		tresult result;
	};
	const Case cases[] = {
	    {&processorCid, &Vst::IComponent::iid, kResultOk},
	    {&processorCid, &Vst::IAudioProcessor::iid, kResultOk},
	    {&processorCid, &Vst::IEditController::iid, kNoInterface},
	    {&controllerCid, &Vst::IEditController::iid, kResultOk},
	    {&controllerCid, &Vst::IAudioProcessor::iid, kNoInterface},
	    {&unknownCid, &Vst::IComponent::iid, kNoInterface},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (vst3host::tuidToHex (*c.cid));
		// A non-null start value shows that every refused creation clears the out pointer.
		void* obj = reinterpret_cast<void*> (0x1);
		EXPECT_EQ (factory->createInstance (*c.cid, c.iid->toTUID (), &obj), c.result);
		if (c.result == kResultOk)
		{
			ASSERT_NE (obj, nullptr);
			// The caller holds the only reference.
			auto* unknown = static_cast<FUnknown*> (obj);
			// addRef returning 2, then releases returning 1 and 0, show the object began with the
			// caller's single reference and is freed by the last release.
			EXPECT_EQ (unknown->addRef (), 2u);
			EXPECT_EQ (unknown->release (), 1u);
			EXPECT_EQ (unknown->release (), 0u);
		}
		else
			EXPECT_EQ (obj, nullptr);
	}
}

TEST_F (FactoryTest, ProcessorNamesItsController)
{
	PClassInfo info;
	factory->getClassInfo (0, &info);
	Vst::IComponent* component = nullptr;
	ASSERT_EQ (factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component)),
	           kResultOk);
	TUID controllerCid;
	// The processor must name the controller class the factory lists at index 1.
	EXPECT_EQ (component->getControllerClassId (controllerCid), kResultOk);
	EXPECT_EQ (vst3host::tuidToHex (controllerCid), kControllerCid);
	component->release ();
}

TEST_F (FactoryTest, FactoryIsSharedAndRebuiltAfterLastRelease)
{
	// SetUp holds one reference from GetPluginFactory and one from the query.
	IPluginFactory* second = module->getFactory ();
	// getFactory hands back the same object with one more reference: SetUp's two plus this one
	// make 3, so addRef gives 4 and release goes back to 3.
	EXPECT_EQ (second, factory);
	EXPECT_EQ (second->addRef (), 4u);
	EXPECT_EQ (second->release (), 3u);
	second->release ();
	// Releasing every reference in turn brings the count to 0, and the pointers are set to null so
	// TearDown skips them.
	factory3->release ();
	factory3 = nullptr;
	EXPECT_EQ (factory->release (), 0u);
	factory = nullptr;

	// A fresh factory with a fresh count lists the same classes in the same order.
	IPluginFactory* fresh = module->getFactory ();
	ASSERT_NE (fresh, nullptr);
	// After getFactory, a count of 1 (addRef gives 2) shows a new factory was built rather than
	// the freed one revived.
	EXPECT_EQ (fresh->addRef (), 2u);
	fresh->release ();
	ASSERT_EQ (fresh->countClasses (), 2);
	PClassInfo info;
	fresh->getClassInfo (0, &info);
	EXPECT_EQ (vst3host::tuidToHex (info.cid), kProcessorCid);
	fresh->getClassInfo (1, &info);
	EXPECT_EQ (vst3host::tuidToHex (info.cid), kControllerCid);
	// Releasing getFactory's own reference frees the fresh factory.
	EXPECT_EQ (fresh->release (), 0u);
}

TEST (ModuleTest, LoadsAndUnloadsTwiceInOneProcess)
{
	// The module is destroyed at the end of each round, so the second round shows that loading
	// again after an unload still yields a working factory and component.
	for (int round = 0; round < 2; ++round)
	{
		SCOPED_TRACE (round);
		std::string error;
		auto module = vst3host::Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
		IPluginFactory* factory = module->getFactory ();
		ASSERT_NE (factory, nullptr);
		EXPECT_EQ (factory->countClasses (), 2);
		PClassInfo info;
		factory->getClassInfo (0, &info);
		void* obj = nullptr;
		ASSERT_EQ (factory->createInstance (info.cid, Vst::IComponent::iid, &obj), kResultOk);
		auto* component = static_cast<Vst::IComponent*> (obj);
		EXPECT_EQ (component->initialize (nullptr), kResultOk);
		EXPECT_EQ (component->terminate (), kResultOk);
		component->release ();
		// The factory must be down to zero references before the module goes out of scope at the
		// end of the round.
		EXPECT_EQ (factory->release (), 0u);
	}
}

TEST (ModuleTest, SurplusExitReturnsFalse)
{
	std::string error;
	auto module = vst3host::Module::load (bundlePath (), error);
	ASSERT_TRUE (module) << error;
	using ExitProc = bool (PLUGIN_API*) ();
#if SMTG_OS_WINDOWS
	using EntryProc = bool (PLUGIN_API*) ();
	// On Windows the entry and exit are InitDll and ExitDll, and the entry takes no argument;
	// other platforms use ModuleEntry, which takes a pointer, and ModuleExit.
	auto entry = reinterpret_cast<EntryProc> (module->symbol ("InitDll"));
	auto exit = reinterpret_cast<ExitProc> (module->symbol ("ExitDll"));
	auto enter = [&] { return entry (); };
#else
	using EntryProc = bool (PLUGIN_API*) (void*);
	auto entry = reinterpret_cast<EntryProc> (module->symbol ("ModuleEntry"));
	auto exit = reinterpret_cast<ExitProc> (module->symbol ("ModuleExit"));
	auto enter = [&] { return entry (nullptr); };
#endif
	// Both exported entry points must be found before either is called through its cast pointer.
	ASSERT_TRUE (entry && exit);
	EXPECT_TRUE (exit ());  // balances the load's entry call
	EXPECT_FALSE (exit ()); // one more than entered
	EXPECT_TRUE (enter ());
	EXPECT_TRUE (enter ()); // back to one, for the unload's exit call
}
