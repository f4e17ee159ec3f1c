// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's own state, written out by hand as a host would have it
// saved (the tag "zlkE", a 32-bit version, the zoom as a double, all
// little-endian), and the zoom a controller saves now.
#pragma once

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <cstring>
#include <vector>

/** extra bytes (0xAB) follow, as a later version may append. */
inline std::vector<uint8_t> editorStateBytes (uint32_t version, double zoom, size_t extra = 0)
{
	std::vector<uint8_t> bytes {'z', 'l', 'k', 'E'};
	for (int i = 0; i < 4; ++i)
		bytes.push_back (static_cast<uint8_t> (version >> (8 * i)));
	uint64_t bits = 0;
	std::memcpy (&bits, &zoom, sizeof bits);
	for (int i = 0; i < 8; ++i)
		bytes.push_back (static_cast<uint8_t> (bits >> (8 * i)));
	bytes.insert (bytes.end (), extra, 0xAB);
	return bytes;
}

/** The zoom controller->getState saves: an empty chunk is 100 %; 0 for
    anything else but a whole state. */
inline double savedZoom (Steinberg::Vst::IEditController* controller)
{
	auto* stream = new Steinberg::MemoryStream ();
	double zoom = 0.;
	if (controller->getState (stream) == Steinberg::kResultOk)
	{
		if (stream->getSize () == 0)
			zoom = 1.;
		else if (stream->getSize () >= 16)
			std::memcpy (&zoom, stream->getData () + 8, sizeof zoom);
	}
	stream->release ();
	return zoom;
}
