#pragma once
// Terminal input into the PC's keys. Keys that the PC keyboard would not
// give the programs (F11, F12, Alt combinations, escape sequences that the
// terminal description does not know) are dropped rather than arriving as
// stray characters.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/key.h"

namespace platform {

// One item of input as curses delivers it: a curses KEY_ code, or one byte
// of the terminal's UTF-8.
struct InputEvent {
  bool key_code = false;  // a curses KEY_ code rather than a byte
  std::uint32_t value = 0;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// The keys of a burst: the items that were waiting together. A byte that
// is not part of a UTF-8 character (0xFF, or a first byte without the rest
// of its character) is dropped alone, and the keys around it are kept in
// order. An Escape followed at once by more input is an Alt combination or
// an escape sequence, and is dropped with the rest of it (the numeric
// keypad's sequences excepted); an Escape at the end of a burst is the
// Escape key.
std::vector<Key> DecodeInput(std::span<const InputEvent> burst);

// How many bytes at the end of the burst begin a character whose rest has
// not arrived yet (0 when none).
std::size_t PartialCharacterAtEnd(std::span<const InputEvent> burst);

}  // namespace platform
