//------------------------------------------------------------------------
// zelk-host's editor subcommands on Windows.
//------------------------------------------------------------------------
#include "vst3host/editorcommands.h"

#include "vst3host/win32/editorhost.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vst3host {

namespace {

std::atomic<bool> interrupted {false};

BOOL WINAPI onConsoleEvent (DWORD)
{
	// Runs on a thread of its own: the message loop sees the flag.
	interrupted = true;
	return TRUE;
}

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

} // namespace

//------------------------------------------------------------------------
int editorCommand (int argc, char* argv[])
{
	std::vector<std::string> args;
	double scale = 1.0;
	if (!parseArguments (argc, argv, 1, args, scale))
		return usage ();

	std::string error;
	auto module = Module::load (args[0], error);
	if (!module)
		return fail (error);
	EditorHost::Options options;
	options.scale = scale;
	options.editLog = stdout;
	auto host = EditorHost::open (*module, options, error);
	if (!host)
		return fail (error);
	if (host->scale () != scale)
		std::fprintf (stderr, "zelk-host: the editor does not scale; shown at 1x\n");

	SetConsoleCtrlHandler (onConsoleEvent, TRUE);
	std::printf ("editor open (%d x %d); close the window or press Ctrl+C to quit\n",
	             host->viewSize ().getWidth (), host->viewSize ().getHeight ());
	std::fflush (stdout);
	while (!interrupted && !host->closeRequested ())
		host->runFor (std::chrono::milliseconds (100));
	SetConsoleCtrlHandler (onConsoleEvent, FALSE);
	host.reset ();
	return 0;
}

//------------------------------------------------------------------------
int snapshotCommand (int argc, char* argv[])
{
	std::vector<std::string> args;
	double scale = 1.0;
	if (!parseArguments (argc, argv, 2, args, scale))
		return usage ();

	std::string error;
	auto module = Module::load (args[0], error);
	if (!module)
		return fail (error);
	EditorHost::Options options;
	options.scale = scale;
	options.forCapture = true;
	auto host = EditorHost::open (*module, options, error);
	if (!host)
		return fail (error);
	if (host->scale () != scale)
		return fail ("the editor does not accept the scale factor");
	if (!host->waitUntilDrawn ())
		return fail ("the editor's window did not appear");
	Image image;
	if (!host->window ().capture (image, error) || !writePng (image, args[1], error))
		return fail (error);
	std::printf ("wrote %s (%d x %d)\n", args[1].c_str (), image.width, image.height);
	return 0;
}

} // namespace vst3host
