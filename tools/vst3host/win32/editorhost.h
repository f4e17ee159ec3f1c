// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A plug-in's editor opened the way a Windows host opens it: the
// controller's view "editor" in a top-level window of ours (platform type
// HWND), a component handler that records the edits, and the thread's
// message loop that drives both. Used by zelk-host and by the tests.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/componenthandler.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"
#include "vst3host/win32/hostwindow.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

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
	Steinberg::IPlugView* view () const { return plugView; }
	Steinberg::Vst::IEditController* controller () const { return editController; }
	const std::vector<Edit>& edits () const { return handler->edits (); }
	void clearEdits () { handler->clearEdits (); }

	/** The scale factor the view accepted (1 when it has no content scaling). */
	double scale () const { return acceptedScale; }
	/** The view's size as it last reported or asked for it. */
	Steinberg::ViewRect viewSize () const { return size; }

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
	void closeView ();

	/** The window's close button was pressed. */
	bool closeRequested () const { return hostWindow->closeRequested (); }

	/** IPlugFrame::resizeView: the window takes the new size, then the view. */
	Steinberg::tresult resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize);

private:
	class Frame;

	EditorHost () = default;
	void onUserResize ();

	std::unique_ptr<Plugin> plugin;
	Steinberg::IPtr<Steinberg::Vst::IEditController> editController;
	ComponentHandler* handler {nullptr};
	Frame* frame {nullptr};
	std::unique_ptr<HostWindow> hostWindow;
	Steinberg::IPlugView* plugView {nullptr};
	Steinberg::ViewRect size;
	double acceptedScale {1.0};
	bool attached {false};
	bool inResize {false};
};

} // namespace vst3host
