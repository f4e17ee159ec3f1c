// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// What opening a plug-in's editor takes on every platform.
//------------------------------------------------------------------------
#include "vst3host/editoropener.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <cstdint>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

//------------------------------------------------------------------------
// The host's IPlugFrame; what else it answers (the run loop) comes from the
// host's extras. The view may keep a reference past the opener: detach ()
// then leaves it answering nothing.
class EditorOpener::Frame : public IPlugFrame
{
public:
	Frame (EditorOpener* opener, FUnknown* extras) : opener (opener), extras (extras) {}
	virtual ~Frame () = default;

	void detach ()
	{
		opener = nullptr;
		extras = nullptr;
	}

	tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
	{
		return opener ? opener->resizeView (view, newSize) : kResultFalse;
	}

	tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
	{
		if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
		{
			addRef ();
			*obj = static_cast<IPlugFrame*> (this);
			return kResultOk;
		}
		if (extras)
			return extras->queryInterface (iid, obj);
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return ++refCount; }
	uint32 PLUGIN_API release () override
	{
		if (--refCount == 0)
		{
			delete this;
			return 0;
		}
		return refCount;
	}

private:
	EditorOpener* opener;
	FUnknown* extras;
	uint32 refCount {1};
};

//------------------------------------------------------------------------
std::unique_ptr<EditorOpener> EditorOpener::open (const Module& module, const Options& options,
                                                  std::string& error)
{
	std::unique_ptr<EditorOpener> opener (new EditorOpener ());
	opener->platformType = options.platformType;
	opener->resizeViewAnswer = options.resizeViewAnswer;
	opener->userResizeStyle = options.userResize;

	opener->plugin = Plugin::create (module, error);
	if (!opener->plugin)
		return nullptr;
	opener->editController = opener->plugin->createController ();
	if (!opener->editController)
	{
		error = "the controller cannot be created";
		return nullptr;
	}
	// As many hosts do: each side talks to a proxy of the host's.
	opener->connection = std::make_unique<Connection> (opener->plugin->component (), opener->editController,
	                                                   Connection::Kind::kProxy);
	// As a host does after creating both: the controller follows the processor's state.
	std::vector<uint8_t> state;
	if (opener->plugin->getState (state) == kResultOk)
	{
		auto* stream = new MemoryStream ();
		int32 written = 0;
		if (!state.empty ())
			stream->write (state.data (), static_cast<int32> (state.size ()), &written);
		stream->seek (0, IBStream::kIBSeekSet, nullptr);
		opener->editController->setComponentState (stream);
		stream->release ();
	}
	opener->handler = new ComponentHandler (opener->editController, options.editLog);
	opener->editController->setComponentHandler (opener->handler);

	opener->plugView = opener->editController->createView (ViewType::kEditor);
	if (!opener->plugView)
	{
		error = "the controller makes no editor view";
		return nullptr;
	}
	if (opener->plugView->isPlatformTypeSupported (options.platformType) != kResultTrue)
	{
		error = std::string ("the editor does not support the platform type ") + options.platformType;
		return nullptr;
	}
	opener->frame = new Frame (opener.get (), options.frameExtras);
	opener->plugView->setFrame (opener->frame);

	if (options.scale != 1.0)
	{
		IPlugViewContentScaleSupport* scaleSupport = nullptr;
		if (opener->plugView->queryInterface (IPlugViewContentScaleSupport::iid,
		                                      reinterpret_cast<void**> (&scaleSupport)) == kResultOk &&
		    scaleSupport)
		{
			if (scaleSupport->setContentScaleFactor (static_cast<IPlugViewContentScaleSupport::ScaleFactor> (
			        options.scale)) == kResultOk)
				opener->acceptedScale = options.scale;
			scaleSupport->release ();
		}
	}
	if (opener->plugView->getSize (&opener->size) != kResultOk)
	{
		error = "the editor reports no size";
		return nullptr;
	}
	if (!options.controllerState.empty ())
	{
		auto* stream = new MemoryStream ();
		int32 written = 0;
		stream->write (const_cast<uint8_t*> (options.controllerState.data ()),
		               static_cast<int32> (options.controllerState.size ()), &written);
		stream->seek (0, IBStream::kIBSeekSet, nullptr);
		opener->editController->setState (stream);
		stream->release ();
	}
	if (options.sizeBeforeAttached.getWidth () > 0 && options.sizeBeforeAttached.getHeight () > 0)
	{
		ViewRect imposed = options.sizeBeforeAttached;
		opener->plugView->onSize (&imposed);
		opener->size = options.sizeBeforeAttached;
	}
	return opener;
}

