// SPDX-License-Identifier: GPL-3.0-or-later
// The host tool's offline rendering: parameters by name and plain value,
// automation files, and a whole signal through the built bundle.
#include "bundle.h"
#include "vst3host/module.h"
#include "vst3host/render.h"
#include "vst3host/wavfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

using namespace vst3host;

TEST (RenderOptionsTest, ParamSettings)
{
	struct Case
	{
		const char* text;
		bool ok;
		const char* name;
		double plain;
	};
	// Two settings parse, one with a negative value; an empty value, an empty name, no '=' at all
	// or a value that is not a number each fail.
	const Case cases[] = {
	    {"Frequency=1200", true, "Frequency", 1200.0},
	    {"level=-6.5", true, "level", -6.5},
	    {"Mix=", false, "", 0.0},
	    {"=3", false, "", 0.0},
	    {"Rate", false, "", 0.0},
	    {"Rate=fast", false, "", 0.0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.text);
		ParamSetting setting;
		std::string error;
		// ASSERT stops this case on a wrong verdict before its fields are compared, and prints the
		// parser's message.
		ASSERT_EQ (parseParamSetting (c.text, setting, error), c.ok) << error;
		if (c.ok)
		{
			EXPECT_EQ (setting.name, c.name);
			EXPECT_EQ (setting.plain, c.plain);
		}
		else
			EXPECT_FALSE (error.empty ());
	}
}

TEST (RenderOptionsTest, AutomationFile)
{
	const std::string path = testing::TempDir () + "automation.txt";
	{
		std::ofstream file (path);
		// The comment line, the blank line, the leading spaces and the trailing "# on" are all
		// skipped, leaving exactly two points.
		file << "# seconds name value\n\n0.5 Rate 1.5\n  2 Bypass 1   # on\n";
	}
	std::vector<AutomationPoint> points;
	std::string error;
	ASSERT_TRUE (readAutomationFile (path, points, error)) << error;
	ASSERT_EQ (points.size (), 2u);
	EXPECT_EQ (points[0].seconds, 0.5);
	EXPECT_EQ (points[0].setting.name, "Rate");
	EXPECT_EQ (points[0].setting.plain, 1.5);
	EXPECT_EQ (points[1].setting.name, "Bypass");

	{
		std::ofstream file (path);
		file << "0.5 Rate\n";
	}
	points.clear ();
	EXPECT_FALSE (readAutomationFile (path, points, error));
	EXPECT_NE (error.find (":1:"), std::string::npos) << error;
	// A file that does not exist fails too.
	EXPECT_FALSE (readAutomationFile (path + ".missing", points, error));
	std::remove (path.c_str ());
}

class RenderTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		std::string error;
		module = Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
		input.sampleRate = 48000.0;
		// 4800 frames at 48 kHz is 0.1 s; the channels differ in amplitude and frequency, so a
		// swapped channel would show.
		for (int i = 0; i < 4800; ++i)
		{
			input.left.push_back (0.5 * std::sin (i * 0.05));
			input.right.push_back (0.25 * std::sin (i * 0.031));
		}
	}

	std::unique_ptr<Module> module;
	StereoAudio input;
};

TEST_F (RenderTest, BypassByNameCopiesTheSignal)
{
	for (const bool use64 : {false, true})
	{
		SCOPED_TRACE (use64);
		RenderOptions options;
		options.use64Bit = use64;
		options.blockSize = 100;
		// Lower case here and "Bypass" in the automation test both name the parameter.
		options.params.push_back ({"bypass", 1.0});
		StereoAudio output;
		std::string error;
		ASSERT_TRUE (render (*module, input, output, options, error)) << error;
		ASSERT_EQ (output.frames (), input.frames ());
		for (size_t i = 0; i < input.frames (); ++i)
		{
			// 32-bit processing sees the signal as floats.
			const double l = use64 ? input.left[i] : static_cast<float> (input.left[i]);
			const double r = use64 ? input.right[i] : static_cast<float> (input.right[i]);
			// Equality is exact: bypass must hand the samples through unchanged.
			ASSERT_EQ (output.left[i], l) << i;
			ASSERT_EQ (output.right[i], r) << i;
		}
	}
}

TEST_F (RenderTest, AutomationTakesEffectAtItsTime)
{
	// Bypass switches on at 50 ms: from the block holding that time on, output is input.
	RenderOptions options;
	options.use64Bit = true;
	// 0.05 s at 48 kHz is frame 2400, exactly the start of block 10 (2400 / 240), so the switch
	// lands on a block boundary.
	options.blockSize = 240; // 5 ms
	options.automation.push_back ({0.05, {"Bypass", 1.0}});
	StereoAudio output;
	std::string error;
	ASSERT_TRUE (render (*module, input, output, options, error)) << error;
	bool phasedBefore = false;
	// At least one sample before the switch must differ, showing the effect was working before
	// bypass took over.
	for (size_t i = 0; i < 2400; ++i)
		phasedBefore |= output.left[i] != input.left[i];
	EXPECT_TRUE (phasedBefore);
	for (size_t i = 2400; i < input.frames (); ++i)
		ASSERT_EQ (output.left[i], input.left[i]) << i;
}

TEST_F (RenderTest, UnknownParameterIsAnError)
{
	RenderOptions options;
	options.params.push_back ({"Resonance", 1.0});
	StereoAudio output;
	std::string error;
	EXPECT_FALSE (render (*module, input, output, options, error));
	// The message must name the parameter that was not found.
	EXPECT_NE (error.find ("Resonance"), std::string::npos);
}
