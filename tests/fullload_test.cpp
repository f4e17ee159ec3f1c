// SPDX-License-Identifier: GPL-3.0-or-later
// A host's full load on processor and controller at once, built with
// ThreadSanitizer (which stops the test at the first unsynchronised access):
// the audio thread processes with automation of every parameter, Bypass and
// silence switching; the UI thread opens and closes the editor, moves its
// controls, loads states and presets into processor and controller and
// answers the display's requests; a background thread saves the state and
// sets an earlier one back, as hosts do for autosave and undo. Every output
// sample must be finite, and afterwards the state is what was last set or
// automated.
#include "bundle.h"
#include "editorfixture.h"
#include "paramids.h"
#include "plugcontroller.h"
#include "plugprocessor.h"
#include "responsemessage.h"
#include "vst3host/connection.h"
#include "vst3host/parameterchanges.h"

#include "vstgui/lib/ccontrol.h"
#include "vstgui/lib/cviewcontainer.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using Bytes = std::vector<char>;

Bytes stateBytes (const ParamState& state)
{
	MemoryStream stream;
	state.write (&stream);
	return Bytes (stream.getData (), stream.getData () + stream.getSize ());
}

ParamState makeState (double value, bool bypass)
{
	ParamState state;
	for (double& norm : state.norm)
		norm = value;
	state.bypass = bypass;
	return state;
}

tresult setState (IComponent& component, const Bytes& bytes)
{
	MemoryStream stream (const_cast<char*> (bytes.data ()), static_cast<TSize> (bytes.size ()));
	return component.setState (&stream);
}

tresult setComponentState (IEditController& controller, const Bytes& bytes)
{
	MemoryStream stream (const_cast<char*> (bytes.data ()), static_cast<TSize> (bytes.size ()));
	return controller.setComponentState (&stream);
}

Bytes getState (IComponent& component, tresult& result)
{
	MemoryStream stream;
	result = component.getState (&stream);
	return Bytes (stream.getData (), stream.getData () + stream.getSize ());
}

void findControls (VSTGUI::CViewContainer* container, std::vector<VSTGUI::CControl*>& controls)
{
	for (uint32_t i = 0; i < container->getNbViews (); ++i)
	{
		VSTGUI::CView* view = container->getView (i);
		if (auto* control = dynamic_cast<VSTGUI::CControl*> (view))
		{
			if (control->getTag () >= 0 && control->getTag () < static_cast<int32> (kNumParams))
				controls.push_back (control);
		}
		else if (auto* inner = view->asViewContainer ())
			findControls (inner, controls);
	}
}

// One block of 64 stereo frames, in place, with this block's automation.
struct AudioBlock
{
	std::vector<double> left = std::vector<double> (64);
	std::vector<double> right = std::vector<double> (64);
	double* channels[2] = {left.data (), right.data ()};
	AudioBusBuffers bus;
	ProcessData data;

	AudioBlock ()
	{
		bus.numChannels = 2;
		bus.channelBuffers64 = channels;
		data.symbolicSampleSize = kSample64;
		data.numSamples = 64;
		data.numInputs = data.numOutputs = 1;
		data.inputs = data.outputs = &bus;
	}

	/** Processes one block; false when any output sample is not finite. */
	bool run (IAudioProcessor& processor, int block, IParameterChanges* changes, uint64 silence)
	{
		for (size_t n = 0; n < 64; ++n)
		{
			left[n] = 0.5 * std::sin (0.05 * static_cast<double> (block * 64 + static_cast<int> (n)));
			right[n] = -left[n];
		}
		bus.silenceFlags = silence;
		data.inputParameterChanges = changes;
		processor.process (data);
		for (size_t n = 0; n < 64; ++n)
			if (!std::isfinite (left[n]) || !std::isfinite (right[n]))
				return false;
		return true;
	}
};

} // namespace

