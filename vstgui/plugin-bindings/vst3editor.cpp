// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The editor of a VST 3 edit controller.
//------------------------------------------------------------------------
#include "vst3editor.h"
#include "vst3editorkeyboard.h"

#include "../lib/ccontrol.h"
#include "../lib/controls/cparamdisplay.h"
#include "../lib/controls/ctextedit.h"
#include "../lib/controls/ctextlabel.h"
#include "../lib/platform/platformfactory.h"

#if defined(__linux__)
#include "../lib/platform/linux/x11runloop.h"
#endif

#include "base/source/updatehandler.h"
#include "public.sdk/source/vst/utility/stringconvert.h"
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

//------------------------------------------------------------------------
bool platformTypeOf (FIDString type, PlatformType& result)
{
	if (!type)
		return false;
	if (std::strcmp (type, kPlatformTypeX11EmbedWindowID) == 0)
		result = PlatformType::kX11EmbedWindowID;
	else if (std::strcmp (type, kPlatformTypeHWND) == 0)
		result = PlatformType::kHWND;
	else if (std::strcmp (type, kPlatformTypeOffscreen) == 0)
		result = PlatformType::kOffscreen;
	else
		return false;
	return true;
}

//------------------------------------------------------------------------
/** The host's key (UTF-16 character, VST 3 virtual key, VST 3 modifiers) as
    the views take it: the virtual keys up to F12 and the modifier bits are
    the same numbers on both sides. */
VstKeyCode keyCodeOf (char16 key, int16 keyCode, int16 modifiers)
{
	VstKeyCode result;
	result.character = key;
	if (keyCode >= VKEY_BACK && keyCode <= VKEY_F12)
		result.virt = static_cast<unsigned char> (keyCode);
	result.modifier = static_cast<unsigned char> (
	    modifiers & (MODIFIER_SHIFT | MODIFIER_ALTERNATE | MODIFIER_COMMAND | MODIFIER_CONTROL));
	return result;
}

//------------------------------------------------------------------------
/** Control values of a parameter: normalized 0..1, or plain steps
    0..stepCount for a parameter with steps. */
float controlValueOf (const Parameter& parameter, ParamValue normalized)
{
	const int32 steps = parameter.getInfo ().stepCount;
	if (steps <= 0)
		return static_cast<float> (normalized);
	return static_cast<float> (std::min<ParamValue> (steps, std::floor (normalized * (steps + 1))));
}

ParamValue normalizedOf (const Parameter& parameter, float controlValue)
{
	const int32 steps = parameter.getInfo ().stepCount;
	ParamValue normalized = steps <= 0 ? controlValue : std::round (controlValue) / steps;
	if (!(normalized >= 0.)) // NaN too
		normalized = 0.;
	return std::min (normalized, 1.);
}

bool sameSize (const ViewRect& a, const ViewRect& b)
{
	return a.getWidth () == b.getWidth () && a.getHeight () == b.getHeight ();
}

} // namespace

//------------------------------------------------------------------------
/** Told by the update handler, on whatever thread changed the parameter,
    that it changed: it records that and wakes the UI thread. */
class VST3Editor::ParameterWatch : public FObject
{
public:
	/** Set before the watch is added as a dependent, never changed after. */
	explicit ParameterWatch (SharedPointer<IPlatformWaker> waker) : waker (std::move (waker)) {}

	void PLUGIN_API update (FUnknown* /*changedUnknown*/, int32 message) SMTG_OVERRIDE
	{
		if (message != IDependent::kChanged)
			return;
		changed.store (true, std::memory_order_release);
		if (waker)
			waker->wake ();
	}
	bool takeChange () { return changed.exchange (false, std::memory_order_acq_rel); }

	OBJ_METHODS (ParameterWatch, FObject)

private:
	const SharedPointer<IPlatformWaker> waker;
	std::atomic<bool> changed {false};
};

//------------------------------------------------------------------------
/** Forgets a bound control that is destroyed while the editor is open. */
class VST3Editor::ControlWatch : public ViewListenerAdapter
{
public:
	explicit ControlWatch (VST3Editor& editor) : editor (editor) {}
	void viewWillDelete (CView* view) override
	{
		if (auto* control = dynamic_cast<CControl*> (view))
			editor.unbindControl (control);
	}

private:
	VST3Editor& editor;
};

