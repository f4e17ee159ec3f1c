// SPDX-License-Identifier: GPL-3.0-or-later
// A controller and its editor attached offscreen, for tests of the editor
// linked with the product code: a host component handler that records the
// edits and context-menu requests, the editor's frame and its image, mouse
// events sent into the frame, and the editor's UI timer fired by hand.
#pragma once

#include "plugcontroller.h"
#include "tempresources.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/platform/platformoffscreen.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

//------------------------------------------------------------------------
/** The host's menu for a right click: counts what the plug-in adds and
    where it asks for the pop-up. */
class TestContextMenu : public Steinberg::FObject, public Steinberg::Vst::IContextMenu
{
public:
	Steinberg::int32 PLUGIN_API getItemCount () override { return itemsAdded; }
	Steinberg::tresult PLUGIN_API getItem (Steinberg::int32, Item&,
	                                       Steinberg::Vst::IContextMenuTarget**) override
	{
		return Steinberg::kResultFalse;
	}
	Steinberg::tresult PLUGIN_API addItem (const Item&, Steinberg::Vst::IContextMenuTarget*) override
	{
		++itemsAdded;
		return Steinberg::kResultOk;
	}
	Steinberg::tresult PLUGIN_API removeItem (const Item&, Steinberg::Vst::IContextMenuTarget*) override
	{
		return Steinberg::kResultFalse;
	}
	Steinberg::tresult PLUGIN_API popup (Steinberg::UCoord x, Steinberg::UCoord y) override
	{
		popups.push_back ({x, y});
		return Steinberg::kResultOk;
	}

	int itemsAdded {0};
	std::vector<std::pair<Steinberg::UCoord, Steinberg::UCoord>> popups;

	OBJ_METHODS (TestContextMenu, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (Steinberg::Vst::IContextMenu)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)
};

//------------------------------------------------------------------------
/** The host side of the controller: every edit as a line ("begin 0",
    "perform 0 0.75", "end 0"), and the context menus asked for. */
class TestComponentHandler : public Steinberg::FObject,
                             public Steinberg::Vst::IComponentHandler,
                             public Steinberg::Vst::IComponentHandler3
{
public:
	Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override
	{
		edits.push_back ("begin " + std::to_string (id));
		return Steinberg::kResultOk;
	}
	Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id,
	                                           Steinberg::Vst::ParamValue value) override
	{
		std::ostringstream line;
		line << "perform " << id << " " << value;
		edits.push_back (line.str ());
		performed.push_back (value);
		return Steinberg::kResultOk;
	}
	Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override
	{
		edits.push_back ("end " + std::to_string (id));
		return Steinberg::kResultOk;
	}
	Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override
	{
		return Steinberg::kResultOk;
	}

	Steinberg::Vst::IContextMenu* PLUGIN_API
	createContextMenu (Steinberg::IPlugView* plugView, const Steinberg::Vst::ParamID* paramID) override
	{
		menuRequests.push_back (paramID ? std::optional<Steinberg::Vst::ParamID> (*paramID)
		                                : std::nullopt);
		menuViews.push_back (plugView);
		if (!offerMenu)
			return nullptr;
		menu = Steinberg::owned (new TestContextMenu);
		menu->addRef (); // the caller's reference
		return menu;
	}

	std::vector<std::string> edits;
	std::vector<double> performed;
	std::vector<std::optional<Steinberg::Vst::ParamID>> menuRequests;
	std::vector<Steinberg::IPlugView*> menuViews;
	Steinberg::IPtr<TestContextMenu> menu; // the last one made
	bool offerMenu {true};

	OBJ_METHODS (TestComponentHandler, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (Steinberg::Vst::IComponentHandler)
		DEF_INTERFACE (Steinberg::Vst::IComponentHandler3)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)
};

