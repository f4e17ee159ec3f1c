// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A plug-in's editor opened the way a Linux host opens it: the controller's
// view "editor" in a top-level X11 window of ours, with an IPlugFrame that
// also answers Linux::IRunLoop, a component handler that records the edits,
// and the run loop that drives both. Used by zelk-host and by the tests.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/editoropener.h"
#include "vst3host/hostrunloop.h"
#include "vst3host/hostwindow.h"
#include "vst3host/module.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace vst3host {

class EditorHost
{
public:
	struct Options
	{
		/** The content scale factor handed to the view before it opens. */
		double scale = 1.0;
		/** Where each edit is printed, or null. */
		std::FILE* editLog = nullptr;
		/** The window at 0, 0 above all others, for reading its pixels. */
		bool forCapture = false;
		/** Embeds as a strict XEmbed embedder (HostWindow::Options::xembed). */
		bool xembed = false;
		/** With xembed: hands every key the window gets to the embedded
		    window (HostWindow::Options::forwardKeys). */
		bool forwardKeys = false;
		/** A run loop shared with other editor hosts (one reference taken),
		    or null for one of its own. */
		RunLoop* runLoop = nullptr;
		/** How the host sizes the view (EditorOpener::Options). */
		EditorOpener::Options::ResizeViewAnswer resizeViewAnswer =
		    EditorOpener::Options::ResizeViewAnswer::kResizeThenOnSize;
		EditorOpener::Options::UserResize userResize = EditorOpener::Options::UserResize::kResizeToAnswer;
		Steinberg::ViewRect sizeBeforeAttached {0, 0, 0, 0};
		std::vector<uint8_t> controllerState;
	};

	/** Creates processor and controller, hands the processor's state to the
	    controller, makes the view and opens it in a new window (shown).
	    Null, with error filled, when any step fails. The module must
	    outlive the editor host. */
	static std::unique_ptr<EditorHost> open (const Module& module, const Options& options,
	                                         std::string& error);
	/** Closes the view (removed, released), then the controller, the
	    processor and the window. */
	~EditorHost ();

	EditorHost (const EditorHost&) = delete;
	EditorHost& operator= (const EditorHost&) = delete;

	RunLoop& runLoop () const { return *loop; }
	HostWindow& window () const { return *hostWindow; }
	Steinberg::IPlugView* view () const { return editor->view (); }
	Steinberg::Vst::IEditController* controller () const { return editor->controller (); }
	const std::vector<Edit>& edits () const { return editor->edits (); }
	/** The processor, connected to the controller through the host's proxies. */
	Plugin& processor () const { return editor->processor (); }
	ComponentHandler& componentHandler () const { return editor->componentHandler (); }
	void clearEdits () { editor->clearEdits (); }

	/** The scale factor the view accepted (1 when it has no content scaling). */
	double scale () const { return editor->scale (); }
	/** The view's size as it last reported or asked for it. */
	Steinberg::ViewRect viewSize () const { return editor->viewSize (); }

	/** Runs the loop until the editor's window is shown and its picture has
	    settled (at most until the time is up). False when it does not appear
	    within the time. */
	bool waitUntilDrawn (std::chrono::milliseconds timeout = std::chrono::seconds (5));

	/** Takes the view out of the window and releases it (the destructor
	    does it too); the run loop then shows what the editor left behind. */
	void closeView () { editor->closeView (); }
	/** removed, then attached again on the same view. */
	bool reattachView (std::string& error);
	/** Lets go of the plug-in without a call to it (EditorOpener::abandon);
	    the window and the run loop stay. */
	void abandonPlugin () { editor->abandon (); }

	/** The sizing side of the host (late answers, the sizes asked for). */
	EditorOpener& opener () const { return *editor; }

	/** The window manager's close button was pressed. */
	bool closeRequested () const { return hostWindow->closeRequested (); }

private:
	EditorHost () = default;
	void onWindowEvents ();

	std::unique_ptr<EditorOpener> editor;
	RunLoop* loop {nullptr};
	std::unique_ptr<HostWindow> hostWindow;
};

} // namespace vst3host
