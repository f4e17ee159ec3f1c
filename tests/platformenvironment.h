// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// For tests that draw with the editor library alone (no module to start
// it), on Windows: the platform's factory made and ended as a module does, so its
// drawing factories and windows are released before the process ends
// rather than left to the system's exit (under Wine that exit was now and
// then killed with them still alive).
//------------------------------------------------------------------------
#pragma once

#include "vstgui/lib/platform/platformfactory.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
namespace {

struct PlatformEnvironment : ::testing::Environment
{
	void SetUp () override { VSTGUI::initPlatform (nullptr); }
	void TearDown () override { VSTGUI::exitPlatform (); }
};
const auto* const platformEnvironment = ::testing::AddGlobalTestEnvironment (new PlatformEnvironment);

} // namespace
#endif
