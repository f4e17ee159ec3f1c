// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A control that shows one entry of a list and, when clicked (or on Return,
// Space or Down while it has the focus), pops the list up inside the frame.
// Entries may hold submenus and separators. The list is drawn by the
// library itself, as a modal view on top of the frame: no native menu, so
// it looks and behaves the same in every host and in the offscreen tests.
//
// Choosing an entry sets lastResult (and the menu it was chosen from), runs
// the entry's action if it has one, and, for an entry of this menu itself,
// makes it the current one (the control's value is its index); then the
// listener hears valueChanged, inside one begin/end edit.
//------------------------------------------------------------------------
#pragma once

#include "cparamdisplay.h"

#include <functional>
#include <vector>

namespace VSTGUI {

class COptionMenu;

class CMenuItem : public CBaseObject
{
public:
	enum Flags : int32_t
	{
		kNoFlags = 0,
		kDisabled = 1 << 0,
		kChecked = 1 << 3,
		kSeparator = 1 << 4,
	};
	using Action = std::function<void (CMenuItem* item)>;

	explicit CMenuItem (const UTF8String& title, int32_t tag = -1, int32_t flags = kNoFlags);
	/** An entry that opens submenu; it keeps a reference to it. */
	CMenuItem (const UTF8String& title, COptionMenu* submenu);
	~CMenuItem () noexcept override;

	const UTF8String& getTitle () const { return title; }
	void setTitle (const UTF8String& t) { title = t; }
	int32_t getTag () const { return tag; }
	void setTag (int32_t t) { tag = t; }
	bool isEnabled () const { return !(flags & kDisabled); }
	void setEnabled (bool state) { flags = state ? (flags & ~kDisabled) : (flags | kDisabled); }
	bool isChecked () const { return (flags & kChecked) != 0; }
	void setChecked (bool state) { flags = state ? (flags | kChecked) : (flags & ~kChecked); }
	bool isSeparator () const { return (flags & kSeparator) != 0; }
	COptionMenu* getSubmenu () const { return submenu; }
	/** Run when the entry is chosen, before the menu's listener hears of it. */
	void setAction (Action a) { action = std::move (a); }
	const Action& getAction () const { return action; }

private:
	UTF8String title;
	int32_t tag;
	int32_t flags;
	COptionMenu* submenu {nullptr};
	Action action;
};

/** The colours and metrics of the popped-up list. */
struct CMenuStyle
{
	CColor back {0x1F, 0x22, 0x28, 0xFF};
	CColor frame {0x34, 0x3A, 0x45, 0xFF};
	CColor text {0xE9, 0xED, 0xF2, 0xFF};
	CColor disabledText {0x6A, 0x72, 0x80, 0xFF};
	CColor highlightBack {0x4F, 0xD6, 0xC8, 0xFF};
	CColor highlightText {0x0D, 0x0F, 0x12, 0xFF};
	CCoord rowHeight {20.};
	CCoord separatorHeight {7.};
	CCoord textInset {10.};
};

class COptionMenu : public CParamDisplay
{
public:
	COptionMenu (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	             CBitmap* background = nullptr, int32_t style = 0);
	~COptionMenu () noexcept override;

	//--- entries; each add takes over the caller's reference to item ---
	CMenuItem* addEntry (CMenuItem* item, int32_t index = -1);
	CMenuItem* addEntry (const UTF8String& title, int32_t index = -1, int32_t itemFlags = CMenuItem::kNoFlags);
	CMenuItem* addEntry (COptionMenu* submenu, const UTF8String& title);
	CMenuItem* addSeparator (int32_t index = -1);
	bool removeEntry (int32_t index);
	bool removeAllEntry ();
	int32_t getNbEntries () const { return static_cast<int32_t> (entries.size ()); }
	CMenuItem* getEntry (int32_t index) const;

	//--- the current entry (this menu's own entries only) ---
	/** Makes index the current entry; false when there is none such. */
	bool setCurrent (int32_t index);
	int32_t getCurrentIndex () const;
	CMenuItem* getCurrent () const { return getEntry (getCurrentIndex ()); }
	/** Puts a check mark at the current entry in the list (off by default:
	    entries flagged kChecked carry one anyway). */
	void setCheckCurrent (bool state) { checkCurrent = state; }
	bool getCheckCurrentFlag () const { return checkCurrent; }

	//--- the list ---
	/** Opens the list under the control (above it when there is no room);
	    false when the control is not in an open frame or has no entries. */
	bool popup ();
	bool isPopupOpen () const { return popupView != nullptr; }
	/** Closes the list without choosing. */
	void closePopup ();
	/** The menu the last choice came from, and the entry's index in it;
	    null (and -1) before anything was chosen. */
	COptionMenu* getLastItemMenu (int32_t& idxInMenu) const;
	int32_t getLastResult () const { return lastResult; }
	void setMenuStyle (const CMenuStyle& s) { menuStyle = s; }
	const CMenuStyle& getMenuStyle () const { return menuStyle; }
	/** The small down arrow at the right that says "this opens a list". */
	void setShowArrow (bool state);
	bool getShowArrow () const { return showArrow; }

	//--- CView ---
	void setValue (float val) override;
	void draw (CDrawContext* context) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	int32_t onKeyDown (VstKeyCode& keyCode) override;
	bool removed (CView* parent) override;

	/** Called by the list: item index of menu was chosen. */
	void chooseFromList (COptionMenu* menu, int32_t index);
	/** Called by the list when it closes, chosen or not. */
	void listClosed ();

protected:
	std::string getDisplayText () const override;
	void beforeDelete () override;

private:
	void updateRange ();

	std::vector<CMenuItem*> entries;
	CMenuStyle menuStyle;
	CView* popupView {nullptr};
	COptionMenu* lastMenu {nullptr};
	int32_t lastResult {-1};
	bool checkCurrent {false};
	bool showArrow {true};
};

} // namespace VSTGUI
