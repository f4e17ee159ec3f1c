// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A plug-in's editor opened the way a Windows host opens it: the
// controller's view "editor" in a top-level window of ours (platform type
// HWND), a component handler that records the edits, and the thread's
// message loop that drives both. Used by zelk-host and by the tests.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/editoropener.h"
#include "vst3host/module.h"
#include "vst3host/win32/hostwindow.h"

#include <chrono>
#include <cstdio>
#include <functional>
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
		/** The window at 0, 0 without a frame, above all others. */
		bool forCapture = false;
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

	/** Handles the thread's messages (the editor's paints, input and
	    timers) for the given time. */
	void runFor (std::chrono::milliseconds time);
	/** Handles messages until done () or the time is up; done's answer. */
	bool runUntil (const std::function<bool ()>& done, std::chrono::milliseconds timeout);

	/** Runs until the editor's window is shown and has had time to draw.
	    False when it does not appear within the time. */
	bool waitUntilDrawn (std::chrono::milliseconds timeout = std::chrono::seconds (10));

	/** Takes the view out of the window and releases it (the destructor
	    does it too). */
	void closeView () { editor->closeView (); }

	/** The window's close button was pressed. */
	bool closeRequested () const { return hostWindow->closeRequested (); }

private:
	EditorHost () = default;
	void onUserResize ();

	std::unique_ptr<EditorOpener> editor;
	std::unique_ptr<HostWindow> hostWindow;
};

} // namespace vst3host
