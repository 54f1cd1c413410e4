#pragma once
// CLARMAIN's main menu: nine sections in a box under the header, a moving
// bar, hot keys, and help on the item under the bar.

#include "platform/pc.h"

namespace clarmain {

inline constexpr int kMenuQuit = 23;

// Returns the row of the chosen item (14-22) or kMenuQuit. Called right
// after DrawScreenHeader.
int RunMainMenu(platform::Pc& pc);

// The bar starts on the first item again (as at program start).
void ResetMainMenuPosition();

}  // namespace clarmain
