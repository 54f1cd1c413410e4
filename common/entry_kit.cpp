#include "common/entry_kit.h"

#include <algorithm>
#include <array>

namespace common {
namespace {

namespace keys = platform::keys;

// The extended keys that some field form names; every other extended key
// (F2-F10, Home, End, Ins, Del, ...) is no key of any of them.
constexpr std::array<platform::Key, 7> kNamedExtendedKeys{keys::kF1,    keys::kUp,   keys::kPgUp, keys::kLeft,
                                                          keys::kRight, keys::kDown, keys::kPgDn};

bool IsControlCharacter(platform::Key key) { return key.IsChar() && (key.Character() < 32 || key.Character() == 127); }

}  // namespace

bool IsAnyOf(platform::Key key, std::span<const platform::Key> set) {
  return std::find(set.begin(), set.end(), key) != set.end();
}

bool IsTypedCharacter(platform::Key key) { return key.IsChar() && !IsControlCharacter(key); }

bool IsUnusedKey(platform::Key key, UnnamedExtendedKeys unnamed) {
  if (key.IsNone()) return true;
  if (IsControlCharacter(key)) return key != keys::kBackspace && key != keys::kTab && key != keys::kEnter;
  // An unnamed extended key would carry a NUL byte into a field.
  if (key.IsExtended()) return unnamed == UnnamedExtendedKeys::kIgnored && !IsAnyOf(key, kNamedExtendedKeys);
  return false;
}

void PrintEntryText(platform::Pc& pc, int row, int column, std::string_view text, Colour colour) {
  SetColour(pc, colour);
  pc.screen.PrintAt(row, column, text);
}

void EraseLastTyped(platform::Pc& pc, int row, int column, std::string& typed) {
  if (typed.empty()) return;
  const int last = column + static_cast<int>(typed.size()) - 1;
  pc.screen.PrintAt(row, last, " ");
  pc.screen.Locate(row, last);
  typed.pop_back();
}

}  // namespace common
