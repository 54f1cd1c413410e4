#include "platform/terminal/terminal_check.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::optional<std::string> TerminalCannotShowScreen(const char* program) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return std::string(program) + ": TERM is not set; the screen cannot be shown";
  const std::string named = std::string(program) + ": TERM=" + term;
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return named + " is not a terminal type known here";
  const char* move = tigetstr("cup");
  const bool addresses_cursor = move != nullptr && move != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addresses_cursor) return named + " cannot place the cursor; the screen cannot be shown";
  return std::nullopt;
}

}  // namespace platform
