#pragma once
// The launch token: the whole command tail that every program of the system
// must be started with. CLARGO hands it to CLARMAIN, the fix-credit menu to
// each sub-program.

#include <string>
#include <string_view>

namespace common {

inline constexpr std::string_view kLaunchToken = "KESTRON";

// The command tail of a program as the PC gives it: the arguments joined by
// blanks, leading blanks removed, trailing blanks kept.
std::string CommandTail(int argc, char** argv);

// True when the tail, upper-cased, is the launch token.
bool IsLaunchToken(std::string_view tail);

}  // namespace common

namespace platform {
class Pc;
}

namespace common {

// The refusal screen of a program started without the launch token: the
// boxed notice, the refusal tones and a 3-second pause that a key ends.
// Touches no file; the caller then ends the program.
void RefuseDirectStart(platform::Pc& pc);

}  // namespace common
