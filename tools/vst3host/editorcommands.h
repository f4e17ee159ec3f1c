// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-host's editor subcommands.
//------------------------------------------------------------------------
#pragma once

namespace vst3host {

constexpr const char* editorHelp =
	"usage: zelk-host editor BUNDLE [--scale F] [--play FILE]\n"
	"\n"
	"Opens the plug-in's editor in a window of its own and prints every edit it\n"
	"makes (beginEdit, performEdit with the normalized value and its text,\n"
	"endEdit) until the window is closed or the process is interrupted.\n"
	"\n"
	"  --scale F    the content scale factor handed to the editor (0.5 to 4)\n"
	"  --play FILE  processes the audio file, looped, in real time while the\n"
	"               editor is open (the sound goes nowhere); edits reach the\n"
	"               processor as a host's would\n";

constexpr const char* snapshotHelp =
	"usage: zelk-host snapshot BUNDLE OUT.png [--scale F] [--play FILE [--frames N]]\n"
	"\n"
	"Opens the plug-in's editor, lets it draw, and writes the window's pixels to\n"
	"OUT.png. Needs a display (an X server on Linux).\n"
	"\n"
	"  --scale F    the content scale factor handed to the editor (0.5 to 4)\n"
	"  --play FILE  processes the audio file, looped, while the editor is open,\n"
	"               and takes the picture a second after it starts\n"
	"  --frames N   with --play: N pictures a 15th of a second apart, written\n"
	"               to OUT-000.png, OUT-001.png ... (1 to 1000)\n";

/** zelk-host editor BUNDLE [--scale F]: opens the editor and prints every
    edit until the window is closed or the process gets SIGINT or SIGTERM. */
int editorCommand (int argc, char* argv[]);
/** zelk-host snapshot BUNDLE OUT.png [--scale F]: opens the editor, lets it
    draw, and writes the window's pixels as PNG. */
int snapshotCommand (int argc, char* argv[]);

} // namespace vst3host
