// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A plug-in's editor opened the way a Windows host opens it.
//------------------------------------------------------------------------
#include "vst3host/win32/editorhost.h"

using namespace Steinberg;

namespace vst3host {

//------------------------------------------------------------------------
std::unique_ptr<EditorHost> EditorHost::open (const Module& module, const Options& options,
                                              std::string& error)
{
	std::unique_ptr<EditorHost> host (new EditorHost ());

	EditorOpener::Options openerOptions;
	openerOptions.platformType = kPlatformTypeHWND;
	openerOptions.scale = options.scale;
	openerOptions.editLog = options.editLog;
	host->editor = EditorOpener::open (module, openerOptions, error);
	if (!host->editor)
		return nullptr;

	HostWindow::Options windowOptions;
	windowOptions.title = "zelk-host: " + module.path ();
	windowOptions.forCapture = options.forCapture;
	windowOptions.resizable = host->view ()->canResize () == kResultTrue;
	const ViewRect size = host->editor->viewSize ();
	host->hostWindow = HostWindow::create (size.getWidth (), size.getHeight (), windowOptions, error);
	if (!host->hostWindow)
		return nullptr;
	EditorHost* self = host.get ();
	host->editor->setWindowResizer ([self] (int width, int height) { self->hostWindow->resize (width, height); });
	if (!host->editor->attach (host->hostWindow->window (), error))
		return nullptr;
	host->hostWindow->show ();
	return host;
}

//------------------------------------------------------------------------
EditorHost::~EditorHost ()
{
	editor.reset ();
	hostWindow.reset ();
}

//------------------------------------------------------------------------
void EditorHost::onUserResize ()
{
	int width = 0, height = 0;
	if (hostWindow && hostWindow->takeUserResize (width, height))
		editor->userResized (width, height);
}

//------------------------------------------------------------------------
void EditorHost::runFor (std::chrono::milliseconds time)
{
	runUntil ([] { return false; }, time);
}

//------------------------------------------------------------------------
bool EditorHost::runUntil (const std::function<bool ()>& done, std::chrono::milliseconds timeout)
{
	// The window takes a size the user gave it before done () is asked.
	return HostWindow::runUntil (
	    [&] {
		    onUserResize ();
		    return done ();
	    },
	    timeout);
}

//------------------------------------------------------------------------
bool EditorHost::waitUntilDrawn (std::chrono::milliseconds timeout)
{
	HWND editor = hostWindow->child ();
	if (!runUntil ([editor] { return editor && IsWindowVisible (editor) && !GetUpdateRect (editor, nullptr, FALSE); },
	               timeout))
		return false;
	// The editor's timer and the first redraws after it.
	runFor (std::chrono::milliseconds (300));
	return true;
}

} // namespace vst3host
