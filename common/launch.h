#pragma once
// The launch gate of every program of the system: the whole command tail
// must be the launch token, which CLARGO hands to CLARMAIN and the fix-credit
// menu to each sub-program; any other start gets the refusal screen.

#include <string_view>

#include "platform/pc.h"

namespace common {

inline constexpr std::string_view kLaunchToken = "KESTRON";

// True when the tail, upper-cased, is the launch token.
bool IsLaunchToken(std::string_view tail);

// The refusal screen of a program started without the launch token: the
// boxed notice, the refusal tones and a 3-second pause that a key ends.
// Touches no file; the caller then ends the program.
void RefuseDirectStart(platform::Pc& pc);

// True when the program may run; otherwise the refusal screen has been shown
// and the program ends.
bool PassLaunchGate(platform::Pc& pc, std::string_view command_tail);

// The main level of every sub-program: the gate, then its one section.
void StartSubprogram(platform::Pc& pc, std::string_view command_tail, void (*section)(platform::Pc&));

}  // namespace common
