// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Class identifiers. Hosts store them in projects to find the plug-in again:
// never change them.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Steinberg {
namespace Vst {

static const FUID PlugProcessorUID (0x31926CCE, 0xF10C46EB, 0x1653C890, 0x22A15105);
static const FUID PlugControllerUID (0x2B75BA01, 0x38EA6D76, 0xC9C465C0, 0x6BACC16C);

} // namespace Vst
} // namespace Steinberg
