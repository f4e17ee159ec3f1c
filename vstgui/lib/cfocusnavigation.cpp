// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Keyboard focus navigation.
//------------------------------------------------------------------------
#include "cfocusnavigation.h"

#include "cframe.h"
#include "controls/ctextedit.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {
namespace FocusNavigation {

namespace {

// Offsets the view's size rectangle by where localToFrame puts the local origin, so views in
// different containers are compared in one coordinate system.
CRect frameRectOf (const CView* view)
{
	CRect r (view->getViewSize ());
	CPoint origin;
	view->localToFrame (origin);
	r.offset (origin);
	return r;
}

// Depth-first in each container's child order; a hidden or mouse-disabled container drops its
// whole subtree, and containers themselves never become stops.
void collect (const CViewContainer* container, std::vector<CView*>& result)
{
	container->forEachChild ([&] (CView* child) {
		if (!child->isVisible () || !child->getMouseEnabled ())
			return;
		if (auto* inner = child->asViewContainer ())
			collect (inner, result);
		else if (child->wantsFocus ())
			result.push_back (child);
	});
}

// A text edit with tag -1 is never a value box; otherwise it is one when some control among the
// stops that is not a text edit has the same tag.
bool isValueBox (const CView* view, const std::vector<CView*>& stops)
{
	auto* edit = dynamic_cast<const CTextEdit*> (view);
	if (!edit || edit->getTag () == -1)
		return false;
	return std::any_of (stops.begin (), stops.end (), [&] (const CView* other) {
		auto* control = dynamic_cast<const CControl*> (other);
		return control && !dynamic_cast<const CTextEdit*> (other) && control->getTag () == edit->getTag ();
	});
}

} // namespace

//------------------------------------------------------------------------
std::vector<CView*> tabOrder (CFrame* frame)
{
	std::vector<CView*> stops;
	if (!frame)
		return stops;
	collect (frame, stops);
	// A copy, so isValueBox sees the full list while remove_if reorders stops.
	std::vector<CView*> all (stops);
	stops.erase (std::remove_if (stops.begin (), stops.end (), [&] (CView* v) { return isValueBox (v, all); }),
	             stops.end ());

	struct Placed
	{
		CView* view;
		CRect rect;
	};
	std::vector<Placed> placed;
	for (CView* v : stops)
		placed.push_back ({v, frameRectOf (v)});
	// Stable, so views with equal tops keep collect's order before the row sort.
	std::stable_sort (placed.begin (), placed.end (),
	                  [] (const Placed& a, const Placed& b) { return a.rect.top < b.rect.top; });
	// A row: the views that begin above the middle of its first (topmost)
	// view, or whose own middle lies above that view's bottom.
	std::vector<CView*> result;
	size_t rowStart = 0;
	while (rowStart < placed.size ())
	{
		const CRect& first = placed[rowStart].rect;
		const CCoord firstMiddle = (first.top + first.bottom) / 2.;
		size_t rowEnd = rowStart + 1;
		while (rowEnd < placed.size ())
		{
			const CRect& r = placed[rowEnd].rect;
			// With a first view spanning 0..20 (middle 10), a view at 5..30 joins the row (top
			// above 10), one at 12..24 joins (middle 18 above 20), and one at 15..45 ends it (top
			// 15, middle 30).
			if (r.top >= firstMiddle && (r.top + r.bottom) / 2. >= first.bottom)
				break;
			++rowEnd;
		}
		// Only this row's slice is reordered by left edge, stable for equal lefts.
		std::stable_sort (placed.begin () + static_cast<std::ptrdiff_t> (rowStart),
		                  placed.begin () + static_cast<std::ptrdiff_t> (rowEnd),
		                  [] (const Placed& a, const Placed& b) { return a.rect.left < b.rect.left; });
		for (size_t i = rowStart; i < rowEnd; ++i)
			result.push_back (placed[i].view);
		rowStart = rowEnd;
	}
	return result;
}

//------------------------------------------------------------------------
CView* nextFocusView (CFrame* frame, CView* from, bool backwards)
{
	// The order is rebuilt on every call, so it follows views that moved, hid or were added since.
	const std::vector<CView*> order = tabOrder (frame);
	if (order.empty ())
		return nullptr;
	auto it = std::find (order.begin (), order.end (), from);
	// Only when from is not itself a stop: its place becomes the first stop with the same tag.
	if (it == order.end () && from)
	{
		// A value box stands in its control's place.
		if (auto* edit = dynamic_cast<CTextEdit*> (from); edit && edit->getTag () != -1)
			it = std::find_if (order.begin (), order.end (), [&] (CView* v) {
				auto* control = dynamic_cast<CControl*> (v);
				return control && control->getTag () == edit->getTag ();
			});
	}
	CView* next;
	// A from that is null or not found starts at the first stop, or the last going backwards.
	if (it == order.end ())
		next = backwards ? order.back () : order.front ();
	else if (backwards)
		next = it == order.begin () ? order.back () : *(it - 1);
	else
		next = (it + 1) == order.end () ? order.front () : *(it + 1);
	// With from as the only stop, wrapping lands on it again, so null is returned.
	return next == from ? nullptr : next;
}

//------------------------------------------------------------------------
CTextEdit* findValueBox (CFrame* frame, const CControl* control)
{
	// Tag -1 means no box, and a text edit never has one; the result is the first text edit with
	// the tag in collect's order, which skips hidden and mouse-disabled views.
	if (!frame || !control || control->getTag () == -1 || dynamic_cast<const CTextEdit*> (control))
		return nullptr;
	std::vector<CView*> all;
	collect (frame, all);
	for (CView* v : all)
		if (auto* edit = dynamic_cast<CTextEdit*> (v); edit && edit->getTag () == control->getTag ())
			return edit;
	return nullptr;
}

//------------------------------------------------------------------------
bool isEditingText (const CView* view)
{
	auto* edit = dynamic_cast<const CTextEdit*> (view);
	return edit && edit->isTextEditing ();
}

//------------------------------------------------------------------------
bool takesFocusOnClick (const CView* view)
{
	return view && view->wantsFocus () && !dynamic_cast<const CTextEdit*> (view);
}

//------------------------------------------------------------------------
bool applyControlKey (CControl* control, const VstKeyCode& key)
{
	if (!control || !control->getMouseEnabled ())
		return false;
	// Modifiers are compared exactly, so Shift plus another modifier is neither plain nor fine.
	const bool plain = key.modifier == 0;
	const bool fine = key.modifier == MODIFIER_SHIFT;
	const float range = control->getRange ();
	// Min 0 and max 4 give range 4, whole, so steps are 1 and coarse max (1, round (0.4)) = 1; a
	// 0..1 range is under 2, so it moves 0.01, fine 0.001, coarse 0.1.
	const bool stepped = range >= 2.f && std::floor (range) == range &&
	                     std::floor (control->getMin ()) == control->getMin ();
	const float step = stepped ? 1.f : range / 100.f;
	const float fineStep = stepped ? 1.f : range / 1000.f;
	const float coarseStep = stepped ? std::max (1.f, std::round (range / 10.f)) : range / 10.f;

	float target = control->getValue ();
	switch (key.virt)
	{
		case VKEY_UP:
		case VKEY_RIGHT:
			if (!plain && !fine)
				return false;
			target += fine ? fineStep : step;
			break;
		case VKEY_DOWN:
		case VKEY_LEFT:
			if (!plain && !fine)
				return false;
			target -= fine ? fineStep : step;
			break;
		case VKEY_PAGEUP:
			if (!plain)
				return false;
			target += coarseStep;
			break;
		case VKEY_PAGEDOWN:
			if (!plain)
				return false;
			target -= coarseStep;
			break;
		case VKEY_HOME:
			if (!plain)
				return false;
			target = control->getMin ();
			break;
		case VKEY_END:
			if (!plain)
				return false;
			target = control->getMax ();
			break;
		case VKEY_DELETE:
		case VKEY_BACK:
			if (!plain)
				return false;
			target = control->getDefaultValue ();
			break;
		default:
			return false;
	}
	// Rounds after the step: value 2.4 plus 1 gives 3.4, then 3.
	if (stepped)
		target = std::round (target);
	// Clamped after rounding, so steps past an end, and Delete to a default outside min..max, land
	// on min or max.
	target = std::min (std::max (target, control->getMin ()), control->getMax ());
	if (target == control->getValue ())
		return true; // at its end already: still the editor's key
	// A wheel edit still open ends first: the key is an edit of its own.
	control->endMouseWheelEditing ();
	control->beginEdit ();
	control->setValue (target);
	// The target differs from the value here, so listeners always hear a change inside the
	// gesture.
	control->valueChanged ();
	control->endEdit ();
	return true;
}

} // namespace FocusNavigation
} // namespace VSTGUI
