// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor of a VST 3 edit controller, built from a UI description: its
// controls are bound to the controller's parameters by their tags, its
// sub-controllers come from the controller's VST3EditorDelegate side.
//------------------------------------------------------------------------
#pragma once

#include "../lib/cframe.h"
#include "../lib/cvstguitimer.h"
#include "../uidescription/icontroller.h"
#include "../uidescription/uidescription.h"

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class CControl;
class COptionMenu;
class VST3Editor;

/** The IPlugView platform type of an offscreen editor (for tests and
    snapshots): the frame draws into an image instead of a window, and the
    parent handed to attached is not used. Answered by
    isPlatformTypeSupported wherever the library has the offscreen backend. */
constexpr Steinberg::FIDString kPlatformTypeOffscreen = "VSTGUIOffscreen";

//------------------------------------------------------------------------
/** What an edit controller may add to its editor; found by casting the
    controller. Every operation has a neutral default. */
class VST3EditorDelegate
{
public:
	virtual ~VST3EditorDelegate () noexcept = default;

	/** A view of the controller's own for a "custom-view-name" attribute. */
	virtual CView* createCustomView (UTF8StringPtr /*name*/, const UIAttributes& /*attributes*/,
	                                 const IUIDescription* /*description*/, VST3Editor* /*editor*/)
	{
		return nullptr;
	}
	/** Every view of the editor's own scope, after the editor bound it. */
	virtual CView* verifyView (CView* view, const UIAttributes& /*attributes*/,
	                           const IUIDescription* /*description*/, VST3Editor* /*editor*/)
	{
		return view;
	}
	/** The parameter at a place of the frame, before the editor looks for a
	    bound control there. */
	virtual bool findParameter (const CPoint& /*pos*/, Steinberg::Vst::ParamID& /*paramID*/,
	                            VST3Editor* /*editor*/)
	{
		return false;
	}
	/** A parameter the host must not see edits of: its controls are bound and
	    follow it, but their edits only set it on the controller. */
	virtual bool isPrivateParameter (const Steinberg::Vst::ParamID /*paramID*/) { return false; }
	virtual void didOpen (VST3Editor* /*editor*/) {}
	virtual void willClose (VST3Editor* /*editor*/) {}
	/** A controller for a "sub-controller" attribute; the editor's view owns
	    and deletes it. */
	virtual IController* createSubController (UTF8StringPtr /*name*/,
	                                          const IUIDescription* /*description*/,
	                                          VST3Editor* /*editor*/)
	{
		return nullptr;
	}
	/** Menu items of the plug-in's own for a right click. The right click
	    shows the host's menu only, so the editor does not ask for them. */
	virtual COptionMenu* createContextMenu (const CPoint& /*pos*/, VST3Editor* /*editor*/)
	{
		return nullptr;
	}
	/** The zoom an editor that is not open yet starts at (the one saved with
	    the session); false leaves the editor's own. Asked when the host asks
	    the size of an editor that is not attached, and when it attaches. */
	virtual bool getEditorZoomFactor (VST3Editor* /*editor*/, double& /*zoom*/) { return false; }
	/** The editor's zoom changed: picked in the editor or the host's window
	    resized. */
	virtual void onZoomChanged (VST3Editor* /*editor*/, double /*zoom*/) {}
};

//------------------------------------------------------------------------
/** Told when an editor's zoom changes (a zoom control of the panel). */
class IZoomObserver
{
public:
	virtual ~IZoomObserver () noexcept = default;
	virtual void editorZoomChanged (VST3Editor* editor, double zoom) = 0;
};

