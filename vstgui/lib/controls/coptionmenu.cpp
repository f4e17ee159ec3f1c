// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The option menu and its popped-up list.
//------------------------------------------------------------------------
#include "coptionmenu.h"

#include "../cframe.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

//------------------------------------------------------------------------
CMenuItem::CMenuItem (const UTF8String& title, int32_t tag, int32_t flags)
: title (title), tag (tag), flags (flags)
{
}

// A submenu item holds a reference to its submenu; the destructor releases it.
CMenuItem::CMenuItem (const UTF8String& title, COptionMenu* submenu)
: title (title), tag (-1), flags (kNoFlags), submenu (submenu)
{
	if (submenu)
		submenu->remember ();
}

CMenuItem::~CMenuItem () noexcept
{
	if (submenu)
		submenu->forget ();
}

namespace {

//------------------------------------------------------------------------
// The popped-up list: a modal view over the whole frame, so a click
// anywhere outside the list closes it without reaching the panel. Each open
// level (the menu and the submenus opened from it) is one column.
//------------------------------------------------------------------------
class MenuListView : public CView
{
public:
	// The view spans the whole frame (frameArea); only its columns are painted.
	MenuListView (COptionMenu* owner, const CRect& frameArea, const CRect& anchor)
	: CView (frameArea), owner (owner)
	{
		setWantsFocus (true);
		// The first column opens below the menu's rectangle.
		openLevel (owner, anchor, false);
		// The current entry is lit, so Return alone keeps it and the arrows
		// start from it.
		const int32_t current = owner->getCurrentIndex ();
		// getEntry returns null for −1 or any index out of range, so an empty menu lights nothing;
		// a submenu entry is not lit either.
		if (selectable (owner->getEntry (current)) && !owner->getEntry (current)->getSubmenu ())
			levels.back ().highlight = current;
	}

	void draw (CDrawContext* context) override { drawRect (context, size); }

	void drawRect (CDrawContext* context, const CRect& updateRect) override
	{
		// The first drawing measures the titles for real; a column the
		// estimate made too narrow is widened (what lies outside this
		// update is drawn by the next).
		for (auto& level : levels)
			fitWidth (level, context);
		const auto& style = owner->getMenuStyle ();
		for (size_t l = 0; l < levels.size (); ++l)
		{
			const auto& level = levels[l];
			// Columns outside the update are skipped.
			if (!level.rect.rectOverlap (updateRect))
				continue;
			context->saveGlobalState ();
			// The clip keeps a title too long for its column from spilling past it.
			context->setClipRect (level.rect);
			context->setFillColor (style.back);
			context->drawRect (level.rect, kDrawFilled);
			context->setFont (owner->getFont ());
			for (int32_t i = 0; i < level.menu->getNbEntries (); ++i)
				drawEntry (context, level, i);
			context->setFrameColor (style.frame);
			context->setLineWidth (1.);
			CRect border (level.rect);
			// Inset by half a pixel, so the 1-pixel stroke falls on whole pixels inside the
			// column.
			border.inset (0.5, 0.5);
			context->drawRect (border, kDrawStroked);
			context->restoreGlobalState ();
		}
	}

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override
	{
		// Closing removes this view from the frame, so a reference keeps it alive until the
		// handler returns.
		auto guard = shared (this);
		int32_t index = -1;
		const size_t l = hit (where, index);
		// hit returns levels.size () when the point lies outside every column.
		if (l == levels.size ())
		{
			// Outside every column: the list closes and the click ends there.
			close ();
			return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
		}
		// Separators and disabled rows come back as −1 and ignore the click; a click with another
		// button inside a column leaves the list open.
		if (buttons.isLeftButton () && index >= 0)
			activate (l, index);
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
	}

	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState&) override
	{
		int32_t index = -1;
		const size_t l = hit (where, index);
		if (l < levels.size () && index >= 0)
		{
			// Hovering moves the highlight of the column under the mouse.
			setHighlight (l, index);
			// Resting on a submenu's entry opens it, as menus do.
			auto* item = levels[l].menu->getEntry (index);
			// openSubmenu does nothing when this submenu is already the next column, so repeated
			// moves do not rebuild it.
			if (item && item->getSubmenu () && item->isEnabled ())
				openSubmenu (l, index);
		}
		return kMouseEventHandled;
	}

