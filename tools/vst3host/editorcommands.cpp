// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-host's editor subcommands.
//------------------------------------------------------------------------
#include "vst3host/editorcommands.h"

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
// BUNDLE [OUT] [--scale F]: the positional arguments after the subcommand.
bool parseArguments (int argc, char* argv[], size_t positionals, std::vector<std::string>& out,
                     double& scale)
{
	for (int i = 2; i < argc; ++i)
	{
		if (std::strcmp (argv[i], "--scale") == 0 && i + 1 < argc)
		{
			char* end = nullptr;
			scale = std::strtod (argv[++i], &end);
			if (*end != '\0' || !(scale >= 0.5 && scale <= 4.0))
				return false;
		}
		else if (argv[i][0] == '-')
			return false;
		else
			out.push_back (argv[i]);
	}
	return out.size () == positionals;
}

//------------------------------------------------------------------------
int usage ()
{
	std::fprintf (stderr, "usage: zelk-host editor BUNDLE [--scale F]\n"
	                      "       zelk-host snapshot BUNDLE OUT.png [--scale F]\n");
	return 2;
}

//------------------------------------------------------------------------
// The editor of the bundle named first, in a window of ours; the module is
// kept for as long as the editor lives.
struct OpenedEditor
{
	std::vector<std::string> args;
	std::unique_ptr<Module> module;
	std::unique_ptr<EditorHost> host;
};

// Reads BUNDLE [OUT] [--scale F] into editor.args and options.scale, then
// opens the editor; 0 when it is open, else the exit code.
int openEditor (int argc, char* argv[], size_t positionals, EditorHost::Options& options,
                OpenedEditor& editor)
{
	double scale = 1.0;
	if (!parseArguments (argc, argv, positionals, editor.args, scale))
		return usage ();
	options.scale = scale;
	std::string error;
	editor.module = Module::load (editor.args[0], error);
	if (!editor.module)
		return fail (error);
	editor.host = EditorHost::open (*editor.module, options, error);
	if (!editor.host)
		return fail (error);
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
	if (const int result = openEditor (argc, argv, 1, options, editor))
		return result;
	auto& host = editor.host;
	if (host->scale () != options.scale)
		std::fprintf (stderr, "zelk-host: the editor does not scale; shown at 1x\n");

	std::printf ("editor open (%d x %d); close the window or press Ctrl+C to quit\n",
	             host->viewSize ().getWidth (), host->viewSize ().getHeight ());
	std::fflush (stdout);
	const int result = runUntilClosed (*host);
	host.reset ();
	return result;
}

//------------------------------------------------------------------------
int snapshotCommand (int argc, char* argv[])
{
	EditorHost::Options options;
	options.forCapture = true;
	OpenedEditor editor;
	if (const int result = openEditor (argc, argv, 2, options, editor))
		return result;
	auto& host = editor.host;
	const std::string& outPath = editor.args[1];
	std::string error;
	if (host->scale () != options.scale)
		return fail ("the editor does not accept the scale factor");
	if (!host->waitUntilDrawn ())
		return fail ("the editor's window did not appear");
	Image image;
	if (!host->window ().capture (image, error) || !writePng (image, outPath, error))
		return fail (error);
	std::printf ("wrote %s (%d x %d)\n", outPath.c_str (), image.width, image.height);
	return 0;
}

} // namespace vst3host
