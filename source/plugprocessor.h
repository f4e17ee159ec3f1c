//------------------------------------------------------------------------
// The audio processor.
//------------------------------------------------------------------------
#pragma once

#include "public.sdk/source/vst/vstaudioeffect.h"

namespace Steinberg {
namespace Vst {

class PlugProcessor : public AudioEffect
{
public:
	PlugProcessor ();

	static FUnknown* createInstance (void*)
	{
		return static_cast<IAudioProcessor*> (new PlugProcessor ());
	}

	tresult PLUGIN_API initialize (FUnknown* context) SMTG_OVERRIDE;
};

} // namespace Vst
} // namespace Steinberg
