// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The factory presets: names and plain values in id order. The module carries
// them (the editor's preset menu has them with no file installed), and the
// build writes the same table as .vstpreset files through the built bundle.
// Every preset sets every parameter, so loading one replaces whatever was
// there before. Mix at 100 % is half dry, half wet.
//------------------------------------------------------------------------
#pragma once

#include "paramids.h"

namespace Steinberg {
namespace Vst {

struct FactoryPresetValues
{
	const char* name; // also the file name, without ".vstpreset"
	// Level dB, Frequency Hz, Depth %, Degree deg, Rate Hz, Feedback %, Mix %, Bypass 0/1
	double plain[kNumParams];
};

static constexpr FactoryPresetValues kFactoryPresets[] = {
    // A slow sweep over the whole range: pads, strummed guitars.
    {"Slow Wide Sweep", {0.0, 500.0, 100.0, 90.0, 0.08, 45.0, 100.0, 0.0}},
    // Quick and light, a shimmer on rhythm parts.
    {"Fast Shallow", {0.0, 1200.0, 25.0, 90.0, 1.6, 20.0, 100.0, 0.0}},
    // High feedback: the notches ring like a jet passing over; both sides together.
    {"Resonant Jet", {-4.0, 900.0, 90.0, 0.0, 0.12, 92.0, 100.0, 0.0}},
    // The two sides sweep in opposite directions: width without much movement.
    {"Stereo Width", {0.0, 800.0, 35.0, 180.0, 0.2, 25.0, 60.0, 0.0}},
    // Fastest rate, full depth, no feedback, full mix: the nearest this phaser comes to a vibrato.
    {"Vibrato", {0.0, 1000.0, 100.0, 0.0, 2.0, 0.0, 100.0, 0.0}},
    // Low notches swept at a walking pace: bass and drums.
    {"Deep Throb", {-1.5, 250.0, 80.0, 45.0, 0.6, 70.0, 100.0, 0.0}},
    // High notches with resonance: air on vocals and cymbals.
    {"Glassy Shimmer", {-2.0, 2800.0, 60.0, 120.0, 0.9, 75.0, 100.0, 0.0}},
    // Half the effect, barely moving: a gentle colour to leave on.
    {"Subtle Swirl", {0.0, 700.0, 40.0, 90.0, 0.3, 35.0, 50.0, 0.0}},
};

static constexpr int32 kNumFactoryPresets =
    static_cast<int32> (sizeof (kFactoryPresets) / sizeof (kFactoryPresets[0]));

// The parameter titles in id order, as the controller publishes them.
static constexpr const char* kParamTitles[kNumParams] = {
    kLevelRange.title, kFrequencyRange.title, kDepthRange.title,    kDegreeRange.title,
    kRateRange.title,  kFeedbackRange.title,  kMixRange.title,      kBypassTitle};

} // namespace Vst
} // namespace Steinberg