//------------------------------------------------------------------------
class VST3Editor : public Steinberg::Vst::EditorView,
                   public IController,
                   public IMouseObserver,
                   public Steinberg::IPlugViewContentScaleSupport
{
public:
	/** Reads and parses xmlFile at once; the size and its limits come from the
	    template's "size", "minSize" and "maxSize" (0 x 0 when none). */
	VST3Editor (Steinberg::Vst::EditController* controller, UTF8StringPtr templateName,
	            UTF8StringPtr xmlFile);

	/** The frame while the editor is attached, null otherwise. */
	CFrame* getFrame () const { return frame; }
	UIDescription* getUIDescription () const { return description; }
	VST3EditorDelegate* getDelegate () const { return delegate; }
	/** Size and limits in points (unscaled). */
	const CPoint& getMinSize () const { return minSize; }
	const CPoint& getMaxSize () const { return maxSize; }
	double getContentScaleFactor () const { return scaleFactor; }

	/** The zoom range: the template's size is 100 %. */
	static constexpr double kMinZoom = 0.75;
	static constexpr double kMaxZoom = 2.5;
	/** The zoom chosen for the panel, kMinZoom to kMaxZoom. */
	double getZoomFactor () const { return zoom; }
	/** Zooms the panel (clamped to the range). Open: asks the host for the
	    window size through IPlugFrame::resizeView and takes the zoom unless
	    the host refuses; a host that agrees but calls onSize later or never
	    gets the new size drawn at once. Not open: the size the host reads
	    and opens at. False when the host refused or the zoom is no number. */
	bool setZoomFactor (double factor);
	void registerZoomObserver (IZoomObserver* observer);
	void unregisterZoomObserver (IZoomObserver* observer);
	/** Ms between two looks for parameter changes where the platform has
	    no way to be woken from another thread (elsewhere changes wake the
	    UI thread and nothing runs while idle). */
	static constexpr uint32_t kUpdateInterval = 20;

	//--- IPlugView ---
	Steinberg::tresult PLUGIN_API isPlatformTypeSupported (Steinberg::FIDString type) override;
	Steinberg::tresult PLUGIN_API attached (void* parent, Steinberg::FIDString type) override;
	Steinberg::tresult PLUGIN_API removed () override;
	/** The size the editor wants (the zoomed panel) until the host imposes
	    one with onSize. */
	Steinberg::tresult PLUGIN_API getSize (Steinberg::ViewRect* size) override;
	/** Any size: the panel fits inside it, centred, the rest filled with its
	    background. A panel of fixed layout takes the largest zoom that fits
	    (at most kMaxZoom), one with free limits lays out at its zoom. */
	Steinberg::tresult PLUGIN_API onSize (Steinberg::ViewRect* newSize) override;
	/** True for a panel with a size. */
	Steinberg::tresult PLUGIN_API canResize () override;
	/** Fixed layout: the nearest size of the panel's aspect between kMinZoom
	    and kMaxZoom. Free limits: the size clamped to them at the zoom. */
	Steinberg::tresult PLUGIN_API checkSizeConstraint (Steinberg::ViewRect* rect) override;
	Steinberg::tresult PLUGIN_API onKeyDown (Steinberg::char16 key, Steinberg::int16 keyCode,
	                                         Steinberg::int16 modifiers) override;
	Steinberg::tresult PLUGIN_API onKeyUp (Steinberg::char16 key, Steinberg::int16 keyCode,
	                                       Steinberg::int16 modifiers) override;

	//--- IPlugViewContentScaleSupport ---
	/** Scales the window and its size limits; kInvalidArgument for a factor
	    that is not a positive number. On Windows a window that Windows
	    stretches to its monitor's DPI itself keeps the scale of its own DPI. */
	Steinberg::tresult PLUGIN_API setContentScaleFactor (ScaleFactor factor) override;

	//--- IControlListener / IController ---
	void valueChanged (CControl* control) override;
	void controlBeginEdit (CControl* control) override;
	void controlEndEdit (CControl* control) override;
	CView* createView (const UIAttributes& attributes, const IUIDescription* description) override;
	CView* verifyView (CView* view, const UIAttributes& attributes,
	                   const IUIDescription* description) override;
	IController* createSubController (UTF8StringPtr name, const IUIDescription* description) override;

	//--- IMouseObserver ---
	/** A right click asks the host for its context menu of the parameter
	    under the mouse. */
	CMouseEventResult onMouseDown (CFrame* frame, const CPoint& where,
	                               const CButtonState& buttons) override;

	/** f runs on the UI thread whenever bound parameters changed, after their
	    controls followed: for views that show something made of several
	    parameters. Removed by owner, which must happen before f's objects go. */
	void addParameterChangeObserver (const void* owner, std::function<void ()> f);
	void removeParameterChangeObserver (const void* owner);

	/** The parameter of the bound control at where (frame coordinates), or
	    the delegate's answer. */
	bool findParameter (const CPoint& where, Steinberg::Vst::ParamID& id);

	OBJ_METHODS (VST3Editor, EditorView)
	DEFINE_INTERFACES
		DEF_INTERFACE (Steinberg::IPlugViewContentScaleSupport)
	END_DEFINE_INTERFACES (EditorView)
	REFCOUNT_METHODS (EditorView)

protected:
	~VST3Editor () noexcept override;

private:
	class ParameterWatch;
	class ControlWatch;
	class KeyboardHook; // vst3editorkeyboard.h
	struct Binding
	{
		Steinberg::IPtr<Steinberg::Vst::Parameter> parameter;
		Steinberg::IPtr<ParameterWatch> watch;
		std::vector<CControl*> controls; // not owned; they leave through ControlWatch
	};

	void close ();
	/** The frame's keyboard: Space for the bypass, the focus ring. */
	void setUpKeyboard ();
	void bindControl (CControl* control);
	void unbindControl (CControl* control);
	void unbindAll ();
	Binding* findBinding (CControl* control);
	/** Moves the controls of one parameter to its value; except: the one
	    whose change it was. */
	void updateControls (Steinberg::Vst::ParamID id, Binding& binding, CControl* except = nullptr);
	void updateControl (CControl* control, Steinberg::Vst::Parameter& parameter);
	/** On the UI thread after a parameter changed: deferred updates, then
	    the controls of changed parameters. */
	void onParametersChanged ();
	/** Lays the panel out in the window's size (rect): the frame's scale,
	    its size, the template's view centred in it. */
	void layoutFrame ();
	/** Pixels of a panel size (points at 100 %) at the zoom and scale. */
	Steinberg::ViewRect pixelsOf (const CPoint& points, double atZoom) const;
	bool fixedLayout () const { return minSize == maxSize; }
	/** Takes a zoom (clamped); tells the delegate and the observers when it
	    changed, or always with tellAlways (a control showing a refused one). */
	void takeZoom (double factor, bool tellAlways = false);
	/** Asks the host for the window's size; false when it refuses. A host
	    that agrees without calling onSize (it resizes its window alone, or
	    tells later) gets the size taken at once. Not open: taken. */
	bool askHostForSize (Steinberg::ViewRect wanted);
	/** The delegate's zoom for an editor not open yet. */
	void pullZoom ();
	/** Scales the window and asks the host for its new size. */
	void applyScaleFactor (double factor);
	/** The scale to draw at: the host's factor if it gave one, else (on
	    Windows) the window's DPI; on Windows never more than the window's
	    DPI where Windows stretches the window itself. */
	double platformScaleFactor () const;
	/** The system moved the window to another DPI. */
	void onWindowDpiChanged ();

	SharedPointer<UIDescription> description;
	std::string templateName;
	VST3EditorDelegate* delegate {nullptr};
	CFrame* frame {nullptr};
	SharedPointer<IPlatformWaker> waker;
	std::unique_ptr<ControlWatch> controlWatch;
	std::unique_ptr<KeyboardHook> keyboardHook;
	std::map<Steinberg::Vst::ParamID, Binding> bindings;
	/** Watches the update handler may still be calling on another thread
	    after they were removed: kept until the editor goes. */
	std::vector<Steinberg::IPtr<ParameterWatch>> retiredWatches;
	/** The text edit whose text was parsed last, and the normalized value
	    the parameter's own parsing gave: that value is what the edit sends,
	    not its float rounding, so typed text lands where the host's own
	    editor would put it. */
	CControl* typedControl {nullptr};
	Steinberg::Vst::ParamValue typedNormalized {0.};
	std::vector<std::pair<const void*, std::function<void ()>>> parameterObservers;
	CPoint size; // the panel's layout size in points at 100 %
	CPoint minSize;
	CPoint maxSize;
	/** Device pixels per point at 100 %: the host's content scale or the
	    window's DPI. The frame draws at this times its fitting zoom. */
	double scaleFactor {1.};
	double zoom {1.};
	std::vector<IZoomObserver*> zoomObservers;
	double toldZoom {1.}; // the zoom the delegate and observers know
	bool inSizeRequest {false}; // a resizeView of ours is running
	bool sizedByHost {false};   // onSize came during it
	double hostScaleFactor {1.};
	bool hostScaled {false}; // the host called setContentScaleFactor
	bool runLoopInitialized {false};
};

} // namespace VSTGUI
