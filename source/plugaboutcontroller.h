// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The about box: a text label and an on/off button inside the container
// whose sub-controller is "AboutController". While the button is on, the
// label shows the version text; while it is off, the label is empty.
//------------------------------------------------------------------------
#pragma once

#include "version.h"

#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/ctextlabel.h"
#include "vstgui/uidescription/icontroller.h"

#include "base/source/fstring.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

/** The module the user runs, as the about text names it. */
#if SMTG_OS_WINDOWS
#define ZELK_ABOUT_PLATFORM "x86_64-win"
#else
#define ZELK_ABOUT_PLATFORM "x86_64-linux"
#endif

//------------------------------------------------------------------------
/** Made by ControllerType's createSubController for each about container;
    the container owns it and deletes it before its label and button go. */
template <class ControllerType>
class PlugAboutController : public VSTGUI::IController, public VSTGUI::ViewListenerAdapter
{
public:
	PlugAboutController ()
	: format ("VST3"), version (VERSION_STR), platform (ZELK_ABOUT_PLATFORM)
	{
	}

	~PlugAboutController () noexcept override
	{
		if (label)
			viewWillDelete (label);
		if (button)
			viewWillDelete (button);
	}

	/** Remembers the label (emptied, watched for its deletion) and the
	    button (listened to beside its own listener); the label follows the
	    button at once. */
	VSTGUI::CView* verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes& /*attributes*/,
	                           const VSTGUI::IUIDescription* /*description*/) override
	{
		if (auto* newLabel = dynamic_cast<VSTGUI::CTextLabel*> (view))
		{
			if (label) // only one is remembered: leave no listener on the other
				viewWillDelete (label);
			label = newLabel;
			label->registerViewListener (this);
			label->setText (VSTGUI::UTF8String ());
		}
		if (auto* newButton = dynamic_cast<VSTGUI::COnOffButton*> (view))
		{
			if (button)
				viewWillDelete (button);
			button = newButton;
			button->registerViewListener (this);
			button->registerControlListener (this);
			valueChanged (button);
		}
		return view;
	}

	/** The button: the version text while its value is not 0, else none. */
	void valueChanged (VSTGUI::CControl* control) override
	{
		if (control == nullptr || control != button)
			return;
		String text;
		const float value = button->getValue ();
		if (value != 0.f && !std::isnan (value))
		{
			text.append (version);
			text.append (", ");
			text.append (format);
			text.append (" ");
			text.append (platform);
		}
		// Every character is ASCII: the 8-bit text is its UTF-8 form. The label
		// may already be gone (it reported its deletion).
		if (label)
			label->setText (VSTGUI::UTF8String (text.text8 ()));
	}

	void viewWillDelete (VSTGUI::CView* view) override
	{
		if (label && view == label)
		{
			label->unregisterViewListener (this);
			label = nullptr;
		}
		if (button && view == button)
		{
			button->unregisterControlListener (this);
			button->unregisterViewListener (this);
			button = nullptr;
		}
	}

private:
	VSTGUI::COnOffButton* button {nullptr};
	VSTGUI::CTextLabel* label {nullptr};
	String format;
	String version;
	String platform;
};

} // namespace Vst
} // namespace Steinberg
