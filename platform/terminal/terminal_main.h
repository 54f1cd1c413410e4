#pragma once
// The main() of every program of the system that runs on the terminal: the
// machine on the real terminal and the current folder, the program's main
// level with the failure end.

#include "platform/pc.h"

namespace platform {

// Returns the program's exit status.
int RunOnTerminal(int argc, char** argv, ProgramEntry entry);

}  // namespace platform