	CMouseEventResult onMouseUp (CPoint&, const CButtonState&) override { return kMouseEventHandled; }

	int32_t onKeyDown (VstKeyCode& key) override
	{
		// Activating or closing can remove this view, so it is held until the handler returns.
		auto guard = shared (this);
		if (levels.empty ())
			return -1;
		// Keys act on the deepest open column.
		const size_t l = levels.size () - 1;
		switch (key.virt)
		{
			// Up and down wrap round at either end (moveHighlight).
			case VKEY_UP: moveHighlight (l, -1); return 1;
			case VKEY_DOWN: moveHighlight (l, 1); return 1;
			// Starting from −1 going forward finds the first selectable entry; starting from the
			// entry count going backward finds the last.
			case VKEY_HOME: setHighlight (l, nextSelectable (levels[l], -1, 1)); return 1;
			case VKEY_END:
				setHighlight (l, nextSelectable (levels[l], levels[l].menu->getNbEntries (), -1));
				return 1;
			case VKEY_RIGHT:
				// Right opens the lit submenu and lights its first selectable entry.
				if (levels[l].highlight >= 0)
				{
					auto* item = levels[l].menu->getEntry (levels[l].highlight);
					if (item && item->getSubmenu () && item->isEnabled ())
					{
						openSubmenu (l, levels[l].highlight);
						if (levels.size () > l + 1)
							setHighlight (l + 1, nextSelectable (levels[l + 1], -1, 1));
					}
				}
				return 1;
			case VKEY_LEFT:
				// Left closes only submenus; the first column stays open.
				if (l > 0)
					closeLevelsFrom (l);
				return 1;
			case VKEY_ESCAPE:
				// Escape closes the deepest submenu, or the whole list when only the first column
				// is open.
				if (l > 0)
					closeLevelsFrom (l);
				else
					close ();
				return 1;
			case VKEY_RETURN:
			case VKEY_ENTER:
			case VKEY_SPACE:
				if (levels[l].highlight >= 0)
					activate (l, levels[l].highlight);
				return 1;
			case VKEY_TAB: return 1; // the list keeps the keyboard until it closes
			default: break;
		}
		// Plain characters are taken (1) so they reach nothing behind the list; any other key is
		// left unhandled (−1).
		return key.virt == 0 && key.character != 0 ? 1 : -1;
	}

	void looseFocus () override
	{
		// The window lost the keyboard, or a click went elsewhere.
		if (!closing)
			close ();
	}

	bool removed (CView* parent) override
	{
		// Removal by other means still tells the owner, exactly once; closing keeps close () from
		// running again.
		if (!closing)
		{
			closing = true;
			if (owner)
				owner->listClosed ();
			owner = nullptr;
		}
		return CView::removed (parent);
	}

	/** Takes the list out of the frame; the owner hears of it. */
	void close ()
	{
		// closing is set first, so the looseFocus and removed calls that arrive during removeView
		// do nothing more.
		if (closing)
			return;
		closing = true;
		// removeView may drop the frame's reference to this view, so one is held here.
		auto guard = shared (this);
		auto* frame = getFrame ();
		COptionMenu* menu = owner;
		// The owner is cleared before removal; the local menu still receives listClosed at the
		// end.
		owner = nullptr;
		if (frame)
		{
			// The modal state is released before the view is removed, so the frame does not keep a
			// removed view as modal.
			if (frame->getModalView () == this)
				frame->setModalView (nullptr);
			// Focus goes back to the menu when it is still attached and wants focus; otherwise no
			// view has it.
			if (frame->getFocusView () == this)
				frame->setFocusView (menu && menu->isAttached () && menu->wantsFocus () ? menu : nullptr);
			frame->removeView (this);
		}
		if (menu)
			menu->listClosed ();
	}

private:
	struct Level
	{
		// The menu whose entries the column shows.
		COptionMenu* menu;
		CRect rect;
		// Offsets from rect.top: entry i spans rowTops[i] to rowTops[i + 1].
		std::vector<CCoord> rowTops; // one per entry, plus the bottom
		int32_t highlight {-1};
		bool measured {false};
	};

