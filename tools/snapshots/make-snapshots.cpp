// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-make-snapshots: the pictures of the editor a host shows before it
// loads the plug-in, drawn at build time with no display: the product's
// controller at its default values, its editor (about box closed) attached
// offscreen and drawn from the bundle's own description and images, at 1x
// and at 2x, into the bundle's Snapshots folder under the names hosts look
// for: the processor's class id in 32 hexadecimal digits, then "_snapshot"
// and, for 2x, "_2.0x", then ".png".
//
//   zelk-make-snapshots RESOURCES_DIR [CLASS_ID]
//
// RESOURCES_DIR is the bundle's Contents/Resources. CLASS_ID, when given, is
// the id the build named the files after: a different one fails, so the
// build's list of snapshot files cannot drift from the processor's id.
//------------------------------------------------------------------------
#include "plugcontroller.h"
#include "plugids.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/platform/offscreen/offscreenframe.h"
#include "vstgui/lib/platform/platformfactory.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

int fail (const std::string& error)
{
	std::fprintf (stderr, "zelk-make-snapshots: %s\n", error.c_str ());
	return 1;
}

/** The processor's class id as hosts spell it in snapshot names. */
std::string processorClassId ()
{
	char8 text[33] {};
	PlugProcessorUID.toString (text);
	return text;
}

//------------------------------------------------------------------------
/** Draws a new editor of the controller at the scale factor into path. */
bool writeSnapshot (PlugController* controller, double scale, const std::string& path,
                    std::string& error)
{
	IPtr<IPlugView> view = Steinberg::owned (controller->createView (ViewType::kEditor));
	auto* editor = dynamic_cast<VSTGUI::VST3Editor*> (view.get ());
	ViewRect size;
	if (!editor)
		error = "the controller made no editor";
	else if (view->getSize (&size) != kResultTrue || size.getWidth () <= 0 || size.getHeight () <= 0)
		error = "the editor has no size: is plug.uidesc in the resources folder?";
	else if (scale != 1. && editor->setContentScaleFactor (static_cast<float> (scale)) != kResultTrue)
		error = "the editor refused the scale factor";
	else if (view->attached (nullptr, VSTGUI::kPlatformTypeOffscreen) != kResultOk)
		error = "the editor did not open offscreen";
	if (!error.empty ())
		return false;

	bool written = false;
	auto* frame = editor->getFrame ();
	auto* image = static_cast<VSTGUI::OffscreenFrame*> (frame->getPlatformFrame ());
	// The picture's pixels are exactly the size the editor gives the host.
	view->getSize (&size);
	if (frame->getNbViews () == 0)
		error = "the editor is empty: its description has no usable template \"view\"";
	else if (image->getImageWidth () != size.getWidth () || image->getImageHeight () != size.getHeight ())
		error = "the drawn image is not the editor's size";
	else
	{
		image->drawAll ();
		written = image->writePNG (path);
		if (!written)
			error = "cannot write " + path;
	}
	view->removed ();
	return written;
}

} // namespace

//------------------------------------------------------------------------
int main (int argc, char* argv[])
{
	if (argc != 2 && argc != 3)
	{
		std::fprintf (stderr, "usage: zelk-make-snapshots RESOURCES_DIR [CLASS_ID]\n");
		return 2;
	}
	const std::string classId = processorClassId ();
	if (argc == 3 && classId != argv[2])
		return fail (std::string ("the build expects class id ") + argv[2] + ", the processor's is " + classId);

	const std::filesystem::path resources = argv[1];
	const std::filesystem::path folder = resources / "Snapshots";
	std::error_code ec;
	std::filesystem::create_directories (folder, ec);
	if (ec)
		return fail ("cannot make " + folder.string () + ": " + ec.message ());
	VSTGUI::getPlatformFactory ().setResourceBasePath (resources.u8string ());

	IPtr<PlugController> controller = Steinberg::owned (new PlugController);
	if (controller->initialize (nullptr) != kResultOk)
		return fail ("the controller did not initialise");
	int result = 0;
	for (const double scale : {1., 2.})
	{
		const std::string name = classId + (scale == 1. ? "_snapshot.png" : "_snapshot_2.0x.png");
		const std::string path = (folder / name).string ();
		std::string error;
		if (!writeSnapshot (controller, scale, path, error))
		{
			std::filesystem::remove (path, ec); // no half-written picture for a host to find
			result = fail (error);
			break;
		}
		std::printf ("wrote %s\n", path.c_str ());
	}
	controller->terminate ();
	return result;
}
