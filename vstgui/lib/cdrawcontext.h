// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The drawing interface every view draws through; a platform backend
// implements it (cairo on Linux and offscreen, Direct2D on Windows).
// Coordinates are points: the context applies its scale factor itself.
//------------------------------------------------------------------------
#pragma once

#include "cbitmap.h"
#include "ccolor.h"
#include "cfont.h"
#include "cgraphicspath.h"
#include "crect.h"

#include <functional>
#include <vector>

namespace VSTGUI {

enum CDrawStyle
{
	kDrawStroked = 0,
	kDrawFilled,
	kDrawFilledAndStroked
};

enum CDrawModeFlags : int32_t
{
	kAliasing = 0,
	kAntiAliasing = 1,
};

class CDrawContext : public CBaseObject
{
public:
	~CDrawContext () noexcept override = default;

	//--- state, kept on a stack by saveGlobalState/restoreGlobalState ---
	virtual void saveGlobalState ();
	virtual void restoreGlobalState ();

	void setLineWidth (CCoord width) { current.lineWidth = width; }
	CCoord getLineWidth () const { return current.lineWidth; }
	void setFrameColor (const CColor& c) { current.frameColor = c; }
	const CColor& getFrameColor () const { return current.frameColor; }
	void setFillColor (const CColor& c) { current.fillColor = c; }
	const CColor& getFillColor () const { return current.fillColor; }
	void setFontColor (const CColor& c) { current.fontColor = c; }
	const CColor& getFontColor () const { return current.fontColor; }
	void setFont (CFontRef font) { current.font = font; }
	CFontRef getFont () const { return current.font; }
	void setGlobalAlpha (float alpha) { current.globalAlpha = alpha; }
	float getGlobalAlpha () const { return current.globalAlpha; }
	void setDrawMode (int32_t mode) { current.drawMode = mode; }
	int32_t getDrawMode () const { return current.drawMode; }

	/** The clip rectangle, in the current (offset) coordinates; it can only
	    shrink inside what the outer state allowed. */
	void setClipRect (const CRect& clip);
	CRect& getClipRect (CRect& clip) const;
	/** Moves the origin: everything drawn after is offset by it (containers
	    draw their children this way). Adds to the current offset. */
	void addOffset (const CPoint& delta);
	const CPoint& getOffset () const { return current.offset; }

	double getScaleFactor () const { return scaleFactor; }

	//--- primitives ---
	virtual void drawLine (const CPoint& start, const CPoint& end) = 0;
	virtual void drawLines (const std::vector<std::pair<CPoint, CPoint>>& lines);
	virtual void drawRect (const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
	virtual void drawRoundRect (const CRect& rect, CCoord radius, CDrawStyle style = kDrawStroked) = 0;
	virtual void drawEllipse (const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
	/** An arc of the ellipse in rect, angles in degrees, clockwise from the
	    positive x axis (screen coordinates, y down). */
	virtual void drawArc (const CRect& rect, float startAngle, float endAngle,
	                      CDrawStyle style = kDrawStroked) = 0;
	/** Draws the part of the bitmap at offset (in points) into dest. */
	virtual void drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint (),
	                         float alpha = 1.f) = 0;
	virtual void drawString (const UTF8String& string, const CRect& rect,
	                         CHoriTxtAlign hAlign = kCenterText, bool antialias = true) = 0;
	virtual CCoord getStringWidth (const UTF8String& string) = 0;
	/** Strokes the path's segments with the frame colour and line width, or
	    fills the area its subpaths enclose (each closed for the fill; areas
	    by the even-odd rule) with the fill colour, or both. */
	virtual void drawGraphicsPath (const CGraphicsPath& path, CDrawStyle style = kDrawStroked) = 0;
	/** Fills the whole clip area with transparent pixels. */
	virtual void clearRect (const CRect& rect) = 0;
	/** Draws what paint draws inside area through a picture of device
	    pixels kept in layer, for the parts of a view that stay while others
	    animate: painted again only when key, the scale, or the area's size
	    or its place within a device pixel changed, copied otherwise (with
	    the global alpha). replace: the picture is opaque inside the clip,
	    and may replace the pixels there instead of being blended over them.
	    A backend without such pictures paints each time. */
	virtual void drawLayer (SharedPointer<CBaseObject>& layer, uint64_t key, const CRect& area,
	                        const std::function<void (CDrawContext*)>& paint, bool replace = false)
	{
		(void)layer;
		(void)key;
		(void)area;
		(void)replace;
		paint (this);
	}

protected:
	explicit CDrawContext (double scaleFactor) : scaleFactor (scaleFactor) {}

	struct State
	{
		CCoord lineWidth {1.};
		CColor frameColor {kBlackCColor};
		CColor fillColor {kWhiteCColor};
		CColor fontColor {kBlackCColor};
		CFontRef font {nullptr};
		float globalAlpha {1.f};
		int32_t drawMode {kAntiAliasing};
		CRect clip {-1e9, -1e9, 1e9, 1e9}; // in device-independent absolute points
		CPoint offset;
	};
	const State& getState () const { return current; }
	/** Called after the clip or the offset changed, for the backend to apply. */
	virtual void stateChanged () {}

private:
	State current;
	std::vector<State> stack;
	double scaleFactor;
};

} // namespace VSTGUI
