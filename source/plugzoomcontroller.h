// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The panel's zoom control: an option menu inside the container whose
// sub-controller is "ZoomController", for hosts whose windows the user
// cannot resize. Picking a zoom asks the editor, which asks the host; the
// menu shows the zoom the panel has, also after the host's window was
// dragged to a size between the entries, or refused the new one.
//------------------------------------------------------------------------
#pragma once

#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/plugin-bindings/vst3editor.h"
#include "vstgui/uidescription/icontroller.h"

#include <cmath>
#include <iterator>
#include <string>

namespace Steinberg {
namespace Vst {

//------------------------------------------------------------------------
/** Made by the controller's createSubController for each zoom container;
    the container owns it and deletes it before its menu goes, while the
    editor still exists. */
class PlugZoomController : public VSTGUI::IController,
                           public VSTGUI::ViewListenerAdapter,
                           public VSTGUI::IZoomObserver
{
public:
	/** The menu's entries. */
	static constexpr double kZooms[] = {0.75, 1., 1.25, 1.5, 2., 2.5};

	explicit PlugZoomController (VSTGUI::VST3Editor* editor) : editor (editor)
	{
		if (editor)
		{
			shown = editor->getZoomFactor ();
			editor->registerZoomObserver (this);
		}
	}

	~PlugZoomController () noexcept override
	{
		if (menu)
			viewWillDelete (menu);
		if (editor)
			editor->unregisterZoomObserver (this);
	}

	/** Fills the first option menu with the zooms and listens to it. */
	VSTGUI::CView* verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes& /*attributes*/,
	                           const VSTGUI::IUIDescription* /*description*/) override
	{
		auto* newMenu = dynamic_cast<VSTGUI::COptionMenu*> (view);
		if (!newMenu || menu)
			return view;
		menu = newMenu;
		menu->removeAllEntry ();
		for (double zoom : kZooms)
			menu->addEntry (VSTGUI::UTF8String (percent (zoom)));
		menu->setCheckCurrent (true);
		// The zoom the panel has, listed or not ("137 %" after a drag).
		menu->setValueToStringFunction ([this] (float, std::string& text, VSTGUI::CParamDisplay*) {
			text = percent (shown);
			return true;
		});
		menu->registerViewListener (this);
		menu->registerControlListener (this);
		show (shown);
		return view;
	}

	/** A zoom picked from the menu: the editor asks the host. */
	void valueChanged (VSTGUI::CControl* control) override
	{
		if (!menu || control != menu || !editor)
			return;
		const int32 index = menu->getCurrentIndex ();
		if (index < 0 || index >= static_cast<int32> (std::size (kZooms)))
			return;
		editor->setZoomFactor (kZooms[index]);
		// Whatever came of it (refused, or another size from the host).
		show (editor->getZoomFactor ());
	}

	void editorZoomChanged (VSTGUI::VST3Editor* /*editor*/, double zoom) override { show (zoom); }

	void viewWillDelete (VSTGUI::CView* view) override
	{
		if (menu && view == menu)
		{
			menu->unregisterControlListener (this);
			menu->unregisterViewListener (this);
			menu = nullptr;
		}
	}

	/** The text the menu shows. */
	std::string getShownText () const { return percent (shown); }

	/** "125 %". */
	static std::string percent (double zoom) { return std::to_string (std::lround (zoom * 100.)) + " %"; }

private:
	void show (double zoom)
	{
		shown = zoom;
		if (!menu)
			return;
		for (size_t i = 0; i < std::size (kZooms); ++i)
			if (std::abs (kZooms[i] - zoom) < 0.005)
				menu->setCurrent (static_cast<int32> (i));
		menu->invalid ();
	}

	VSTGUI::VST3Editor* editor;
	VSTGUI::COptionMenu* menu {nullptr};
	double shown {1.};
};

} // namespace Vst
} // namespace Steinberg
