// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// VST 3 preset files.
//------------------------------------------------------------------------
#include "vst3host/presetfile.h"

#include "vst3host/plugin.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

namespace {

const char* const kExtension = ".vstpreset";

// A memory stream that releases itself when it goes out of scope.
struct StreamHolder
{
	MemoryStream* stream = new MemoryStream ();
	~StreamHolder () { stream->release (); }
};

} // namespace

//------------------------------------------------------------------------
bool savePresetFile (const std::string& path, const Plugin& plugin, IEditController* controller,
                     std::string& error)
{
	StreamHolder memory;
	if (!PresetFile::savePreset (memory.stream, FUID::fromTUID (plugin.classId ()), plugin.component (),
	                             controller))
	{
		error = "the plug-in's state could not be saved";
		return false;
	}
	int64 size = 0;
	memory.stream->seek (0, IBStream::kIBSeekEnd, &size);
	std::ofstream file (std::filesystem::u8path (path), std::ios::binary | std::ios::trunc);
	file.write (memory.stream->getData (), static_cast<std::streamsize> (size));
	file.close ();
	if (!file)
	{
		error = "cannot write " + path;
		return false;
	}
	return true;
}

//------------------------------------------------------------------------
bool loadPresetFile (const std::string& path, const Plugin& plugin, IEditController* controller,
                     std::string& error)
{
	std::ifstream file (std::filesystem::u8path (path), std::ios::binary);
	if (!file)
	{
		error = "cannot read " + path;
		return false;
	}
	const std::string bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
	StreamHolder memory;
	int32 written = 0;
	if (!bytes.empty ())
		memory.stream->write (const_cast<char*> (bytes.data ()), static_cast<int32> (bytes.size ()), &written);
	memory.stream->seek (0, IBStream::kIBSeekSet, nullptr);

	const FUID classId = FUID::fromTUID (plugin.classId ());
	{
		PresetFile check (memory.stream);
		if (!check.readChunkList ())
		{
			error = path + " is not a VST 3 preset file";
			return false;
		}
		if (check.getClassID () != classId)
		{
			char8 text[33] = {};
			check.getClassID ().toString (text);
			error = path + " is a preset of another plug-in (class " + text + ")";
			return false;
		}
		if (!check.contains (kComponentState))
		{
			error = path + " holds no processor state";
			return false;
		}
	}
	if (!PresetFile::loadPreset (memory.stream, classId, plugin.component (), controller))
	{
		error = "the plug-in refused the state in " + path;
		return false;
	}
	return true;
}

//------------------------------------------------------------------------
std::string presetName (const std::string& path)
{
	std::string name = std::filesystem::u8path (path).filename ().u8string ();
	const std::string extension = kExtension;
	if (name.size () > extension.size () &&
	    name.compare (name.size () - extension.size (), extension.size (), extension) == 0)
		name.erase (name.size () - extension.size ());
	return name;
}

//------------------------------------------------------------------------
std::vector<std::string> listPresetFiles (const std::string& folder)
{
	namespace fs = std::filesystem;
	std::vector<std::string> files;
	std::error_code ec;
	for (fs::directory_iterator it (fs::u8path (folder), ec); !ec && it != fs::directory_iterator ();
	     it.increment (ec))
	{
		if (it->path ().extension () == kExtension && it->is_regular_file (ec))
			files.push_back (it->path ().u8string ());
	}
	std::sort (files.begin (), files.end ());
	return files;
}

//------------------------------------------------------------------------
std::string presetFolderName (const std::string& name)
{
	std::string result = name;
	for (char& c : result)
		if (std::string ("\\*?/:<>|").find (c) != std::string::npos)
			c = '_';
	return result;
}

} // namespace vst3host
