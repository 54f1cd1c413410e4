#pragma once
// The keyboard of a program on the terminal: curses' input, taken as bytes
// and key codes and decoded into the PC's keys, and the wait for it.

#include <cstddef>
#include <vector>

#include "platform/key.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/locale_keyboard.h"

namespace platform {

class TerminalInput {
 public:
  // Input from the descriptor that curses reads (the terminal's input).
  explicit TerminalInput(int fd) : fd_(fd) {}

  // The modes of a program that reads single keys from the curses screen
  // that is current: no echo, no line editing, no waiting in a read, the
  // terminal's key sequences decoded with a short escape delay (so that
  // Escape is not a long wait), and no flow control (Ctrl-S would freeze
  // the screen). Ctrl-C and Ctrl-Z stay signals. The terminal's modes are
  // on modes_fd. These are the modes that a reclaimed terminal gets back.
  // Typed characters are read in the locale's character set as it is set
  // now.
  void TakeKeyboard(int modes_fd);

  struct Burst {
    std::size_t items = 0;  // bytes and key codes read
    std::vector<Key> keys;
  };
  // Everything that is waiting now, decoded; a character that is split
  // between two reads is waited for briefly. A window size change that
  // curses reports is no key: the size is followed on its signal.
  Burst Read();

  struct Ready {
    bool input = false;   // something to read, or the end of the input
    bool hangup = false;  // the terminal has gone
    bool error = false;   // there is no terminal to read
    bool woken = false;   // the other descriptor is readable
  };
  // Waits up to the milliseconds (-1: with no limit) until there is input
  // or the other descriptor (a signal's wake-up pipe) is readable. Input
  // that curses has already read ahead is not seen here: Read first.
  Ready Wait(int milliseconds, int wake_fd) const;

 private:
  int fd_;
  LocaleKeyboard keyboard_;
  std::vector<InputEvent> burst_;
};

}  // namespace platform
