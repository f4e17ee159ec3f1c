// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Class factory for VST 3 modules.
//------------------------------------------------------------------------
#include "public.sdk/source/main/pluginfactory.h"

#include <cstring>

namespace Steinberg {

// END_FACTORY adds a reference to this factory when one already exists, and the destructor below
// clears the pointer.
CPluginFactory* gPluginFactory = nullptr;

//------------------------------------------------------------------------
CPluginFactory::CPluginFactory (const PFactoryInfo& info) : factoryInfo (info) {}

//------------------------------------------------------------------------
CPluginFactory::~CPluginFactory ()
{
	// Cleared only when this object is the current factory, so destroying some other
	// CPluginFactory leaves the pointer alone.
	if (gPluginFactory == this)
		gPluginFactory = nullptr;
}

//------------------------------------------------------------------------
bool CPluginFactory::registerClass (const PClassInfo* info, FUnknown* (*createFunc) (void*),
                                    void* context)
{
	// Null info or a null creator is refused with false and nothing is stored. The older record is
	// widened to a PClassInfo2 holding its id, cardinality, category and name, then stored through
	// the PClassInfo2 overload.
	if (!info || !createFunc)
		return false;
	PClassInfo2 info2;
	memcpy (info2.cid, info->cid, sizeof (TUID));
	info2.cardinality = info->cardinality;
	memcpy (info2.category, info->category, sizeof (info->category));
	memcpy (info2.name, info->name, sizeof (info->name));
	return registerClass (&info2, createFunc, context);
}

//------------------------------------------------------------------------
bool CPluginFactory::registerClass (const PClassInfo2* info, FUnknown* (*createFunc) (void*),
                                    void* context)
{
	if (!info || !createFunc)
		return false;
	// Both records are kept, info8 as given and info16 converted from it, so all three
	// getClassInfo calls can answer for this class.
	PClassEntry entry {};
	entry.info8 = *info;
	entry.info16.fromAscii (*info);
	entry.createFunc = createFunc;
	entry.context = context;
	// There is no duplicate check. A second registration of the same id adds another entry, and
	// createInstance always uses the first one it finds.
	classes.push_back (entry);
	return true;
}

//------------------------------------------------------------------------
bool CPluginFactory::registerClass (const PClassInfoW* info, FUnknown* (*createFunc) (void*),
                                    void* context)
{
	if (!info || !createFunc)
		return false;
	// Here info16 is the caller's record and info8 is built from it. The name, vendor and version
	// fields are not copied into info8, so getClassInfo and getClassInfo2 report whatever info8
	// held after construction.
	PClassEntry entry {};
	entry.info16 = *info;
	// The 8-bit record keeps the id and the fields that are 8-bit in both forms.
	memcpy (entry.info8.cid, info->cid, sizeof (TUID));
	entry.info8.cardinality = info->cardinality;
	memcpy (entry.info8.category, info->category, sizeof (info->category));
	entry.info8.classFlags = info->classFlags;
	memcpy (entry.info8.subCategories, info->subCategories, sizeof (info->subCategories));
	entry.createFunc = createFunc;
	entry.context = context;
	classes.push_back (entry);
	return true;
}

//------------------------------------------------------------------------
bool CPluginFactory::isClassRegistered (const FUID& cid) const
{
	// Every overload fills info8.cid, so one linear scan covers classes registered in any form.
	for (const auto& entry : classes)
		if (FUnknownPrivate::iidEqual (cid, entry.info8.cid))
			return true;
	return false;
}

//------------------------------------------------------------------------
tresult PLUGIN_API CPluginFactory::queryInterface (const TUID _iid, void** obj)
{
	// The FUnknown id is answered with the IPluginFactory view; any other unmatched id clears obj
	// and gives kNoInterface.
	QUERY_INTERFACE (_iid, obj, IPluginFactory::iid, IPluginFactory)
	QUERY_INTERFACE (_iid, obj, IPluginFactory2::iid, IPluginFactory2)
	QUERY_INTERFACE (_iid, obj, IPluginFactory3::iid, IPluginFactory3)
	QUERY_INTERFACE (_iid, obj, FUnknown::iid, IPluginFactory)
	*obj = nullptr;
	return kNoInterface;
}

//------------------------------------------------------------------------
uint32 PLUGIN_API CPluginFactory::addRef ()
{
	// refCount starts at 1, so whoever constructs the factory already owns one reference.
	return static_cast<uint32> (++refCount);
}

//------------------------------------------------------------------------
uint32 PLUGIN_API CPluginFactory::release ()
{
	// The value after the decrement is kept in a local because the object may already be deleted
	// when it is returned. Deletion runs the destructor, which clears gPluginFactory if it points
	// here.
	const int32 left = --refCount;
	if (left == 0)
	{
		delete this;
		return 0;
	}
	return static_cast<uint32> (left);
}

//------------------------------------------------------------------------
tresult PLUGIN_API CPluginFactory::getFactoryInfo (PFactoryInfo* info)
{
	if (!info)
		return kInvalidArgument;
	*info = factoryInfo;
	return kResultOk;
}

//------------------------------------------------------------------------
int32 PLUGIN_API CPluginFactory::countClasses ()
{
	return static_cast<int32> (classes.size ());
}

//------------------------------------------------------------------------
const CPluginFactory::PClassEntry* CPluginFactory::entryAt (int32 index) const
{
	// A negative or past-the-end index gives nullptr, which the getClassInfo calls turn into
	// kInvalidArgument. With 2 classes, indexes 0 and 1 are valid and 2 is not.
	if (index < 0 || index >= static_cast<int32> (classes.size ()))
		return nullptr;
	return &classes[static_cast<size_t> (index)];
}

//------------------------------------------------------------------------
tresult PLUGIN_API CPluginFactory::getClassInfo (int32 index, PClassInfo* info)
{
	const PClassEntry* entry = entryAt (index);
	if (!entry || !info)
		return kInvalidArgument;
	// Only the four fields PClassInfo has are copied out of info8.
	memcpy (info->cid, entry->info8.cid, sizeof (TUID));
	info->cardinality = entry->info8.cardinality;
	memcpy (info->category, entry->info8.category, sizeof (info->category));
	memcpy (info->name, entry->info8.name, sizeof (info->name));
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API CPluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
{
	const PClassEntry* entry = entryAt (index);
	if (!entry || !info)
		return kInvalidArgument;
	*info = entry->info8;
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API CPluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
{
	const PClassEntry* entry = entryAt (index);
	if (!entry || !info)
		return kInvalidArgument;
	*info = entry->info16;
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API CPluginFactory::createInstance (FIDString cid, FIDString _iid, void** obj)
{
	// A null obj is the only case reported as kInvalidArgument. After that check obj is set to
	// nullptr first, so every later failure leaves the caller holding nullptr.
	if (!obj)
		return kInvalidArgument;
	*obj = nullptr;
	if (!cid || !_iid)
		return kNoInterface;
	for (const auto& entry : classes)
	{
		// A creator that returns nullptr ends the search with kNoInterface; a later entry with the
		// same id is never tried.
		if (!FUnknownPrivate::iidEqual (entry.info8.cid, cid))
			continue;
		FUnknown* instance = entry.createFunc (entry.context);
		if (!instance)
			break;
		// The creation reference is dropped: the caller ends up holding the only one,
		// and an object that does not offer the interface is destroyed here.
		if (instance->queryInterface (_iid, obj) != kResultOk)
			*obj = nullptr;
		instance->release ();
		return *obj ? kResultOk : kNoInterface;
	}
	return kNoInterface;
}

//------------------------------------------------------------------------
tresult PLUGIN_API CPluginFactory::setHostContext (FUnknown* /*context*/)
{
	// The host context is ignored.
	return kNotImplemented;
}

} // namespace Steinberg
