// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor's size: the zoom of the panel, the host's content scale and the
// window's DPI, what the host may resize the window to, and how the panel
// sits in whatever size the host imposes.
//
// Three sizes meet here. The panel's layout size in points at 100 % (the
// template's size; between its limits where they differ). The zoom the user
// chose, kMinZoom to kMaxZoom. And the window's size in device pixels, which
// the host has the last word on (rect): the frame draws the panel at the
// largest scale that fits it, centred, never clipped.
//------------------------------------------------------------------------
#include "vst3editor.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

using namespace Steinberg;

namespace {

bool sameSize (const ViewRect& a, const ViewRect& b)
{
	return a.getWidth () == b.getWidth () && a.getHeight () == b.getHeight ();
}

} // namespace

//------------------------------------------------------------------------
ViewRect VST3Editor::pixelsOf (const CPoint& points, double atZoom) const
{
	const double scale = scaleFactor * atZoom;
	return ViewRect (0, 0, static_cast<int32> (std::lround (points.x * scale)),
	                 static_cast<int32> (std::lround (points.y * scale)));
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::getSize (ViewRect* r)
{
	if (!r)
		return kInvalidArgument;
	if (!frame)
		pullZoom ();
	*r = rect;
	return kResultTrue;
}

//------------------------------------------------------------------------
void VST3Editor::pullZoom ()
{
	double wanted = zoom;
	if (!delegate || !delegate->getEditorZoomFactor (this, wanted) || !std::isfinite (wanted) ||
	    wanted <= 0. || wanted == zoom)
		return;
	// A size the host imposed before opening stays; the one the editor
	// asked for follows the zoom.
	const bool ownSize = sameSize (rect, pixelsOf (size, zoom));
	zoom = toldZoom = std::clamp (wanted, kMinZoom, kMaxZoom);
	if (ownSize)
		rect = pixelsOf (size, zoom);
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::canResize ()
{
	return size.x > 0. && size.y > 0. ? kResultTrue : kResultFalse;
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::checkSizeConstraint (ViewRect* r)
{
	if (!r)
		return kInvalidArgument;
	ViewRect answer;
	if (fixedLayout ())
	{
		// The nearest point on the line of the panel's aspect (least squares
		// over both sides), so a drag along either edge, or both, is followed.
		const double w = r->getWidth ();
		const double h = r->getHeight ();
		const double norm = scaleFactor * (size.x * size.x + size.y * size.y);
		const double nearest = norm > 0. ? (w * size.x + h * size.y) / norm : 1.;
		answer = pixelsOf (size, std::clamp (nearest, kMinZoom, kMaxZoom));
	}
	else
	{
		const ViewRect low = pixelsOf (minSize, zoom);
		const ViewRect high = pixelsOf (maxSize, zoom);
		answer = ViewRect (0, 0, std::clamp (r->getWidth (), low.getWidth (), high.getWidth ()),
		                   std::clamp (r->getHeight (), low.getHeight (), high.getHeight ()));
	}
	r->right = r->left + answer.getWidth ();
	r->bottom = r->top + answer.getHeight ();
	return kResultTrue;
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::onSize (ViewRect* newSize)
{
	if (!newSize)
		return kInvalidArgument;
	rect = *newSize;
	if (inSizeRequest)
		sizedByHost = true;
	if (size.x > 0. && size.y > 0. && rect.getWidth () > 0 && rect.getHeight () > 0)
	{
		if (fixedLayout ())
		{
			// The zoom follows the window, unless it is the size this zoom
			// asks for (rounding would make it creep).
			if (!sameSize (rect, pixelsOf (size, zoom)))
			{
				const double fits = std::min (rect.getWidth () / (size.x * scaleFactor),
				                              rect.getHeight () / (size.y * scaleFactor));
				takeZoom (fits);
			}
		}
		else
		{
			// The layout takes the window at the zoom, inside its limits.
			const double scale = scaleFactor * zoom;
			size.x = std::clamp (rect.getWidth () / scale, minSize.x, maxSize.x);
			size.y = std::clamp (rect.getHeight () / scale, minSize.y, maxSize.y);
		}
	}
	layoutFrame ();
	return kResultTrue;
}

//------------------------------------------------------------------------
void VST3Editor::layoutFrame ()
{
	if (!frame)
		return;
	const double width = rect.getWidth ();
	const double height = rect.getHeight ();
	double fit = zoom;
	// The size this zoom asks for is drawn at the zoom itself (its pixels
	// are rounded).
	if (size.x > 0. && size.y > 0. && width > 0. && height > 0. && !sameSize (rect, pixelsOf (size, zoom)))
	{
		// Never clipped: smaller than the zoom where the window is too small
		// for it; a fixed panel grows with the window up to kMaxZoom.
		fit = std::min ({fixedLayout () ? kMaxZoom : zoom, width / (size.x * scaleFactor),
		                 height / (size.y * scaleFactor)});
	}
	const double scale = scaleFactor * fit;
	const CPoint framePoints = width > 0. && height > 0. ? CPoint (width / scale, height / scale) : size;
	// The panel centred on whole device pixels, so its images stay sharp.
	const CPoint offset (std::max (0., std::floor ((width - size.x * scale) / 2.)) / scale,
	                     std::max (0., std::floor ((height - size.y * scale) / 2.)) / scale);
	frame->setViewSizeAndScaleFactor (CRect (0., 0., framePoints.x, framePoints.y), scale);
	// The template's view is the panel.
	if (CView* content = frame->getView (0))
		content->setViewSize (CRect (offset.x, offset.y, offset.x + size.x, offset.y + size.y));
}

//------------------------------------------------------------------------
bool VST3Editor::askHostForSize (ViewRect wanted)
{
	if (!plugFrame || !frame)
	{
		rect = wanted;
		return true;
	}
	inSizeRequest = true;
	sizedByHost = false;
	const tresult result = plugFrame->resizeView (this, &wanted);
	inSizeRequest = false;
	if (result != kResultTrue)
		return false;
	// It resized its window without telling (or tells later): the window
	// has that size now, as far as the editor can know.
	if (!sizedByHost)
		rect = wanted;
	return true;
}

//------------------------------------------------------------------------
bool VST3Editor::setZoomFactor (double factor)
{
	if (!std::isfinite (factor) || factor <= 0.)
		return false;
	factor = std::clamp (factor, kMinZoom, kMaxZoom);
	const ViewRect wanted = pixelsOf (size, factor);
	if (!frame)
	{
		takeZoom (factor);
		rect = wanted;
		return true;
	}
	if (sameSize (wanted, rect))
	{
		takeZoom (factor);
		layoutFrame ();
		return true;
	}
	const double before = zoom;
	// Taken before asking: the host's onSize inside the request is for it.
	zoom = factor;
	if (!askHostForSize (wanted))
	{
		zoom = before;
		// A zoom control that showed the refused zoom shows the old one again.
		takeZoom (before, true);
		return false;
	}
	takeZoom (zoom);
	layoutFrame ();
	return true;
}

//------------------------------------------------------------------------
void VST3Editor::takeZoom (double factor, bool tellAlways)
{
	zoom = std::clamp (factor, kMinZoom, kMaxZoom);
	if (zoom == toldZoom && !tellAlways)
		return;
	toldZoom = zoom;
	if (delegate)
		delegate->onZoomChanged (this, zoom);
	// An observer may go while it is told (a control rebuilt).
	const auto observers = zoomObservers;
	for (IZoomObserver* observer : observers)
		if (std::find (zoomObservers.begin (), zoomObservers.end (), observer) != zoomObservers.end ())
			observer->editorZoomChanged (this, zoom);
}

//------------------------------------------------------------------------
void VST3Editor::registerZoomObserver (IZoomObserver* observer)
{
	if (observer && std::find (zoomObservers.begin (), zoomObservers.end (), observer) == zoomObservers.end ())
		zoomObservers.push_back (observer);
}

//------------------------------------------------------------------------
void VST3Editor::unregisterZoomObserver (IZoomObserver* observer)
{
	zoomObservers.erase (std::remove (zoomObservers.begin (), zoomObservers.end (), observer),
	                     zoomObservers.end ());
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::setContentScaleFactor (ScaleFactor factor)
{
	if (!(factor > 0.f) || !std::isfinite (factor))
		return kInvalidArgument;
	hostScaled = true;
	hostScaleFactor = factor;
	applyScaleFactor (platformScaleFactor ());
	return kResultTrue;
}

//------------------------------------------------------------------------
double VST3Editor::platformScaleFactor () const
{
	IPlatformFrame* window = frame ? frame->getPlatformFrame () : nullptr;
	IPlatformFrame::SystemScale system;
	if (window && window->getSystemScale (system))
	{
		// Windows stretches the window to its monitor's DPI itself (a
		// DPI-unaware or system-aware host): the host's factor, or the
		// monitor's, on top of that would scale it twice.
		if (system.stretchedBySystem)
			return system.factor;
		// A host that gives no factor gets its window's DPI.
		return hostScaled ? hostScaleFactor : system.factor;
	}
	return hostScaled ? hostScaleFactor : scaleFactor;
}

//------------------------------------------------------------------------
void VST3Editor::onWindowDpiChanged ()
{
	// The host's factor was for the monitor the window left; a host that
	// knows better sets it again.
	hostScaled = false;
	applyScaleFactor (platformScaleFactor ());
}

//------------------------------------------------------------------------
void VST3Editor::applyScaleFactor (double factor)
{
	scaleFactor = factor;
	const ViewRect wanted = pixelsOf (size, zoom);
	// A host that refuses keeps its window: the panel fits inside it.
	if (!sameSize (wanted, rect))
		askHostForSize (wanted);
	layoutFrame ();
}

} // namespace VSTGUI
