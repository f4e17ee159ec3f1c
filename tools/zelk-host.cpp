// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-host: a small command-line VST 3 host for trying the plug-in out.
//
// Each command is a function with its help text just above it, and one line
// in `commands` at the end of the file. "zelk-host --help" lists the commands,
// "zelk-host COMMAND --help" prints a command's help.
//------------------------------------------------------------------------
#include "vst3host/editorcommands.h"
#include "vst3host/module.h"
#include "vst3host/render.h"
#include "vst3host/text.h"
#include "vst3host/wavfile.h"

#include "zelk-host-presets.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <unistd.h>

using namespace Steinberg;

namespace {

int fail (const std::string& error)
{
	std::fprintf (stderr, "zelk-host: %s\n", error.c_str ());
	return 1;
}

// Wrong arguments: the command's usage lines (its help up to the first blank line).
int usageError (const char* help)
{
	const char* end = std::strstr (help, "\n\n");
	std::fwrite (help, 1, end ? static_cast<size_t> (end - help + 1) : std::strlen (help), stderr);
	return 2;
}

//------------------------------------------------------------------------
const char* const infoHelp =
	"usage: zelk-host info BUNDLE [PRESET-FOLDER]\n"
	"\n"
	"Loads the bundle the way a DAW does and prints the factory record and the\n"
	"class records a host reads from it, then the presets installed for the\n"
	"plug-in (or those in PRESET-FOLDER) with their values.\n";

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

int infoCommand (int argc, char* argv[])
{
	if (argc != 3 && argc != 4)
		return usageError (infoHelp);
	return printInfo (argv[2], argc == 4 ? argv[3] : "");
}

//------------------------------------------------------------------------
const char* const renderHelp =
	"usage: zelk-host render BUNDLE IN.wav OUT.wav [--64] [--block N]\n"
	"                        [--preset FILE] [--param Name=value]...\n"
	"                        [--automation FILE]\n"
	"\n"
	"Processes IN.wav through the plug-in at the file's sample rate and writes\n"
	"OUT.wav in the same format.\n"
	"\n"
	"  --64                64-bit samples (32-bit otherwise)\n"
	"  --block N           block size in frames (512 otherwise)\n"
	"  --preset FILE       start from a .vstpreset; --param values apply over it\n"
	"  --param Name=value  a parameter by name, in the plain value and units\n"
	"                      its text shows (Frequency=1200, Mix=50), from the\n"
	"                      first sample on; may be given more than once\n"
	"  --automation FILE   parameter changes, one \"seconds name value\" a line;\n"
	"                      '#' starts a comment\n"
	"\n"
	"On a terminal, rendering a minute of audio or more shows its progress.\n";

// Progress on the terminal for long files, at most ten updates a second;
// nothing when stderr is not a terminal, so pipes and logs stay clean.
class RenderProgress
{
public:
	static constexpr double kLongFileSeconds = 60.0;

	explicit RenderProgress (const vst3host::StereoAudio& input)
	: sampleRate (input.sampleRate),
	  shown (isatty (STDERR_FILENO) && input.frames () >= kLongFileSeconds * input.sampleRate)
	{
	}

	~RenderProgress ()
	{
		if (shown)
			std::fprintf (stderr, "\r%*s\r", static_cast<int> (width), "");
	}

	void update (int64_t done, int64_t total)
	{
		if (!shown)
			return;
		const auto now = std::chrono::steady_clock::now ();
		if (done < total && now - last < std::chrono::milliseconds (100))
			return;
		last = now;
		const int n = std::fprintf (stderr, "\rrendering %3d%%  %.0f of %.0f s",
		                            static_cast<int> (100 * done / std::max<int64_t> (total, 1)),
		                            done / sampleRate, total / sampleRate);
		width = std::max (width, static_cast<size_t> (std::max (n, 0)));
		std::fflush (stderr);
	}

private:
	const double sampleRate;
	const bool shown;
	size_t width = 0;
	std::chrono::steady_clock::time_point last {};
};

int renderFile (int argc, char* argv[])
{
	if (argc < 5)
		return usageError (renderHelp);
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
			return usageError (renderHelp);
	}
	if (options.blockSize < 1)
		return fail ("the block size must be at least 1");

	vst3host::StereoAudio input, output;
	if (!vst3host::readAudioFile (inPath, input, error))
		return fail (error);
	auto module = vst3host::Module::load (bundle, error);
	if (!module)
		return fail (error);
	{
		RenderProgress progress (input);
		options.progress = [&progress] (int64_t done, int64_t total) { progress.update (done, total); };
		if (!vst3host::render (*module, input, output, options, error))
			return fail (error);
	}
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

//------------------------------------------------------------------------
const char* const demoInputHelp =
	"usage: zelk-host demo-input OUT.wav [SECONDS]\n"
	"\n"
	"Writes a test signal to render: noise for the first half, then a sawtooth\n"
	"chord; 48 kHz, 16-bit, the same on both channels, 6 seconds unless given.\n";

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

int demoInputCommand (int argc, char* argv[])
{
	if (argc != 3 && argc != 4)
		return usageError (demoInputHelp);
	return writeDemoInput (argv[2], argc == 4 ? std::atof (argv[3]) : 6.0);
}

//------------------------------------------------------------------------
struct Command
{
	const char* name;
	const char* summary; // one line in the list of commands
	const char* help;
	int (*run) (int argc, char* argv[]);
};

const Command commands[] = {
	{"info", "factory and class records as a host reads them", infoHelp, infoCommand},
	{"render", "an audio file through the plug-in", renderHelp, renderFile},
	{"demo-input", "a test signal to render", demoInputHelp, demoInputCommand},
	{"editor", "the plug-in's editor in a window; prints every edit it makes",
	 vst3host::editorHelp, vst3host::editorCommand},
	{"snapshot", "a picture of the editor (needs a display)", vst3host::snapshotHelp,
	 vst3host::snapshotCommand},
};

void printCommands (FILE* out)
{
	std::fprintf (out, "usage: zelk-host COMMAND [ARGUMENTS]\n\n"
	                   "A small VST 3 host for trying the plug-in out.\n\ncommands:\n");
	for (const Command& command : commands)
		std::fprintf (out, "  %-12s %s\n", command.name, command.summary);
	std::fprintf (out, "\n\"zelk-host COMMAND --help\" describes a command.\n");
}

bool isHelp (const char* arg)
{
	return std::strcmp (arg, "--help") == 0 || std::strcmp (arg, "-h") == 0;
}

const Command* findCommand (const char* name)
{
	for (const Command& command : commands)
		if (std::strcmp (name, command.name) == 0)
			return &command;
	return nullptr;
}

} // namespace

int main (int argc, char* argv[])
{
	// "zelk-host --help", "zelk-host help COMMAND", "zelk-host COMMAND ... --help"
	bool help = argc >= 2 && (isHelp (argv[1]) || std::strcmp (argv[1], "help") == 0);
	if (help && argc == 2)
	{
		printCommands (stdout);
		return 0;
	}
	const char* name = argc >= 2 ? argv[help ? 2 : 1] : nullptr;
	const Command* command = name ? findCommand (name) : nullptr;
	if (!command)
	{
		if (name)
			std::fprintf (stderr, "zelk-host: no command \"%s\"\n\n", name);
		printCommands (stderr);
		return 2;
	}
	for (int i = 2; i < argc; ++i)
		help = help || isHelp (argv[i]);
	if (help)
	{
		std::fputs (command->help, stdout);
		return 0;
	}
	return command->run (argc, argv);
}
