// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Hands a value from one thread to another without a lock and without ever
// making either side wait: three slots, one owned by the writer, one by the
// reader and one in the middle, swapped through a single atomic index. The
// reader always gets a whole value, the newest one written; older ones that
// it never picked up are dropped.
//------------------------------------------------------------------------
#pragma once

#include <atomic>
#include <cstdint>

namespace Steinberg {
namespace Vst {

template <typename T>
class TripleBuffer
{
public:
	/** Writer side: publishes a copy of value. */
	void write (const T& value)
	{
		writeSlot () = value;
		publish ();
	}

	/** Writer side: the slot the next publish hands over, to be filled in
	    place (every field: it holds an older value). */
	T& writeSlot () { return slots[back]; }

	/** Writer side: publishes what writeSlot holds. */
	void publish () { back = middle.exchange (back | kFresh, std::memory_order_acq_rel) & kIndexMask; }

	/** Reader side: takes the newest published value if there is one the reader
	    has not taken yet. Returns whether current () changed. */
	bool update ()
	{
		// Only the reader clears the fresh mark, so it cannot vanish before the exchange.
		if ((middle.load (std::memory_order_acquire) & kFresh) == 0)
			return false;
		front = middle.exchange (front, std::memory_order_acq_rel) & kIndexMask;
		return true;
	}

	/** Reader side: the value taken by the last successful update (or T's default). */
	const T& current () const { return slots[front]; }

private:
	static constexpr uint8_t kIndexMask = 0x3;
	static constexpr uint8_t kFresh = 0x4;
	static_assert (std::atomic<uint8_t>::is_always_lock_free, "the hand-over must not lock");

	T slots[3] {};
	std::atomic<uint8_t> middle {1};
	uint8_t back = 0;  // the writer's slot
	uint8_t front = 2; // the reader's slot
};

} // namespace Vst
} // namespace Steinberg
