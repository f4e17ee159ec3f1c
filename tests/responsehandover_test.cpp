// SPDX-License-Identifier: GPL-3.0-or-later
// The editor asks the processor for its engine's latest values on the main
// thread while the audio thread publishes them after every block. Every
// answer must be one whole publication. Also built with ThreadSanitizer,
// which reports any unsynchronised access.
#include "paramids.h"
#include "plugprocessor.h"
#include "responsemessage.h"
#include "stereoblock.h"
#include "vst3host/parameterchanges.h"

#include "base/source/fobject.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <cstring>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The controller's side of the connection: keeps the answers.
class AnswerRecorder : public FObject, public IConnectionPoint
{
public:
	tresult PLUGIN_API connect (IConnectionPoint*) override { return kResultOk; }
	tresult PLUGIN_API disconnect (IConnectionPoint*) override { return kResultOk; }
	tresult PLUGIN_API notify (IMessage* message) override
	{
		ResponseMessage::Reply reply;
		if (!message || std::strcmp (message->getMessageID (), ResponseMessage::kReplyId) != 0 ||
		    !ResponseMessage::read (*message->getAttributes (), reply))
			++malformed;
		else
			replies.push_back (reply);
		return kResultOk;
	}

	std::vector<ResponseMessage::Reply> replies;
	int malformed {0};

	OBJ_METHODS (AnswerRecorder, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (IConnectionPoint)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)
};

} // namespace

TEST (ResponseHandOverTest, EveryAnswerIsOneWholeBlocksValues)
{
	// Not reference counted: the host owns it outright.
	auto host = std::make_unique<HostApplication> ();
	auto processor = owned (new PlugProcessor ());
	ASSERT_EQ (processor->initialize (host.get ()), kResultOk);
	auto recorder = owned (new AnswerRecorder ());
	ASSERT_EQ (processor->connect (recorder), kResultOk);
	ProcessSetup setup {kRealtime, kSample64, 32, 48000.};
	processor->setupProcessing (setup);
	processor->setActive (true);
	recorder->replies.clear ();

	// Left and right sweep in step with the same LFO: with Degree 0 they are
	// equal in every block, so an answer mixing two blocks shows.
	vst3host::ParameterChanges changes;
	changes.addChange (kRateId, 0, 1.);
	changes.addChange (kDegreeId, 0, 0.);
	changes.addChange (kFeedbackId, 0, 0.4);

	std::atomic<bool> stop {false};
	std::thread audio ([&] {
		std::vector<double> left (32, 0.25), right (32, 0.25);
		double* channels[] = {left.data (), right.data ()};
		for (int block = 0; !stop; ++block)
		{
			StereoBlock stereo (channels, 32);
			stereo.data.inputParameterChanges = block == 0 ? &changes : nullptr;
			processor->process (stereo.data);
		}
	});

	auto request = owned (new HostMessage ());
	request->setMessageID (ResponseMessage::kRequestId);
	size_t live = 0;
	// Until enough answers came from a running engine (the cap only ends a
	// broken hand-over).
	for (int asked = 0; live < 300 && asked < 10000000; ++asked)
	{
		ASSERT_EQ (processor->notify (request), kResultOk);
		if (recorder->replies.back ().live)
			++live;
	}
	stop = true;
	audio.join ();

	EXPECT_EQ (recorder->malformed, 0);
	EXPECT_EQ (live, 300u);
	double lastLeft = 0.;
	int moved = 0;
	for (const auto& reply : recorder->replies)
	{
		EXPECT_TRUE (reply.active);
		if (!reply.live)
			continue;
		const PhaserResponseState& s = reply.state;
		EXPECT_EQ (s.sweepHz[0], s.sweepHz[1]);
		EXPECT_EQ (s.feedbackGain, 0.4 * 0.75);
		EXPECT_EQ (s.sampleRate, 48000.);
		moved += s.sweepHz[0] != lastLeft;
		lastLeft = s.sweepHz[0];
	}
	EXPECT_GT (moved, 1);
	processor->setActive (false);
	processor->disconnect (recorder);
	processor->terminate ();
}

// What arrives is checked before the display shows it: values missing, cut
// short or not numbers, or no sample rate, leave the last reply as it was.
TEST (ResponseHandOverTest, AMalformedAnswerIsRefused)
{
	ResponseMessage::Reply sent;
	sent.state.sampleRate = 48000.;
	sent.state.sweepHz[0] = 300.;
	sent.state.sweepHz[1] = 700.;
	sent.state.feedbackGain = 0.5;
	sent.state.wetShare = 0.25;
	sent.state.levelGain = 2.;
	sent.state.sweepLowHz = 200.;
	sent.state.sweepHighHz = 900.;
	sent.live = true;
	{
		auto list = owned (new HostAttributeList ());
		ResponseMessage::write (*list, sent);
		ResponseMessage::Reply got;
		ASSERT_TRUE (ResponseMessage::read (*list, got));
		EXPECT_EQ (std::memcmp (&got.state, &sent.state, sizeof got.state), 0);
		EXPECT_TRUE (got.live);
		EXPECT_FALSE (got.active);
	}
	struct Case
	{
		const char* what;
		int count; // of values sent
		int broken; // index of a value set to value, or -1
		double value;
	};
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	const double inf = std::numeric_limits<double>::infinity ();
	const Case cases[] = {
	    {"none", 0, -1, 0.},         {"cut short", 9, -1, 0.},      {"one too many", 11, -1, 0.},
	    {"not a number", 10, 3, nan}, {"infinite", 10, 9, inf}, {"no sample rate", 10, 0, 0.},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		double values[11] = {48000., 300., 700., 0.5, 0.25, 2., 200., 900., 1., 1., 0.};
		if (c.broken >= 0)
			values[c.broken] = c.value;
		auto list = owned (new HostAttributeList ());
		if (c.count > 0)
			list->setBinary (ResponseMessage::kValuesAttr, values, c.count * sizeof (double));
		ResponseMessage::Reply kept;
		kept.state.sweepHz[0] = 123.;
		EXPECT_FALSE (ResponseMessage::read (*list, kept));
		EXPECT_EQ (kept.state.sweepHz[0], 123.);
		EXPECT_FALSE (kept.live);
	}
}
