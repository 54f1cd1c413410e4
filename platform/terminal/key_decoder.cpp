#include "platform/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/terminal/cp437_unicode.h"

namespace platform {
namespace {

constexpr std::uint32_t kEscapeCharacter = 27;

bool IsCharacter(const InputEvent& event, std::uint32_t low, std::uint32_t high) {
  return !event.key_code && event.value >= low && event.value <= high;
}

std::optional<Key> TranslateKeyCode(std::uint32_t code) {
  if (code >= static_cast<std::uint32_t>(KEY_F(1)) && code <= static_cast<std::uint32_t>(KEY_F(10)))
    return keys::FunctionKey(static_cast<int>(code - KEY_F(1)) + 1);
  switch (code) {
    case KEY_UP: return keys::kUp;
    case KEY_DOWN: return keys::kDown;
    case KEY_LEFT: return keys::kLeft;
    case KEY_RIGHT: return keys::kRight;
    case KEY_PPAGE: case KEY_A3: return keys::kPgUp;
    case KEY_NPAGE: case KEY_C3: return keys::kPgDn;
    case KEY_HOME: case KEY_A1: case KEY_FIND: return keys::kHome;
    case KEY_END: case KEY_C1: case KEY_SELECT: return keys::kEnd;
    case KEY_IC: return keys::kIns;
    case KEY_DC: return keys::kDel;
    case KEY_ENTER: return keys::kEnter;
    case KEY_BACKSPACE: return keys::kBackspace;
    default: return std::nullopt;
  }
}

std::optional<Key> TranslateCharacter(std::uint32_t character) {
  switch (character) {
    case 0: return std::nullopt;  // Ctrl-Space: no PC character
    case '\r': case '\n': return keys::kEnter;
    case 8: case 127: return keys::kBackspace;
    default: break;
  }
  // Other control characters arrive as the PC's keyboard gives them.
  if (character < 0x20) return Key::Char(static_cast<std::uint8_t>(character));
  if (const auto code = TypedUnicodeToCp437(static_cast<char32_t>(character))) return Key::Char(*code);
  return std::nullopt;
}

// The numeric keypad in application mode (ESC O and a letter), which the
// terminal description does not always name.
std::optional<Key> KeypadKey(std::uint32_t letter) {
  if (letter >= 'p' && letter <= 'y') return Key::Char(static_cast<std::uint8_t>('0' + (letter - 'p')));
  switch (letter) {
    case 'M': return keys::kEnter;
    case 'j': return Key::Char('*');
    case 'k': return Key::Char('+');
    case 'l': return Key::Char(',');
    case 'm': return Key::Char('-');
    case 'n': return Key::Char('.');
    case 'o': return Key::Char('/');
    case 'X': return Key::Char('=');
    default: return std::nullopt;
  }
}

// The index of the last item of the sequence that starts with the Escape at
// `start`; the caller knows that more input follows it.
std::size_t EndOfEscapeSequence(std::span<const InputEvent> burst, std::size_t start) {
  std::size_t next = start + 1;
  const InputEvent& introducer = burst[next];
  if (introducer.key_code) return next;  // Alt with a function key
  if (introducer.value == kEscapeCharacter)
    return next + 1 < burst.size() ? EndOfEscapeSequence(burst, next) : next;
  if (introducer.value == '[') {
    // Parameters and intermediates, then one final character.
    std::size_t i = next + 1;
    while (i < burst.size() && IsCharacter(burst[i], 0x20, 0x3F)) ++i;
    if (i < burst.size() && IsCharacter(burst[i], 0x40, 0x7E)) return i;
    return i - 1;
  }
  if (introducer.value == 'O' && next + 1 < burst.size() && !burst[next + 1].key_code) return next + 1;
  return next;  // Alt with a character
}

}  // namespace

std::optional<Key> TranslateInput(const InputEvent& event) {
  return event.key_code ? TranslateKeyCode(event.value) : TranslateCharacter(event.value);
}

std::vector<Key> DecodeInput(std::span<const InputEvent> burst) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < burst.size(); ++i) {
    const InputEvent& event = burst[i];
    if (!event.key_code && event.value == kEscapeCharacter) {
      if (i + 1 == burst.size()) {
        keys.push_back(keys::kEscape);
        continue;
      }
      const std::size_t end = EndOfEscapeSequence(burst, i);
      if (end == i + 2 && burst[i + 1] == InputEvent{false, 'O'})
        if (const auto key = KeypadKey(burst[end].value)) keys.push_back(*key);
      i = end;
      continue;
    }
    if (const auto key = TranslateInput(event)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace platform