TEST (FullLoadTest, AudioUiAndBackgroundThreadsAtOnce)
{
	VSTGUI::getPlatformFactory ().setResourceBasePath (bundlePath () + "/Contents/Resources");
	auto host = std::make_unique<HostApplication> ();
	auto processor = owned (new PlugProcessor ());
	ASSERT_EQ (processor->initialize (host.get ()), kResultOk);
	ProcessSetup setup {kRealtime, kSample64, 64, 48000.};
	ASSERT_EQ (processor->setupProcessing (setup), kResultOk);
	auto controller = owned (new PlugController ());
	ASSERT_EQ (controller->initialize (host.get ()), kResultOk);
	auto handler = owned (new TestComponentHandler);
	controller->setComponentHandler (handler);
	auto connection = std::make_unique<vst3host::Connection> (
	    static_cast<IComponent*> (processor.get ()), static_cast<IEditController*> (controller.get ()),
	    vst3host::Connection::Kind::kProxy);
	ASSERT_TRUE (connection->isConnected ());
	tresult result = kResultFalse;
	ASSERT_EQ (setComponentState (*controller, getState (*processor, result)), kResultOk);
	ASSERT_EQ (processor->setActive (true), kResultOk);
	processor->setProcessing (true);

	const Bytes presets[] = {stateBytes (makeState (0.2, false)), stateBytes (makeState (0.8, false)),
	                         stateBytes (makeState (0.5, true))};

	// Each thread goes on until every one has done enough to mean something
	// (the block cap only ends a run that cannot get there).
	constexpr int kMinBlocks = 4000, kMinUiRounds = 400, kMinBackgroundRounds = 1500;
	std::atomic<int> uiRounds {0}, backgroundRounds {0};
	std::atomic<bool> audioDone {false};
	int notFinite = 0, blocks = 0;
	std::thread audio ([&] {
		AudioBlock buffer;
		vst3host::ParameterChanges changes (16);
		for (; blocks < 10000000; ++blocks)
		{
			if (blocks >= kMinBlocks && uiRounds >= kMinUiRounds && backgroundRounds >= kMinBackgroundRounds)
				break;
			changes.clear ();
			for (ParamID id = 0; id < kBypassId; ++id)
				changes.addChange (id, 0, 0.5 + 0.45 * std::sin (0.01 * blocks + id));
			changes.addChange (kBypassId, 0, blocks % 500 >= 450 ? 1. : 0.);
			const uint64 silence = blocks % 13 == 0 ? 3 : blocks % 13 == 6 ? 2 : 0;
			if (!buffer.run (*processor, blocks, &changes, silence))
				++notFinite;
			std::this_thread::yield ();
		}
		audioDone = true;
	});

	int badSaves = 0;
	std::thread background ([&] {
		Bytes undo = presets[0];
		for (int round = 0; !audioDone; ++round, ++backgroundRounds)
		{
			tresult saved = kResultFalse;
			const Bytes autosave = getState (*processor, saved);
			if (saved != kResultOk || autosave.size () != 68)
				++badSaves;
			// Undo: an earlier state back.
			if (round % 4 == 3 && setState (*processor, undo) != kResultOk)
				++badSaves;
			if (round % 16 == 0)
				undo = autosave;
			std::this_thread::yield ();
		}
	});

	// The UI thread: the editor opened and closed, its controls moved, states
	// and presets loaded, the display's requests answered.
	FUnknownPtr<IConnectionPoint> processorPoint (static_cast<IComponent*> (processor.get ()));
	auto request = owned (new HostMessage ());
	request->setMessageID (ResponseMessage::kRequestId);
	std::unique_ptr<OffscreenEditor> editor;
	std::vector<VSTGUI::CControl*> controls;
	int editorsOpened = 0, badLoads = 0;
	for (int round = 0; !audioDone; ++round, ++uiRounds)
	{
		if (round % 20 == 0)
		{
			controls.clear ();
			editor.reset ();
			if (round % 40 == 0)
			{
				editor = std::make_unique<OffscreenEditor> (controller.get ());
				if (editor->isOpen ())
				{
					++editorsOpened;
					findControls (editor->frame (), controls);
				}
			}
		}
		if (!controls.empty ())
		{
			// What a mouse drag does to a control: a gesture with its edits.
			VSTGUI::CControl* control = controls[static_cast<size_t> (round) % controls.size ()];
			control->beginEdit ();
			for (int step = 0; step < 3; ++step)
			{
				control->setValueNormalized (static_cast<float> ((round * 7 + step) % 10) / 10.f);
				control->valueChanged ();
			}
			control->endEdit ();
		}
		if (round % 5 == 0)
		{
			const Bytes& preset = presets[static_cast<size_t> (round / 5) % std::size (presets)];
			if (setState (*processor, preset) != kResultOk || setComponentState (*controller, preset) != kResultOk)
				++badLoads;
		}
		processorPoint->notify (request);
		fireUITimers ();
		std::this_thread::yield ();
	}
	audio.join ();
	background.join ();
	editor.reset ();

	std::printf ("%d blocks, %d UI rounds (%d editors), %d background rounds\n", blocks, uiRounds.load (),
	             editorsOpened, backgroundRounds.load ());
	EXPECT_EQ (notFinite, 0);
	EXPECT_EQ (badSaves, 0);
	EXPECT_EQ (badLoads, 0);
	EXPECT_GT (editorsOpened, 1);
	EXPECT_FALSE (handler->edits.empty ());

	// Afterwards, on the threads' own turns: a state set is what the next
	// block plays and what is saved; automation in a later block replaces it.
	AudioBlock buffer;
	const Bytes last = stateBytes (makeState (0.3, true));
	ASSERT_EQ (setState (*processor, last), kResultOk);
	EXPECT_EQ (getState (*processor, result), last);
	ASSERT_TRUE (buffer.run (*processor, 0, nullptr, 0));
	EXPECT_EQ (getState (*processor, result), last);
	vst3host::ParameterChanges changes (16);
	ParamState automated = makeState (0.6, false);
	automated.norm[kLevelId] = 0.1;
	for (ParamID id = 0; id < kBypassId; ++id)
		changes.addChange (id, 0, id == kLevelId ? 0.1 : 0.6);
	changes.addChange (kBypassId, 0, 0.);
	ASSERT_TRUE (buffer.run (*processor, 1, &changes, 0));
	EXPECT_EQ (getState (*processor, result), stateBytes (automated));

	processor->setProcessing (false);
	processor->setActive (false);
	connection.reset ();
	controller->setComponentHandler (nullptr);
	controller->terminate ();
	processor->terminate ();
	VSTGUI::getPlatformFactory ().setResourceBasePath ("");
}
