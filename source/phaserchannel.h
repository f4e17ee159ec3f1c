// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The memory of one channel of the phaser: the glide of its swept frequency
// and the signal at the four points of its all-pass chain.
//------------------------------------------------------------------------
#pragma once

#include <cmath>

namespace Steinberg {
namespace Vst {

struct PhaserChannel
{
	// A point of the chain: its value one sample ago (p1) and two samples ago (p2).
	struct Node
	{
		double p1 = 0.;
		double p2 = 0.;
	};

	// Node 0 is the chain input (dry plus feedback), nodes 1 to 3 the outputs of
	// the three sections; node 3 is the wet signal and the feedback source.
	static constexpr int kNumNodes = 4;

	double glideIn = 0.;  // swept frequency of the previous sample, Hz
	double glideOut = 0.; // glided frequency of the previous sample, Hz
	Node chainNode[kNumNodes];

	void clear () { *this = PhaserChannel (); }

	bool isFinite () const
	{
		bool finite = std::isfinite (glideIn) && std::isfinite (glideOut);
		for (const Node& node : chainNode)
			finite = finite && std::isfinite (node.p1) && std::isfinite (node.p2);
		return finite;
	}
};

} // namespace Vst
} // namespace Steinberg
