// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor's UI description and the views built from it: any XML, any
// attribute values, missing or damaged images. The description and one image
// are written into a resources folder of the program's own; the controller
// makes its editor from them, which is attached offscreen, drawn at 1x and
// at 2x, given a few mouse events, fired its UI timer and removed. Never a
// crash, a leak or a sanitizer report.
//
// Input: the last 16 bytes (read from the end) are a flag byte (bit 0: the
// image is "img.png", bit 1: it is also "img_2.0x.png", bit 2: the editor is
// scaled to 2x before it is attached rather than after) and three mouse
// events of 5 bytes each (x and y as 16-bit fractions of the frame's size,
// then the buttons); the front is the description, up to a backslash and
// one other character (a backslash in it is doubled), the rest the image.
//------------------------------------------------------------------------
#include "plugcontroller.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/platform/platformfactory.h"
#include "vstgui/lib/platform/platformoffscreen.h"
#include "vstgui/plugin-bindings/vst3editor.h"
#include "vstgui/uidescription/uidescription.h"

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The editor is drawn into a surface of the template's size at 2x; a size no
// host would open only costs memory, so its frame is left out (its views are
// still built). A side over 16384 points is no memory at 2x (cairo makes no
// image side over 32767 pixels), so it counts as that much.
constexpr double kMaxPoints = 2048.;
constexpr double kMaxSide = 16384.;

// The resources folder, made once per process and removed at its exit.
char folderName[] = "/tmp/zelk-uidesc-fuzz-XXXXXX";

void removeFolder ()
{
	std::error_code ignored;
	std::filesystem::remove_all (folderName, ignored);
}

const std::string& resourcesFolder ()
{
	static const std::string folder = [] {
		if (!mkdtemp (folderName))
		{
			std::perror ("uidesc_fuzz: mkdtemp");
			std::abort ();
		}
		std::atexit (removeFolder);
		VSTGUI::getPlatformFactory ().setResourceBasePath (folderName);
		return std::string (folderName) + "/";
	}();
	return folder;
}

void writeFile (const std::string& name, const std::string& bytes)
{
	std::ofstream out (resourcesFolder () + name, std::ios::binary | std::ios::trunc);
	out.write (bytes.data (), static_cast<std::streamsize> (bytes.size ()));
}

void putFile (const std::string& name, bool present, const std::string& bytes)
{
	if (present)
		writeFile (name, bytes);
	else
		unlink ((resourcesFolder () + name).c_str ());
}

//------------------------------------------------------------------------
/** The host side: takes every edit, offers no context menu. */
class Handler : public FObject, public IComponentHandler, public IComponentHandler3
{
public:
	tresult PLUGIN_API beginEdit (ParamID) override { return kResultOk; }
	tresult PLUGIN_API performEdit (ParamID, ParamValue) override { return kResultOk; }
	tresult PLUGIN_API endEdit (ParamID) override { return kResultOk; }
	tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }
	IContextMenu* PLUGIN_API createContextMenu (IPlugView*, const ParamID*) override
	{
		return nullptr;
	}

	OBJ_METHODS (Handler, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (IComponentHandler)
		DEF_INTERFACE (IComponentHandler3)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)
};

/** A controller for views whose frame is left out. */
class PlainController : public VSTGUI::IController
{
public:
	void valueChanged (VSTGUI::CControl*) override {}
};

struct MouseEvent
{
	double x;
	double y;
	VSTGUI::int32_t buttons;
};

bool sizeFits ()
{
	auto parsed = VSTGUI::makeOwned<VSTGUI::UIDescription> ("plug.uidesc");
	if (!parsed->parse ())
		return true;
	const VSTGUI::UIAttributes* attributes = parsed->getViewAttributes ("view");
	VSTGUI::CPoint size;
	if (!attributes || !attributes->getPointAttribute ("size", size))
		return true;
	return !(std::min (size.x, kMaxSide) * std::min (size.y, kMaxSide) > kMaxPoints * kMaxPoints);
}

//------------------------------------------------------------------------
void runEditor (PlugController& controller, bool scaleFirst, const std::vector<MouseEvent>& events)
{
	IPtr<IPlugView> view = Steinberg::owned (controller.createView (ViewType::kEditor));
	auto* editor = dynamic_cast<VSTGUI::VST3Editor*> (view.get ());
	if (!editor)
		std::abort ();
	if (scaleFirst)
		editor->setContentScaleFactor (2.f);
	if (view->attached (nullptr, VSTGUI::kPlatformTypeOffscreen) != kResultOk)
		return;
	VSTGUI::CFrame* frame = editor->getFrame ();
	auto* image = static_cast<VSTGUI::OffscreenFrame*> (frame->getPlatformFrame ());
	image->drawAll ();
	if (!scaleFirst)
	{
		editor->setContentScaleFactor (2.f);
		image->drawAll ();
	}

	const VSTGUI::CRect size = frame->getViewSize ();
	for (const MouseEvent& event : events)
	{
		VSTGUI::CPoint where (event.x * size.getWidth (), event.y * size.getHeight ());
		VSTGUI::CButtonState buttons (event.buttons);
		frame->platformOnMouseDown (where, buttons);
		VSTGUI::CPoint moved (where.x + 7., where.y - 5.);
		frame->platformOnMouseMoved (moved, buttons);
		frame->platformOnMouseUp (moved, buttons);
		VSTGUI::fireOffscreenTimers ();
		image->drawDirty ();
	}
	view->removed ();
}

} // namespace

//------------------------------------------------------------------------
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	FuzzedDataProvider input (data, size);
	const uint8_t flags = input.ConsumeIntegral<uint8_t> ();
	std::vector<MouseEvent> events;
	for (int i = 0; i < 3; ++i)
	{
		MouseEvent event;
		event.x = input.ConsumeIntegral<uint16_t> () / 65535.;
		event.y = input.ConsumeIntegral<uint16_t> () / 65535.;
		event.buttons = input.ConsumeIntegral<uint8_t> ();
		events.push_back (event);
	}
	const std::string description = input.ConsumeRandomLengthString (size);
	const std::string image = input.ConsumeBytesAsString (input.remaining_bytes ());

	writeFile ("plug.uidesc", description);
	putFile ("img.png", flags & 1, image);
	putFile ("img_2.0x.png", flags & 2, image);

	IPtr<PlugController> controller = Steinberg::owned (new PlugController);
	controller->initialize (nullptr);
	IPtr<Handler> handler = Steinberg::owned (new Handler);
	controller->setComponentHandler (handler);

	if (sizeFits ())
		runEditor (*controller, flags & 4, events);
	else
	{
		auto parsed = VSTGUI::makeOwned<VSTGUI::UIDescription> ("plug.uidesc");
		PlainController plain;
		if (parsed->parse ())
			if (VSTGUI::CView* view = parsed->createView ("view", &plain))
				view->forget ();
	}

	controller->setComponentHandler (nullptr);
	controller->terminate ();
	return 0;
}

//------------------------------------------------------------------------
// What fontconfig keeps for the whole process (its configuration, and the
// patterns of cairo's cache of font faces; see tests/lsan-fonts.supp). The
// library is built without frame pointers, so with the fast unwinder its
// allocations show no caller and are matched by the library's name;
// editor_test_asan checks the font code with whole stacks.
extern "C" const char* __lsan_default_suppressions ()
{
	return "leak:libfontconfig.so\n";
}
