// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Host-side parameter-change queues.
//------------------------------------------------------------------------
#include "vst3host/parameterchanges.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

//------------------------------------------------------------------------
ParamValueQueue::ParamValueQueue (int32 maxPoints)
{
	// Capacity is fixed here: addPoint refuses once size reaches capacity, so a queue built for 64
	// takes at least 64 points and filling it never reallocates.
	points.reserve (static_cast<size_t> (maxPoints));
}

//------------------------------------------------------------------------
void ParamValueQueue::reset (ParamID newId)
{
	// clear keeps the capacity, so a reused slot keeps its point limit and still does not
	// allocate.
	id = newId;
	points.clear ();
}

//------------------------------------------------------------------------
int32 PLUGIN_API ParamValueQueue::getPointCount ()
{
	return static_cast<int32> (points.size ());
}

//------------------------------------------------------------------------
tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, ParamValue& value)
{
	// An out-of-range index leaves sampleOffset and value untouched.
	if (index < 0 || index >= getPointCount ())
		return kResultFalse;
	sampleOffset = points[static_cast<size_t> (index)].offset;
	value = points[static_cast<size_t> (index)].value;
	return kResultTrue;
}

//------------------------------------------------------------------------
tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, ParamValue value, int32& index)
{
	// This capacity test is the queue's only limit on points.
	if (points.size () == points.capacity ())
		return kResultFalse;
	// The new point's position, taken before the push; points stay in call order, and nothing
	// sorts them by offset or merges equal offsets.
	index = getPointCount ();
	points.push_back ({sampleOffset, value});
	return kResultTrue;
}

//------------------------------------------------------------------------
tresult PLUGIN_API ParamValueQueue::queryInterface (const TUID _iid, void** obj)
{
	// Both the base and the queue interface id hand out the same pointer.
	QUERY_INTERFACE (_iid, obj, FUnknown::iid, IParamValueQueue)
	QUERY_INTERFACE (_iid, obj, IParamValueQueue::iid, IParamValueQueue)
	*obj = nullptr;
	return kNoInterface;
}

//------------------------------------------------------------------------
ParameterChanges::ParameterChanges (int32 maxQueues)
{
	// Every slot is constructed now, each with the default point capacity, and stays for the
	// object's life; usedQueues tells how many are in play.
	queues.resize (static_cast<size_t> (maxQueues));
}

//------------------------------------------------------------------------
void ParameterChanges::clear ()
{
	// Only the count is reset; a slot's old points are dropped by reset when addParameterData
	// reuses it, and getParameterData never reaches slots past the count.
	usedQueues = 0;
}

//------------------------------------------------------------------------
bool ParameterChanges::addChange (ParamID id, int32 sampleOffset, ParamValue value)
{
	int32 index = 0;
	IParamValueQueue* queue = addParameterData (id, index);
	int32 pointIndex = 0;
	// False when every slot is taken by other ids or when this id's queue is full.
	return queue && queue->addPoint (sampleOffset, value, pointIndex) == kResultTrue;
}

//------------------------------------------------------------------------
IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
	if (index < 0 || index >= usedQueues)
		return nullptr;
	return &queues[static_cast<size_t> (index)];
}

//------------------------------------------------------------------------
IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const ParamID& id, int32& index)
{
	// Linear search, so repeated changes to one id within a block share one queue.
	for (int32 i = 0; i < usedQueues; ++i)
	{
		if (queues[static_cast<size_t> (i)].getParameterId () == id)
		{
			index = i;
			return &queues[static_cast<size_t> (i)];
		}
	}
	// All slots are taken by other ids.
	if (usedQueues >= static_cast<int32> (queues.size ()))
		return nullptr;
	index = usedQueues++;
	// The slot may still hold an earlier block's id and points.
	queues[static_cast<size_t> (index)].reset (id);
	return &queues[static_cast<size_t> (index)];
}

//------------------------------------------------------------------------
tresult PLUGIN_API ParameterChanges::queryInterface (const TUID _iid, void** obj)
{
	QUERY_INTERFACE (_iid, obj, FUnknown::iid, IParameterChanges)
	QUERY_INTERFACE (_iid, obj, IParameterChanges::iid, IParameterChanges)
	*obj = nullptr;
	return kNoInterface;
}

} // namespace vst3host
