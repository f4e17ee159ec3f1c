// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The edit controller.
//------------------------------------------------------------------------
#include "plugcontroller.h"

#include "editorstate.h"
#include "paramids.h"
#include "plugaboutcontroller.h"
#include "plugids.h"
#include "presetbar.h"
#include "plugzoomcontroller.h"
#include "paramstate.h"
#include "responsefeed.h"
#include "zelkrangeparameter.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {

static_assert (EditorState::kMinZoom == VSTGUI::VST3Editor::kMinZoom &&
                   EditorState::kMaxZoom == VSTGUI::VST3Editor::kMaxZoom,
               "a saved zoom is one the editor takes");

// One continuous parameter of the table, with its precision set before the
// container takes it over.
template <typename ParamType>
void addRange (ParameterContainer& parameters, ParamID id, const ParamRange& range)
{
	const UString128 title (range.title);
	const UString128 units (range.units);
	auto* parameter = new ParamType (title, id, units, range.minPlain, range.maxPlain,
	                                 range.defaultPlain, ParameterInfo::kCanAutomate);
	parameter->setPrecision (range.precision);
	parameters.addParameter (parameter); // the container owns it from here
}

// No surrogate without its partner: the SDK's parser converts the text to
// UTF-8 first and throws on anything else.
bool isWellFormedUtf16 (const TChar* text)
{
	for (; *text; ++text)
	{
		const bool high = *text >= 0xD800 && *text <= 0xDBFF;
		const bool low = *text >= 0xDC00 && *text <= 0xDFFF;
		if (low || (high && !(text[1] >= 0xDC00 && text[1] <= 0xDFFF)))
			return false;
		if (high)
			++text;
	}
	return true;
}

// The same text, letters compared without case (a host may show "ON").
bool sameTextIgnoringCase (const TChar* a, const TChar* b)
{
	auto lower = [] (TChar c) { return c >= 'A' && c <= 'Z' ? static_cast<TChar> (c - 'A' + 'a') : c; };
	for (; *a && *b; ++a, ++b)
		if (lower (*a) != lower (*b))
			return false;
	return *a == *b;
}

} // namespace

//------------------------------------------------------------------------
PlugController::PlugController ()
: presets (PlugProcessorUID,
           // The conversion a host uses for plain values, so the factory
           // presets hold the same bytes as their files.
           [this] (ParamID id, double plain) { return plainParamToNormalized (id, plain); })
{
}
PlugController::~PlugController () = default;

