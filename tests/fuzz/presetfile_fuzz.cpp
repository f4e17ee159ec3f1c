// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Preset files as the editor's preset list reads them from the user's folder:
// any bytes. A refused file leaves the record as it was; an accepted one holds
// finite values and, written again, reads back the same.
//------------------------------------------------------------------------
#include "paramstate.h"
#include "plugids.h"
#include "presetfile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	const std::string bytes (reinterpret_cast<const char*> (data), size);
	ParamState state;
	state.norm[kLevelId] = 0.123;
	const ParamState before = state;
	const Presets::ReadResult result = Presets::decode (bytes, PlugProcessorUID, state);
	if (result != Presets::ReadResult::kOk)
	{
		if (std::memcmp (state.norm, before.norm, sizeof (state.norm)) != 0 || state.bypass != before.bypass)
			std::abort ();
		return 0;
	}
	for (double value : state.norm)
		if (!std::isfinite (value))
			std::abort ();
	ParamState again;
	if (Presets::decode (Presets::encode (PlugProcessorUID, state), PlugProcessorUID, again) !=
	        Presets::ReadResult::kOk ||
	    std::memcmp (again.norm, state.norm, sizeof (state.norm)) != 0 || again.bypass != state.bypass)
		std::abort ();
	return 0;
}
