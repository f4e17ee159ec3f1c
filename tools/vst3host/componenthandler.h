// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's IComponentHandler for an open editor: records every edit the
// editor performs and, for the command-line tool, prints it.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace vst3host {

struct Edit
{
	enum Type
	{
		kBegin,
		kPerform,
		kEnd
	};
	Type type;
	Steinberg::Vst::ParamID id;
	Steinberg::Vst::ParamValue value; // performEdit's value; 0 for the others
};

class ComponentHandler : public Steinberg::Vst::IComponentHandler
{
public:
	/** out: where each edit is printed as a line, or null. controller:
	    names the parameters and gives their value texts for the lines. */
	ComponentHandler (Steinberg::Vst::IEditController* controller, std::FILE* out);
	virtual ~ComponentHandler () = default;

	const std::vector<Edit>& edits () const { return recorded; }
	/** Called with every performEdit, after it is recorded (a host hands the
	    value on to the processor). */
	void setPerformListener (std::function<void (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue)> f)
	{
		performListener = std::move (f);
	}
	void clearEdits () { recorded.clear (); }

	//--- IComponentHandler ---
	Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
	Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id,
	                                           Steinberg::Vst::ParamValue valueNormalized) override;
	Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
	Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

	//--- FUnknown ---
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override;
	Steinberg::uint32 PLUGIN_API release () override;

private:
	void print (const char* what, Steinberg::Vst::ParamID id, const Steinberg::Vst::ParamValue* value);

	Steinberg::Vst::IEditController* controller; // not owned: the host closes it after the editor
	std::FILE* out;
	std::vector<Edit> recorded;
	std::function<void (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue)> performListener;
	Steinberg::uint32 refCount {1};
};

} // namespace vst3host
