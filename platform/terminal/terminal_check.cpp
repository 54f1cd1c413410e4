#include "platform/terminal/terminal_check.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::optional<std::string> TerminalCannotShowScreen(const char* program) {
  // Keys from a file would end at once or never come, and a screen drawn
  // into a pipe is a log of escape sequences sized for no terminal.
  if (::isatty(STDIN_FILENO) == 0)
    return std::string(program) + ": the standard input is not a terminal; the keys cannot be read";
  if (::isatty(STDOUT_FILENO) == 0)
    return std::string(program) + ": the standard output is not a terminal; the screen cannot be shown";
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
