#pragma once
// Whether the terminal can show the PC's screen at all: the standard input
// and output must both be a terminal, and its type (TERM) must be known and
// able to place the cursor. A program anywhere else says so and ends before
// it touches anything.

#include <optional>
#include <string>

namespace platform {

// The one line that tells why the terminal cannot show the screen; nothing
// when it can.
std::optional<std::string> TerminalCannotShowScreen(const char* program);

}  // namespace platform
