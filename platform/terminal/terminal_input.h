#pragma once
// The keyboard of a program on the terminal: curses' input, taken as bytes
// and key codes and decoded into the PC's keys, and what the wait for it
// (EventWait) watches.

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/key.h"
#include "platform/terminal/event_wait.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/locale_keyboard.h"

namespace platform {

class TerminalInput {
 public:
  // Input from the descriptor that curses reads (the terminal's input).
  explicit TerminalInput(int fd) : fd_(fd) {}

  // The modes of a program that reads single keys from the curses screen
  // that is current: no echo, no line editing, no waiting in a read, the
  // terminal's key sequences decoded along with the ones that terminals
  // commonly send for the PC's keys, and no flow control (Ctrl-S would
  // freeze the screen). Ctrl-C and Ctrl-Z stay signals. The terminal's modes
  // are on modes_fd. These are the modes that a reclaimed terminal gets back.
  // Typed characters are read in the locale's character set as it is set
  // now.
  void TakeKeyboard(int modes_fd);

  struct Burst {
    std::size_t items = 0;  // bytes and key codes read
    std::vector<Key> keys;
  };
  // Everything that is waiting now, decoded; a character that is split
  // between two reads is waited for briefly. The start of a key sequence
  // whose rest has not come is kept back until its rest comes or
  // kSequenceRestWait passes without a byte: Escape has no function, and a
  // slow line splits a key's sequence anywhere. A window size change that
  // curses reports is no key: the size is followed on its signal.
  Burst Read();
  // Read, and for a key sequence that has begun, the wait for its rest: the
  // keys go on to another program.
  Burst ReadWholeKeys();

  // The input as a source of a wait: readable when there is input, or at
  // its end. Input that curses has already read ahead is not seen there:
  // Read first.
  pollfd Source() const { return {fd_, POLLIN, 0}; }
  // When a wait for keys must read again even without input: the wait for
  // the rest of a kept-back sequence is over then. Never when none is kept
  // back.
  EventWait::Clock::time_point RestDeadline() const;

  // How long the rest of a key sequence is waited for after each of its
  // bytes.
  static constexpr std::chrono::milliseconds kSequenceRestWait{500};

 private:
  using Clock = EventWait::Clock;

  int fd_;
  LocaleKeyboard keyboard_;
  std::vector<InputEvent> burst_;  // between reads: the start of a key sequence
  Clock::time_point rest_deadline_{};
};

}  // namespace platform
