#pragma once
// The terminal back-end's one way to write bytes past curses: to the
// terminal, or to a pipe that a child program reads.

#include <string_view>

namespace platform {

// Writes all the bytes to the descriptor, going on after a signal; stops at
// an error.
void WriteAll(int fd, std::string_view bytes);

}  // namespace platform
