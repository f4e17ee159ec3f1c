// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tests find the built bundle.
#pragma once

#include <string>

inline std::string bundlePath ()
{
	return ZELK_BUNDLE_PATH;
}
