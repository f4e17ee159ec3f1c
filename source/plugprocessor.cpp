//------------------------------------------------------------------------
// The audio processor.
//------------------------------------------------------------------------
#include "plugprocessor.h"

#include "plugids.h"

namespace Steinberg {
namespace Vst {

//------------------------------------------------------------------------
PlugProcessor::PlugProcessor ()
{
	setControllerClass (PlugControllerUID);
}

//------------------------------------------------------------------------
tresult PLUGIN_API PlugProcessor::initialize (FUnknown* context)
{
	if (AudioEffect::initialize (context) != kResultOk)
		return kResultFalse;
	addAudioInput (STR16 ("AudioInput"), SpeakerArr::kStereo);
	addAudioOutput (STR16 ("AudioOutput"), SpeakerArr::kStereo);
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
