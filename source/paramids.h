// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The parameter table: identifiers, titles, units, ranges, defaults and
// precisions, shared by processor, controller and UI description.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {

// Control tags in plug.uidesc use the same numbers.
enum : ParamID
{
	kLevelId = 0,
	kFrequencyId = 1,
	kDepthId = 2,
	kDegreeId = 3,
	kRateId = 4,
	kFeedbackId = 5,
	kMixId = 6,
	kBypassId = 7,

	kNumParams = 8
};

// Plain ranges and defaults as the controller shows them.
struct ParamRange
{
	const char* title;
	const char* units;
	double minPlain;
	double maxPlain;
	double defaultPlain;
	int32 precision;
};

static constexpr ParamRange kLevelRange {"Level", "dB", -36., 12., 0., 2};
static constexpr ParamRange kFrequencyRange {"Frequency", "Hz", 100., 4000., 700., 0};
static constexpr ParamRange kDepthRange {"Depth", "%", 0., 100., 50., 0};
static constexpr ParamRange kDegreeRange {"Degree", "deg", 0., 180., 90., 0};
static constexpr ParamRange kRateRange {"Rate", "Hz", 0., 2., 0.3, 2};
static constexpr ParamRange kFeedbackRange {"Feedback", "%", 0., 100., 50., 0};
static constexpr ParamRange kMixRange {"Mix", "%", 0., 100., 100., 0};
static constexpr const char* kBypassTitle = "Bypass";

// The processor's starting values (normalized). Frequency is the processor's own
// rounded constant; it shows as 700 Hz like the controller's exact default.
static constexpr double kDefaultNormLevel = 0.75;
static constexpr double kDefaultNormFrequency = 0.527507;
static constexpr double kDefaultNormDepth = 0.5;
static constexpr double kDefaultNormDegree = 0.5;
static constexpr double kDefaultNormRate = 0.15;
static constexpr double kDefaultNormFeedback = 0.5;
static constexpr double kDefaultNormMix = 1.0;

// A normalized Bypass value above this is On (the value itself is Off).
static constexpr double kBypassThreshold = 0.5;

} // namespace Vst
} // namespace Steinberg
