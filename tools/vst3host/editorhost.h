// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A plug-in's editor opened the way a Linux host opens it: the controller's
// view "editor" in a top-level X11 window of ours, with an IPlugFrame that
// also answers Linux::IRunLoop, a component handler that records the edits,
// and the run loop that drives both. Used by zelk-host and by the tests.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/componenthandler.h"
#include "vst3host/hostrunloop.h"
#include "vst3host/hostwindow.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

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
	Steinberg::IPlugView* view () const { return plugView; }
	Steinberg::Vst::IEditController* controller () const { return editController; }
	const std::vector<Edit>& edits () const { return handler->edits (); }
	void clearEdits () { handler->clearEdits (); }

	/** The scale factor the view accepted (1 when it has no content scaling). */
	double scale () const { return acceptedScale; }
	/** The view's size as it last reported or asked for it. */
	Steinberg::ViewRect viewSize () const { return size; }

	/** Runs the loop until the editor's window is shown and its picture has
	    settled (at most until the time is up). False when it does not appear
	    within the time. */
	bool waitUntilDrawn (std::chrono::milliseconds timeout = std::chrono::seconds (5));

	/** Takes the view out of the window and releases it (the destructor
	    does it too); the run loop then shows what the editor left behind. */
	void closeView ();

	/** The window manager's close button was pressed. */
	bool closeRequested () const { return hostWindow->closeRequested (); }

	/** IPlugFrame::resizeView: the window takes the new size, then the view. */
	Steinberg::tresult resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize);

private:
	class Frame;

	EditorHost () = default;
	void onWindowEvents ();

	std::unique_ptr<Plugin> plugin;
	Steinberg::IPtr<Steinberg::Vst::IEditController> editController;
	ComponentHandler* handler {nullptr};
	RunLoop* loop {nullptr};
	Frame* frame {nullptr};
	std::unique_ptr<HostWindow> hostWindow;
	Steinberg::IPlugView* plugView {nullptr};
	Steinberg::ViewRect size;
	double acceptedScale {1.0};
	bool attached {false};
	bool inResize {false};
};

} // namespace vst3host
