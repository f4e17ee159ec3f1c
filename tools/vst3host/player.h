// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Plays an audio file through a plug-in's processor, looped, in real time,
// on a thread of its own as a host's audio thread would: for watching the
// editor while the plug-in runs. The processed audio goes nowhere. Edits
// made in the editor reach the processor as parameter changes in the next
// block.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/plugin.h"
#include "vst3host/wavfile.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vst3host {

class Player
{
public:
	/** Sets the plug-in up at the file's rate, activates it and starts the
	    thread. Null, with error filled, when the plug-in refuses or the file
	    is empty. plugin must outlive the player. */
	static std::unique_ptr<Player> start (Plugin& plugin, StereoAudio audio, std::string& error);
	/** Stops the thread, then processing. */
	~Player ();

	/** Any thread: a change for the next block. */
	void setParameter (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
	/** Blocks processed so far. */
	uint64_t blocks () const { return processed.load (); }

private:
	Player (Plugin& plugin, StereoAudio audio) : plugin (plugin), audio (std::move (audio)) {}
	void run ();

	Plugin& plugin;
	StereoAudio audio;
	std::thread thread;
	std::atomic<bool> stopping {false};
	std::atomic<uint64_t> processed {0};
	std::mutex pendingLock; // the host's own: the plug-in's process takes none
	std::vector<std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>> pending;
};

} // namespace vst3host
