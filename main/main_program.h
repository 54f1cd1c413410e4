#pragma once
// CLARMAIN's main level: the launch check, the welcome screen, the main loop
// and the exit with its clean-up.

#include <string_view>

#include "platform/pc.h"

namespace clarmain {

inline constexpr std::string_view kExitCleanupCommand = "IF EXIST *.COR DEL *.COR >NUL";

void RunMainProgram(platform::Pc& pc, std::string_view command_tail);

void ShowWelcomeScreen(platform::Pc& pc);
void ShowExitScreen(platform::Pc& pc);

}  // namespace clarmain
