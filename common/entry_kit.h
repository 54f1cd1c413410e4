#pragma once
// What the field form and the grid share: the keys they take no notice of,
// how a field or cell is shown, the step back of Backspace, and capitals.

#include <span>
#include <string>
#include <string_view>

#include "common/screen_kit.h"
#include "platform/key.h"
#include "platform/pc.h"

namespace common {

// The field forms pass over an extended key that none of them names; the
// grid types it into the cell as its two characters.
enum class UnnamedExtendedKeys { kIgnored, kTyped };

// True for a key that no field or cell takes any notice of: no key at all,
// a control character that none acts on (codes 1-31 but Backspace, Tab and
// Enter, and 127: a line break in a name would break every letter line that
// carries it, an Escape would reach file names), or an extended key that no
// form names when the entry ignores those.
bool IsUnusedKey(platform::Key key, UnnamedExtendedKeys unnamed);

// True when the key is one of the set.
bool IsAnyOf(platform::Key key, std::span<const platform::Key> set);

// A key that types its character: a plain key that is no control character.
bool IsTypedCharacter(platform::Key key);

// A field's or a cell's text at its place, in the colour.
void PrintEntryText(platform::Pc& pc, int row, int column, std::string_view text, Colour colour);

// Backspace in a field or cell that starts at the column: a blank over the
// last character typed, the text cursor back on it, the text one shorter.
// Nothing when nothing is typed.
void EraseLastTyped(platform::Pc& pc, int row, int column, std::string& typed);

}  // namespace common