//------------------------------------------------------------------------
bool EditorOpener::attach (void* parent, std::string& error)
{
	if (!plugView || plugView->attached (parent, platformType) != kResultOk)
	{
		error = "the editor cannot open in the window";
		return false;
	}
	attached = true;
	return true;
}

//------------------------------------------------------------------------
tresult EditorOpener::remove ()
{
	if (!plugView || !attached)
		return kResultFalse;
	attached = false;
	return plugView->removed ();
}

//------------------------------------------------------------------------
bool EditorOpener::reattach (void* parent, std::string& error)
{
	remove ();
	return attach (parent, error);
}

//------------------------------------------------------------------------
void EditorOpener::abandon ()
{
	// Kept reachable: the leak is the host's, not one a leak checker should
	// pin on the plug-in.
	static auto* abandonedList = new std::vector<const void*> ();
	auto& abandoned = *abandonedList;
	abandoned.push_back (plugView);
	abandoned.push_back (connection.release ());
	abandoned.push_back (plugin.release ());
	if (editController)
		editController->addRef ();
	abandoned.push_back (editController.get ());
	editController = nullptr;
	abandoned.push_back (handler);
	handler = nullptr;
	if (frame)
		frame->detach ();
	abandoned.push_back (frame);
	frame = nullptr;
	plugView = nullptr;
	attached = false;
}

//------------------------------------------------------------------------
void EditorOpener::closeView ()
{
	if (!plugView)
		return;
	if (attached)
		plugView->removed ();
	attached = false;
	plugView->setFrame (nullptr);
	plugView->release ();
	plugView = nullptr;
}

//------------------------------------------------------------------------
EditorOpener::~EditorOpener ()
{
	closeView ();
	if (frame)
	{
		frame->detach ();
		frame->release ();
	}
	if (editController)
	{
		connection.reset ();
		editController->setComponentHandler (nullptr);
		editController->terminate ();
		editController = nullptr;
	}
	plugin.reset ();
	if (handler)
		handler->release ();
}

//------------------------------------------------------------------------
tresult EditorOpener::resizeView (IPlugView* view, ViewRect* newSize)
{
	if (!newSize || view != plugView || inResize)
		return kInvalidArgument;
	requests.push_back (*newSize);
	using Answer = Options::ResizeViewAnswer;
	if (resizeViewAnswer == Answer::kRefuse)
		return kResultFalse;
	if (resizeViewAnswer == Answer::kLater)
	{
		lateSize = *newSize;
		lateResizeWaiting = true;
		return kResultTrue;
	}
	inResize = true;
	size = *newSize;
	if (windowResizer)
		windowResizer (size.getWidth (), size.getHeight ());
	tresult result = kResultTrue;
	if (resizeViewAnswer == Answer::kResizeThenOnSize)
		result = plugView->onSize (newSize);
	inResize = false;
	return result;
}

//------------------------------------------------------------------------
bool EditorOpener::deliverLateResize ()
{
	if (!lateResizeWaiting || !plugView)
		return false;
	lateResizeWaiting = false;
	size = lateSize;
	if (windowResizer)
		windowResizer (size.getWidth (), size.getHeight ());
	ViewRect r = size;
	plugView->onSize (&r);
	return true;
}

//------------------------------------------------------------------------
void EditorOpener::userResized (int width, int height)
{
	if (!plugView || plugView->canResize () != kResultTrue)
		return;
	ViewRect wanted (0, 0, width, height);
	plugView->checkSizeConstraint (&wanted);
	if (userResizeStyle == Options::UserResize::kDragAndKeep)
	{
		// The window stays where the user dragged it.
		wanted = ViewRect (0, 0, width, height);
		if (windowResizer)
			windowResizer (width, height);
	}
	else if ((wanted.getWidth () != width || wanted.getHeight () != height) && windowResizer)
		windowResizer (wanted.getWidth (), wanted.getHeight ());
	size = wanted;
	plugView->onSize (&wanted);
}

} // namespace vst3host