	const CMenuStyle& style () const { return owner->getMenuStyle (); }

	static bool selectable (const CMenuItem* item)
	{
		// Null, separators and disabled entries cannot be lit or chosen.
		return item && !item->isSeparator () && item->isEnabled ();
	}

	/** The first selectable entry from from + step on, or -1. */
	static int32_t nextSelectable (const Level& level, int32_t from, int32_t step)
	{
		const int32_t n = level.menu->getNbEntries ();
		// from itself is never tested, so −1 and the entry count serve as starting points; the
		// search does not wrap and gives −1 when nothing lies in that direction.
		for (int32_t i = from + step; i >= 0 && i < n; i += step)
			if (selectable (level.menu->getEntry (i)))
				return i;
		return -1;
	}

	/** A column of menu beside anchor (frame coordinates): below it for the
	    first column, to its right for a submenu, moved inside the frame. */
	void openLevel (COptionMenu* menu, const CRect& anchor, bool beside)
	{
		// Built in full and then copied into levels, so its rect and rowTops are final before the
		// column is drawn.
		Level level {menu, {}, {}, -1, false};
		const auto& s = menu->getMenuStyle ();
		// Starts at 1 to leave room for the top border; height adds 1 more for the bottom border.
		CCoord y = 1.;
		CCoord widest = 0.;
		const CCoord em = owner->getFont () ? owner->getFont ()->getSize () : 12.;
		for (int32_t i = 0; i < menu->getNbEntries (); ++i)
		{
			auto* item = menu->getEntry (i);
			level.rowTops.push_back (y);
			y += item->isSeparator () ? s.separatorHeight : s.rowHeight;
			// An estimate until the first drawing measures the text.
			widest = std::max (widest, 0.62 * em * static_cast<CCoord> (item->getTitle ().length ()));
		}
		// The last top doubles as the bottom of the last row, which rowRect reads.
		level.rowTops.push_back (y);
		const CCoord height = y + 1.;
		const CCoord width =
		    std::max (beside ? 0. : anchor.getWidth (), std::ceil (widest + chromeWidth (s)));
		// Example: font size 12 and a 10-character title give 0.62 × 12 × 10 = 74.4; with
		// textInset 8 and rowHeight 20 the chrome adds 56, so the width is ceil(130.4) = 131. The
		// first column is never narrower than the menu itself.
		CRect r (0, 0, width, height);
		if (beside)
		{
			// The submenu overlaps its row by a pixel, so the two borders coincide; it flips to
			// the left only when there is room there.
			r.moveTo (anchor.right - 1., anchor.top - 1.);
			if (r.right > size.right && anchor.left - width + 1. >= size.left)
				r.moveTo (anchor.left - width + 1., r.top);
		}
		else
		{
			// Two pixels below the menu; it flips above only when the column fits there.
			r.moveTo (anchor.left, anchor.bottom + 2.);
			if (r.bottom > size.bottom && anchor.top - 2. - height >= size.top)
				r.moveTo (anchor.left, anchor.top - 2. - height);
		}
		// Whatever the flip did, the column is finally moved inside the frame.
		keepInside (r);
		level.rect = r;
		levels.push_back (level);
		// The new column is drawn on the next update.
		invalidRect (r);
	}

	/** Space beside the text: insets, a check mark's column, a submenu arrow. */
	static CCoord chromeWidth (const CMenuStyle& s) { return 2. * s.textInset + 2. * s.rowHeight; }

