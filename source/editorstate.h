// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The controller's own state, saved by the host beside the processor's (which
// it leaves alone): what belongs to the editor of one instance, its zoom.
// 16 bytes, little-endian: the tag "zlkE", a 32-bit version (1), the zoom as
// a double. Later versions only append, so any version reads the zoom.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/base/ibstream.h"

namespace Steinberg {
namespace Vst {

struct EditorState
{
	static constexpr uint32 kVersion = 1;
	static constexpr int32 kStreamSize = 16;
	/** The zooms a state may hold: the editor's range. */
	static constexpr double kMinZoom = 0.75;
	static constexpr double kMaxZoom = 2.5;

	double zoom = 1.;

	/** kResultFalse when the stream takes fewer bytes. */
	tresult write (IBStream* stream) const;

	/** An empty stream: kResultOk, the zoom as it was (100 % in a new
	    instance: a session from before the state; a preset, whose
	    controller part is empty, leaves the zoom alone). A stream that is
	    short, not ours, or holds a zoom outside the range: 100 %,
	    kResultFalse. Null: kInvalidArgument, nothing changed. */
	tresult read (IBStream* stream);
};

} // namespace Vst
} // namespace Steinberg
