// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor's keys that act anywhere in it, whatever view has the focus:
// Space toggles the host's bypass parameter (the one flagged kIsBypass) as
// one edit while a view of the editor has the keyboard, unless a text is
// being edited. The frame does the rest of the
// keyboard (Tab order, the focused control's keys, the focus ring).
//------------------------------------------------------------------------
#pragma once

#include "vst3editor.h"

namespace VSTGUI {

class VST3Editor::KeyboardHook : public IKeyboardHook
{
public:
	explicit KeyboardHook (VST3Editor& editor) : editor (editor) {}
	int32_t onKeyDown (const VstKeyCode& code, CFrame* frame) override;

private:
	/** False when the controller has no bypass parameter. */
	bool toggleBypass ();

	VST3Editor& editor;
};

} // namespace VSTGUI