//------------------------------------------------------------------------
tresult PLUGIN_API PlugController::initialize (FUnknown* context)
{
	// The SDK refuses when a host context is already set: then the table is
	// already there, and the call still succeeds without adding anything.
	if (EditController::initialize (context) != kResultOk)
		return kResultOk;

	addRange<ZelkRangeParameter> (parameters, kLevelId, kLevelRange);
	addRange<ZelkExpRangeParameter> (parameters, kFrequencyId, kFrequencyRange);
	addRange<ZelkRangeParameter> (parameters, kDepthId, kDepthRange);
	addRange<ZelkRangeParameter> (parameters, kDegreeId, kDegreeRange);
	addRange<ZelkRangeParameter> (parameters, kRateId, kRateRange);
	addRange<ZelkRangeParameter> (parameters, kFeedbackId, kFeedbackRange);
	addRange<ZelkRangeParameter> (parameters, kMixId, kMixRange);
	parameters.addParameter (UString128 (kBypassTitle), nullptr, 1, 0.,
	                         ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kBypassId,
	                         kRootUnitId, nullptr);
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugController::setComponentState (IBStream* state)
{
	ParamState record;
	const tresult result = record.read (state);
	if (result != kResultOk)
		return result;

	for (ParamID id = 0; id < kNumParams; ++id)
		setParamNormalized (id, record.normalized (id));
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugController::getParameterInfo (int32 paramIndex, ParameterInfo& info)
{
	// Hosts probe past the end, and ask after terminate; an exception must not
	// leave an interface call.
	if (paramIndex < 0 || paramIndex >= getParameterCount ())
		return kResultFalse;
	return EditController::getParameterInfo (paramIndex, info);
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugController::getParamValueByString (ParamID id, TChar* string,
                                                         ParamValue& valueNormalized)
{
	// An exception must not leave an interface call, and "nan" is no value a
	// host can set.
	if (!string || !isWellFormedUtf16 (string))
		return kResultFalse;
	// Bypass shows as "On" and "Off": a host's generic editor hands the same
	// words back, which the number parser alone would refuse.
	if (id == kBypassId)
	{
		for (ParamValue shownValue : {0., 1.})
		{
			String128 shown {};
			if (getParamStringByValue (id, shownValue, shown) == kResultTrue &&
			    sameTextIgnoringCase (shown, string))
			{
				valueNormalized = shownValue;
				return kResultTrue;
			}
		}
	}
	ParamValue value = valueNormalized; // where the SDK's parser would start
	if (EditController::getParamValueByString (id, string, value) != kResultTrue || std::isnan (value))
		return kResultFalse;
	// The range types clamp typed text to their range; Bypass, a plain
	// parameter, would take any number.
	valueNormalized = std::clamp (value, 0., 1.);
	return kResultTrue;
}

//------------------------------------------------------------------------
IPlugView* PLUGIN_API PlugController::createView (FIDString name)
{
	if (name && std::strcmp (name, ViewType::kEditor) == 0)
	{
		// The module-wide setting the editor's knobs read; the host may change
		// it later, the next editor sets it back.
		setKnobMode (kLinearMode);
		auto* editor = new VSTGUI::VST3Editor (this, "view", "plug.uidesc");
		editor->setZoomFactor (editorZoom);
		return editor;
	}
	return nullptr;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugController::getState (IBStream* state)
{
	// At 100 % the chunk stays empty: a preset a host saves then holds only
	// the sound (the factory presets are made this way), and an empty chunk
	// reads back as 100 % in a new instance.
	if (state && editorZoom == 1.)
		return kResultOk;
	EditorState editorState;
	editorState.zoom = editorZoom;
	return editorState.write (state);
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugController::setState (IBStream* state)
{
	EditorState editorState;
	editorState.zoom = editorZoom;
	const tresult result = editorState.read (state);
	if (result == kInvalidArgument)
		return result;
	editorZoom = editorState.zoom;
	// A copy: an editor's host may close it while it resizes.
	const auto editors = openEditors;
	for (EditorView* view : editors)
		if (auto* editor = dynamic_cast<VSTGUI::VST3Editor*> (view))
			editor->setZoomFactor (editorState.zoom);
	return result;
}

//------------------------------------------------------------------------
void PlugController::editorAttached (EditorView* editor)
{
	openEditors.push_back (editor);
}

//------------------------------------------------------------------------
void PlugController::editorRemoved (EditorView* editor)
{
	openEditors.erase (std::remove (openEditors.begin (), openEditors.end (), editor), openEditors.end ());
}

//------------------------------------------------------------------------
bool PlugController::getEditorZoomFactor (VSTGUI::VST3Editor* /*editor*/, double& zoom)
{
	zoom = editorZoom;
	return true;
}

//------------------------------------------------------------------------
void PlugController::onZoomChanged (VSTGUI::VST3Editor* /*editor*/, double zoom)
{
	editorZoom = zoom;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugController::setParamNormalized (ParamID tag, ParamValue value)
{
	const tresult result = EditController::setParamNormalized (tag, value);
	if (responseFeed && result == kResultOk)
		responseFeed->parameterChanged ();
	return result;
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugController::notify (IMessage* message)
{
	if (!message)
		return kInvalidArgument;
	const char* id = message->getMessageID ();
	if (!id || std::strcmp (id, ResponseMessage::kReplyId) != 0)
		return EditController::notify (message);
	ResponseMessage::Reply reply;
	IAttributeList* attributes = message->getAttributes ();
	if (!attributes || !ResponseMessage::read (*attributes, reply))
		return kResultFalse;
	if (responseFeed)
		responseFeed->onReply (reply);
	return kResultOk;
}

//------------------------------------------------------------------------
bool PlugController::requestResponse ()
{
	if (!getPeer ())
		return false;
	IPtr<IMessage> message = owned (allocateMessage ());
	if (!message)
		return false;
	message->setMessageID (ResponseMessage::kRequestId);
	return sendMessage (message) == kResultOk;
}

//------------------------------------------------------------------------
VSTGUI::CView* PlugController::verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes& /*attributes*/,
                                           const VSTGUI::IUIDescription* /*description*/,
                                           VSTGUI::VST3Editor* /*editor*/)
{
	if (auto* display = dynamic_cast<VSTGUI::CFrequencyResponseView*> (view))
	{
		if (!responseFeed)
			responseFeed = std::make_unique<PhaserResponseFeed> (*this, [this] { return requestResponse (); });
		responseFeed->addView (display);
	}
	return view;
}

//------------------------------------------------------------------------
VSTGUI::CView* PlugController::createCustomView (VSTGUI::UTF8StringPtr name,
                                                 const VSTGUI::UIAttributes& /*attributes*/,
                                                 const VSTGUI::IUIDescription* description,
                                                 VSTGUI::VST3Editor* editor)
{
	if (name && std::strcmp (name, "PresetBar") == 0)
		return new VSTGUI::PresetBar (*this, description, editor);
	return nullptr;
}

//------------------------------------------------------------------------
PresetList& PlugController::rescanPresets ()
{
	if (userFolder.empty ())
		userFolder = userPresetFolder ();
	presets.scan (userFolder);
	return presets;
}

//------------------------------------------------------------------------
ParamState PlugController::currentState ()
{
	ParamState state;
	for (ParamID id = 0; id < kNumParams; ++id)
		state.setNormalized (id, getParamNormalized (id));
	return state;
}

//------------------------------------------------------------------------
bool PlugController::loadPreset (const PresetEntry& entry)
{
	if (!entry.readable)
		return false;
	FUnknownPtr<IComponentHandler2> groups (getComponentHandler ());
	if (groups)
		groups->startGroupEdit ();
	for (ParamID id = 0; id < kNumParams; ++id)
	{
		// What the parameter will hold: setParamNormalized clamps to [0, 1].
		const ParamValue value = std::clamp (entry.state.normalized (id), 0., 1.);
		if (getParamNormalized (id) == value)
			continue;
		beginEdit (id);
		setParamNormalized (id, value);
		performEdit (id, getParamNormalized (id));
		endEdit (id);
	}
	if (groups)
		groups->finishGroupEdit ();
	currentPreset = {true, entry.name, entry.factory, entry.file, entry.state};
	return true;
}

//------------------------------------------------------------------------
bool PlugController::savePreset (const std::string& name)
{
	if (userFolder.empty ())
		userFolder = userPresetFolder ();
	if (userFolder.empty ())
		return false;
	const ParamState state = currentState ();
	const std::filesystem::path file = PresetList::fileFor (userFolder, name);
	if (!presets.save (file, state))
		return false;
	currentPreset = {true, name, false, file, state};
	return true;
}

//------------------------------------------------------------------------
bool PlugController::deletePreset (const PresetEntry& entry)
{
	if (entry.factory || entry.file.empty ())
		return false;
	std::error_code ec;
	if (!std::filesystem::remove (entry.file, ec) || ec)
		return false;
	// The values stay as they are; they now belong to no preset.
	if (currentPreset.valid && !currentPreset.factory && currentPreset.file == entry.file)
		currentPreset = CurrentPreset ();
	return true;
}

//------------------------------------------------------------------------
bool PlugController::holdsValuesOf (const ParamState& state)
{
	for (ParamID id = 0; id < kNumParams; ++id)
		if (getParamNormalized (id) != std::clamp (state.normalized (id), 0., 1.))
			return false;
	return true;
}

//------------------------------------------------------------------------
bool PlugController::isPresetModified ()
{
	return currentPreset.valid && !holdsValuesOf (currentPreset.state);
}

//------------------------------------------------------------------------
bool PlugController::adoptMatchingPreset ()
{
	if (currentPreset.valid && !isPresetModified ())
		return false;
	for (const PresetEntry& entry : presets.entries ())
	{
		if (!entry.readable || !holdsValuesOf (entry.state))
			continue;
		currentPreset = {true, entry.name, entry.factory, entry.file, entry.state};
		return true;
	}
	return false;
}

//------------------------------------------------------------------------
VSTGUI::IController* PlugController::createSubController (VSTGUI::UTF8StringPtr name,
                                                          const VSTGUI::IUIDescription* /*description*/,
                                                          VSTGUI::VST3Editor* editor)
{
	if (name && std::strcmp (name, "AboutController") == 0)
		return new PlugAboutController<PlugController> ();
	if (name && std::strcmp (name, "ZoomController") == 0 && editor)
		return new PlugZoomController (editor);
	return nullptr;
}

} // namespace Vst
} // namespace Steinberg
