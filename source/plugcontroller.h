// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The edit controller: publishes the parameter table, follows the processor's
// saved state, and creates the editor on request.
//------------------------------------------------------------------------
#pragma once

#include "paramstate.h"
#include "presetlist.h"

#include "vstgui/plugin-bindings/vst3editor.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

class PhaserResponseFeed;

// The editor finds the delegate side by casting the controller.
class PlugController : public EditController, public VSTGUI::VST3EditorDelegate
{
public:
	PlugController ();
	~PlugController () override;

	static FUnknown* createInstance (void*)
	{
		return static_cast<IEditController*> (new PlugController ());
	}

	//--- IPluginBase ---------------------------------------------------
	/** Adds the eight parameters of the table, in id order. A second call
	    without terminate returns kResultOk and adds nothing. */
	tresult PLUGIN_API initialize (FUnknown* context) SMTG_OVERRIDE;

	//--- IEditController -----------------------------------------------
	/** Reads the processor's 68-byte state, all or nothing, then sets ids 0 to 6
	    and Bypass (1.0 or 0.0) through setParamNormalized, in id order. */
	tresult PLUGIN_API setComponentState (IBStream* state) SMTG_OVERRIDE;

	/** The record of the parameter at an index; kResultFalse for an index
	    outside the list (the SDK's container would throw out of the call). */
	tresult PLUGIN_API getParameterInfo (int32 paramIndex, ParameterInfo& info) SMTG_OVERRIDE;

	/** Typed text to a normalized value, as the parameter reads it; kResultFalse
	    for text that is not well-formed UTF-16 and for a result that is NaN. */
	tresult PLUGIN_API getParamValueByString (ParamID id, TChar* string,
	                                          ParamValue& valueNormalized) SMTG_OVERRIDE;

	/** The editor's zoom (EditorState): the host saves it with the session,
	    beside the processor's state. */
	tresult PLUGIN_API getState (IBStream* state) SMTG_OVERRIDE;
	/** Takes the zoom, also into open editors (which ask their host for the
	    size); an empty state keeps it (100 % in a new instance), a short or
	    foreign one gives 100 %; nothing else changes (EditorState::read). */
	tresult PLUGIN_API setState (IBStream* state) SMTG_OVERRIDE;

	/** "editor": sets the module-wide knob mode to linear and returns a new
	    editor of template "view" in "plug.uidesc", at the saved zoom; no
	    view for other names. */
	IPlugView* PLUGIN_API createView (FIDString name) SMTG_OVERRIDE;

	/** The SDK's, and the response display follows the new value. */
	tresult PLUGIN_API setParamNormalized (ParamID tag, ParamValue value) SMTG_OVERRIDE;

	//--- IConnectionPoint ----------------------------------------------
	/** Takes the processor's answer for the response display. */
	tresult PLUGIN_API notify (IMessage* message) SMTG_OVERRIDE;

	//--- VST3EditorDelegate --------------------------------------------
	/** A new about box controller for "AboutController", a zoom control's
	    for "ZoomController"; the editor owns it. */
	VSTGUI::IController* createSubController (VSTGUI::UTF8StringPtr name,
	                                          const VSTGUI::IUIDescription* description,
	                                          VSTGUI::VST3Editor* editor) override;

	/** The preset bar for "PresetBar", with the description's fonts and colours. */
	VSTGUI::CView* createCustomView (VSTGUI::UTF8StringPtr name, const VSTGUI::UIAttributes& attributes,
	                                 const VSTGUI::IUIDescription* description,
	                                 VSTGUI::VST3Editor* editor) override;

	/** Hands every response display of an editor to the feed. */
	VSTGUI::CView* verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes& attributes,
	                           const VSTGUI::IUIDescription* description,
	                           VSTGUI::VST3Editor* editor) override;

	/** Editors not open yet start at the saved zoom. */
	bool getEditorZoomFactor (VSTGUI::VST3Editor* editor, double& zoom) override;
	/** The zoom to save is the one last chosen in any editor. */
	void onZoomChanged (VSTGUI::VST3Editor* editor, double zoom) override;

	//--- EditController ------------------------------------------------
	void editorAttached (EditorView* editor) SMTG_OVERRIDE;
	void editorRemoved (EditorView* editor) SMTG_OVERRIDE;
	/** A host may release an editor it never removed. */
	void editorDestroyed (EditorView* editor) SMTG_OVERRIDE { editorRemoved (editor); }

	double getEditorZoom () const { return editorZoom; }

	/** The feed of the response displays; made with the first display. */
	PhaserResponseFeed* getResponseFeed () const { return responseFeed.get (); }

	//--- Presets (the editor's preset bar; user-interface thread only) --
	/** The preset loaded or saved last through the editor, and what it holds.
	    It outlives the editors, so a reopened editor shows it again. */
	struct CurrentPreset
	{
		bool valid = false;
		std::string name;
		bool factory = false;
		std::filesystem::path file; // a user preset's file
		ParamState state;
	};
	const CurrentPreset& getCurrentPreset () const { return currentPreset; }

	/** The folder user presets are listed from and saved to; by default the
	    platform's per-user preset folder of this plug-in. */
	void setUserPresetFolder (const std::filesystem::path& folder) { userFolder = folder; }

	/** The preset list, scanned anew from the user folder. */
	PresetList& rescanPresets ();
	PresetList& getPresets () { return presets; }
	const std::filesystem::path& getUserPresetFolder () const { return userFolder; }

	/** The parameters now, as the processor's state would hold them. */
	ParamState currentState ();

	/** Loads a readable entry: each parameter that changes goes to the host as
	    one complete edit (begin, perform, end), inside one group edit where the
	    host offers it. The processor follows through the host. */
	bool loadPreset (const PresetEntry& entry);

	/** Saves the parameters now as a user preset of this name (checked by the
	    caller) and makes it the current one. */
	bool savePreset (const std::string& name);

	/** Deletes a user preset's file; when it was the current one, no preset is current. */
	bool deletePreset (const PresetEntry& entry);

	/** True when a parameter differs from what the current preset stores. */
	bool isPresetModified ();

	/** When no preset is current, or the current one no longer matches, makes
	    the first listed preset holding exactly the values now the current one
	    (a state the host restored or loaded from its own preset menu); false
	    when none does. */
	bool adoptMatchingPreset ();

private:
	/** Asks the processor for its response values; false without a connection. */
	bool requestResponse ();
	/** Whether every parameter holds what state stores (clamped, as
	    setParamNormalized would hold it). */
	bool holdsValuesOf (const ParamState& state);

	std::unique_ptr<PhaserResponseFeed> responseFeed;
	PresetList presets;
	std::filesystem::path userFolder;
	CurrentPreset currentPreset;
	double editorZoom {1.};
	std::vector<EditorView*> openEditors; // attached; not owned
};

} // namespace Vst
} // namespace Steinberg
