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

inline void write (IAttributeList& list, const Reply& reply)
{
	const PhaserResponseState& s = reply.state;
	list.setFloat ("sampleRate", s.sampleRate);
	list.setFloat ("sweepLeft", s.sweepHz[0]);
	list.setFloat ("sweepRight", s.sweepHz[1]);
	list.setFloat ("feedback", s.feedbackGain);
	list.setFloat ("wetShare", s.wetShare);
	list.setFloat ("level", s.levelGain);
	list.setFloat ("sweepLow", s.sweepLowHz);
	list.setFloat ("sweepHigh", s.sweepHighHz);
	list.setInt ("live", reply.live ? 1 : 0);
	list.setInt ("active", reply.active ? 1 : 0);
}

/** False, with reply untouched, when a value is missing or not a finite
    number, or the sample rate is not positive. */
inline bool read (IAttributeList& list, Reply& reply)
{
	Reply r;
	PhaserResponseState& s = r.state;
	double* const values[] = {&s.sampleRate, &s.sweepHz[0],  &s.sweepHz[1],   &s.feedbackGain,
	                          &s.wetShare,   &s.levelGain,   &s.sweepLowHz, &s.sweepHighHz};
	const char* const names[] = {"sampleRate", "sweepLeft", "sweepRight", "feedback",
	                             "wetShare",   "level",     "sweepLow",   "sweepHigh"};
	for (int i = 0; i < 8; ++i)
		if (list.getFloat (names[i], *values[i]) != kResultOk || !std::isfinite (*values[i]))
			return false;
	int64 live = 0;
	int64 active = 0;
	if (list.getInt ("live", live) != kResultOk || list.getInt ("active", active) != kResultOk)
		return false;
	if (!(s.sampleRate > 0.))
		return false;
	r.live = live != 0;
	r.active = active != 0;
	reply = r;
	return true;
}

} // namespace ResponseMessage
} // namespace Vst
} // namespace Steinberg
