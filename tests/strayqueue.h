// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Parameter changes as a careless host might send them, for the processor's
// and the engine's tests: queues with any point count and points at any
// offsets, noting every read outside the count they reported, in a change
// list that may claim any number of them.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <utility>
#include <vector>

/** Like the SDK's own host queue it trusts the index it is given, so any
    index outside the count it reported is noted as a read out of range. */
class StrayQueue : public Steinberg::Vst::IParamValueQueue
{
public:
	Steinberg::Vst::ParamID id = 0;
	Steinberg::int32 count = 0;
	std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points; // offset, value
	bool readOutOfRange = false;

	Steinberg::Vst::ParamID PLUGIN_API getParameterId () override { return id; }
	Steinberg::int32 PLUGIN_API getPointCount () override { return count; }
	Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
	                                        Steinberg::Vst::ParamValue& value) override
	{
		if (index < 0 || index >= count)
			readOutOfRange = true;
		if (index < 0 || static_cast<size_t> (index) >= points.size ())
			return Steinberg::kResultFalse;
		sampleOffset = points[static_cast<size_t> (index)].first;
		value = points[static_cast<size_t> (index)].second;
		return Steinberg::kResultTrue;
	}
	Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue,
	                                        Steinberg::int32&) override
	{
		return Steinberg::kResultFalse;
	}
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
	{
		*obj = nullptr;
		return Steinberg::kNoInterface;
	}
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }
};

/** A change list that hands out the given queues in turn, at every index below
    the count it claims (which may be far more than it has), and counts the calls. */
class StrayChanges : public Steinberg::Vst::IParameterChanges
{
public:
	explicit StrayChanges (std::vector<StrayQueue*> queues, Steinberg::int32 count = -1)
	: queues (std::move (queues)), count (count < 0 ? static_cast<Steinberg::int32> (this->queues.size ()) : count)
	{
	}
	Steinberg::int32 PLUGIN_API getParameterCount () override { return count; }
	Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
	{
		++reads;
		if (index < 0 || index >= count || queues.empty ())
			return nullptr;
		return queues[static_cast<size_t> (index) % queues.size ()];
	}
	Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&,
	                                                              Steinberg::int32&) override
	{
		return nullptr;
	}
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
	{
		*obj = nullptr;
		return Steinberg::kNoInterface;
	}
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

	Steinberg::int64 reads = 0;

private:
	std::vector<StrayQueue*> queues;
	Steinberg::int32 count;
};
