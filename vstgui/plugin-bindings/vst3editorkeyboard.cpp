// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor's keys that act anywhere in it.
//------------------------------------------------------------------------
#include "vst3editorkeyboard.h"

#include "../lib/cfocusnavigation.h"

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

//------------------------------------------------------------------------
void VST3Editor::setUpKeyboard ()
{
	if (!frame)
		return;
	if (!keyboardHook)
		keyboardHook = std::make_unique<KeyboardHook> (*this);
	frame->registerKeyboardHook (keyboardHook.get ());
	// The ring in the description's focus colour, or its accent colour.
	CColor color;
	if (description->getColor ("focus", color) || description->getColor ("accent", color))
		frame->setFocusColor (color);
	frame->setFocusDrawingEnabled (true);
}

//------------------------------------------------------------------------
int32_t VST3Editor::KeyboardHook::onKeyDown (const VstKeyCode& code, CFrame* frame)
{
	const bool space = code.virt == VKEY_SPACE || (code.virt == 0 && code.character == ' ');
	if (!space || code.modifier != 0 || !frame)
		return -1;
	// Only while the editor has the keyboard (a click or Tab gave a view of
	// it the focus): before that, and after Escape, Space is the host's (its
	// transport). In a value box a space is typed.
	CView* focus = frame->getFocusView ();
	if (!focus || FocusNavigation::isEditingText (focus))
		return -1;
	return toggleBypass () ? 1 : -1;
}

//------------------------------------------------------------------------
bool VST3Editor::KeyboardHook::toggleBypass ()
{
	auto* controller = editor.getController ();
	if (!controller)
		return false;
	ParamID id = 0;
	bool found = false;
	const int32 count = controller->getParameterCount ();
	for (int32 i = 0; i < count && !found; ++i)
	{
		ParameterInfo info {};
		if (controller->getParameterInfo (i, info) == kResultOk && (info.flags & ParameterInfo::kIsBypass) &&
		    !(info.flags & ParameterInfo::kIsReadOnly))
		{
			id = info.id;
			found = true;
		}
	}
	if (!found)
		return false;
	const ParamValue value = controller->getParamNormalized (id) >= 0.5 ? 0. : 1.;
	const bool toHost = !(editor.delegate && editor.delegate->isPrivateParameter (id));
	if (toHost)
		controller->beginEdit (id);
	controller->setParamNormalized (id, value);
	if (toHost)
	{
		controller->performEdit (id, controller->getParamNormalized (id));
		controller->endEdit (id);
	}
	auto it = editor.bindings.find (id);
	if (it != editor.bindings.end ())
		editor.updateControls (id, it->second);
	return true;
}

} // namespace VSTGUI
