// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The module's class factory: vendor record, then the processor and its
// controller, in that order (the order fixes the class indices).
//------------------------------------------------------------------------
#include "public.sdk/source/main/pluginfactory.h"

#include "plugcontroller.h"
#include "plugids.h"
#include "plugprocessor.h"
#include "version.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

// Registers the vendor strings and two classes, each made through its own createInstance for every
// instance a host asks for. The processor is filed as an audio effect with kDistributable, so a
// host may run it apart from its controller. The controller entry has no class flags and empty
// subcategories, and only the processor's class info carries the plug-in's subcategories.
BEGIN_FACTORY_DEF (stringCompanyName, stringCompanyWeb, stringCompanyEmail)

	DEF_CLASS2 (INLINE_UID_FROM_FUID (PlugProcessorUID),
	            PClassInfo::kManyInstances,
	            kVstAudioEffectClass,
	            stringPluginName,
	            Vst::kDistributable,
	            stringSubCategories,
	            FULL_VERSION_STR,
	            stringSdkVersion,
	            PlugProcessor::createInstance)

	DEF_CLASS2 (INLINE_UID_FROM_FUID (PlugControllerUID),
	            PClassInfo::kManyInstances,
	            kVstComponentControllerClass,
	            stringControllerName,
	            0,
	            "",
	            FULL_VERSION_STR,
	            stringSdkVersion,
	            PlugController::createInstance)

END_FACTORY
