// SPDX-License-Identifier: GPL-3.0-or-later
// A processor instance from the built bundle, set up and driven the way a
// host drives it, with stereo signals as plain vectors of doubles.
#pragma once

#include "bundle.h"
#include "vst3host/module.h"
#include "vst3host/parameterchanges.h"
#include "vst3host/plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

struct Stereo
{
	std::vector<double> left;
	std::vector<double> right;

	Stereo () = default;
	explicit Stereo (size_t frames) : left (frames), right (frames) {}
	size_t frames () const { return left.size (); }
};

// A sine on both channels.
inline Stereo sine (double frequency, double sampleRate, size_t frames, double amplitude = 0.5)
{
	Stereo signal (frames);
	const double step = 6.283185307179586 * frequency / sampleRate;
	for (size_t i = 0; i < frames; ++i)
		signal.left[i] = signal.right[i] = amplitude * std::sin (step * static_cast<double> (i));
	return signal;
}

// Deterministic noise, different on the two channels, exactly representable in float.
inline Stereo noise (size_t frames, unsigned seed = 1)
{
	Stereo signal (frames);
	unsigned state = seed;
	auto next = [&state] {
		state = state * 1664525u + 1013904223u;
		return static_cast<double> (static_cast<float> ((state >> 8) * (1. / 16777216.) - 0.5));
	};
	for (size_t i = 0; i < frames; ++i)
	{
		signal.left[i] = next ();
		signal.right[i] = next ();
	}
	return signal;
}

// The module is loaded once per test program, as a host keeps it loaded.
inline const vst3host::Module& testModule ()
{
	static std::unique_ptr<vst3host::Module> module = [] {
		std::string error;
		auto loaded = vst3host::Module::load (bundlePath (), error);
		if (!loaded)
			ADD_FAILURE () << error;
		return loaded;
	}();
	return *module;
}

using ParamList = std::initializer_list<std::pair<Steinberg::Vst::ParamID, double>>;

class ProcessorHost
{
public:
	/** Created, initialized, set up and activated. */
	explicit ProcessorHost (double sampleRate = 44100.,
	                        Steinberg::int32 sampleSize = Steinberg::Vst::kSample64)
	: sampleSize (sampleSize)
	{
		std::string error;
		plugin = vst3host::Plugin::create (testModule (), error);
		if (!plugin)
		{
			ADD_FAILURE () << error;
			return;
		}
		EXPECT_EQ (plugin->start (sampleRate, sampleSize), Steinberg::kResultOk);
	}

	vst3host::Plugin& operator* () { return *plugin; }
	vst3host::Plugin* operator-> () { return plugin.get (); }

	/** Parameter changes alone, in a block without samples. */
	void set (ParamList params)
	{
		changes.clear ();
		for (const auto& param : params)
			changes.addChange (param.first, 0, param.second);
		Stereo none (1);
		processBlock (none, none, 0, 0, &changes);
	}

	/** One block of a signal, frames from offset start, in place or from separate
	    buffers (out's previous content is what the output buffers hold before). */
	Steinberg::tresult processBlock (const Stereo& in, Stereo& out, size_t start, size_t frames,
	                                 Steinberg::Vst::IParameterChanges* blockChanges = nullptr,
	                                 Steinberg::uint64 silence = 0,
	                                 Steinberg::uint64* outSilence = nullptr, bool inPlace = true)
	{
		if (sampleSize == Steinberg::Vst::kSample64)
			return run<double> (in, out, start, frames, blockChanges, silence, outSilence, inPlace);
		return run<float> (in, out, start, frames, blockChanges, silence, outSilence, inPlace);
	}

	/** A whole signal in blocks of blockSize frames (the last one shorter). */
	Stereo process (const Stereo& in, size_t blockSize = 512)
	{
		Stereo out (in.frames ());
		for (size_t start = 0; start < in.frames (); start += blockSize)
			processBlock (in, out, start, std::min (blockSize, in.frames () - start));
		return out;
	}

	std::unique_ptr<vst3host::Plugin> plugin;
	Steinberg::int32 sampleSize;
	vst3host::ParameterChanges changes;

private:
	template <typename Sample>
	Steinberg::tresult run (const Stereo& in, Stereo& out, size_t start, size_t frames,
	                        Steinberg::Vst::IParameterChanges* blockChanges, Steinberg::uint64 silence,
	                        Steinberg::uint64* outSilence, bool inPlace)
	{
		auto slice = [start, frames] (const std::vector<double>& signal) {
			return std::vector<Sample> (signal.begin () + static_cast<ptrdiff_t> (start),
			                            signal.begin () + static_cast<ptrdiff_t> (start + frames));
		};
		std::vector<Sample> l = slice (in.left), r = slice (in.right);
		std::vector<Sample> ol = slice (out.left), or_ = slice (out.right);
		Sample* inputs[] = {l.data (), r.data ()};
		Sample* outputs[] = {ol.data (), or_.data ()};
		const auto result = plugin->process (inputs, inPlace ? inputs : outputs,
		                                     static_cast<Steinberg::int32> (frames), blockChanges,
		                                     silence, outSilence);
		const auto at = static_cast<ptrdiff_t> (start);
		std::copy ((inPlace ? l : ol).begin (), (inPlace ? l : ol).end (), out.left.begin () + at);
		std::copy ((inPlace ? r : or_).begin (), (inPlace ? r : or_).end (), out.right.begin () + at);
		return result;
	}
};

inline double rms (const std::vector<double>& signal, size_t from = 0)
{
	double sum = 0.;
	for (size_t i = from; i < signal.size (); ++i)
		sum += signal[i] * signal[i];
	return std::sqrt (sum / static_cast<double> (signal.size () - from));
}
