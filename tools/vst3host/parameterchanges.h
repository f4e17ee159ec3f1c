// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Host-side parameter-change queues for one block: what a host hands the
// processor in ProcessData::inputParameterChanges. Capacity is reserved up
// front so filling them never allocates.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <vector>

namespace vst3host {

class ParamValueQueue : public Steinberg::Vst::IParamValueQueue
{
public:
	explicit ParamValueQueue (Steinberg::int32 maxPoints = 64);

	void reset (Steinberg::Vst::ParamID id);

	Steinberg::Vst::ParamID PLUGIN_API getParameterId () override { return id; }
	Steinberg::int32 PLUGIN_API getPointCount () override;
	Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
	                                        Steinberg::Vst::ParamValue& value) override;
	Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
	                                        Steinberg::int32& index) override;

	// Owned by the ParameterChanges that holds it: no reference counting.
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID _iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

private:
	struct Point
	{
		Steinberg::int32 offset;
		Steinberg::Vst::ParamValue value;
	};
	Steinberg::Vst::ParamID id = 0;
	std::vector<Point> points;
};

class ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
	explicit ParameterChanges (Steinberg::int32 maxQueues = 16);

	/** Empties every queue, for the next block. */
	void clear ();

	/** Appends one point to the queue of id, making the queue if needed. */
	bool addChange (Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset,
	                Steinberg::Vst::ParamValue value);

	Steinberg::int32 PLUGIN_API getParameterCount () override { return usedQueues; }
	Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
	Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
	                                                               Steinberg::int32& index) override;

	// Lives on the host's side for the whole session: no reference counting.
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID _iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

private:
	std::vector<ParamValueQueue> queues;
	Steinberg::int32 usedQueues = 0;
};

} // namespace vst3host
