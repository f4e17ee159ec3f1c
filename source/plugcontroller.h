//------------------------------------------------------------------------
// The edit controller.
//------------------------------------------------------------------------
#pragma once

#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg {
namespace Vst {

class PlugController : public EditController
{
public:
	static FUnknown* createInstance (void*)
	{
		return static_cast<IEditController*> (new PlugController ());
	}
};

} // namespace Vst
} // namespace Steinberg
