#pragma once
// The sequences that terminals send for the PC's keys whatever their
// description says, and the PC key of each: what every terminal type must
// understand.

#include <string>
#include <vector>

#include "platform/key.h"

namespace testing_support {

struct KeySequenceCase {
  std::string sequence;
  platform::Key key;  // none: dropped
};

inline std::vector<KeySequenceCase> PcKeySequences() {
  namespace keys = platform::keys;
  using platform::Key;
  std::vector<KeySequenceCase> cases = {
      // The cursor keys in both cursor modes; Home and End in every form.
      {"\x1b[A", keys::kUp},    {"\x1b[B", keys::kDown}, {"\x1b[C", keys::kRight}, {"\x1b[D", keys::kLeft},
      {"\x1bOA", keys::kUp},    {"\x1bOB", keys::kDown}, {"\x1bOC", keys::kRight}, {"\x1bOD", keys::kLeft},
      {"\x1b[H", keys::kHome},  {"\x1b[F", keys::kEnd},  {"\x1bOH", keys::kHome},  {"\x1bOF", keys::kEnd},
      {"\x1b[1~", keys::kHome}, {"\x1b[4~", keys::kEnd}, {"\x1b[7~", keys::kHome}, {"\x1b[8~", keys::kEnd},
      {"\x1b[2~", keys::kIns},  {"\x1b[3~", keys::kDel}, {"\x1b[5~", keys::kPgUp}, {"\x1b[6~", keys::kPgDn},
  };
  // F1-F10 as ESC [ n ~ (PuTTY, rxvt, VT220), F1-F4 as the VT100's ESC O P,
  // F1-F5 as the Linux console's ESC [ [ A.
  const char* const numbered[] = {"11", "12", "13", "14", "15", "17", "18", "19", "20", "21"};
  for (int n = 1; n <= 10; ++n) cases.push_back({"\x1b[" + std::string(numbered[n - 1]) + "~", keys::FunctionKey(n)});
  for (int n = 1; n <= 5; ++n) {
    if (n <= 4) cases.push_back({std::string("\x1bO") + static_cast<char>('O' + n), keys::FunctionKey(n)});
    cases.push_back({std::string("\x1b[[") + static_cast<char>('@' + n), keys::FunctionKey(n)});
  }
  return cases;
}

// xterm's and rxvt's modified keys: Shift with a cursor or editing key is
// that key, as on the PC; every other combination has a PC code that no
// program knows, and is dropped.
inline std::vector<KeySequenceCase> ModifiedKeySequences() {
  namespace keys = platform::keys;
  return {
      {"\x1b[1;2A", keys::kUp},
      {"\x1b[1;2B", keys::kDown},
      {"\x1b[1;2D", keys::kLeft},
      {"\x1b[1;2H", keys::kHome},
      {"\x1b[1;2F", keys::kEnd},
      {"\x1b[5;2~", keys::kPgUp},
      {"\x1b[6;2~", keys::kPgDn},
      {"\x1b[3;2~", keys::kDel},
      {"\x1b[2;2~", keys::kIns},
      {"\x1bO1;2C", keys::kRight},
      {"\x1b[b", keys::kDown},
      {"\x1b[3$", keys::kDel},
      {"\x1b[7$", keys::kHome},
      {"\x1b[1;5A", {}},  // Ctrl-Up
      {"\x1b[1;3C", {}},  // Alt-Right
      {"\x1b[1;9B", {}},  // Meta-Down
      {"\x1b[1;2P", {}},  // Shift-F1
      {"\x1b[1;5P", {}},  // Ctrl-F1
      {"\x1b[1;3Q", {}},  // Alt-F2
      {"\x1bO2P", {}},    // Shift-F1 of the older xterm
      {"\x1b[15;2~", {}},
      {"\x1b[21;5~", {}},
      {"\x1b[5;5~", {}},
      {"\x1b[3;3~", {}},
      {"\x1b[11^", {}},  // rxvt's Ctrl-F1
      {"\x1b[6^", {}},
      {"\x1b[2@", {}},
      {"\x1bOa", {}},  // rxvt's Ctrl-Up
  };
}

}  // namespace testing_support
