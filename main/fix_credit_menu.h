#pragma once
// The fix-credit menu's memory of its bar, and its warning chime.

#include "platform/pc.h"

namespace clarmain {

// The bar starts on the first item again (as at program start).
void ResetFixMenuPosition();

// Four one-tick tones before every warning screen of the menu.
void GateChime(platform::Pc& pc);

}  // namespace clarmain
