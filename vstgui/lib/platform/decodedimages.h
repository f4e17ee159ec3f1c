// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Decoded images by their file's bytes, shared by every editor of the
// process (each instance's editor, and each reopening, draws the same few
// images): decoding is most of the cost of opening an editor, at 2x by far,
// and the pixels are held once rather than once per open editor. They stay
// for the life of the process, as a host keeps the module loaded while it may
// open the editor again. Images are only ever a source to draw from.
//------------------------------------------------------------------------
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace VSTGUI {

/** Image: a counted reference to a platform's decoded pixels, empty when
    default-made. */
template <typename Image>
class DecodedImages
{
public:
	static DecodedImages& instance ()
	{
		// Never destroyed: a bitmap may outlive the statics of the module.
		static auto* images = new DecodedImages;
		return *images;
	}

	// A file by its length and a 64-bit hash of its bytes: a copy of each
	// file as the key cost more than the hash (fresh memory) and stayed.
	using Key = std::pair<size_t, size_t>;
	static Key keyOf (const void* data, size_t size)
	{
		return {size, std::hash<std::string_view> {}(std::string_view (static_cast<const char*> (data), size))};
	}

	/** The image decoded from the file of that key, or an empty one. */
	Image find (const Key& key)
	{
		std::lock_guard<std::mutex> lock (mutex);
		const auto found = images.find (key);
		return found == images.end () ? Image () : found->second;
	}

	/** Keeps image, decoded from the file of that key (the first one stays). */
	void add (const Key& key, const Image& image)
	{
		std::lock_guard<std::mutex> lock (mutex);
		Image& entry = images[key];
		if (!entry)
			entry = image;
	}

private:
	std::mutex mutex;
	std::map<Key, Image> images;
};

} // namespace VSTGUI
