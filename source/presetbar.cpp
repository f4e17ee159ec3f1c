// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The preset bar.
//------------------------------------------------------------------------
#include "presetbar.h"

#include "plugcontroller.h"
#include "presetlist.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/cgraphicspath.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include <filesystem>
#include <map>

namespace VSTGUI {

using Steinberg::Vst::PresetEntry;
using Steinberg::Vst::PresetList;
using Steinberg::Vst::PresetNameProblem;

namespace {

// The top row's height. The status line sits below it from kRowHeight + 2 to kRowHeight + 18,
// which is 30 to 46, so both fit the bar's default height of 48.
constexpr CCoord kRowHeight = 28.;
constexpr CCoord kButtonWidth = 26.;
constexpr CCoord kRadius = 4.;
const char* const kNoPreset = "No preset";

// True when the key's virtual code equals any code in the list. An empty list never matches.
bool isKey (const VstKeyCode& key, std::initializer_list<int> keys)
{
	for (int k : keys)
		if (key.virt == k)
			return true;
	return false;
}

// A view that is not attached to a frame has no frame to ask, so it counts as unfocused.
bool hasFocus (const CView* view)
{
	const CFrame* frame = view->getFrame ();
	return frame && frame->getFocusView () == view;
}

// A ring in the accent colour around the view that has the keyboard focus.
void drawFocusRing (CDrawContext* context, const CRect& size, const CColor& color)
{
	// The 1-pixel inset keeps the 1.5-wide stroke, which is centred on the outline, inside the
	// view's own rectangle.
	CRect ring (size);
	ring.inset (1., 1.);
	context->setLineWidth (1.5);
	context->setFrameColor (color);
	context->drawRoundRect (ring, kRadius, kDrawStroked);
}

//------------------------------------------------------------------------
// The menu showing the preset's name; filled anew just before it opens, so
// files another host saved meanwhile are in it.
class PresetMenu : public COptionMenu
{
public:
	// beforePopup runs just before the menu opens, so the entries are rebuilt from a fresh scan
	// each time.
	PresetMenu (const CRect& size, std::function<void ()> beforePopup, CColor focusColor)
	: COptionMenu (size), beforePopup (std::move (beforePopup)), focusColor (focusColor)
	{
	}

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override
	{
		// No rebuild while the popup is already open, so its entries are never replaced under the
		// user.
		if (buttons.isLeftButton () && !isPopupOpen ())
			beforePopup ();
		return COptionMenu::onMouseDown (where, buttons);
	}
	int32_t onKeyDown (VstKeyCode& key) override
	{
		// Only the unmodified keys that open the menu trigger the rebuild. A modified key goes
		// straight to the base class.
		if (key.modifier == 0 && isKey (key, {VKEY_RETURN, VKEY_ENTER, VKEY_SPACE, VKEY_DOWN}) &&
		    !isPopupOpen ())
			beforePopup ();
		return COptionMenu::onKeyDown (key);
	}
	void draw (CDrawContext* context) override
	{
		COptionMenu::draw (context);
		// The ring is drawn over the menu's own drawing, in the accent colour.
		if (hasFocus (this))
			drawFocusRing (context, getViewSize (), focusColor);
	}
	// Focus changes only redraw the menu, so the ring appears or disappears with the focus.
	void takeFocus () override { invalid (); }
	void looseFocus () override { invalid (); }

private:
	std::function<void ()> beforePopup;
	CColor focusColor;
};

//------------------------------------------------------------------------
// The name field of "Save as…": Return or Enter submits, Escape cancels, and
// the focus going elsewhere cancels as well.
class PresetNameEdit : public CTextEdit
{
public:
	// The bar holds this field as a child, and the field reports to it.
	PresetNameEdit (const CRect& size, PresetBar& bar) : CTextEdit (size), bar (bar) {}

