// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The messages between processor and controller for the editor's response
// display: the controller asks, the processor answers with the values its
// engine published last. Both go through IConnectionPoint::notify on the
// host's main thread, never from the audio thread.
//------------------------------------------------------------------------
#pragma once

#include "phaserresponse.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace Steinberg {
namespace Vst {
namespace ResponseMessage {

/** Controller to processor: send the response values now. */
constexpr const char* kRequestId = "ZelkResponseRequest";
/** Processor to controller: the values, whether the engine has run since the
    last answer ("live"), and whether the processor is active. */
constexpr const char* kReplyId = "ZelkResponse";

struct Reply
{
	PhaserResponseState state;
	bool live = false;
	bool active = false;
};

/** The values in one binary attribute: the display asks 30 times a second,
    and a list looks each attribute up by its name. Both ends are this
    plug-in's, in the same process or built alike. */
constexpr const char* kValuesAttr = "values";
constexpr int kNumValues = 10; // the state's eight, then live and active as 0 or 1

/** The state's eight values in the order they travel, for both ends. */
template <typename State>
std::array<decltype (&std::declval<State&> ().sampleRate), 8> fieldsOf (State& s)
{
	return {&s.sampleRate, &s.sweepHz[0], &s.sweepHz[1], &s.feedbackGain,
	        &s.wetShare,   &s.levelGain,  &s.sweepLowHz, &s.sweepHighHz};
}

inline void write (IAttributeList& list, const Reply& reply)
{
	double values[kNumValues];
	const auto fields = fieldsOf (reply.state);
	for (size_t i = 0; i < fields.size (); ++i)
		values[i] = *fields[i];
	values[8] = reply.live ? 1. : 0.;
	values[9] = reply.active ? 1. : 0.;
	list.setBinary (kValuesAttr, values, sizeof values);
}

/** False, with reply untouched, when the values are missing, of another
    size or not finite numbers, or the sample rate is not positive. */
inline bool read (IAttributeList& list, Reply& reply)
{
	const void* data = nullptr;
	uint32 size = 0;
	double values[kNumValues];
	if (list.getBinary (kValuesAttr, data, size) != kResultOk || !data || size != sizeof values)
		return false;
	std::memcpy (values, data, sizeof values);
	for (double v : values)
		if (!std::isfinite (v))
			return false;
	if (!(values[0] > 0.))
		return false;
	Reply r;
	const auto fields = fieldsOf (r.state);
	for (size_t i = 0; i < fields.size (); ++i)
		*fields[i] = values[i];
	r.live = values[8] != 0.;
	r.active = values[9] != 0.;
	reply = r;
	return true;
}

} // namespace ResponseMessage
} // namespace Vst
} // namespace Steinberg
