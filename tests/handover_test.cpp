// SPDX-License-Identifier: GPL-3.0-or-later
// A host may set the state on its main thread while the audio thread is in
// process. Neither side may ever see half of one state and half of another.
// Also built with ThreadSanitizer, which reports any unsynchronised access.
#include "plugprocessor.h"
#include "stereoblock.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

class AudioSide : public PlugProcessor
{
public:
	const ParamState& paramState () const { return params; }
};

ParamState makeState (double first, double step, bool bypass)
{
	ParamState state;
	for (double& value : state.norm)
	{
		value = first;
		first += step;
	}
	state.bypass = bypass;
	return state;
}

bool sameState (const ParamState& a, const ParamState& b)
{
	return std::equal (std::begin (a.norm), std::end (a.norm), std::begin (b.norm)) && a.bypass == b.bypass;
}

std::vector<char> bytesOf (const ParamState& state)
{
	MemoryStream stream;
	state.write (&stream);
	return std::vector<char> (stream.getData (), stream.getData () + stream.getSize ());
}

} // namespace

TEST (StateHandOverTest, NeitherThreadSeesAMixOfTwoStates)
{
	const ParamState states[] = {makeState (0.1, 0.1, false), makeState (0.9, -0.1, true)};
	const std::vector<char> stateBytes[] = {bytesOf (states[0]), bytesOf (states[1])};
	const ParamState initial;

	auto processor = owned (new AudioSide ());
	processor->initialize (nullptr);
	ProcessSetup setup {kRealtime, kSample64, 32, 48000.};
	processor->setupProcessing (setup);
	processor->setActive (true);

	std::atomic<bool> audioDone {false};
	std::atomic<int> torn {0};
	std::atomic<int> taken {0};
	std::thread audio ([&] {
		std::vector<double> left (32, 0.25), right (32, -0.25);
		double* channels[] = {left.data (), right.data ()};
		StereoBlock stereo (channels, 32);
		ParamState last = initial;
		// Until the hand-over has happened often enough to mean something
		// (the cap only ends a broken hand-over), letting the main thread in.
		for (int block = 0; taken < 200 && block < 10000000; ++block)
		{
			std::this_thread::yield ();
			processor->process (stereo.data);
			const ParamState held = processor->paramState ();
			if (!sameState (held, states[0]) && !sameState (held, states[1]) && !sameState (held, initial))
				++torn;
			if (!sameState (held, last))
				++taken;
			last = held;
		}
		audioDone = true;
	});

	int mismatches = 0;
	int sets = 0;
	for (; !audioDone; ++sets)
	{
		const int which = sets % 2;
		MemoryStream in (const_cast<char*> (stateBytes[which].data ()),
		                 static_cast<TSize> (stateBytes[which].size ()));
		ASSERT_EQ (processor->setState (&in), kResultOk);
		MemoryStream out;
		ASSERT_EQ (processor->getState (&out), kResultOk);
		if (std::vector<char> (out.getData (), out.getData () + out.getSize ()) != stateBytes[which])
			++mismatches;
	}
	audio.join ();
	processor->setActive (false);
	processor->terminate ();

	EXPECT_EQ (torn, 0);
	EXPECT_EQ (mismatches, 0);
	EXPECT_GE (taken, 200);
	EXPECT_GE (sets, taken.load ());
}
