#include "platform/terminal/terminal_input.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <termios.h>

#include <string>

namespace platform {
namespace {

constexpr std::uint32_t kEscapeCharacter = 27;
// How long the rest of a split character is waited for, how many times.
constexpr std::chrono::milliseconds kSplitCharacterWait{25};
constexpr int kSplitCharacterWaits = 3;

// What curses binds the whole sequence to: a key of the terminal
// description, or one of the common ones that TakeKeyboard adds.
int BoundCode(std::string_view sequence) {
  const std::string text(sequence);
  return key_defined(text.c_str());
}

}  // namespace

void TerminalInput::TakeKeyboard(int modes_fd) {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // Curses matches a key's sequence in what has arrived and never waits in
  // a read: the rest of a split sequence is waited for here (Read), where
  // the program sleeps in its poll and a signal is acted on at once.
  set_escdelay(0);
  // The common sequences, where the terminal description gives them no
  // meaning of its own and starts none of its own with them.
  for (const KeySequence& common : CommonKeySequences())
    if (key_defined(common.bytes) == 0) define_key(common.bytes, common.code);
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
  const std::size_t kept = burst_.size();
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
    pollfd input = Source();
    EventWait().Sleep({&input, 1}, Clock::now() + kSplitCharacterWait);
    if (input.revents == 0) break;
  }
  Burst burst{items, {}};
  // A lone Escape from before, then the start of a new key (a key that
  // curses matched, another Escape): the Escape key came alone.
  if (kept == 1 && burst_.size() > 1 && (burst_[1].key_code || burst_[1].value == kEscapeCharacter)) {
    burst.keys.push_back(keys::kEscape);
    burst_.erase(burst_.begin());
  }
  const Clock::time_point now = Clock::now();
  if (items > 0) rest_deadline_ = now + kSequenceRestWait;
  // Once its wait is over, the start of a sequence is taken as it is: a lone
  // Escape is the Escape key, the rest is dropped.
  const std::size_t unfinished = now < rest_deadline_ ? UnfinishedSequenceAtEnd(burst_) : 0;
  const auto rest_start = burst_.end() - static_cast<std::ptrdiff_t>(unfinished);
  std::vector<InputEvent> rest(rest_start, burst_.end());
  burst_.erase(rest_start, burst_.end());
  const std::vector<Key> keys = DecodeInput(burst_, BoundCode);
  burst.keys.insert(burst.keys.end(), keys.begin(), keys.end());
  burst_ = std::move(rest);
  return burst;
}

TerminalInput::Burst TerminalInput::ReadWholeKeys() {
  Burst whole;
  pollfd input = Source();
  EventWait().Until({&input, 1}, EventWait::kNever, [&] {
    // A terminal that has gone sends no rest.
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) rest_deadline_ = Clock::now();
    const Burst more = Read();
    whole.items += more.items;
    whole.keys.insert(whole.keys.end(), more.keys.begin(), more.keys.end());
    return EventWait::Step{burst_.empty(), RestDeadline()};
  });
  return whole;
}

EventWait::Clock::time_point TerminalInput::RestDeadline() const {
  return burst_.empty() ? EventWait::kNever : rest_deadline_;
}

}  // namespace platform
