// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's snapshots in the built bundle: named as hosts look for them
// (the processor's class id, as the module info spells it), nothing else in
// their folder, and each exactly the size of the editor the bundle's module
// opens, at 1x and at 2x.
#include "bundle.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using namespace Steinberg;

namespace fs = std::filesystem;

namespace {

const std::string kProcessorClassId = "31926CCEF10C46EB1653C89022A15105";

struct PngSize
{
	bool valid {false};
	uint32_t width {0};
	uint32_t height {0};
};

/** Width and height from a PNG file's header chunk. */
PngSize readPngSize (const fs::path& path)
{
	std::ifstream in (path, std::ios::binary);
	unsigned char header[24] {};
	if (!in.read (reinterpret_cast<char*> (header), sizeof (header)))
		return {};
	const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	if (!std::equal (signature, signature + 8, header) || std::string (header + 12, header + 16) != "IHDR")
		return {};
	auto bigEndian = [&] (int at) {
		return (uint32_t (header[at]) << 24) | (uint32_t (header[at + 1]) << 16) |
		       (uint32_t (header[at + 2]) << 8) | uint32_t (header[at + 3]);
	};
	return {true, bigEndian (16), bigEndian (20)};
}

/** The editor's size in pixels as the bundle's module gives it to a host, at
    a scale factor. */
ViewRect editorSize (float scale)
{
	std::string error;
	auto module = vst3host::Module::load (bundlePath (), error);
	EXPECT_TRUE (module) << error;
	if (!module)
		return {};
	auto plugin = vst3host::Plugin::create (*module, error);
	EXPECT_TRUE (plugin) << error;
	if (!plugin)
		return {};
	IPtr<Vst::IEditController> controller = plugin->createController ();
	ViewRect size;
	{
		IPtr<IPlugView> view = owned (controller->createView (Vst::ViewType::kEditor));
		EXPECT_TRUE (view);
		if (view)
		{
			if (scale != 1.f)
			{
				FUnknownPtr<IPlugViewContentScaleSupport> scaling (view);
				EXPECT_TRUE (scaling && scaling->setContentScaleFactor (scale) == kResultTrue);
			}
			view->getSize (&size);
		}
	}
	controller->terminate ();
	return size;
}

TEST (SnapshotsTest, NamedForTheProcessorAndSizedAsTheEditor)
{
	const fs::path folder = fs::path (bundlePath ()) / "Contents" / "Resources" / "Snapshots";
	const struct
	{
		std::string name;
		float scale;
	} snapshots[] = {
	    {kProcessorClassId + "_snapshot.png", 1.f},
	    {kProcessorClassId + "_snapshot_2.0x.png", 2.f},
	};

	std::set<std::string> expected, found;
	for (const auto& snapshot : snapshots)
		expected.insert (snapshot.name);
	std::error_code ec;
	for (const auto& entry : fs::directory_iterator (folder, ec))
		found.insert (entry.path ().filename ().u8string ());
	EXPECT_FALSE (ec) << folder.u8string () << ": " << ec.message ();
	EXPECT_EQ (found, expected);

	for (const auto& snapshot : snapshots)
	{
		SCOPED_TRACE (snapshot.name);
		const ViewRect size = editorSize (snapshot.scale);
		ASSERT_GT (size.getWidth (), 0);
		const PngSize png = readPngSize (folder / snapshot.name);
		ASSERT_TRUE (png.valid);
		EXPECT_EQ (png.width, static_cast<uint32_t> (size.getWidth ()));
		EXPECT_EQ (png.height, static_cast<uint32_t> (size.getHeight ()));
	}
}

} // namespace