	void keepInside (CRect& r) const
	{
		// Right is tested before left and bottom before top, so a column larger than the frame
		// keeps its left and top edges inside.
		if (r.right > size.right)
			r.offset (size.right - r.right, 0.);
		if (r.left < size.left)
			r.offset (size.left - r.left, 0.);
		if (r.bottom > size.bottom)
			r.offset (0., size.bottom - r.bottom);
		if (r.top < size.top)
			r.offset (0., size.top - r.top);
	}

	bool fitWidth (Level& level, CDrawContext* context)
	{
		// Measured once per column; later draws trust the stored width.
		if (level.measured)
			return false;
		level.measured = true;
		context->saveGlobalState ();
		context->setFont (owner->getFont ());
		CCoord widest = 0.;
		for (int32_t i = 0; i < level.menu->getNbEntries (); ++i)
			widest = std::max (widest, context->getStringWidth (level.menu->getEntry (i)->getTitle ()));
		context->restoreGlobalState ();
		const CCoord needed = std::ceil (widest + chromeWidth (level.menu->getMenuStyle ()));
		// Columns only ever widen here, never narrow.
		if (needed <= level.rect.getWidth ())
			return false;
		level.rect.setWidth (needed);
		keepInside (level.rect);
		// The widened rectangle is invalidated, so the part outside the current update is drawn on
		// the next one.
		invalidRect (level.rect);
		return true;
	}

	CRect rowRect (const Level& level, int32_t index) const
	{
		// One pixel in from each side, inside the border.
		return CRect (level.rect.left + 1., level.rect.top + level.rowTops[index], level.rect.right - 1.,
		              level.rect.top + level.rowTops[index + 1]);
	}

	void drawEntry (CDrawContext* context, const Level& level, int32_t index)
	{
		const auto& s = level.menu->getMenuStyle ();
		auto* item = level.menu->getEntry (index);
		const CRect row = rowRect (level, index);
		if (item->isSeparator ())
		{
			context->setFrameColor (s.frame);
			context->setLineWidth (1.);
			// A 1-pixel line through the middle of the row, placed on a half pixel so it stays
			// sharp.
			const CCoord y = std::floor (row.getCenter ().y) + 0.5;
			context->drawLine (CPoint (row.left + s.textInset, y), CPoint (row.right - s.textInset, y));
			return;
		}
		// A disabled entry never shows the highlight, even when lit.
		const bool lit = index == level.highlight && item->isEnabled ();
		if (lit)
		{
			context->setFillColor (s.highlightBack);
			context->drawRect (row, kDrawFilled);
		}
		// Disabled wins over lit, and lit wins over normal.
		const CColor textColor = !item->isEnabled () ? s.disabledText : lit ? s.highlightText : s.text;
		context->setFontColor (textColor);
		// The check-current flag is read from the column's own menu, so a submenu can mark its
		// current entry as well.
		const bool checked =
		    item->isChecked () || (level.menu->getCheckCurrentFlag () && level.menu->getCurrentIndex () == index);
		if (checked)
		{
			// A small filled diamond in the check column.
			const CCoord cx = row.left + s.textInset + s.rowHeight * 0.35;
			const CCoord cy = row.getCenter ().y;
			// Example: rowHeight 20 gives a diamond reaching 3.2 each way, centred 7 into the
			// check column.
			const CCoord r = s.rowHeight * 0.16;
			CGraphicsPath mark;
			mark.beginSubpath (CPoint (cx, cy - r));
			mark.addLine (CPoint (cx + r, cy));
			mark.addLine (CPoint (cx, cy + r));
			mark.addLine (CPoint (cx - r, cy));
			mark.closeSubpath ();
			context->setFillColor (textColor);
			context->drawGraphicsPath (mark, kDrawFilled);
		}
		CRect textRect (row);
		// The text runs between the check column and the arrow column.
		textRect.left += s.textInset + s.rowHeight;
		textRect.right -= s.textInset + s.rowHeight;
		context->drawString (item->getTitle (), textRect, kLeftText);
		if (item->getSubmenu ())
		{
			// A right-pointing triangle: this entry opens another column.
			const CCoord cx = row.right - s.textInset - s.rowHeight * 0.3;
			const CCoord cy = row.getCenter ().y;
			const CCoord r = s.rowHeight * 0.18;
			CGraphicsPath arrow;
			arrow.beginSubpath (CPoint (cx - r * 0.6, cy - r));
			arrow.addLine (CPoint (cx + r * 0.6, cy));
			arrow.addLine (CPoint (cx - r * 0.6, cy + r));
			arrow.closeSubpath ();
			context->setFillColor (textColor);
			context->drawGraphicsPath (arrow, kDrawFilled);
		}
	}

