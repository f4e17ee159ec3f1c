//------------------------------------------------------------------------
// zelk-host: a small command-line VST 3 host for trying the plug-in out.
//
//   zelk-host info BUNDLE [PRESET-FOLDER]
//       factory and class records as a host reads them, and the presets
//       installed for the plug-in (or those in PRESET-FOLDER) with their values
//   zelk-host render BUNDLE IN.wav OUT.wav [--64] [--block N] [--preset FILE]
//                    [--param Name=value]... [--automation FILE]
//       the file through the plug-in at the file's sample rate; values are
//       plain values in the parameter's units (Frequency=1200, Mix=50), set
//       over the preset's
//   zelk-host demo-input OUT.wav [SECONDS]
//       a test signal to render: noise bursts and a sawtooth chord, 48 kHz
//   zelk-host editor BUNDLE [--scale F]
//       the plug-in's editor in a window; prints every edit it makes
//   zelk-host snapshot BUNDLE OUT.png [--scale F]
//       a picture of the editor (needs an X display)
//------------------------------------------------------------------------
#include "vst3host/editorcommands.h"
#include "vst3host/module.h"
#include "vst3host/render.h"
#include "vst3host/text.h"
#include "vst3host/wavfile.h"
#include "zelk-host-presets.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using namespace Steinberg;

