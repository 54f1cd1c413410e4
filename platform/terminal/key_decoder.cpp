#include "platform/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/terminal/cp437_unicode.h"

namespace platform {
namespace {

constexpr std::uint32_t kEscapeCharacter = 27;

// The length of the UTF-8 character that the byte begins; 0 for a byte that
// begins none.
std::size_t CharacterLength(std::uint32_t byte) {
  if (byte < 0x80) return 1;
  if (byte >= 0xC2 && byte <= 0xDF) return 2;
  if (byte >= 0xE0 && byte <= 0xEF) return 3;
  if (byte >= 0xF0 && byte <= 0xF4) return 4;
  return 0;
}

// Whether the byte may follow the first byte of a character: the second
// byte's range excludes overlong forms, surrogates and code points beyond
// U+10FFFF.
bool Continues(std::uint32_t first, bool second, std::uint32_t byte) {
  std::uint32_t low = 0x80;
  std::uint32_t high = 0xBF;
  if (second) {
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  }
  return byte >= low && byte <= high;
}

// How many bytes of the character that starts at `start` are in the burst,
// each following its first byte as it may.
std::size_t BytesPresent(std::span<const InputEvent> burst, std::size_t start, std::size_t length) {
  std::size_t present = 1;
  while (present < length && start + present < burst.size() && !burst[start + present].key_code &&
         Continues(burst[start].value, present == 1, burst[start + present].value))
    ++present;
  return present;
}

// The burst with its UTF-8 characters as code points and its bad bytes
// dropped.
std::vector<InputEvent> DecodeCharacters(std::span<const InputEvent> burst) {
  std::vector<InputEvent> decoded;
  for (std::size_t i = 0; i < burst.size();) {
    const InputEvent& event = burst[i];
    if (event.key_code) {
      decoded.push_back(event);
      ++i;
      continue;
    }
    const std::size_t length = CharacterLength(event.value);
    if (length == 0 || BytesPresent(burst, i, length) < length) {
      ++i;  // only this byte goes
      continue;
    }
    std::uint32_t code_point = length == 1 ? event.value : event.value & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code_point = (code_point << 6) | (burst[i + k].value & 0x3F);
    decoded.push_back({false, code_point});
    i += length;
  }
  return decoded;
}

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

std::optional<Key> TranslateInput(const InputEvent& event) {
  return event.key_code ? TranslateKeyCode(event.value) : TranslateCharacter(event.value);
}

}  // namespace

std::size_t PartialCharacterAtEnd(std::span<const InputEvent> burst) {
  for (std::size_t start = burst.size() > 3 ? burst.size() - 3 : 0; start < burst.size(); ++start) {
    if (burst[start].key_code) continue;
    const std::size_t length = CharacterLength(burst[start].value);
    const std::size_t left = burst.size() - start;
    if (length > left && BytesPresent(burst, start, length) == left) return left;
  }
  return 0;
}

std::vector<Key> DecodeInput(std::span<const InputEvent> input) {
  const std::vector<InputEvent> characters = DecodeCharacters(input);
  const std::span<const InputEvent> burst(characters);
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