	/** The topmost column under where and the entry there (-1: none). */
	size_t hit (const CPoint& where, int32_t& index) const
	{
		index = -1;
		// Searches from the last column back, since later columns are drawn on top of earlier
		// ones.
		for (size_t l = levels.size (); l-- > 0;)
		{
			const auto& level = levels[l];
			if (!level.rect.pointInside (where))
				continue;
			for (int32_t i = 0; i < level.menu->getNbEntries (); ++i)
				if (rowRect (level, i).pointInside (where))
					index = selectable (level.menu->getEntry (i)) ? i : -1;
			return l;
		}
		return levels.size ();
	}

	void setHighlight (size_t l, int32_t index)
	{
		auto& level = levels[l];
		// Only the old and the new rows are redrawn, and nothing is redrawn when the highlight is
		// unchanged.
		if (level.highlight == index)
			return;
		if (level.highlight >= 0)
			invalidRect (rowRect (level, level.highlight));
		level.highlight = index;
		if (index >= 0)
			invalidRect (rowRect (level, index));
	}

	void moveHighlight (size_t l, int32_t step)
	{
		const auto& level = levels[l];
		// From −1, a step of +1 starts at entry 0. Example: three entries, lit entry 2, step +1
		// finds nothing, so the search starts again from −1 and lands on 0.
		int32_t next = nextSelectable (level, level.highlight, step);
		if (next < 0) // wrap round
			next = nextSelectable (level, step > 0 ? -1 : level.menu->getNbEntries (), step);
		if (next >= 0)
			setHighlight (l, next);
	}

	void closeLevelsFrom (size_t l)
	{
		// Each closed column is invalidated so the area below it is redrawn.
		while (levels.size () > l)
		{
			invalidRect (levels.back ().rect);
			levels.pop_back ();
		}
	}

	void openSubmenu (size_t l, int32_t index)
	{
		auto* submenu = levels[l].menu->getEntry (index)->getSubmenu ();
		// The same submenu already open is kept as it is, with its highlight.
		if (levels.size () > l + 1 && levels[l + 1].menu == submenu)
			return;
		closeLevelsFrom (l + 1);
		// An empty submenu opens no column.
		if (submenu->getNbEntries () > 0)
			openLevel (submenu, rowRect (levels[l], index), true);
	}

	void activate (size_t l, int32_t index)
	{
		auto* menu = levels[l].menu;
		auto* item = menu->getEntry (index);
		// A separator or a disabled entry does nothing.
		if (!selectable (item))
			return;
		if (item->getSubmenu ())
		{
			openSubmenu (l, index);
			return;
		}
		// Close first: the choice may open something else (a dialog, another list).
		auto keep = shared (owner);
		// The owner and the chosen menu are held across close (), which clears owner and removes
		// the list; chooser keeps the pointer for the call after it.
		auto keepMenu = shared (menu);
		COptionMenu* chooser = owner;
		close ();
		if (chooser)
			chooser->chooseFromList (menu, index);
	}

	COptionMenu* owner;
	std::vector<Level> levels;
	bool closing {false};
};

} // namespace

//------------------------------------------------------------------------
COptionMenu::COptionMenu (const CRect& size, IControlListener* l, int32_t tag, CBitmap* background,
                          int32_t style)
