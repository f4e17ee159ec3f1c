// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A plug-in's editor opened the way a Linux host opens it.
//------------------------------------------------------------------------
#include "vst3host/editorhost.h"

#include <cstdint>

using namespace Steinberg;

namespace vst3host {

//------------------------------------------------------------------------
std::unique_ptr<EditorHost> EditorHost::open (const Module& module, const Options& options,
                                              std::string& error)
{
	std::unique_ptr<EditorHost> host (new EditorHost ());
	if (options.runLoop)
	{
		host->loop = options.runLoop;
		host->loop->addRef ();
	}
	else
		host->loop = new RunLoop ();

	EditorOpener::Options openerOptions;
	openerOptions.platformType = kPlatformTypeX11EmbedWindowID;
	openerOptions.scale = options.scale;
	openerOptions.editLog = options.editLog;
	openerOptions.frameExtras = host->loop;
	openerOptions.resizeViewAnswer = options.resizeViewAnswer;
	openerOptions.userResize = options.userResize;
	openerOptions.sizeBeforeAttached = options.sizeBeforeAttached;
	openerOptions.controllerState = options.controllerState;
	host->editor = EditorOpener::open (module, openerOptions, error);
	if (!host->editor)
		return nullptr;

	HostWindow::Options windowOptions;
	windowOptions.title = "zelk-host: " + module.path ();
	windowOptions.overrideRedirect = options.forCapture;
	windowOptions.resizable = host->view ()->canResize () == kResultTrue;
	windowOptions.xembed = options.xembed;
	windowOptions.forwardKeys = options.forwardKeys;
	const ViewRect size = host->editor->viewSize ();
	host->hostWindow = HostWindow::create (size.getWidth (), size.getHeight (), windowOptions, error);
	if (!host->hostWindow)
		return nullptr;
	EditorHost* self = host.get ();
	host->editor->setWindowResizer ([self] (int width, int height) { self->hostWindow->resize (width, height); });
	host->loop->addHostHandler (
	    host->hostWindow->fd (), [self] { self->onWindowEvents (); },
	    [self] { return self->hostWindow->hasQueuedEvents (); });

	const auto parent = reinterpret_cast<void*> (static_cast<uintptr_t> (host->hostWindow->window ()));
	if (!host->editor->attach (parent, error))
		return nullptr;
	host->hostWindow->show ();
	return host;
}

//------------------------------------------------------------------------
bool EditorHost::reattachView (std::string& error)
{
	const auto parent = reinterpret_cast<void*> (static_cast<uintptr_t> (hostWindow->window ()));
	return editor->reattach (parent, error);
}

//------------------------------------------------------------------------
EditorHost::~EditorHost ()
{
	editor.reset ();
	if (hostWindow)
		loop->removeHostHandler (hostWindow->fd ());
	hostWindow.reset ();
	if (loop)
		loop->release ();
}

//------------------------------------------------------------------------
void EditorHost::onWindowEvents ()
{
	hostWindow->dispatchEvents ();
	int width = 0, height = 0;
	if (hostWindow->takeUserResize (width, height))
		editor->userResized (width, height);
}

//------------------------------------------------------------------------
bool EditorHost::waitUntilDrawn (std::chrono::milliseconds timeout)
{
	const auto end = RunLoop::Clock::now () + timeout;
	if (!loop->runUntil ([this] { return hostWindow->hasViewableChild (); }, timeout))
		return false;
	// Exposure and the redraws come through the run loop, later on a busy
	// machine: drawn is when something shows and two looks 100 ms apart agree.
	Image before, after;
	std::string error;
	auto somethingShows = [] (const Image& image) {
		for (auto p : image.pixels)
			if (p != image.pixels[0])
				return true;
		return false;
	};
	while (RunLoop::Clock::now () < end)
	{
		hostWindow->capture (before, error);
		loop->runFor (std::chrono::milliseconds (100));
		hostWindow->capture (after, error);
		if (somethingShows (after) && after.pixels == before.pixels)
			break;
	}
	return true;
}

} // namespace vst3host
