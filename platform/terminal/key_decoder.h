#pragma once
// Terminal input into the PC's keys. Beyond the sequences of the terminal
// description, the ones that terminals commonly send for the PC's keys are
// known whatever TERM says. Keys that the PC keyboard would not give the
// programs (F11, F12, Alt combinations, escape sequences that nobody knows)
// are dropped rather than arriving as stray characters.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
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

// A key sequence that terminals send for one of the PC's keys, and the
// curses code of that key.
struct KeySequence {
  const char* bytes;
  int code;
};
// The sequences of the PC's keys that terminals send whatever their
// description says: PuTTY's and rxvt's F1-F10 (ESC [ 11 ~ ...), the VT100's
// (ESC O P ...), the Linux console's (ESC [ [ A ...), the cursor keys in both
// cursor modes, and the editing keys of the VT220 and of rxvt.
std::span<const KeySequence> CommonKeySequences();

// The curses code that a whole key sequence (Escape first) stands for; 0
// when it stands for none.
using SequenceCode = int (*)(std::string_view sequence);
// The code among CommonKeySequences.
int CommonSequenceCode(std::string_view sequence);

// The keys of a burst: the items that were waiting together. A byte that
// is not part of a UTF-8 character (0xFF, or a first byte without the rest
// of its character) is dropped alone, and the keys around it are kept in
// order. An escape sequence that reaches the decoder as characters is the
// key that `bound` gives for it, or for the key of which it is a modified
// form (Shift with a cursor or editing key is that key; Shift with a
// function key, Ctrl and Alt are dropped, as the PC gives codes for them
// that no program here knows), or a key of the numeric keypad, or nothing.
// An Escape followed at once by more input is otherwise an Alt combination
// and is dropped with the rest of it; an Escape at the end of the burst is
// the Escape key, and a sequence cut off by the burst's end is dropped.
std::vector<Key> DecodeInput(std::span<const InputEvent> burst, SequenceCode bound = CommonSequenceCode);

// How many items at the end of the burst begin an escape sequence whose rest
// has not arrived yet (0 when none): a lone Escape, ESC [ and parameters,
// ESC O ... A slow line splits a key's sequence anywhere.
std::size_t UnfinishedSequenceAtEnd(std::span<const InputEvent> burst);

// How many bytes at the end of the burst begin a character whose rest has
// not arrived yet (0 when none).
std::size_t PartialCharacterAtEnd(std::span<const InputEvent> burst);

}  // namespace platform
