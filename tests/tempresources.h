// SPDX-License-Identifier: GPL-3.0-or-later
// A resources folder of a test's own: files written into a fresh temporary
// folder that is the editor library's resources folder while it lives.
#pragma once

#include "vstgui/lib/platform/platformfactory.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

class TempResources
{
public:
	TempResources ()
	{
		static std::atomic<int> counter {0};
		// Unique across test programs running at once, and within one.
		const auto stamp = std::chrono::steady_clock::now ().time_since_epoch ().count ();
		folder = std::filesystem::temp_directory_path () /
		         ("zelk-resources-" + std::to_string (stamp) + "-" + std::to_string (counter++));
		std::filesystem::remove_all (folder);
		std::filesystem::create_directories (folder);
		VSTGUI::getPlatformFactory ().setResourceBasePath (folder.u8string ());
	}
	~TempResources ()
	{
		VSTGUI::getPlatformFactory ().setResourceBasePath ("");
		std::error_code ignored;
		std::filesystem::remove_all (folder, ignored);
	}
	TempResources (const TempResources&) = delete;
	TempResources& operator= (const TempResources&) = delete;

	void write (const std::string& name, const std::string& bytes) const
	{
		std::ofstream out (folder / name, std::ios::binary);
		out.write (bytes.data (), static_cast<std::streamsize> (bytes.size ()));
	}
	const std::filesystem::path& path () const { return folder; }

private:
	std::filesystem::path folder;
};
