// SPDX-License-Identifier: GPL-3.0-or-later
// The real module's editor through the built bundle, the way a host opens
// it: the controller the processor names makes the view "editor", which
// reads the bundle's own plug.uidesc and attaches offscreen.
#include "bundle.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

using namespace Steinberg;

namespace {

// The offscreen platform type of our editor library (vst3editor.h).
const FIDString kOffscreen = "VSTGUIOffscreen";

class EditorBundleTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		std::string error;
		module = vst3host::Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
		plugin = vst3host::Plugin::create (*module, error);
		ASSERT_TRUE (plugin) << error;
		controller = plugin->createController ();
		ASSERT_TRUE (controller);
	}
	void TearDown () override
	{
		if (controller)
			controller->terminate ();
		controller = nullptr;
		plugin.reset ();
		module.reset ();
	}

	std::unique_ptr<vst3host::Module> module;
	std::unique_ptr<vst3host::Plugin> plugin;
	IPtr<Vst::IEditController> controller;
};

TEST_F (EditorBundleTest, EditorOpensOffscreen)
{
	EXPECT_EQ (controller->createView ("other"), nullptr);
	for (int round = 0; round < 2; ++round) // every editor reads the file anew
	{
		SCOPED_TRACE (round);
		IPtr<IPlugView> view = owned (controller->createView (Vst::ViewType::kEditor));
		ASSERT_TRUE (view);
		EXPECT_EQ (view->isPlatformTypeSupported (kOffscreen), kResultTrue);
		FUnknownPtr<IPlugViewContentScaleSupport> scaling (view);
		EXPECT_TRUE (scaling);

		// The bundle's description gives the editor its size.
		ViewRect size;
		ASSERT_EQ (view->getSize (&size), kResultTrue);
		EXPECT_GT (size.getWidth (), 0);
		EXPECT_GT (size.getHeight (), 0);

		ASSERT_EQ (view->attached (nullptr, kOffscreen), kResultOk);
		if (round == 1 && scaling)
		{
			EXPECT_EQ (scaling->setContentScaleFactor (2.f), kResultTrue);
			ViewRect scaled;
			view->getSize (&scaled);
			EXPECT_EQ (scaled.getWidth (), 2 * size.getWidth ());
		}
		EXPECT_EQ (view->removed (), kResultOk);
	}
}

TEST_F (EditorBundleTest, TwoEditorsAtOnce)
{
	IPtr<IPlugView> first = owned (controller->createView (Vst::ViewType::kEditor));
	IPtr<IPlugView> second = owned (controller->createView (Vst::ViewType::kEditor));
	ASSERT_TRUE (first && second);
	ASSERT_EQ (first->attached (nullptr, kOffscreen), kResultOk);
	ASSERT_EQ (second->attached (nullptr, kOffscreen), kResultOk);
	EXPECT_EQ (first->removed (), kResultOk);
	first = nullptr;
	// The other keeps working after the first is gone.
	controller->setParamNormalized (0, 0.2);
	ViewRect size;
	EXPECT_EQ (second->getSize (&size), kResultTrue);
	EXPECT_EQ (second->removed (), kResultOk);
}

} // namespace
