// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A view with a value: min, max, default, a tag, one listener (the editor or
// a sub-controller) plus any number of extra listeners, and edit gestures.
//------------------------------------------------------------------------
#pragma once

#include "cview.h"
#include "cvstguitimer.h"

namespace VSTGUI {

class CControl : public CView
{
public:
	CControl (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	          CBitmap* background = nullptr);
	~CControl () noexcept override;

	//--- value ---
	virtual void setValue (float val);
	virtual float getValue () const { return value; }
	virtual void setValueNormalized (float val);
	virtual float getValueNormalized () const;
	virtual void setMin (float val) { vmin = val; }
	virtual float getMin () const { return vmin; }
	virtual void setMax (float val) { vmax = val; }
	virtual float getMax () const { return vmax; }
	float getRange () const { return getMax () - getMin (); }
	virtual void setOldValue (float val) { oldValue = val; }
	virtual float getOldValue () const { return oldValue; }
	virtual void setDefaultValue (float val) { defaultValue = val; }
	virtual float getDefaultValue () const { return defaultValue; }
	virtual void setWheelInc (float val) { wheelInc = val; }
	virtual float getWheelInc () const { return wheelInc; }
	/** Keeps the value inside min..max. */
	virtual void bounceValue ();

	//--- tag and listeners ---
	virtual void setTag (int32_t val);
	int32_t getTag () const { return tag; }
	IControlListener* getListener () const { return listener; }
	void setListener (IControlListener* l) { listener = l; }
	void registerControlListener (IControlListener* l);
	void unregisterControlListener (IControlListener* l);

	/** Tells the listener, then the extra listeners, that the value changed. */
	virtual void valueChanged ();
	/** Begins / ends an edit gesture (nested calls count). */
	virtual void beginEdit ();
	virtual void endEdit ();
	bool isEditing () const { return editing > 0; }

	/** The default-value click: the left button with exactly the default
	    modifier. Sets the default as one complete edit when it differs;
	    true when the click was one. */
	virtual bool checkDefaultValue (CButtonState button);

	bool isDirty () const;
	void setDirty (bool val = true) override;
	/** Ends a pending wheel edit while the listener is still there. */
	bool removed (CView* parent) override;

	/** A wheel turn is an edit of its own: the first turn begins it, and it
	    ends once the wheel has rested for a moment (or at the next click). */
	void onMouseWheelEditing ();
	void endMouseWheelEditing ();
	bool isMouseWheelEditing () const { return wheelEditTimer != nullptr; }
	static constexpr uint32_t kWheelEditEndDelay = 500; // milliseconds
	/** What a knob's or a slider's onWheel does: the value moves by the wheel
	    increment per notch (a tenth of it with the zoom modifier), as one edit
	    that ends when the wheel rests. False while the mouse is disabled. */
	bool applyWheel (float distance, const CButtonState& buttons);

	/** Alt alone with the left button sets the default value. */
	static int32_t kDefaultValueModifier;
	/** Dragging with Shift held moves in finer steps. */
	static int32_t kZoomModifier;

protected:
	/** Calls proc for each extra listener still registered at its turn. */
	template <class Proc>
	void forEachControlListener (Proc proc)
	{
		auto copy = subListeners;
		for (auto* l : copy)
			if (std::find (subListeners.begin (), subListeners.end (), l) != subListeners.end ())
				proc (l);
	}

	IControlListener* listener;
	std::vector<IControlListener*> subListeners;
	int32_t tag;
	int32_t editing {0};
	float value {0.f};
	float oldValue {1.f};
	float defaultValue {0.5f};
	float vmin {0.f};
	float vmax {1.f};
	float wheelInc {0.1f};

private:
	SharedPointer<CVSTGUITimer> wheelEditTimer;
};

} // namespace VSTGUI