: CParamDisplay (size, background, style)
{
	setListener (l);
	setTag (tag);
	// A menu is played from the keyboard too: a Tab stop, opened with Return.
	setWantsFocus (true);
	// With no entries the range is 0 to 0; updateRange sets the maximum to the entry count minus
	// one.
	setMin (0.f);
	setMax (0.f);
}

COptionMenu::~COptionMenu () noexcept
{
	// Each entry holds a reference taken by the menu; deleting the menu releases all of them.
	for (auto* item : entries)
		item->forget ();
}

//------------------------------------------------------------------------
void COptionMenu::beforeDelete ()
{
	// The list points at its owner, so it is closed before the menu goes.
	closePopup ();
	CParamDisplay::beforeDelete ();
}

//------------------------------------------------------------------------
CMenuItem* COptionMenu::addEntry (CMenuItem* item, int32_t index)
{
	if (!item)
		return nullptr;
	// A null item is ignored; −1 or any index past the end appends.
	if (index < 0 || index > getNbEntries ())
		entries.push_back (item);
	else
		entries.insert (entries.begin () + index, item);
	updateRange ();
	return item;
}

CMenuItem* COptionMenu::addEntry (const UTF8String& title, int32_t index, int32_t itemFlags)
{
	// A title of "-" makes a separator instead of an entry.
	if (title == "-")
		return addSeparator (index);
	return addEntry (new CMenuItem (title, -1, itemFlags), index);
}

CMenuItem* COptionMenu::addEntry (COptionMenu* submenu, const UTF8String& title)
{
	return addEntry (new CMenuItem (title, submenu));
}

CMenuItem* COptionMenu::addSeparator (int32_t index)
{
	return addEntry (new CMenuItem ("", -1, CMenuItem::kSeparator), index);
}

bool COptionMenu::removeEntry (int32_t index)
{
	if (index < 0 || index >= getNbEntries ())
		return false;
	// The open list indexes these entries by row, so it is closed before any is removed.
	closePopup ();
	entries[static_cast<size_t> (index)]->forget ();
	entries.erase (entries.begin () + index);
	updateRange ();
	return true;
}

bool COptionMenu::removeAllEntry ()
{
	closePopup ();
	for (auto* item : entries)
		item->forget ();
	entries.clear ();
	// The last choice may name a submenu that is held only through the entries just released, so
	// it is cleared.
	lastMenu = nullptr;
	lastResult = -1;
	updateRange ();
	return true;
}

CMenuItem* COptionMenu::getEntry (int32_t index) const
{
	return index >= 0 && index < getNbEntries () ? entries[static_cast<size_t> (index)] : nullptr;
}

void COptionMenu::updateRange ()
{
	// Max is the last index, or 0 for an empty menu; bounceValue then runs on the new range.
	setMax (static_cast<float> (std::max (0, getNbEntries () - 1)));
	bounceValue ();
	invalid ();
}

//------------------------------------------------------------------------
bool COptionMenu::setCurrent (int32_t index)
{
	if (!getEntry (index))
		return false;
	setValue (static_cast<float> (index));
	return true;
}

int32_t COptionMenu::getCurrentIndex () const
{
	// The float value is rounded to an index, so 2.4 gives 2; an empty menu gives −1.
	return getNbEntries () > 0 ? static_cast<int32_t> (std::lround (getValue ())) : -1;
}

void COptionMenu::setValue (float val)
{
	const float old = getValue ();
	CParamDisplay::setValue (val);
	// Redraws only when the stored value really changed.
	if (getValue () != old)
		invalid ();
}

COptionMenu* COptionMenu::getLastItemMenu (int32_t& idxInMenu) const
{
	// idxInMenu is −1 until a choice has been made from the list.
	idxInMenu = lastMenu ? lastResult : -1;
	return lastMenu;
}

void COptionMenu::setShowArrow (bool state)
{
	if (showArrow == state)
		return;
	showArrow = state;
	invalid ();
}