	int32_t onKeyDown (VstKeyCode& key) override
	{
		// Return and Enter submit only while the text is being edited. Otherwise the base class
		// handles them.
		if (isTextEditing () && isKey (key, {VKEY_RETURN, VKEY_ENTER}))
		{
			bar.submitName (getEditText ());
			return 1;
		}
		// Escape cancels whether or not editing is under way.
		if (key.virt == VKEY_ESCAPE)
		{
			bar.cancelNaming ();
			return 1;
		}
		return CTextEdit::onKeyDown (key);
	}
	// The base class runs first so the edit ends. The mode check keeps a focus change made by
	// submitName, which switches to a question or back to browsing, from cancelling that step.
	void looseFocus () override
	{
		CTextEdit::looseFocus ();
		if (bar.getMode () == PresetBar::Mode::kNaming)
			bar.cancelNaming ();
	}

private:
	PresetBar& bar;
};

} // namespace

//------------------------------------------------------------------------
// PresetBarButton
//------------------------------------------------------------------------
PresetBarButton::PresetBarButton (const CRect& size, IControlListener* listener, Glyph glyph,
                                  const std::string& text)
: CControl (size, listener), glyph (glyph), text (text)
{
	// The button can take the keyboard focus, so Return, Enter and Space can press it.
	setWantsFocus (true);
}

//------------------------------------------------------------------------
void PresetBarButton::setColors (const CColor& textC, const CColor& backC, const CColor& frameC)
{
	textColor = textC;
	backColor = backC;
	frameColor = frameC;
	invalid ();
}

//------------------------------------------------------------------------
void PresetBarButton::draw (CDrawContext* context)
{
	// The 1-pixel inset keeps the 1-pixel stroke inside the view.
	CRect r (getViewSize ());
	r.inset (1., 1.);
	context->setDrawMode (kAntiAliasing);
	context->setLineWidth (1.);
	// A button held down is filled with its frame colour.
	context->setFillColor (pressed ? frameColor : backColor);
	context->setFrameColor (frameColor);
	context->drawRoundRect (r, kRadius, kDrawFilledAndStroked);
	const CPoint c = r.getCenter ();
	if (glyph == kText)
	{
		context->setFont (font);
		context->setFontColor (textColor);
		context->drawString (UTF8String (text), r, kCenterText, true);
	}
	else
	{
		// The arrow is a triangle 8 wide and 10 tall around the centre. For kNext, dir is 1 and
		// the points are (x−4, y−5), (x+4, y), (x−4, y+5), so it points right. kPrevious mirrors
		// it to point left.
		const CCoord w = 4., h = 5.;
		const CCoord dir = glyph == kNext ? 1. : -1.;
		CGraphicsPath arrow;
		arrow.beginSubpath (CPoint (c.x - dir * w, c.y - h));
		arrow.addLine (CPoint (c.x + dir * w, c.y));
		arrow.addLine (CPoint (c.x - dir * w, c.y + h));
		arrow.closeSubpath ();
		context->setFillColor (textColor);
		context->drawGraphicsPath (arrow, kDrawFilled);
	}
	if (hasFocus (this))
		drawFocusRing (context, getViewSize (), textColor);
	setDirty (false);
}

//------------------------------------------------------------------------
CMouseEventResult PresetBarButton::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	// Only a left press inside the button starts a press. Anything else is left to other views.
	if (!buttons.isLeftButton () || !getViewSize ().pointInside (where))
		return kMouseEventNotHandled;
	pressed = true;
	invalid ();
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
CMouseEventResult PresetBarButton::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	// While the mouse is held, pressed follows whether the pointer is inside. Dragging out and
	// back in re-arms the button, and it redraws only when that state changes.
	const bool inside = buttons.isLeftButton () && getViewSize ().pointInside (where);
	if (inside != pressed)
	{
		pressed = inside;
		invalid ();
	}
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
CMouseEventResult PresetBarButton::onMouseUp (CPoint& where, const CButtonState& /*buttons*/)
{
	// The button acts only when released inside after a press began on it.
	const bool act = pressed && getViewSize ().pointInside (where);
	pressed = false;
	invalid ();
	if (act)
		activate ();
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
CMouseEventResult PresetBarButton::onMouseCancel ()
{
	pressed = false;
	invalid ();
	return kMouseEventHandled;
}

//------------------------------------------------------------------------
int32_t PresetBarButton::onKeyDown (VstKeyCode& key)
{
	// Any modifier sends the key on unhandled (−1), so host shortcuts with modifiers still reach
	// the host.
	if (key.modifier != 0)
		return -1;
	if (isKey (key, {VKEY_RETURN, VKEY_ENTER, VKEY_SPACE}))
	{
		activate ();
		return 1;
	}
	// Escape is handled only by buttons given an onEscape action, which here are Yes and No.
	if (key.virt == VKEY_ESCAPE && onEscape)
	{
		onEscape ();
		return 1;
	}
	return -1;
}

//------------------------------------------------------------------------
void PresetBarButton::activate ()
{
	// The extra reference keeps the button alive while the listener runs, even if the listener
	// hides or removes it.
	auto guard = shared (this);
	if (listener)
		listener->valueChanged (this);
}

//------------------------------------------------------------------------
// PresetBar
//------------------------------------------------------------------------
PresetBar::PresetBar (Steinberg::Vst::PlugController& controller, const IUIDescription* description,
                      VST3Editor* editor)
: CViewContainer (CRect (0, 0, 224, 48)), controller (controller), editor (editor)
{
	setTransparency (true);
	// These are starting values. The description's getColor is handed each one under its name, and
	// the fonts stay null without a description.
	CColor text (0xE9, 0xED, 0xF2, 0xFF), dim (0x8C, 0x95, 0xA5, 0xFF), back (0x0D, 0x0F, 0x12, 0xFF),
	    frameC (0x34, 0x3A, 0x45, 0xFF), accent (0x4F, 0xD6, 0xC8, 0xFF);
	CFontRef valueFont = nullptr;
	CFontRef smallFont = nullptr;
	if (description)
	{
		description->getColor ("value_text", text);
		description->getColor ("text_dim", dim);
		description->getColor ("value_back", back);
		description->getColor ("value_frame", frameC);
		description->getColor ("accent", accent);
		valueFont = description->getFont ("value");
		smallFont = description->getFont ("maker");
	}
	statusColor = dim;
	problemColor = CColor (0xF0, 0xB0, 0x5A, 0xFF);
	// Placed by layout (), once the description gives the bar its size.
	previous = new PresetBarButton (CRect (), this, PresetBarButton::kPrevious);
	next = new PresetBarButton (CRect (), this, PresetBarButton::kNext);
	for (auto* button : {previous, next})
	{
		button->setColors (text, back, frameC);
		addView (button);
	}

	// Opening the menu rebuilds its entries through rebuildMenu.
	menu = new PresetMenu (CRect (), [this] { rebuildMenu (); }, accent);
	menu->setFont (valueFont);
	menu->setFontColor (text);
	menu->setBackColor (back);
	menu->setFrameColor (frameC);
	menu->setStyle (kRoundRectStyle);
	menu->setRoundRectRadius (kRadius);
	menu->setHoriAlign (kCenterText);
	menu->setTextInset (CPoint (14, 0));
	menu->setWantsFocus (true);
	// The menu shows displayName rather than the text of a selected entry, so it can show "No
	// preset" or a modified name that is not an entry.
	menu->setValueToStringFunction ([this] (float, std::string& result, CParamDisplay*) {
		result = displayName ();
		return true;
	});
	addView (menu);

	nameEdit = new PresetNameEdit (CRect (), *this);
	nameEdit->setFont (valueFont);
	nameEdit->setFontColor (text);
	nameEdit->setBackColor (back);
	nameEdit->setFrameColor (accent);
	nameEdit->setStyle (kRoundRectStyle);
	nameEdit->setRoundRectRadius (kRadius);
	nameEdit->setHoriAlign (kLeftText);
	nameEdit->setTextInset (CPoint (6, 0));
	nameEdit->setVisible (false);
	addView (nameEdit);

	question = new CTextLabel (CRect ());
	question->setFont (valueFont);
	question->setFontColor (text);
	question->setStyle (kNoFrame);
	question->setTransparency (true);
	question->setHoriAlign (kLeftText);
	question->setTextInset (CPoint (4, 0));
	question->setVisible (false);
	question->setMouseEnabled (false);
	addView (question);

	yes = new PresetBarButton (CRect (), this, PresetBarButton::kText, "Yes");
	no = new PresetBarButton (CRect (), this, PresetBarButton::kText, "No");
	for (auto* button : {yes, no})
	{
		button->setColors (text, back, frameC);
		button->setFont (valueFont);
		// Escape on either question button answers No.
		button->setOnEscape ([this] { confirm (false); });
		button->setVisible (false);
		addView (button);
	}

	status = new CTextLabel (CRect ());
	status->setFont (smallFont);
	status->setFontColor (statusColor);
	status->setStyle (kNoFrame);
	status->setTransparency (true);
	status->setHoriAlign (kCenterText);
	status->setMouseEnabled (false);
	status->setVisible (false);
	addView (status);
	layout ();

	// Every parameter change refreshes the bar, so the shown name and its " *" follow edits and
	// host state.
	if (editor)
		editor->addParameterChangeObserver (this, [this] { refresh (); });
	// A first scan, then the name of a preset equal to the current state, before anything is
	// drawn.
	controller.rescanPresets ();
	controller.adoptMatchingPreset ();
}

//------------------------------------------------------------------------
void PresetBar::layout ()
{
	// The top row: the buttons at the ends, the name between them; the
	// question and its buttons take the same row. The status line below.
	const CCoord width = getWidth ();
	// With the default width 224: previous 0–26, next 198–224, menu and name field 28–196,
	// question 0–140, Yes 142–182, No 184–224, and the status line spans the full width.
	previous->setViewSize (CRect (0, 0, kButtonWidth, kRowHeight), false);
	next->setViewSize (CRect (width - kButtonWidth, 0, width, kRowHeight), false);
	menu->setViewSize (CRect (kButtonWidth + 2, 0, width - kButtonWidth - 2, kRowHeight), false);
	nameEdit->setViewSize (menu->getViewSize (), false);
	question->setViewSize (CRect (0, 0, width - 84, kRowHeight), false);
	yes->setViewSize (CRect (width - 82, 2, width - 42, kRowHeight - 2), false);
	no->setViewSize (CRect (width - 40, 2, width, kRowHeight - 2), false);
	status->setViewSize (CRect (0, kRowHeight + 2, width, kRowHeight + 18), false);
	invalid ();
}

//------------------------------------------------------------------------
void PresetBar::setViewSize (const CRect& rect, bool invalidate)
{
	CViewContainer::setViewSize (rect, invalidate);
	// menu is null until the constructor has made the children. Before then only the container's
	// size changes.
	if (menu)
		layout ();
}

//------------------------------------------------------------------------
void PresetBar::beforeDelete ()
{
	// beforeDelete and removed both unregister and clear editor, so whichever runs first
	// unregisters and the second does nothing.
	if (editor)
		editor->removeParameterChangeObserver (this);
	editor = nullptr;
	CViewContainer::beforeDelete ();
}

//------------------------------------------------------------------------
bool PresetBar::removed (CView* parent)
{
	if (editor)
		editor->removeParameterChangeObserver (this);
	editor = nullptr;
	return CViewContainer::removed (parent);
}

//------------------------------------------------------------------------
std::string PresetBar::displayName () const
{
	// Gives "No preset" when there is no current preset, or the name with " *" when the values
	// differ from it, e.g. "Warm *".
	const auto& current = controller.getCurrentPreset ();
	if (!current.valid)
		return kNoPreset;
	return controller.isPresetModified () ? current.name + " *" : current.name;
}

//------------------------------------------------------------------------
void PresetBar::refresh ()
{
	// A state from the host (a project, its own preset menu) shows the name
	// of the preset it equals.
	controller.adoptMatchingPreset ();
	// The menu redraws and so asks displayName again.
	menu->invalid ();
}

//------------------------------------------------------------------------
int32_t PresetBar::currentIndex () const
{
	// Factory presets are matched by name and user presets by file. With no current preset the
	// result is −1, otherwise it is whatever the list's lookup returns.
	const auto& current = controller.getCurrentPreset ();
	if (!current.valid)
		return -1;
	PresetList& list = controller.getPresets ();
	return current.factory ? list.findFactory (current.name) : list.find (current.file);
}

//------------------------------------------------------------------------
void PresetBar::rebuildMenu ()
{
	const PresetList& list = controller.rescanPresets ();
	const int32_t current = currentIndex ();
	menu->removeAllEntry ();
	// Subfolders as submenus, made where their first preset comes: the list
	// has each folder's presets before its subfolders.
	std::map<std::vector<std::string>, COptionMenu*> submenus;
	// Submenus are keyed by their whole folder path, so two folders of the same name under
	// different parents stay apart. For {"Pads", "Soft"}, "Pads" is made under the menu and "Soft"
	// under "Pads".
	auto menuFor = [&] (const std::vector<std::string>& folder) -> COptionMenu* {
		COptionMenu* parent = menu;
		std::vector<std::string> path;
		for (const std::string& part : folder)
		{
			path.push_back (part);
			auto found = submenus.find (path);
			if (found == submenus.end ())
			{
				auto* sub = new COptionMenu (CRect ());
				parent->addEntry (sub, UTF8String (part));
				sub->forget (); // the entry keeps it
				found = submenus.emplace (path, sub).first;
			}
			parent = found->second;
		}
		return parent;
	};
	bool userStarted = false;
	for (int32_t i = 0; i < list.size (); ++i)
	{
		const PresetEntry& entry = list.entries ()[i];
		// One separator goes above the first preset that is not a factory one, and the later ones
		// get none.
		if (!entry.factory && !userStarted)
		{
			menu->addSeparator ();
			userStarted = true;
		}
		COptionMenu* target = menuFor (entry.folder);
		// An unreadable preset stays listed with a suffix but cannot be picked.
		const std::string title = entry.readable ? entry.name : entry.name + " (unreadable)";
		int32_t flags = entry.readable ? CMenuItem::kNoFlags : CMenuItem::kDisabled;
		if (i == current)
			flags |= CMenuItem::kChecked;
		CMenuItem* item = target->addEntry (UTF8String (title), -1, flags);
		// The action captures a copy because it runs later, after this loop, when the list may
		// have been rescanned.
		const PresetEntry copy = entry;
		item->setAction ([this, copy] (CMenuItem*) {
			controller.loadPreset (copy);
			refresh ();
		});
	}
	menu->addSeparator ();
	menu->addEntry (UTF8String ("Save as\xE2\x80\xA6"))->setAction ([this] (CMenuItem*) { startSaveAs (); });
	const auto& cur = controller.getCurrentPreset ();
	// Delete is enabled only for a user preset that the list still holds.
	const bool deletable = current >= 0 && cur.valid && !cur.factory;
	menu->addEntry (UTF8String ("Delete"), -1, deletable ? CMenuItem::kNoFlags : CMenuItem::kDisabled)
	    ->setAction ([this] (CMenuItem*) { startDelete (); });
}

//------------------------------------------------------------------------
void PresetBar::step (int direction)
{
	// The scan comes first so the step moves through the files as they are now. A negative index
	// means there is nothing to step to, and refresh runs either way.
	const PresetList& list = controller.rescanPresets ();
	const int32_t index = list.step (currentIndex (), direction);
	if (index >= 0)
		controller.loadPreset (list.entries ()[index]);
	refresh ();
}

//------------------------------------------------------------------------
void PresetBar::setMode (Mode m)
{
	mode = m;
	// Browsing shows the arrows and menu, naming shows the field, and both questions show the
	// label with Yes and No. The status line stays visible only in naming, where showStatus sets
	// it.
	const bool browse = m == Mode::kBrowse;
	const bool confirming = m == Mode::kConfirmOverwrite || m == Mode::kConfirmDelete;
	previous->setVisible (browse);
	next->setVisible (browse);
	menu->setVisible (browse);
	nameEdit->setVisible (m == Mode::kNaming);
	question->setVisible (confirming);
	yes->setVisible (confirming);
	no->setVisible (confirming);
	if (m != Mode::kNaming)
		status->setVisible (false);
	invalid ();
}

//------------------------------------------------------------------------
void PresetBar::showStatus (const std::string& text, bool problem)
{
	status->setText (UTF8String (text));
	status->setFontColor (problem ? problemColor : statusColor);
	status->setVisible (true);
	status->invalid ();
}

//------------------------------------------------------------------------
void PresetBar::focus (CView* view)
{
	// Does nothing while the bar is not attached to a frame.
	if (auto* frame = getFrame ())
		frame->setFocusView (view);
}

//------------------------------------------------------------------------
bool PresetBar::hasKeyboard () const
{
	// Records whether the keyboard was on the browse controls, so the bar can give it back to the
	// menu after naming or a question.
	const CFrame* frame = getFrame ();
	const CView* view = frame ? frame->getFocusView () : nullptr;
	return view && (view == menu || view == previous || view == next);
}

//------------------------------------------------------------------------
void PresetBar::startSaveAs ()
{
	if (mode != Mode::kBrowse)
		return;
	const auto& current = controller.getCurrentPreset ();
	// The field starts with the current user preset's name. A factory preset gives an empty field.
	nameEdit->setText (UTF8String (current.valid && !current.factory ? current.name : std::string ()));
	// Recorded before setMode hides the browse controls that may hold the focus.
	keyboardInBar = hasKeyboard ();
	setMode (Mode::kNaming);
	showStatus ("Enter saves, Escape cancels", false);
	focus (nameEdit);
}

//------------------------------------------------------------------------
void PresetBar::submitName (const std::string& typed)
{
	if (mode != Mode::kNaming)
		return;
	// A rejected name keeps the field open and shows the problem in the problem colour.
	const PresetNameProblem problem = Steinberg::Vst::checkPresetName (typed);
	if (problem != PresetNameProblem::kNone)
	{
		showStatus (Steinberg::Vst::describe (problem), true);
		return;
	}
	pendingName = typed;
	const std::filesystem::path folder = controller.getUserPresetFolder ();
	std::error_code ec;
	// Without a user folder there is nothing to overwrite. The error_code form does not throw, and
	// an error counts as no existing file, so the preset is saved directly.
	if (!folder.empty () && std::filesystem::exists (PresetList::fileFor (folder, typed), ec))
	{
		question->setText (UTF8String ("Replace \xE2\x80\x9C" + typed + "\xE2\x80\x9D?"));
		setMode (Mode::kConfirmOverwrite);
		// The focus starts on No, so a quick Return keeps the existing file.
		focus (no);
		return;
	}
	confirm (true);
}

//------------------------------------------------------------------------
void PresetBar::cancelNaming ()
{
	if (mode != Mode::kNaming)
		return;
	setMode (Mode::kBrowse);
	// The focus moves only if the field still holds it. An unrelated focus change elsewhere is
	// left alone.
	if (auto* frame = getFrame ())
		if (frame->getFocusView () == nameEdit)
			frame->setFocusView (keyboardInBar ? menu : nullptr);
}

//------------------------------------------------------------------------
void PresetBar::startDelete ()
{
	const auto& current = controller.getCurrentPreset ();
	// Only a user preset with a file can be deleted. Factory presets and a missing current preset
	// do nothing.
	if (mode != Mode::kBrowse || !current.valid || current.factory || current.file.empty ())
		return;
	question->setText (UTF8String ("Delete \xE2\x80\x9C" + current.name + "\xE2\x80\x9D?"));
	keyboardInBar = hasKeyboard ();
	setMode (Mode::kConfirmDelete);
	focus (no);
}

//------------------------------------------------------------------------
void PresetBar::confirm (bool accepted)
{
	// The mode is kept because setMode below overwrites it.
	const Mode was = mode;
	// Out of the name field and the question first. The keyboard stays in
	// the bar if it was there (on the menu); after the mouse it goes back to
	// the host, whose shortcuts would otherwise stop at the editor.
	setMode (Mode::kBrowse);
	focus (keyboardInBar ? menu : nullptr);
	if (!accepted)
		return;
	if (was == Mode::kNaming || was == Mode::kConfirmOverwrite)
	{
		// A failed save returns to naming with the typed name and a message, so the user can retry
		// or cancel.
		if (!controller.savePreset (pendingName))
		{
			nameEdit->setText (UTF8String (pendingName));
			setMode (Mode::kNaming);
			showStatus ("Could not save the preset", true);
			focus (nameEdit);
			return;
		}
	}
	else if (was == Mode::kConfirmDelete)
	{
		// The entry is found again by index, as the list last scanned holds it.
		const int32_t index = currentIndex ();
		if (index >= 0)
			controller.deletePreset (controller.getPresets ().entries ()[index]);
	}
	// A fresh scan shows the new or removed file, and refresh then adopts the matching preset's
	// name.
	controller.rescanPresets ();
	refresh ();
}

//------------------------------------------------------------------------
void PresetBar::valueChanged (CControl* control)
{
	// Both arrows step through the list, and Yes and No answer whichever question is showing.
	if (control == previous)
		step (-1);
	else if (control == next)
		step (1);
	else if (control == yes)
		confirm (true);
	else if (control == no)
		confirm (false);
}

} // namespace VSTGUI
