// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The factory presets. Every preset sets every parameter, so loading one
// replaces whatever was there before. Mix at 100 % is half dry, half wet.
//------------------------------------------------------------------------
#include "vst3host/factorypresets.h"

namespace vst3host {

const std::vector<FactoryPreset>& factoryPresets ()
{
	static const std::vector<FactoryPreset> presets = {
	    // A slow sweep over the whole range: pads, strummed guitars.
	    {"Slow Wide Sweep",
	     {{"Level", 0.0}, {"Frequency", 500.0}, {"Depth", 100.0}, {"Degree", 90.0},
	      {"Rate", 0.08}, {"Feedback", 45.0}, {"Mix", 100.0}, {"Bypass", 0.0}}},
	    // Quick and light, a shimmer on rhythm parts.
	    {"Fast Shallow",
	     {{"Level", 0.0}, {"Frequency", 1200.0}, {"Depth", 25.0}, {"Degree", 90.0},
	      {"Rate", 1.6}, {"Feedback", 20.0}, {"Mix", 100.0}, {"Bypass", 0.0}}},
	    // High feedback: the notches ring like a jet passing over; both sides together.
	    {"Resonant Jet",
	     {{"Level", -4.0}, {"Frequency", 900.0}, {"Depth", 90.0}, {"Degree", 0.0},
	      {"Rate", 0.12}, {"Feedback", 92.0}, {"Mix", 100.0}, {"Bypass", 0.0}}},
	    // The two sides sweep in opposite directions: width without much movement.
	    {"Stereo Width",
	     {{"Level", 0.0}, {"Frequency", 800.0}, {"Depth", 35.0}, {"Degree", 180.0},
	      {"Rate", 0.2}, {"Feedback", 25.0}, {"Mix", 60.0}, {"Bypass", 0.0}}},
	    // Fastest rate, full depth, no feedback, full mix: the nearest this phaser comes to a vibrato.
	    {"Vibrato",
	     {{"Level", 0.0}, {"Frequency", 1000.0}, {"Depth", 100.0}, {"Degree", 0.0},
	      {"Rate", 2.0}, {"Feedback", 0.0}, {"Mix", 100.0}, {"Bypass", 0.0}}},
	    // Low notches swept at a walking pace: bass and drums.
	    {"Deep Throb",
	     {{"Level", -1.5}, {"Frequency", 250.0}, {"Depth", 80.0}, {"Degree", 45.0},
	      {"Rate", 0.6}, {"Feedback", 70.0}, {"Mix", 100.0}, {"Bypass", 0.0}}},
	    // High notches with resonance: air on vocals and cymbals.
	    {"Glassy Shimmer",
	     {{"Level", -2.0}, {"Frequency", 2800.0}, {"Depth", 60.0}, {"Degree", 120.0},
	      {"Rate", 0.9}, {"Feedback", 75.0}, {"Mix", 100.0}, {"Bypass", 0.0}}},
	    // Half the effect, barely moving: a gentle colour to leave on.
	    {"Subtle Swirl",
	     {{"Level", 0.0}, {"Frequency", 700.0}, {"Depth", 40.0}, {"Degree", 90.0},
	      {"Rate", 0.3}, {"Feedback", 35.0}, {"Mix", 50.0}, {"Bypass", 0.0}}},
	};
	return presets;
}

} // namespace vst3host
