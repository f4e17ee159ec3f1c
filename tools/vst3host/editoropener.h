// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// What opening a plug-in's editor takes on every platform: the plug-in
// created, the two connected through the host's proxies, the controller
// following the processor's state, a component
// handler recording the edits, the view made for the platform's window
// type, given the host's IPlugFrame and asked for the content scale, its
// size read. The Linux and the Windows editor hosts add the window (and on
// Linux the run loop) around it.
//------------------------------------------------------------------------
#pragma once

#include "vst3host/componenthandler.h"
#include "vst3host/connection.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vst3host {

class EditorOpener
{
public:
	struct Options
	{
		/** The platform type the view must support and is attached with. */
		Steinberg::FIDString platformType = nullptr;
		/** The content scale factor handed to the view before it opens. */
		double scale = 1.0;
		/** Where each edit is printed, or null. */
		std::FILE* editLog = nullptr;
		/** What the host's IPlugFrame also answers (Linux::IRunLoop), or null;
		    it must outlive the opener. */
		Steinberg::FUnknown* frameExtras = nullptr;

		/** How the host answers the view's IPlugFrame::resizeView. */
		enum class ResizeViewAnswer
		{
			kResizeThenOnSize, // the window takes the size, then the view (most hosts)
			kResizeOnly,       // the window takes the size; onSize never comes
			kRefuse,           // kResultFalse, nothing changes
			kLater,            // kResultTrue at once; window and onSize when
			                   // deliverLateResize () is called
		};
		ResizeViewAnswer resizeViewAnswer = ResizeViewAnswer::kResizeThenOnSize;
		/** How the host follows the user dragging its window's corner. */
		enum class UserResize
		{
			kResizeToAnswer, // checkSizeConstraint, the window takes its answer, onSize
			kDragAndKeep,    // checkSizeConstraint asked, the window keeps the
			                 // dragged size and onSize gets that
		};
		UserResize userResize = UserResize::kResizeToAnswer;
		/** A size the host gives with onSize before attached (its window is
		    made at it); none when empty. */
		Steinberg::ViewRect sizeBeforeAttached {0, 0, 0, 0};
		/** The controller's own state (IEditController::setState), handed over
		    after the host read the view's size and before attached, as a host
		    restoring a session in that order does; none when empty. */
		std::vector<uint8_t> controllerState;
	};

	/** Every step up to (not including) attached. Null, with error filled,
	    when one fails. The module must outlive the opener. */
	static std::unique_ptr<EditorOpener> open (const Module& module, const Options& options,
	                                           std::string& error);
	/** Closes the view, then terminates the controller and releases the
	    processor and the handler. */
	~EditorOpener ();

	EditorOpener (const EditorOpener&) = delete;
	EditorOpener& operator= (const EditorOpener&) = delete;

	/** What the host's window does when the view asks for a new size (before
	    the view is told its size). Set once the window exists. */
	void setWindowResizer (std::function<void (int width, int height)> resizer)
	{
		windowResizer = std::move (resizer);
	}

	/** IPlugView::attached with the host's window. */
	bool attach (void* parent, std::string& error);
	/** IPlugView::removed (when attached), the view kept for another
	    attach; removed's answer, kResultFalse when not attached. */
	Steinberg::tresult remove ();
	/** removed, then attached again on the same view (as hosts do when they
	    hide and show an editor's window). */
	bool reattach (void* parent, std::string& error);
	/** Lets go of everything without a call to the plug-in: the view stays
	    attached, nothing is terminated or released, as a host does that
	    releases the module with an editor still open. */
	void abandon ();
	/** removed (when attached), setFrame (null), release; the view is gone. */
	void closeView ();

	Steinberg::IPlugView* view () const { return plugView; }
	Steinberg::Vst::IEditController* controller () const { return editController; }
	const std::vector<Edit>& edits () const { return handler->edits (); }
	void clearEdits () { handler->clearEdits (); }
	/** The processor, connected to the controller through the host's proxies. */
	Plugin& processor () const { return *plugin; }
	ComponentHandler& componentHandler () const { return *handler; }
	/** The scale factor the view accepted (1 when it has no content scaling). */
	double scale () const { return acceptedScale; }
	/** The view's size as it last reported or asked for it. */
	Steinberg::ViewRect viewSize () const { return size; }

	/** IPlugFrame::resizeView, answered as the options say. */
	Steinberg::tresult resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize);
	/** The user dragged the window to this size: the view's constraint is
	    asked; the window takes its answer (or keeps the size, dragging and
	    keeping), then the view. Nothing happens when the view cannot resize. */
	void userResized (int width, int height);
	/** A kLater host's answer to the last resizeView: the window, then onSize.
	    False when none waits. */
	bool deliverLateResize ();
	/** The sizes the view asked for, in order. */
	const std::vector<Steinberg::ViewRect>& resizeRequests () const { return requests; }

private:
	class Frame;

	EditorOpener () = default;

	std::unique_ptr<Plugin> plugin;
	std::unique_ptr<Connection> connection;
	Steinberg::IPtr<Steinberg::Vst::IEditController> editController;
	ComponentHandler* handler {nullptr};
	Frame* frame {nullptr};
	Steinberg::IPlugView* plugView {nullptr};
	Steinberg::FIDString platformType {nullptr};
	std::function<void (int, int)> windowResizer;
	Steinberg::ViewRect size;
	double acceptedScale {1.0};
	Options::ResizeViewAnswer resizeViewAnswer {Options::ResizeViewAnswer::kResizeThenOnSize};
	Options::UserResize userResizeStyle {Options::UserResize::kResizeToAnswer};
	std::vector<Steinberg::ViewRect> requests;
	bool lateResizeWaiting {false};
	Steinberg::ViewRect lateSize;
	bool attached {false};
	bool inResize {false};
};

} // namespace vst3host
