// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Stereo audio files in and out (libsndfile).
//------------------------------------------------------------------------
#include "vst3host/wavfile.h"

#include <sndfile.h>

namespace vst3host {

//------------------------------------------------------------------------
bool readAudioFile (const std::string& path, StereoAudio& audio, std::string& error)
{
	SF_INFO info {};
	SNDFILE* file = sf_open (path.c_str (), SFM_READ, &info);
	if (!file)
	{
		error = "cannot read " + path + ": " + sf_strerror (nullptr);
		return false;
	}
	std::vector<double> interleaved (static_cast<size_t> (info.frames) * static_cast<size_t> (info.channels));
	const sf_count_t frames = sf_readf_double (file, interleaved.data (), info.frames);
	sf_close (file);

	audio.sampleRate = info.samplerate;
	audio.format = info.format;
	audio.left.resize (static_cast<size_t> (frames));
	audio.right.resize (static_cast<size_t> (frames));
	const size_t channels = static_cast<size_t> (info.channels);
	for (size_t i = 0; i < static_cast<size_t> (frames); ++i)
	{
		audio.left[i] = interleaved[i * channels];
		audio.right[i] = interleaved[i * channels + (channels > 1 ? 1 : 0)];
	}
	return true;
}

//------------------------------------------------------------------------
bool writeAudioFile (const std::string& path, const StereoAudio& audio, std::string& error)
{
	SF_INFO info {};
	info.samplerate = static_cast<int> (audio.sampleRate);
	info.channels = 2;
	info.format = audio.format ? audio.format : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
	SNDFILE* file = sf_open (path.c_str (), SFM_WRITE, &info);
	if (!file)
	{
		error = "cannot write " + path + ": " + sf_strerror (nullptr);
		return false;
	}
	// Clip rather than wrap when a gain above 0 dB pushes PCM past full scale.
	sf_command (file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
	std::vector<double> interleaved (audio.frames () * 2);
	for (size_t i = 0; i < audio.frames (); ++i)
	{
		interleaved[2 * i] = audio.left[i];
		interleaved[2 * i + 1] = audio.right[i];
	}
	const sf_count_t written =
	    sf_writef_double (file, interleaved.data (), static_cast<sf_count_t> (audio.frames ()));
	sf_close (file);
	if (written != static_cast<sf_count_t> (audio.frames ()))
	{
		error = "short write to " + path;
		return false;
	}
	return true;
}

} // namespace vst3host
