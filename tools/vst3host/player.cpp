// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Plays an audio file through a plug-in's processor, looped, in real time.
//------------------------------------------------------------------------
#include "vst3host/player.h"

#include "vst3host/parameterchanges.h"

#include <chrono>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

namespace {
constexpr int32 kBlockSize = 256;
}

//------------------------------------------------------------------------
std::unique_ptr<Player> Player::start (Plugin& plugin, StereoAudio audio, std::string& error)
{
	// An empty file would make the wrap in run divide by zero.
	if (audio.frames () == 0)
	{
		error = "the file holds no audio";
		return nullptr;
	}
	// The plug-in is set up for 256-sample blocks at the file's own rate.
	if (plugin.start (audio.sampleRate, kSample32, kBlockSize) != kResultOk)
	{
		error = "the plug-in does not run at the file's sample rate";
		return nullptr;
	}
	std::unique_ptr<Player> player (new Player (plugin, std::move (audio)));
	// The raw pointer stays valid because the destructor joins this thread before the player's
	// members go.
	player->thread = std::thread ([p = player.get ()] { p->run (); });
	return player;
}

//------------------------------------------------------------------------
Player::~Player ()
{
	// The thread ends before plugin.stop, so no process call can overlap deactivation.
	stopping = true;
	if (thread.joinable ())
		thread.join ();
	plugin.stop ();
}

//------------------------------------------------------------------------
void Player::setParameter (ParamID id, ParamValue value)
{
	std::lock_guard<std::mutex> guard (pendingLock);
	pending.emplace_back (id, value);
}

//------------------------------------------------------------------------
void Player::run ()
{
	using Clock = std::chrono::steady_clock;
	// One block's worth of time: 256 frames at 44100 Hz is about 5.8 ms.
	const auto blockTime = std::chrono::duration_cast<Clock::duration> (
	    std::chrono::duration<double> (kBlockSize / audio.sampleRate));
	std::vector<float> left (kBlockSize), right (kBlockSize);
	float* channels[] = {left.data (), right.data ()};
	ParameterChanges changes;
	size_t position = 0;
	auto next = Clock::now ();
	while (!stopping)
	{
		changes.clear ();
		{
			std::lock_guard<std::mutex> guard (pendingLock);
			for (const auto& change : pending)
				changes.addChange (change.first, 0, change.second);
			pending.clear ();
		}
		for (int32 i = 0; i < kBlockSize; ++i)
		{
			left[static_cast<size_t> (i)] = static_cast<float> (audio.left[position]);
			right[static_cast<size_t> (i)] = static_cast<float> (audio.right[position]);
			// Wrapping at the file's end loops the audio.
			position = (position + 1) % audio.frames ();
		}
		plugin.process (channels, channels, kBlockSize, &changes);
		++processed;
		// In step with the clock, as an audio device would ask.
		next += blockTime;
		std::this_thread::sleep_until (next);
	}
}

} // namespace vst3host
