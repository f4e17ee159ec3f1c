// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Stereo audio files in and out (libsndfile), as planar double buffers.
//------------------------------------------------------------------------
#pragma once

#include <string>
#include <vector>

namespace vst3host {

struct StereoAudio
{
	double sampleRate = 48000.0;
	int format = 0; // libsndfile format of the file read, reused for writing
	std::vector<double> left;
	std::vector<double> right;

	size_t frames () const { return left.size (); }
};

/** Reads a file; mono is duplicated to both channels, channels after the second
    are dropped. False, with error filled, when it cannot be read. */
bool readAudioFile (const std::string& path, StereoAudio& audio, std::string& error);

/** Writes a stereo file in audio.format (16-bit WAV when 0). */
bool writeAudioFile (const std::string& path, const StereoAudio& audio, std::string& error);

} // namespace vst3host
