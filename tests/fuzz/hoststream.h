// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A host's IBStream over a fixed run of bytes that gives out after a chosen
// number of bytes, the way a damaged file or a full disk does: reads and writes
// past that point come back short. How it reports that is chosen too.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <algorithm>
#include <cstring>
#include <vector>

class HostStream : public Steinberg::IBStream
{
public:
	enum class Shortfall
	{
		kPartial, // the call that crosses the limit moves the bytes up to it
		kNothing, // that call moves nothing
	};

	HostStream (const unsigned char* bytes, size_t size, size_t limit, Shortfall shortfall,
	            Steinberg::tresult shortResult)
	: data (bytes, bytes + size), limit (limit), shortfall (shortfall), shortResult (shortResult)
	{
	}

	const std::vector<unsigned char>& bytes () const { return data; }

	Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
	                                    Steinberg::int32* numBytesRead) override
	{
		const size_t count = transferable (numBytes, data.size ());
		if (count > 0)
			std::memcpy (buffer, data.data () + position, count);
		return finish (count, numBytes, numBytesRead);
	}

	Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
	                                     Steinberg::int32* numBytesWritten) override
	{
		const size_t count = transferable (numBytes, limit);
		if (count > 0)
		{
			if (data.size () < position + count)
				data.resize (position + count);
			std::memcpy (data.data () + position, buffer, count);
		}
		return finish (count, numBytes, numBytesWritten);
	}

	Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode,
	                                    Steinberg::int64* result) override
	{
		Steinberg::int64 base = 0;
		if (mode == kIBSeekCur)
			base = static_cast<Steinberg::int64> (position);
		else if (mode == kIBSeekEnd)
			base = static_cast<Steinberg::int64> (data.size ());
		if (pos < -base)
			return Steinberg::kInvalidArgument;
		position = static_cast<size_t> (base + pos);
		if (result)
			*result = static_cast<Steinberg::int64> (position);
		return Steinberg::kResultOk;
	}

	Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
	{
		if (pos)
			*pos = static_cast<Steinberg::int64> (position);
		return Steinberg::kResultOk;
	}

	// On the caller's stack for one call: no reference counting.
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID _iid, void** obj) override
	{
		QUERY_INTERFACE (_iid, obj, Steinberg::FUnknown::iid, Steinberg::IBStream)
		QUERY_INTERFACE (_iid, obj, Steinberg::IBStream::iid, Steinberg::IBStream)
		*obj = nullptr;
		return Steinberg::kNoInterface;
	}
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

private:
	size_t transferable (Steinberg::int32 numBytes, size_t end) const
	{
		if (numBytes <= 0)
			return 0;
		const size_t available = std::min (end, limit) > position ? std::min (end, limit) - position : 0;
		const size_t wanted = static_cast<size_t> (numBytes);
		if (wanted <= available)
			return wanted;
		return shortfall == Shortfall::kPartial ? available : 0;
	}

	Steinberg::tresult finish (size_t count, Steinberg::int32 numBytes, Steinberg::int32* moved)
	{
		position += count;
		if (moved)
			*moved = static_cast<Steinberg::int32> (count);
		return static_cast<Steinberg::int32> (count) == numBytes ? Steinberg::kResultOk : shortResult;
	}

	std::vector<unsigned char> data;
	size_t position = 0;
	size_t limit;
	Shortfall shortfall;
	Steinberg::tresult shortResult;
};
