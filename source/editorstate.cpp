// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The controller's own state.
//------------------------------------------------------------------------
#include "editorstate.h"

#include "base/source/fstreamer.h"

#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {
// Four raw bytes with no terminator, so sizeof gives 4.
constexpr char kTag[4] = {'z', 'l', 'k', 'E'};
}

//------------------------------------------------------------------------
tresult EditorState::write (IBStream* stream) const
{
	if (!stream)
		return kInvalidArgument;
	// The byte order is fixed as little-endian, so a state reads the same on any machine.
	IBStreamer s (stream, kLittleEndian);
	if (s.writeRaw (kTag, sizeof (kTag)) != sizeof (kTag) || !s.writeInt32u (kVersion) || !s.writeDouble (zoom))
		return kResultFalse;
	return kResultOk;
}

//------------------------------------------------------------------------
tresult EditorState::read (IBStream* stream)
{
	if (!stream)
		return kInvalidArgument;
	IBStreamer s (stream, kLittleEndian);
	char tag[sizeof (kTag)] = {};
	const TSize tagBytes = s.readRaw (tag, sizeof (tag));
	// Zero or fewer bytes means an empty stream.
	if (tagBytes <= 0)
		return kResultOk; // nothing to take
	// Whatever comes of it now, nothing of an earlier zoom stays.
	zoom = 1.;
	uint32 version = 0;
	double value = 0.;
	// A version above 1 passes, because only the leading fields are read.
	if (tagBytes != sizeof (tag) || std::memcmp (tag, kTag, sizeof (kTag)) != 0 || !s.readInt32u (version) ||
	    version < 1 || !s.readDouble (value))
		return kResultFalse;
	// isfinite must come first: a NaN compares false with both bounds and would otherwise pass the
	// range check.
	if (!std::isfinite (value) || value < kMinZoom || value > kMaxZoom)
		return kResultFalse;
	zoom = value;
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