//------------------------------------------------------------------------
std::string COptionMenu::getDisplayText () const
{
	if (valueToStringFunction)
	{
		std::string text;
		// A value-to-string function that succeeds overrides the entry's title.
		if (valueToStringFunction (getValue (), text, const_cast<COptionMenu*> (this)))
			return text;
	}
	auto* item = getCurrent ();
	return item ? item->getTitle ().getString () : std::string ();
}

void COptionMenu::draw (CDrawContext* context)
{
	CParamDisplay::draw (context);
	if (!showArrow || (getStyle () & kNoDrawStyle))
		return;
	// A small down-pointing triangle at the right edge.
	const CCoord h = size.getHeight ();
	// The triangle is 0.2 of the height but at most 4: 16 points high gives 3.2, 30 gives 4.
	const CCoord r = std::min (4., h * 0.2);
	const CCoord cx = size.right - getTextInset ().x - r - 3.;
	const CCoord cy = size.top + h / 2.;
	CGraphicsPath arrow;
	arrow.beginSubpath (CPoint (cx - r, cy - r * 0.5));
	arrow.addLine (CPoint (cx + r, cy - r * 0.5));
	arrow.addLine (CPoint (cx, cy + r * 0.6));
	arrow.closeSubpath ();
	context->setFillColor (getFontColor ());
	context->drawGraphicsPath (arrow, kDrawFilled);
}

//------------------------------------------------------------------------
bool COptionMenu::popup ()
{
	auto* frame = getFrame ();
	// Opens nothing when a list is already open, the menu is outside a frame or detached, or there
	// are no entries.
	if (popupView || !frame || !isAttached () || entries.empty ())
		return false;
	CPoint origin;
	localToFrame (origin);
	CRect anchor (size);
	// The anchor is the menu's rectangle in frame coordinates, which is where the list places its
	// first column.
	anchor.offset (origin);
	const CRect frameArea (0, 0, frame->getWidth (), frame->getHeight ());
	auto* list = new MenuListView (this, frameArea, anchor);
	popupView = list;
	frame->addView (list);
	// As the modal view, the list receives clicks outside its columns; with the focus it also
	// receives the keys.
	frame->setModalView (list);
	frame->setFocusView (list);
	return true;
}

void COptionMenu::closePopup ()
{
	// close ends in listClosed, which clears popupView.
	if (popupView)
		static_cast<MenuListView*> (popupView)->close ();
}

void COptionMenu::listClosed ()
{
	// Called by the list as it closes, so a later popup can open a new one.
	popupView = nullptr;
}

void COptionMenu::chooseFromList (COptionMenu* menu, int32_t index)
{
	// The item's action or the listener may remove this menu, so it is held until the end.
	auto guard = shared (this);
	lastMenu = menu;
	lastResult = index;
	if (auto* item = menu->getEntry (index))
	{
		auto keep = shared (item);
		if (item->getAction ())
			item->getAction () (item);
	}
	beginEdit ();
	// The value changes only for a choice from this menu; a choice from a submenu still reports
	// valueChanged, and lastMenu and lastResult tell which it was.
	if (menu == this)
		setValue (static_cast<float> (index));
	valueChanged ();
	endEdit ();
}

//------------------------------------------------------------------------
CMouseEventResult COptionMenu::onMouseDown (CPoint&, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	// A left click toggles the list: it closes an open list or opens a new one.
	if (popupView)
		closePopup ();
	else
		popup ();
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t COptionMenu::onKeyDown (VstKeyCode& key)
{
	// Keys with any modifier are left to others.
	if (key.modifier != 0)
		return -1;
	switch (key.virt)
	{
		case VKEY_RETURN:
		case VKEY_ENTER:
		case VKEY_SPACE:
		// Handled only when a list actually opened.
		case VKEY_DOWN: return popup () ? 1 : -1;
		default: return -1;
	}
}

bool COptionMenu::removed (CView* parent)
{
	// A menu taken out of the view tree closes its list first.
	closePopup ();
	return CParamDisplay::removed (parent);
}

} // namespace VSTGUI
