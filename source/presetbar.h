// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The preset bar in the editor's header: the current preset's name (with a
// "*" once a parameter differs from what the preset stored) in a menu of all
// presets, buttons stepping to the previous and next preset, and the menu's
// "Save as…" and "Delete", which ask for a name or a confirmation inside the
// bar itself. The presets and their files are the controller's; the bar only
// shows them and asks it to act.
//------------------------------------------------------------------------
#pragma once

#include "vstgui/lib/ccontrol.h"
#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/controls/ctextlabel.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/uidescription/iuidescription.h"

#include <functional>
#include <string>

namespace Steinberg {
namespace Vst {
class PlugController;
}
} // namespace Steinberg

namespace VSTGUI {

class VST3Editor;

/** A small push button of the bar: a triangle pointing left or right, or a
    word. It acts on mouse up inside it, and on Return, Enter or Space while it
    has the keyboard focus. */
class PresetBarButton : public CControl
{
public:
	enum Glyph
	{
		kPrevious,
		kNext,
		kText,
	};
	PresetBarButton (const CRect& size, IControlListener* listener, Glyph glyph, const std::string& text = {});

	void setColors (const CColor& text, const CColor& back, const CColor& frame);
	void setFont (CFontRef f) { font = f; }
	/** Escape while the button has the focus. */
	void setOnEscape (std::function<void ()> f) { onEscape = std::move (f); }

	void draw (CDrawContext* context) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseCancel () override;
	int32_t onKeyDown (VstKeyCode& keyCode) override;
	void takeFocus () override { invalid (); }
	void looseFocus () override { invalid (); }

private:
	void activate ();

	Glyph glyph;
	std::string text;
	SharedPointer<CFontDesc> font;
	CColor textColor, backColor, frameColor;
	std::function<void ()> onEscape;
	bool pressed {false};
};

class PresetBar : public CViewContainer, public IControlListener
{
public:
	/** Fonts and colours by the description's names ("value", "maker",
	    "value_text", "text_dim", "value_back", "value_frame", "accent"). */
	PresetBar (Steinberg::Vst::PlugController& controller, const IUIDescription* description,
	           VST3Editor* editor);

	/** What the name field shows: the preset's name, " *" when modified. */
	std::string displayName () const;

	/** Steps to the previous (-1) or next (1) preset in menu order, wrapping. */
	void step (int direction);
	/** Shows the name field for "Save as…", with the focus in it. */
	void startSaveAs ();
	/** Asks before deleting the current user preset. */
	void startDelete ();

	enum class Mode
	{
		kBrowse,
		kNaming,
		kConfirmOverwrite,
		kConfirmDelete,
	};
	Mode getMode () const { return mode; }

	COptionMenu* getMenu () const { return menu; }
	CTextEdit* getNameEdit () const { return nameEdit; }
	PresetBarButton* getPreviousButton () const { return previous; }
	PresetBarButton* getNextButton () const { return next; }
	PresetBarButton* getYesButton () const { return yes; }
	PresetBarButton* getNoButton () const { return no; }
	CTextLabel* getStatus () const { return status; }

	//--- IControlListener ---
	void valueChanged (CControl* control) override;

	bool removed (CView* parent) override;
	/** Lays the controls out anew for the width. */
	void setViewSize (const CRect& rect, bool invalid = true) override;

	/** The field's key handling: Return or Enter submits the name, Escape
	    cancels; losing the focus elsewhere cancels too. */
	void submitName (const std::string& name);
	void cancelNaming ();

protected:
	void beforeDelete () override;

private:
	void layout ();
	/** Fills the menu from the preset list, scanned anew. */
	void rebuildMenu ();
	void refresh ();
	void setMode (Mode m);
	void showStatus (const std::string& text, bool problem);
	void confirm (bool yes);
	/** The current preset's index in the list, -1 when it is not in it. */
	int32_t currentIndex () const;
	void focus (CView* view);
	/** Whether one of the bar's own controls has the keyboard focus. */
	bool hasKeyboard () const;

	Steinberg::Vst::PlugController& controller;
	VST3Editor* editor;
	COptionMenu* menu {nullptr};
	CTextEdit* nameEdit {nullptr};
	PresetBarButton* previous {nullptr};
	PresetBarButton* next {nullptr};
	CTextLabel* question {nullptr};
	PresetBarButton* yes {nullptr};
	PresetBarButton* no {nullptr};
	CTextLabel* status {nullptr};
	CColor statusColor, problemColor;
	Mode mode {Mode::kBrowse};
	std::string pendingName;
	bool keyboardInBar {false}; // when the name or the question was asked for
};

} // namespace VSTGUI
