// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A plug-in's editor opened the way a Windows host opens it.
//------------------------------------------------------------------------
#include "vst3host/win32/editorhost.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <cstdint>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

//------------------------------------------------------------------------
// The host's IPlugFrame: the editor asks it for a new size.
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
	if (host->plugView->isPlatformTypeSupported (kPlatformTypeHWND) != kResultTrue)
	{
		error = "the editor does not support HWND windows";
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
	windowOptions.forCapture = options.forCapture;
	windowOptions.resizable = host->plugView->canResize () == kResultTrue;
	host->hostWindow = HostWindow::create (host->size.getWidth (), host->size.getHeight (),
	                                       windowOptions, error);
	if (!host->hostWindow)
		return nullptr;
	if (host->plugView->attached (host->hostWindow->window (), kPlatformTypeHWND) != kResultOk)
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
	hostWindow.reset ();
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
void EditorHost::onUserResize ()
{
	int width = 0, height = 0;
	if (!hostWindow || !hostWindow->takeUserResize (width, height) || !plugView ||
	    plugView->canResize () != kResultTrue)
		return;
	ViewRect wanted (0, 0, width, height);
	plugView->checkSizeConstraint (&wanted);
	if (wanted.getWidth () != width || wanted.getHeight () != height)
		hostWindow->resize (wanted.getWidth (), wanted.getHeight ());
	size = wanted;
	plugView->onSize (&wanted);
}

//------------------------------------------------------------------------
void EditorHost::runFor (std::chrono::milliseconds time)
{
	runUntil ([] { return false; }, time);
}

//------------------------------------------------------------------------
bool EditorHost::runUntil (const std::function<bool ()>& done, std::chrono::milliseconds timeout)
{
	const auto end = std::chrono::steady_clock::now () + timeout;
	for (;;)
	{
		HostWindow::dispatchMessages ();
		onUserResize ();
		if (done ())
			return true;
		const auto now = std::chrono::steady_clock::now ();
		if (now >= end)
			return false;
		// Sleeps until a message arrives, at most until the end, and looks at
		// done () again now and then for what no message announces.
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - now).count ();
		MsgWaitForMultipleObjects (0, nullptr, FALSE, static_cast<DWORD> (left < 20 ? left : 20),
		                           QS_ALLINPUT);
	}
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
