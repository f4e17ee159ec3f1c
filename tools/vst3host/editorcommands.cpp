// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-host's editor subcommands.
//------------------------------------------------------------------------
#include "vst3host/editorcommands.h"

#include "vst3host/player.h"
#include "vst3host/wavfile.h"

#if defined(_WIN32)
#include "vst3host/win32/editorhost.h"
#include <atomic>
#else
#include "vst3host/editorhost.h"
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace vst3host {

namespace {


//------------------------------------------------------------------------
int fail (const std::string& error)
{
	std::fprintf (stderr, "zelk-host: %s\n", error.c_str ());
	return 1;
}

//------------------------------------------------------------------------
struct EditorArguments
{
	std::vector<std::string> positionals;
	double scale = 1.0;
	std::string play;
	long frames = 0;
};

// BUNDLE [OUT] [--scale F] [--play FILE] [--frames N]: the arguments after
// the subcommand; --frames only where allowFrames.
bool parseArguments (int argc, char* argv[], size_t positionals, EditorArguments& args, bool allowFrames)
{
	for (int i = 2; i < argc; ++i)
	{
		if (std::strcmp (argv[i], "--scale") == 0 && i + 1 < argc)
		{
			char* end = nullptr;
			args.scale = std::strtod (argv[++i], &end);
			if (*end != '\0' || !(args.scale >= 0.5 && args.scale <= 4.0))
				return false;
		}
		else if (std::strcmp (argv[i], "--play") == 0 && i + 1 < argc)
			args.play = argv[++i];
		else if (allowFrames && std::strcmp (argv[i], "--frames") == 0 && i + 1 < argc)
		{
			char* end = nullptr;
			args.frames = std::strtol (argv[++i], &end, 10);
			if (*end != '\0' || args.frames < 1 || args.frames > 1000)
				return false;
		}
		else if (argv[i][0] == '-')
			return false;
		else
			args.positionals.push_back (argv[i]);
	}
	return args.positionals.size () == positionals && (args.frames == 0 || !args.play.empty ());
}

//------------------------------------------------------------------------
int usage ()
{
	std::fprintf (stderr, "usage: zelk-host editor BUNDLE [--scale F] [--play FILE]\n"
	                      "       zelk-host snapshot BUNDLE OUT.png [--scale F] [--play FILE [--frames N]]\n");
	return 2;
}

//------------------------------------------------------------------------
// The editor of the bundle named first, in a window of ours; the module is
// kept for as long as the editor lives.
struct OpenedEditor
{
	EditorArguments args;
	std::unique_ptr<Module> module;
	std::unique_ptr<EditorHost> host;
	std::unique_ptr<Player> player; // goes before the host
};

// Reads the arguments into editor.args and options.scale, then opens the
// editor, and with --play starts playing; 0 when it is open, else the exit code.
int openEditor (int argc, char* argv[], size_t positionals, bool allowFrames, EditorHost::Options& options,
                OpenedEditor& editor)
{
	if (!parseArguments (argc, argv, positionals, editor.args, allowFrames))
		return usage ();
	options.scale = editor.args.scale;
	std::string error;
	StereoAudio audio;
	if (!editor.args.play.empty () && !readAudioFile (editor.args.play, audio, error))
		return fail (error);
	editor.module = Module::load (editor.args.positionals[0], error);
	if (!editor.module)
		return fail (error);
	editor.host = EditorHost::open (*editor.module, options, error);
	if (!editor.host)
		return fail (error);
	if (!editor.args.play.empty ())
	{
		editor.player = Player::start (editor.host->processor (), std::move (audio), error);
		if (!editor.player)
			return fail (error);
		Player* player = editor.player.get ();
		editor.host->componentHandler ().setPerformListener (
		    [player] (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) {
			    player->setParameter (id, value);
		    });
	}
	return 0;
}

//------------------------------------------------------------------------
#if defined(_WIN32)
std::atomic<bool> interrupted {false};

BOOL WINAPI onConsoleEvent (DWORD)
{
	// Runs on a thread of its own: the message loop sees the flag.
	interrupted = true;
	return TRUE;
}

// Handles the editor's messages until its window is closed or Ctrl+C.
int runUntilClosed (EditorHost& host)
{
	SetConsoleCtrlHandler (onConsoleEvent, TRUE);
	while (!interrupted && !host.closeRequested ())
		host.runFor (std::chrono::milliseconds (100));
	SetConsoleCtrlHandler (onConsoleEvent, FALSE);
	return 0;
}
#else
int signalPipe[2] = {-1, -1};

void onSignal (int)
{
	const char byte = 1;
	// Nothing else is safe in a signal handler; the run loop sees the pipe.
	[[maybe_unused]] ssize_t written = ::write (signalPipe[1], &byte, 1);
}

// Runs the host's loop until the editor's window is closed, SIGINT or SIGTERM.
int runUntilClosed (EditorHost& host)
{
	if (::pipe2 (signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
		return fail ("cannot make a pipe for the signals");
	bool quit = false;
	host.runLoop ().addHostHandler (signalPipe[0], [&quit] {
		char bytes[16];
		while (::read (signalPipe[0], bytes, sizeof (bytes)) > 0)
			quit = true;
	});
	struct sigaction action {};
	action.sa_handler = onSignal;
	sigemptyset (&action.sa_mask);
	sigaction (SIGINT, &action, nullptr);
	sigaction (SIGTERM, &action, nullptr);

	while (!quit && !host.closeRequested ())
		host.runLoop ().runOnce (std::chrono::milliseconds (500));
	host.runLoop ().removeHostHandler (signalPipe[0]);
	return 0;
}
#endif

} // namespace

//------------------------------------------------------------------------
int editorCommand (int argc, char* argv[])
{
	EditorHost::Options options;
	options.editLog = stdout;
	OpenedEditor editor;
	if (const int result = openEditor (argc, argv, 1, false, options, editor))
		return result;
	auto& host = editor.host;
	if (host->scale () != options.scale)
		std::fprintf (stderr, "zelk-host: the editor does not scale; shown at 1x\n");

	std::printf ("editor open (%d x %d); close the window or press Ctrl+C to quit\n",
	             host->viewSize ().getWidth (), host->viewSize ().getHeight ());
	std::fflush (stdout);
	const int result = runUntilClosed (*host);
	editor.player.reset ();
	host.reset ();
	return result;
}

//------------------------------------------------------------------------
int snapshotCommand (int argc, char* argv[])
{
	EditorHost::Options options;
	options.forCapture = true;
	OpenedEditor editor;
	if (const int result = openEditor (argc, argv, 2, true, options, editor))
		return result;
	auto& host = editor.host;
	const std::string& outPath = editor.args.positionals[1];
	std::string error;
	if (host->scale () != options.scale)
		return fail ("the editor does not accept the scale factor");
	if (!host->waitUntilDrawn ())
		return fail ("the editor's window did not appear");
	auto capture = [&] (const std::string& path) {
		Image image;
		if (!host->window ().capture (image, error) || !writePng (image, path, error))
			return false;
		std::printf ("wrote %s (%d x %d)\n", path.c_str (), image.width, image.height);
		return true;
	};
	if (!editor.player)
		return capture (outPath) ? 0 : fail (error);

	// The display animates from the first blocks on: a second in, the picture,
	// or the pictures a 15th of a second apart.
	const std::string stem = outPath.size () > 4 && outPath.compare (outPath.size () - 4, 4, ".png") == 0
	                             ? outPath.substr (0, outPath.size () - 4)
	                             : outPath;
	auto runFor = [&] (std::chrono::milliseconds time) {
#if defined(_WIN32)
		host->runFor (time);
#else
		host->runLoop ().runFor (time);
#endif
	};
	runFor (std::chrono::seconds (1));
	if (editor.args.frames == 0)
		return capture (outPath) ? 0 : fail (error);
	for (long frame = 0; frame < editor.args.frames; ++frame)
	{
		char number[32];
		std::snprintf (number, sizeof (number), "-%03ld.png", frame);
		if (!capture (stem + number))
			return fail (error);
		runFor (std::chrono::milliseconds (1000 / 15));
	}
	editor.player.reset ();
	return 0;
}

} // namespace vst3host