//------------------------------------------------------------------------
VST3Editor::VST3Editor (EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile)
: EditorView (controller)
, description (makeOwned<UIDescription> (UTF8String (xmlFile)))
, templateName (templateName ? templateName : "")
, delegate (dynamic_cast<VST3EditorDelegate*> (controller))
, controlWatch (std::make_unique<ControlWatch> (*this))
{
	// Parameters tell their dependents only once an update handler exists.
	UpdateHandler::instance ();

	if (description->parse ())
	{
		if (const UIAttributes* attributes = description->getViewAttributes (templateName))
		{
			CPoint p;
			if (attributes->getPointAttribute ("size", p) && p.x >= 0. && p.y >= 0.)
				size = minSize = maxSize = p;
			if (attributes->getPointAttribute ("minSize", p) && p.x >= 0. && p.y >= 0.)
				minSize = p;
			if (attributes->getPointAttribute ("maxSize", p) && p.x >= 0. && p.y >= 0.)
				maxSize = p;
			maxSize.x = std::max (maxSize.x, minSize.x);
			maxSize.y = std::max (maxSize.y, minSize.y);
		}
	}
	rect = pixelsOf (size, zoom);
}

//------------------------------------------------------------------------
VST3Editor::~VST3Editor () noexcept
{
	close ();
	unbindAll ();
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::isPlatformTypeSupported (FIDString type)
{
	PlatformType platformType;
	if (!platformTypeOf (type, platformType))
		return kResultFalse;
	return getPlatformFactory ().isPlatformTypeSupported (platformType) ? kResultTrue : kResultFalse;
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::attached (void* parent, FIDString type)
{
	PlatformType platformType;
	if (frame || !platformTypeOf (type, platformType) ||
	    !getPlatformFactory ().isPlatformTypeSupported (platformType))
		return kResultFalse;

#if defined(__linux__)
	// Events and timers of the window go through the host's run loop.
	if (platformType == PlatformType::kX11EmbedWindowID)
	{
		FUnknownPtr<Linux::IRunLoop> runLoop (plugFrame);
		if (!runLoop)
			return kResultFalse;
		X11::RunLoop::init (runLoop);
		runLoopInitialized = true;
	}
#endif

	// The size the host last read or gave; the session's zoom, or the
	// window's DPI, may want another, unless the host imposed this one.
	const ViewRect known = rect;
	const bool ownSize = sameSize (rect, pixelsOf (size, zoom));
	pullZoom ();

	// Before the views: binding them hands the waker to the parameter watches.
	waker = getPlatformFactory ().createWaker ([this] { onParametersChanged (); }, kUpdateInterval);
	frame = new CFrame (CRect (0., 0., size.x, size.y));
	frame->setKnobMode (EditController::getHostKnobMode ());
	frame->registerMouseObserver (this);
	setUpKeyboard ();
	// A description that failed leaves the frame empty: the host still gets
	// a working, if blank, editor.
	if (description->isParsed ())
	{
		if (CView* view = description->createView (templateName.c_str (), this))
		{
			// Where the host's window is of another shape than the panel,
			// the frame shows the panel's colour around it.
			if (auto* container = view->asViewContainer ())
				frame->setBackgroundColor (container->getBackgroundColor ());
			frame->addView (view);
		}
	}
	layoutFrame ();
	if (!frame->open (parent, platformType, frame->getScaleFactor ()))
	{
		close ();
		return kResultFalse;
	}

	// Only the window made tells how the system scales it.
	IPlatformFrame::SystemScale systemScale;
	if (frame->getPlatformFrame ()->getSystemScale (systemScale))
	{
		frame->setScaleFactorChangedHandler ([this] (double) { onWindowDpiChanged (); });
		scaleFactor = platformScaleFactor ();
	}
	const ViewRect wanted = ownSize ? pixelsOf (size, zoom) : known;
	rect = known;
	if (!sameSize (wanted, known))
		askHostForSize (wanted);
	layoutFrame ();
	frame->getPlatformFrame ()->drawAhead ();

	EditorView::attached (parent, type);
	if (delegate)
		delegate->didOpen (this);
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::removed ()
{
	if (!frame)
		return kResultFalse;
	if (delegate)
		delegate->willClose (this);
	close ();
	return EditorView::removed ();
}

//------------------------------------------------------------------------
void VST3Editor::close ()
{
	if (waker)
	{
		waker->stop ();
		waker = nullptr;
	}
	unbindAll ();
	if (frame)
	{
		frame->unregisterMouseObserver (this);
		frame->unregisterKeyboardHook (keyboardHook.get ());
		frame->setScaleFactorChangedHandler (nullptr);
		// Zoom controls go with the frame: none is told any more.
		zoomObservers.clear ();
		// Sub-controllers go first, while their views exist, then the views.
		frame->close ();
		frame = nullptr;
	}
#if defined(__linux__)
	if (runLoopInitialized)
	{
		X11::RunLoop::exit ();
		runLoopInitialized = false;
	}
#endif
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::onKeyDown (char16 key, int16 keyCode, int16 modifiers)
{
	if (!frame)
		return kResultFalse;
	VstKeyCode code = keyCodeOf (key, keyCode, modifiers);
	return frame->onKeyDown (code) == 1 ? kResultTrue : kResultFalse;
}

//------------------------------------------------------------------------
tresult PLUGIN_API VST3Editor::onKeyUp (char16 key, int16 keyCode, int16 modifiers)
{
	if (!frame)
		return kResultFalse;
	VstKeyCode code = keyCodeOf (key, keyCode, modifiers);
	return frame->onKeyUp (code) == 1 ? kResultTrue : kResultFalse;
}

//------------------------------------------------------------------------
CView* VST3Editor::createView (const UIAttributes& attributes, const IUIDescription* desc)
{
	const std::string* name = attributes.getAttributeValue ("custom-view-name");
	if (delegate && name)
		return delegate->createCustomView (name->c_str (), attributes, desc, this);
	return nullptr;
}

//------------------------------------------------------------------------
CView* VST3Editor::verifyView (CView* view, const UIAttributes& attributes, const IUIDescription* desc)
{
	if (auto* control = dynamic_cast<CControl*> (view))
	{
		if (control->getTag () != -1 && control->getListener () == this)
			bindControl (control);
	}
	return delegate ? delegate->verifyView (view, attributes, desc, this) : view;
}

//------------------------------------------------------------------------
IController* VST3Editor::createSubController (UTF8StringPtr name, const IUIDescription* desc)
{
	return delegate ? delegate->createSubController (name, desc, this) : nullptr;
}

//------------------------------------------------------------------------
void VST3Editor::bindControl (CControl* control)
{
	auto* editController = getController ();
	const ParamID id = static_cast<ParamID> (control->getTag ());
	Parameter* parameter = editController ? editController->getParameterObject (id) : nullptr;
	if (!parameter)
		return; // a tag that names no parameter binds to nothing

	Binding& binding = bindings[id];
	if (!binding.parameter)
	{
		binding.parameter = parameter;
		binding.watch = Steinberg::owned (new ParameterWatch (waker));
		parameter->addDependent (binding.watch);
	}
	binding.controls.push_back (control);
	control->registerViewListener (controlWatch.get ());

	const ParameterInfo& info = parameter->getInfo ();
	control->setMin (0.f);
	control->setMax (info.stepCount > 0 ? static_cast<float> (info.stepCount) : 1.f);
	control->setDefaultValue (controlValueOf (*parameter, info.defaultNormalizedValue));
	if (info.flags & ParameterInfo::kIsReadOnly)
		control->setMouseEnabled (false);

	if (auto* textEdit = dynamic_cast<CTextEdit*> (control))
	{
		// Typed text goes through the parameter's own parsing.
		textEdit->setStringToValueFunction (
		    [this, id] (UTF8StringPtr text, float& result, CTextEdit* edit) {
			    auto* c = getController ();
			    Parameter* p = c ? c->getParameterObject (id) : nullptr;
			    String128 text16;
			    // A parser that reports success without writing leaves the
			    // value where it is.
			    ParamValue normalized = p ? p->getNormalized () : 0.;
			    if (!p || !text || !VST3::StringConvert::convert (text, text16) ||
			        c->getParamValueByString (id, text16, normalized) != kResultOk)
				    return false;
			    result = controlValueOf (*p, normalized);
			    typedControl = edit;
			    typedNormalized = normalized;
			    return true;
		    });
	}
	else if (dynamic_cast<CTextLabel*> (control) == nullptr)
	{
		if (auto* display = dynamic_cast<CParamDisplay*> (control))
		{
			display->setValueToStringFunction (
			    [this, id] (float value, std::string& result, CParamDisplay*) {
				    auto* c = getController ();
				    Parameter* p = c ? c->getParameterObject (id) : nullptr;
				    String128 text {};
				    if (!p || c->getParamStringByValue (id, normalizedOf (*p, value), text) != kResultOk)
					    return false;
				    result = VST3::StringConvert::convert (text, 128);
				    return true;
			    });
		}
	}
	updateControl (control, *parameter);
}

//------------------------------------------------------------------------
void VST3Editor::unbindControl (CControl* control)
{
	for (auto it = bindings.begin (); it != bindings.end (); ++it)
	{
		auto& controls = it->second.controls;
		auto found = std::find (controls.begin (), controls.end (), control);
		if (found == controls.end ())
			continue;
		control->unregisterViewListener (controlWatch.get ());
		controls.erase (found);
		if (control == typedControl)
			typedControl = nullptr;
		if (controls.empty ())
		{
			it->second.parameter->removeDependent (it->second.watch);
			retiredWatches.push_back (it->second.watch);
			bindings.erase (it);
		}
		return;
	}
}

//------------------------------------------------------------------------
void VST3Editor::unbindAll ()
{
	for (auto& entry : bindings)
	{
		for (CControl* control : entry.second.controls)
			control->unregisterViewListener (controlWatch.get ());
		entry.second.parameter->removeDependent (entry.second.watch);
		retiredWatches.push_back (entry.second.watch);
	}
	bindings.clear ();
}

//------------------------------------------------------------------------
VST3Editor::Binding* VST3Editor::findBinding (CControl* control)
{
	auto it = bindings.find (static_cast<ParamID> (control->getTag ()));
	if (it == bindings.end ())
		return nullptr;
	const auto& controls = it->second.controls;
	if (std::find (controls.begin (), controls.end (), control) == controls.end ())
		return nullptr;
	return &it->second;
}

//------------------------------------------------------------------------
void VST3Editor::updateControl (CControl* control, Parameter& parameter)
{
	const ParamValue normalized = parameter.getNormalized ();
	const float value = controlValueOf (parameter, normalized);
	if (control->getValue () != value)
	{
		control->setValue (value);
		control->invalid ();
	}
	if (dynamic_cast<CTextLabel*> (control))
	{
		// A label shows the parameter's own text for the value.
		auto* label = static_cast<CTextLabel*> (control);
		String128 text {};
		if (getController ()->getParamStringByValue (parameter.getInfo ().id, normalized, text) ==
		    kResultOk)
			label->setText (UTF8String (VST3::StringConvert::convert (text, 128)));
	}
}

//------------------------------------------------------------------------
void VST3Editor::updateControls (ParamID /*id*/, Binding& binding, CControl* except)
{
	// A control may go while others are told (a view listener reacting):
	// walk a copy and skip whatever left the list meanwhile.
	const auto controls = binding.controls;
	for (CControl* control : controls)
	{
		if (control == except)
			continue;
		if (std::find (binding.controls.begin (), binding.controls.end (), control) ==
		    binding.controls.end ())
			continue;
		updateControl (control, *binding.parameter);
	}
}

//------------------------------------------------------------------------
void VST3Editor::onParametersChanged ()
{
	// Null once the module's singletons are gone (a host exiting with the
	// editor open).
	if (auto* updateHandler = UpdateHandler::instance (false))
		updateHandler->triggerDeferedUpdates ();
	std::vector<ParamID> changed;
	for (auto& entry : bindings)
		if (entry.second.watch->takeChange ())
			changed.push_back (entry.first);
	for (ParamID id : changed)
	{
		auto it = bindings.find (id);
		if (it != bindings.end ())
			updateControls (id, it->second);
	}
	if (changed.empty ())
		return;
	// An observer may remove itself, or another, while it runs.
	const auto observers = parameterObservers;
	for (const auto& observer : observers)
	{
		const bool stillThere = std::any_of (parameterObservers.begin (), parameterObservers.end (),
		                                     [&] (const auto& o) { return o.first == observer.first; });
		if (stillThere)
			observer.second ();
	}
}

//------------------------------------------------------------------------
void VST3Editor::addParameterChangeObserver (const void* owner, std::function<void ()> f)
{
	parameterObservers.emplace_back (owner, std::move (f));
}

//------------------------------------------------------------------------
void VST3Editor::removeParameterChangeObserver (const void* owner)
{
	parameterObservers.erase (std::remove_if (parameterObservers.begin (), parameterObservers.end (),
	                                          [owner] (const auto& o) { return o.first == owner; }),
	                          parameterObservers.end ());
}

//------------------------------------------------------------------------
void VST3Editor::controlBeginEdit (CControl* control)
{
	if (Binding* binding = findBinding (control))
	{
		const ParamID id = binding->parameter->getInfo ().id;
		if (!(delegate && delegate->isPrivateParameter (id)))
			getController ()->beginEdit (id);
	}
}

//------------------------------------------------------------------------
void VST3Editor::controlEndEdit (CControl* control)
{
	if (Binding* binding = findBinding (control))
	{
		const ParamID id = binding->parameter->getInfo ().id;
		if (!(delegate && delegate->isPrivateParameter (id)))
			getController ()->endEdit (id);
	}
}

//------------------------------------------------------------------------
void VST3Editor::valueChanged (CControl* control)
{
	Binding* binding = findBinding (control);
	if (!binding)
		return;
	auto* editController = getController ();
	const ParamID id = binding->parameter->getInfo ().id;
	ParamValue normalized = normalizedOf (*binding->parameter, control->getValue ());
	if (control == typedControl && controlValueOf (*binding->parameter, typedNormalized) == control->getValue ())
		normalized = typedNormalized;
	typedControl = nullptr;
	editController->setParamNormalized (id, normalized);
	if (!(delegate && delegate->isPrivateParameter (id)))
	{
		// A change outside a gesture (typed text, the wheel) is a whole edit
		// of its own.
		const bool inGesture = control->isEditing ();
		if (!inGesture)
			editController->beginEdit (id);
		editController->performEdit (id, editController->getParamNormalized (id));
		if (!inGesture)
			editController->endEdit (id);
	}
	// The other controls of the parameter follow at once. A text edit shows
	// the parameter's own text for what it took, not what was typed
	// ("5000" becomes the highest frequency there is), even when the value
	// did not change.
	if ((binding = findBinding (control)))
		updateControls (id, *binding, dynamic_cast<CTextLabel*> (control) ? nullptr : control);
}

//------------------------------------------------------------------------
bool VST3Editor::findParameter (const CPoint& where, ParamID& id)
{
	if (delegate && delegate->findParameter (where, id, this))
		return true;
	if (!frame)
		return false;
	for (CView* view = frame->getViewAt (where, true, false); view && view != frame;
	     view = view->getParentView ())
	{
		if (auto* control = dynamic_cast<CControl*> (view))
		{
			if (Binding* binding = findBinding (control))
			{
				id = binding->parameter->getInfo ().id;
				return true;
			}
		}
	}
	return false;
}

//------------------------------------------------------------------------
CMouseEventResult VST3Editor::onMouseDown (CFrame* /*frame*/, const CPoint& where,
                                           const CButtonState& buttons)
{
	if (!buttons.isRightButton ())
		return kMouseEventNotHandled;
	auto* editController = getController ();
	FUnknownPtr<IComponentHandler3> handler (editController ? editController->getComponentHandler ()
	                                                        : nullptr);
	if (!handler)
		return kMouseEventNotHandled;
	ParamID id = 0;
	const bool onParameter = findParameter (where, id);
	IContextMenu* menu = handler->createContextMenu (this, onParameter ? &id : nullptr);
	if (!menu)
		return kMouseEventNotHandled;
	// The host places the menu in the view's pixels.
	menu->popup (static_cast<UCoord> (std::lround (where.x * scaleFactor)),
	             static_cast<UCoord> (std::lround (where.y * scaleFactor)));
	menu->release ();
	return kMouseEventHandled;
}

} // namespace VSTGUI