//------------------------------------------------------------------------
/** One editor of a controller, attached offscreen while it lives. */
class OffscreenEditor
{
public:
	explicit OffscreenEditor (Steinberg::Vst::IEditController* controller, float scale = 1.f)
	{
		view = Steinberg::owned (controller->createView (Steinberg::Vst::ViewType::kEditor));
		if (!view)
			return;
		editor = dynamic_cast<VSTGUI::VST3Editor*> (view.get ());
		if (scale != 1.f)
			editor->setContentScaleFactor (scale);
		attachResult = view->attached (nullptr, VSTGUI::kPlatformTypeOffscreen);
	}
	~OffscreenEditor ()
	{
		if (view && editor && editor->getFrame ())
			view->removed ();
	}
	OffscreenEditor (const OffscreenEditor&) = delete;
	OffscreenEditor& operator= (const OffscreenEditor&) = delete;

	bool isOpen () const { return editor && editor->getFrame (); }
	VSTGUI::CFrame* frame () const { return editor->getFrame (); }
	VSTGUI::OffscreenFrame* image () const
	{
		return static_cast<VSTGUI::OffscreenFrame*> (frame ()->getPlatformFrame ());
	}
	/** The pixel at a point of the editor (points), after drawing what changed. */
	VSTGUI::CColor pixelAt (double x, double y) const
	{
		image ()->drawDirty ();
		const double scale = image ()->getScaleFactor ();
		return image ()->getPixel (static_cast<VSTGUI::int32_t> (x * scale),
		                           static_cast<VSTGUI::int32_t> (y * scale));
	}

	//--- mouse, in the frame's points ---
	VSTGUI::CMouseEventResult mouseDown (double x, double y, VSTGUI::int32_t buttons)
	{
		VSTGUI::CPoint p (x, y);
		return frame ()->platformOnMouseDown (p, VSTGUI::CButtonState (buttons));
	}
	VSTGUI::CMouseEventResult mouseMoved (double x, double y, VSTGUI::int32_t buttons)
	{
		VSTGUI::CPoint p (x, y);
		return frame ()->platformOnMouseMoved (p, VSTGUI::CButtonState (buttons));
	}
	VSTGUI::CMouseEventResult mouseUp (double x, double y, VSTGUI::int32_t buttons)
	{
		VSTGUI::CPoint p (x, y);
		return frame ()->platformOnMouseUp (p, VSTGUI::CButtonState (buttons));
	}
	void click (double x, double y, VSTGUI::int32_t buttons = VSTGUI::kLButton)
	{
		mouseDown (x, y, buttons);
		mouseUp (x, y, buttons);
	}
	void drag (double x0, double y0, double x1, double y1, VSTGUI::int32_t buttons = VSTGUI::kLButton)
	{
		mouseDown (x0, y0, buttons);
		mouseMoved ((x0 + x1) / 2., (y0 + y1) / 2., buttons);
		mouseMoved (x1, y1, buttons);
		mouseUp (x1, y1, buttons);
	}

	Steinberg::IPtr<Steinberg::IPlugView> view;
	VSTGUI::VST3Editor* editor {nullptr};
	Steinberg::tresult attachResult {Steinberg::kResultFalse};
};

/** Runs the UI timers of every open offscreen editor once. */
inline void fireUITimers ()
{
	VSTGUI::fireOffscreenTimers ();
}

//------------------------------------------------------------------------
/** A controller initialised with the parameter table, its component handler
    the test's, its resources folder the test's own. */
class ControllerFixture : public ::testing::Test
{
protected:
	void SetUp () override
	{
		controller = Steinberg::owned (new Steinberg::Vst::PlugController);
		ASSERT_EQ (controller->initialize (nullptr), Steinberg::kResultOk);
		handler = Steinberg::owned (new TestComponentHandler);
		controller->setComponentHandler (handler);
	}
	void TearDown () override
	{
		controller->setComponentHandler (nullptr);
		controller->terminate ();
	}

	TempResources resources;
	Steinberg::IPtr<Steinberg::Vst::PlugController> controller;
	Steinberg::IPtr<TestComponentHandler> handler;
};
