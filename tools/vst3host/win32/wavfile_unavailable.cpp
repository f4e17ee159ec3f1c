// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Audio files in the Windows build of zelk-host: libsndfile is not part of
// the cross tool chain, so render and demo-input say so and stop.
//------------------------------------------------------------------------
#include "vst3host/wavfile.h"

namespace vst3host {

namespace {

const char* const kUnavailable =
    "audio files are not supported by this build of zelk-host (no libsndfile for Windows); "
    "use the Linux build to render";

} // namespace

//------------------------------------------------------------------------
bool readAudioFile (const std::string&, StereoAudio&, std::string& error)
{
	error = kUnavailable;
	return false;
}

//------------------------------------------------------------------------
bool writeAudioFile (const std::string&, const StereoAudio&, std::string& error)
{
	error = kUnavailable;
	return false;
}

} // namespace vst3host
