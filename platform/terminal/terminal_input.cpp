#include "platform/terminal/terminal_input.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <poll.h>
#include <termios.h>

namespace platform {
namespace {

constexpr int kEscapeDelayMilliseconds = 25;
// How many times the rest of a split character is waited for.
constexpr int kSplitCharacterWaits = 3;

}  // namespace

void TerminalInput::TakeKeyboard(int modes_fd) {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMilliseconds);
  keyboard_.FollowLocale();

  // cbreak keeps Ctrl-C and Ctrl-Z as signals; flow control and the
  // extended input characters go.
  termios modes{};
  if (::tcgetattr(modes_fd, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    ::tcsetattr(modes_fd, TCSANOW, &modes);
  }
  def_prog_mode();
}

TerminalInput::Burst TerminalInput::Read() {
  burst_.clear();
  std::size_t items = 0;
  // Bytes, not curses' wide characters: curses swallows the keys that follow
  // a byte that is not UTF-8, the decoder drops only that byte.
  for (int waits = 0;;) {
    for (;;) {
      const int value = wgetch(stdscr);
      if (value == ERR) break;
      if (value == KEY_RESIZE) continue;
      ++items;
      if (value >= KEY_MIN)
        burst_.push_back({true, static_cast<std::uint32_t>(value)});
      else
        keyboard_.AppendByte(static_cast<std::uint8_t>(value), burst_);
    }
    // A character split between two reads: its rest follows at once.
    if (PartialCharacterAtEnd(burst_) == 0 || ++waits > kSplitCharacterWaits) break;
    pollfd input{fd_, POLLIN, 0};
    if (::poll(&input, 1, kEscapeDelayMilliseconds) <= 0) break;
  }
  return {items, DecodeInput(burst_)};
}

TerminalInput::Ready TerminalInput::Wait(int milliseconds, int wake_fd) const {
  pollfd watched[2] = {{fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  Ready ready;
  if (::poll(watched, 2, milliseconds) <= 0) return ready;
  const auto input = watched[0].revents;
  ready.input = (input & POLLIN) != 0;
  ready.hangup = (input & POLLHUP) != 0;
  ready.error = (input & (POLLERR | POLLNVAL)) != 0;
  ready.woken = (watched[1].revents & POLLIN) != 0;
  return ready;
}

}  // namespace platform