namespace {

int usage ()
{
	std::fprintf (stderr,
	              "usage: zelk-host info BUNDLE [PRESET-FOLDER]\n"
	              "       zelk-host render BUNDLE IN.wav OUT.wav [--64] [--block N] [--preset FILE]\n"
	              "                        [--param Name=value]... [--automation FILE]\n"
	              "       zelk-host demo-input OUT.wav [SECONDS]\n"
	              "       zelk-host editor BUNDLE [--scale F]\n"
	              "       zelk-host snapshot BUNDLE OUT.png [--scale F]\n");
	return 2;
}

int fail (const std::string& error)
{
	std::fprintf (stderr, "zelk-host: %s\n", error.c_str ());
	return 1;
}

int printInfo (const std::string& bundle, const std::string& presetFolder)
{
	std::string error;
	auto module = vst3host::Module::load (bundle, error);
	if (!module)
	{
		std::fprintf (stderr, "zelk-host: %s\n", error.c_str ());
		return 1;
	}
	IPluginFactory* factory = module->getFactory ();
	if (!factory)
	{
		std::fprintf (stderr, "zelk-host: no factory in %s\n", module->path ().c_str ());
		return 1;
	}
	PFactoryInfo info;
	factory->getFactoryInfo (&info);
	std::printf ("module:  %s\n", module->path ().c_str ());
	std::printf ("vendor:  %s\nurl:     %s\nemail:   %s\nflags:   %d\n", info.vendor, info.url,
	            info.email, info.flags);

	IPluginFactory3* factory3 = nullptr;
	factory->queryInterface (IPluginFactory3::iid, reinterpret_cast<void**> (&factory3));
	const int32 count = factory->countClasses ();
	std::printf ("classes: %d\n", count);
	for (int32 i = 0; i < count; ++i)
	{
		PClassInfo2 ci;
		IPluginFactory2* factory2 = factory3;
		if (!factory2 || factory2->getClassInfo2 (i, &ci) != kResultOk)
			continue;
		std::printf ("\nclass %d\n  cid:           %s\n  cardinality:   %d\n  category:      %s\n"
		            "  name:          %s\n  classFlags:    %u\n  subCategories: %s\n"
		            "  vendor:        %s\n  version:       %s\n  sdkVersion:    %s\n",
		            i, vst3host::tuidToHex (ci.cid).c_str (), ci.cardinality, ci.category, ci.name,
		            ci.classFlags, ci.subCategories, ci.vendor, ci.version, ci.sdkVersion);
		PClassInfoW cw;
		if (factory3->getClassInfoUnicode (i, &cw) == kResultOk)
			std::printf ("  name (UTF-16): %s\n", vst3host::utf16ToUtf8 (cw.name).c_str ());
	}
	if (factory3)
		factory3->release ();
	factory->release ();
	return printPresets (*module, bundle, presetFolder) ? 0 : 1;
}

int renderFile (int argc, char* argv[])
{
	if (argc < 5)
		return usage ();
	const std::string bundle = argv[2];
	const std::string inPath = argv[3];
	const std::string outPath = argv[4];
	vst3host::RenderOptions options;
	std::string error;
	for (int i = 5; i < argc; ++i)
	{
		const std::string arg = argv[i];
		if (arg == "--64")
			options.use64Bit = true;
		else if (arg == "--block" && i + 1 < argc)
			options.blockSize = std::atoi (argv[++i]);
		else if (arg == "--preset" && i + 1 < argc)
			options.preset = argv[++i];
		else if (arg == "--param" && i + 1 < argc)
		{
			vst3host::ParamSetting setting;
			if (!vst3host::parseParamSetting (argv[++i], setting, error))
				return fail (error);
			options.params.push_back (setting);
		}
		else if (arg == "--automation" && i + 1 < argc)
		{
			if (!vst3host::readAutomationFile (argv[++i], options.automation, error))
				return fail (error);
		}
		else
			return usage ();
	}
	if (options.blockSize < 1)
		return fail ("the block size must be at least 1");

	vst3host::StereoAudio input, output;
	if (!vst3host::readAudioFile (inPath, input, error))
		return fail (error);
	auto module = vst3host::Module::load (bundle, error);
	if (!module)
		return fail (error);
	if (!vst3host::render (*module, input, output, options, error))
		return fail (error);
	if (!vst3host::writeAudioFile (outPath, output, error))
		return fail (error);

	double peak = 0.0;
	for (size_t i = 0; i < output.frames (); ++i)
		peak = std::max (peak, std::max (std::fabs (output.left[i]), std::fabs (output.right[i])));
	std::printf ("rendered %zu frames at %g Hz (%s) to %s, peak %.1f dBFS\n", output.frames (),
	            output.sampleRate, options.use64Bit ? "64-bit" : "32-bit", outPath.c_str (),
	            20.0 * std::log10 (std::max (peak, 1e-12)));
	return 0;
}

int writeDemoInput (const std::string& path, double seconds)
{
	vst3host::StereoAudio audio;
	audio.sampleRate = 48000.0;
	const size_t frames = static_cast<size_t> (seconds * audio.sampleRate);
	audio.left.resize (frames);
	audio.right.resize (frames);
	std::mt19937 random (1);
	std::uniform_real_distribution<double> noise (-1.0, 1.0);
	const double chord[] = {110.0, 138.59, 164.81};
	for (size_t i = 0; i < frames; ++i)
	{
		const double t = static_cast<double> (i) / audio.sampleRate;
		// Noise for the first half, then a sawtooth chord: both show the sweep well.
		double x = 0.0;
		if (t < seconds / 2)
			x = 0.25 * noise (random);
		else
			for (double f : chord)
				x += 0.12 * (2.0 * (t * f - std::floor (t * f + 0.5)));
		audio.left[i] = x;
		audio.right[i] = x;
	}
	std::string error;
	if (!vst3host::writeAudioFile (path, audio, error))
		return fail (error);
	std::printf ("wrote %s (%.1f s)\n", path.c_str (), seconds);
	return 0;
}

} // namespace

int main (int argc, char* argv[])
{
	if ((argc == 3 || argc == 4) && std::strcmp (argv[1], "info") == 0)
		return printInfo (argv[2], argc == 4 ? argv[3] : "");
	if (argc >= 2 && std::strcmp (argv[1], "render") == 0)
		return renderFile (argc, argv);
	if ((argc == 3 || argc == 4) && std::strcmp (argv[1], "demo-input") == 0)
		return writeDemoInput (argv[2], argc == 4 ? std::atof (argv[3]) : 6.0);
	if (argc >= 2 && std::strcmp (argv[1], "editor") == 0)
		return vst3host::editorCommand (argc, argv);
	if (argc >= 2 && std::strcmp (argv[1], "snapshot") == 0)
		return vst3host::snapshotCommand (argc, argv);
	return usage ();
}
