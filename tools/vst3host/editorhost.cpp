// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A plug-in's editor opened the way a Linux host opens it.
//------------------------------------------------------------------------
#include "vst3host/editorhost.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <cstdint>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

//------------------------------------------------------------------------
// The host's IPlugFrame; it answers Linux::IRunLoop with the host's loop.
class EditorHost::Frame : public IPlugFrame
{
public:
	explicit Frame (EditorHost* host) : host (host) {}
	virtual ~Frame () = default;

	void detach () { host = nullptr; }

	tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
	{
		return host ? host->resizeView (view, newSize) : kResultFalse;
	}

	tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
	{
		if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
		{
			addRef ();
			*obj = static_cast<IPlugFrame*> (this);
			return kResultOk;
		}
		if (host && FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
			return host->loop->queryInterface (iid, obj);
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
	EditorHost* host;
	uint32 refCount {1};
};

//------------------------------------------------------------------------
std::unique_ptr<EditorHost> EditorHost::open (const Module& module, const Options& options,
                                              std::string& error)
{
	std::unique_ptr<EditorHost> host (new EditorHost ());
	host->loop = new RunLoop ();

	host->plugin = Plugin::create (module, error);
	if (!host->plugin)
		return nullptr;
	host->editController = host->plugin->createController ();
	if (!host->editController)
	{
		error = "the controller cannot be created";
		return nullptr;
	}
	// As a host does after creating both: the controller follows the processor's state.
	std::vector<uint8_t> state;
	if (host->plugin->getState (state) == kResultOk)
	{
		auto* stream = new MemoryStream ();
		int32 written = 0;
		if (!state.empty ())
			stream->write (state.data (), static_cast<int32> (state.size ()), &written);
		stream->seek (0, IBStream::kIBSeekSet, nullptr);
		host->editController->setComponentState (stream);
		stream->release ();
	}
	host->handler = new ComponentHandler (host->editController, options.editLog);
	host->editController->setComponentHandler (host->handler);

	host->plugView = host->editController->createView (ViewType::kEditor);
	if (!host->plugView)
	{
		error = "the controller makes no editor view";
		return nullptr;
	}
	if (host->plugView->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
	{
		error = "the editor does not support X11 windows";
		return nullptr;
	}
	host->frame = new Frame (host.get ());
	host->plugView->setFrame (host->frame);

	if (options.scale != 1.0)
	{
		IPlugViewContentScaleSupport* scaleSupport = nullptr;
		if (host->plugView->queryInterface (IPlugViewContentScaleSupport::iid,
		                                    reinterpret_cast<void**> (&scaleSupport)) == kResultOk &&
		    scaleSupport)
		{
			if (scaleSupport->setContentScaleFactor (static_cast<IPlugViewContentScaleSupport::ScaleFactor> (
			        options.scale)) == kResultOk)
				host->acceptedScale = options.scale;
			scaleSupport->release ();
		}
	}
	if (host->plugView->getSize (&host->size) != kResultOk)
	{
		error = "the editor reports no size";
		return nullptr;
	}

	HostWindow::Options windowOptions;
	windowOptions.title = "zelk-host: " + module.path ();
	windowOptions.overrideRedirect = options.forCapture;
	windowOptions.resizable = host->plugView->canResize () == kResultTrue;
	host->hostWindow = HostWindow::create (host->size.getWidth (), host->size.getHeight (), windowOptions, error);
	if (!host->hostWindow)
		return nullptr;
	EditorHost* self = host.get ();
	host->loop->addHostHandler (host->hostWindow->fd (), [self] { self->onWindowEvents (); });

	const auto parent = reinterpret_cast<void*> (static_cast<uintptr_t> (host->hostWindow->window ()));
	if (host->plugView->attached (parent, kPlatformTypeX11EmbedWindowID) != kResultOk)
	{
		error = "the editor cannot open in the window";
		return nullptr;
	}
	host->attached = true;
	host->hostWindow->show ();
	return host;
}

//------------------------------------------------------------------------
void EditorHost::closeView ()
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
EditorHost::~EditorHost ()
{
	closeView ();
	if (frame)
	{
		frame->detach ();
		frame->release ();
	}
	if (editController)
	{
		editController->setComponentHandler (nullptr);
		editController->terminate ();
		editController = nullptr;
	}
	plugin.reset ();
	if (handler)
		handler->release ();
	if (hostWindow)
		loop->removeHostHandler (hostWindow->fd ());
	hostWindow.reset ();
	if (loop)
		loop->release ();
}

//------------------------------------------------------------------------
tresult EditorHost::resizeView (IPlugView* view, ViewRect* newSize)
{
	if (!newSize || view != plugView || inResize)
		return kInvalidArgument;
	inResize = true;
	size = *newSize;
	if (hostWindow)
		hostWindow->resize (size.getWidth (), size.getHeight ());
	const tresult result = plugView->onSize (newSize);
	inResize = false;
	return result;
}

//------------------------------------------------------------------------
void EditorHost::onWindowEvents ()
{
	hostWindow->dispatchEvents ();
	int width = 0, height = 0;
	if (hostWindow->takeUserResize (width, height) && plugView && plugView->canResize () == kResultTrue)
	{
		ViewRect wanted (0, 0, width, height);
		plugView->checkSizeConstraint (&wanted);
		if (wanted.getWidth () != width || wanted.getHeight () != height)
			hostWindow->resize (wanted.getWidth (), wanted.getHeight ());
		size = wanted;
		plugView->onSize (&wanted);
	}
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
