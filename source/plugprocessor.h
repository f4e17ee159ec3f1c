// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The audio processor: one stereo bus in and out, parameter changes at the
// start of each block, silence and Bypass passed through, everything else
// through the phaser engine (phaserengine.h); the 68-byte saved state.
//------------------------------------------------------------------------
#pragma once

#include "paramstate.h"
#include "phaserengine.h"
#include "phaserresponse.h"
#include "triplebuffer.h"

#include "public.sdk/source/vst/vstaudioeffect.h"

#include <mutex>

namespace Steinberg {
namespace Vst {

class PlugProcessor : public AudioEffect
{
public:
	// setupProcessing refuses lower rates. The 15 Hz glide turns into a ringing
	// filter below 60 Hz and an unstable one at 30 Hz and below; 1000 Hz keeps
	// far from both and still takes every rate hosts and validators use (8 kHz
	// and up; the SDK's validator tries 1234.5678 Hz).
	static constexpr double kLowestSampleRate = 1000.;

	PlugProcessor ();

	static FUnknown* createInstance (void*)
	{
		return static_cast<IAudioProcessor*> (new PlugProcessor ());
	}

	//--- IPluginBase ---
	tresult PLUGIN_API initialize (FUnknown* context) SMTG_OVERRIDE;

	//--- IComponent ---
	tresult PLUGIN_API setActive (TBool state) SMTG_OVERRIDE;
	tresult PLUGIN_API setState (IBStream* state) SMTG_OVERRIDE;
	tresult PLUGIN_API getState (IBStream* state) SMTG_OVERRIDE;

	//--- IAudioProcessor ---
	tresult PLUGIN_API setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
	                                       SpeakerArrangement* outputs, int32 numOuts) SMTG_OVERRIDE;
	tresult PLUGIN_API canProcessSampleSize (int32 symbolicSampleSize) SMTG_OVERRIDE;
	tresult PLUGIN_API setupProcessing (ProcessSetup& newSetup) SMTG_OVERRIDE;
	tresult PLUGIN_API process (ProcessData& data) SMTG_OVERRIDE;

	//--- IConnectionPoint ---
	/** Answers the controller's request for the response display on the
	    calling thread, from the values process published last. */
	tresult PLUGIN_API notify (IMessage* message) SMTG_OVERRIDE;

protected:
	// A state set on the main thread, numbered so the main thread can tell
	// whether the audio thread's values already include it.
	struct StateHandOver
	{
		ParamState values;
		uint32 serial = 0;
	};

	//--- parameter values ---
	bool takeNewState ();
	bool applyParameterChanges (IParameterChanges* changes, int32 numSamples);

	//--- engine ---
	/** The engine's targets from the parameter values; with reset, its
	    smoothers start at them. */
	void updateTargets (bool reset);
	/** Clears the engine and sets it up for the sample rate. */
	void resetEngine ();
	// A channel flagged silent is read as zeros, whatever its buffer holds.
	void processAudio32 (Sample32** inputs, Sample32** outputs, int32 numSamples, bool silentLeft,
	                     bool silentRight);
	void processAudio64 (Sample64** inputs, Sample64** outputs, int32 numSamples, bool silentLeft,
	                     bool silentRight);
	/** Audio thread: what the response display needs, after a block the engine ran. */
	void publishResponse ();
	/** Main thread: the latest published values to the peer; live says that
	    the engine ran since the last answer. */
	tresult sendResponse (bool live);

	// Normalized parameter values, owned by the audio thread once processing runs.
	ParamState params;

	double sampleRate;
	double smoothTime; // ms

	PhaserEngine engine;

	// setState runs on the main thread while process may run on the audio
	// thread. Rather than both writing the same fields, setState publishes the
	// new values through a triple buffer (wait-free on both sides, never torn)
	// and process takes them at the start of its next block; process in turn
	// publishes the values it holds, so getState sees automation too. The main
	// thread keeps its own copy of what it set, for a getState that comes before
	// the audio thread has taken it. Hosts also save and restore the state from
	// a thread of their own (autosave, undo) while the main thread loads a
	// preset: setState and getState take a lock among themselves, which the
	// audio thread never sees.
	std::mutex mainSide; // guards the main side of both hand-overs
	TripleBuffer<StateHandOver> stateToAudio;
	TripleBuffer<StateHandOver> stateToMain;
	ParamState mainState;
	uint32 mainSerial = 0;  // main side: serial of the last state set
	uint32 audioSerial = 0; // audio thread: serial of the last state taken

	// The engine's glided sweep and smoothed mix and level for the editor's
	// display, handed over the same way; the main thread reads it only when
	// the controller asks.
	TripleBuffer<PhaserResponseState> responseToMain;
	bool activeForDisplay = false; // main thread
};

} // namespace Vst
} // namespace Steinberg
