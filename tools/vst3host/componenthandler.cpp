// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The host's IComponentHandler for an open editor.
//------------------------------------------------------------------------
#include "vst3host/componenthandler.h"

#include "vst3host/text.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

//------------------------------------------------------------------------
ComponentHandler::ComponentHandler (IEditController* controller, std::FILE* out)
: controller (controller), out (out)
{
}

//------------------------------------------------------------------------
tresult PLUGIN_API ComponentHandler::beginEdit (ParamID id)
{
	// Begin and end edits store 0.0 as their value and print with a null value, so their lines
	// show no number.
	recorded.push_back ({Edit::kBegin, id, 0.0});
	print ("beginEdit", id, nullptr);
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API ComponentHandler::performEdit (ParamID id, ParamValue valueNormalized)
{
	// The edit is recorded before the listener runs, so a listener that reads edits () already
	// finds this one there.
	recorded.push_back ({Edit::kPerform, id, valueNormalized});
	print ("performEdit", id, &valueNormalized);
	if (performListener)
		performListener (id, valueNormalized);
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API ComponentHandler::endEdit (ParamID id)
{
	recorded.push_back ({Edit::kEnd, id, 0.0});
	print ("endEdit", id, nullptr);
	return kResultOk;
}

//------------------------------------------------------------------------
tresult PLUGIN_API ComponentHandler::restartComponent (int32 /*flags*/)
{
	// The flags are ignored: a restart request is always accepted and nothing is done.
	return kResultOk;
}

//------------------------------------------------------------------------
void ComponentHandler::print (const char* what, ParamID id, const ParamValue* value)
{
	// With no output stream, edits are only recorded, and the parameter lookup below is skipped.
	if (!out)
		return;
	// The parameter's title, and for a value its text in the parameter's units.
	std::string title, units;
	ParameterInfo info {};
	// Each printed edit scans every parameter; an id the controller does not list prints with an
	// empty title and units.
	for (int32 i = 0; controller && i < controller->getParameterCount (); ++i)
		if (controller->getParameterInfo (i, info) == kResultOk && info.id == id)
		{
			title = utf16ToUtf8 (info.title);
			units = utf16ToUtf8 (info.units);
			break;
		}
	if (!value)
	{
		// The name is padded to 11 columns, the length of "performEdit", so the ids of all three
		// kinds line up.
		std::fprintf (out, "%-11s %u %s\n", what, id, title.c_str ());
	}
	else
	{
		String128 text {};
		std::string shown;
		// For example, the text "-6.0" with units "dB" shows as "-6.0 dB"; when the controller
		// gives no text, the parentheses stay empty.
		if (controller && controller->getParamStringByValue (id, *value, text) == kResultOk)
			shown = units.empty () ? utf16ToUtf8 (text) : utf16ToUtf8 (text) + " " + units;
		std::fprintf (out, "%-11s %u %s %.6f (%s)\n", what, id, title.c_str (), *value, shown.c_str ());
	}
	std::fflush (out);
}

//------------------------------------------------------------------------
tresult PLUGIN_API ComponentHandler::queryInterface (const TUID iid, void** obj)
{
	if (FUnknownPrivate::iidEqual (iid, IComponentHandler::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
	{
		// The caller receives its own reference and must release it.
		addRef ();
		*obj = static_cast<IComponentHandler*> (this);
		return kResultOk;
	}
	*obj = nullptr;
	return kNoInterface;
}

//------------------------------------------------------------------------
uint32 PLUGIN_API ComponentHandler::addRef ()
{
	return ++refCount;
}

//------------------------------------------------------------------------
uint32 PLUGIN_API ComponentHandler::release ()
{
	// The count starts at 1 for the creator; the last release deletes the handler, so nothing may
	// use it afterwards.
	if (--refCount == 0)
	{
		delete this;
		return 0;
	}
	return refCount;
}

} // namespace vst3host
