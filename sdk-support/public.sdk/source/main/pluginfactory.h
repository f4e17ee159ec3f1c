// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Class factory for VST 3 modules: holds the factory record and the class
// records, creates instances on request. Same names and behaviour as the
// SDK's, so product code reads as it would on the full SDK.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Steinberg {

//------------------------------------------------------------------------
class CPluginFactory : public IPluginFactory3
{
public:
	explicit CPluginFactory (const PFactoryInfo& info);
	virtual ~CPluginFactory ();

	/** Registers a class; the classes keep the order of registration. */
	bool registerClass (const PClassInfo* info, FUnknown* (*createFunc) (void*), void* context = nullptr);
	bool registerClass (const PClassInfo2* info, FUnknown* (*createFunc) (void*), void* context = nullptr);
	bool registerClass (const PClassInfoW* info, FUnknown* (*createFunc) (void*), void* context = nullptr);

	bool isClassRegistered (const FUID& cid) const;

	//--- FUnknown ---
	tresult PLUGIN_API queryInterface (const TUID _iid, void** obj) SMTG_OVERRIDE;
	uint32 PLUGIN_API addRef () SMTG_OVERRIDE;
	uint32 PLUGIN_API release () SMTG_OVERRIDE;

	//--- IPluginFactory ---
	tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) SMTG_OVERRIDE;
	int32 PLUGIN_API countClasses () SMTG_OVERRIDE;
	tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) SMTG_OVERRIDE;
	tresult PLUGIN_API createInstance (FIDString cid, FIDString _iid, void** obj) SMTG_OVERRIDE;

	//--- IPluginFactory2 ---
	tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) SMTG_OVERRIDE;

	//--- IPluginFactory3 ---
	tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) SMTG_OVERRIDE;
	tresult PLUGIN_API setHostContext (FUnknown* context) SMTG_OVERRIDE;

protected:
	struct PClassEntry
	{
		PClassInfo2 info8;
		PClassInfoW info16;
		FUnknown* (*createFunc) (void*);
		void* context;
	};

	const PClassEntry* entryAt (int32 index) const;

	std::atomic<int32> refCount {1};
	PFactoryInfo factoryInfo;
	std::vector<PClassEntry> classes;
};

/** The module's current factory: set while one exists, cleared by its destructor. */
extern CPluginFactory* gPluginFactory;

} // namespace Steinberg

//------------------------------------------------------------------------
// Factory definition, in the SDK's style, opened by BEGIN_FACTORY_DEF from
// pluginterfaces/vst/ivstcomponent.h:
//
//   BEGIN_FACTORY_DEF (vendor, url, email)
//       DEF_CLASS2 (INLINE_UID_FROM_FUID (cid), cardinality, category, name,
//                   classFlags, subCategories, version, sdkVersion, createFunc)
//   END_FACTORY
//
// The records are function-local statics, built once per loaded module; the
// factory is created anew whenever no current one exists.
//------------------------------------------------------------------------
#define DEF_CLASS2(cid, cardinality, category, name, classFlags, subCategories, version,       \
                   sdkVersion, createMethod)                                                   \
	{                                                                                          \
		TUID lcid = cid;                                                                       \
		static PClassInfo2 componentClass (lcid, cardinality, category, name, classFlags,      \
		                                   subCategories, nullptr, version, sdkVersion);       \
		gPluginFactory->registerClass (&componentClass, createMethod);                         \
	}

#define END_FACTORY                                                                            \
	}                                                                                          \
	else                                                                                       \
		gPluginFactory->addRef ();                                                             \
	return gPluginFactory;                                                                     \
	}
