//------------------------------------------------------------------------
// zelk-host's editor subcommands.
//------------------------------------------------------------------------
#pragma once

namespace vst3host {

/** zelk-host editor BUNDLE [--scale F]: opens the editor and prints every
    edit until the window is closed or the process gets SIGINT or SIGTERM. */
int editorCommand (int argc, char* argv[]);
/** zelk-host snapshot BUNDLE OUT.png [--scale F]: opens the editor, lets it
    draw, and writes the window's pixels as PNG. */
int snapshotCommand (int argc, char* argv[]);

} // namespace vst3host
