#include "platform/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <cstring>
#include <string>

#include "platform/cp437_unicode.h"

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

// The curses codes of the shifted cursor and editing keys (the terminal
// descriptions' kri, kind, kLFT ... and ncurses' own kUP and kDN) count as
// the keys themselves: the PC's grey keys give the same code with Shift.
// Shift with a function key, and Ctrl or Alt with any key, have codes of
// their own on the PC that no program here knows (Shift-F1 84, Ctrl-Left
// 115, Alt-F1 104 ...), so those codes (F13 and up, kUP5 ...) are dropped.
std::optional<Key> TranslateKeyCode(std::uint32_t code) {
  if (code >= static_cast<std::uint32_t>(KEY_F(1)) && code <= static_cast<std::uint32_t>(KEY_F(10)))
    return keys::FunctionKey(static_cast<int>(code - KEY_F(1)) + 1);
  switch (code) {
    case KEY_UP:
    case KEY_SR:
      return keys::kUp;
    case KEY_DOWN:
    case KEY_SF:
      return keys::kDown;
    case KEY_LEFT:
    case KEY_SLEFT:
      return keys::kLeft;
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return keys::kRight;
    case KEY_PPAGE:
    case KEY_A3:
    case KEY_SPREVIOUS:
      return keys::kPgUp;
    case KEY_NPAGE:
    case KEY_C3:
    case KEY_SNEXT:
      return keys::kPgDn;
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
    case KEY_SHOME:
      return keys::kHome;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
    case KEY_SEND:
      return keys::kEnd;
    case KEY_IC:
    case KEY_SIC:
      return keys::kIns;
    case KEY_DC:
    case KEY_SDC:
      return keys::kDel;
    case KEY_ENTER:
      return keys::kEnter;
    case KEY_BACKSPACE:
      return keys::kBackspace;
    default:
      break;
  }
  if (code > static_cast<std::uint32_t>(KEY_MAX)) {
    // A key that the terminal description names beyond curses' own codes.
    const char* name = keyname(static_cast<int>(code));
    if (name != nullptr && std::strcmp(name, "kUP") == 0) return keys::kUp;
    if (name != nullptr && std::strcmp(name, "kDN") == 0) return keys::kDown;
  }
  return std::nullopt;
}

std::optional<Key> TranslateCharacter(std::uint32_t character) {
  switch (character) {
    case 0:
      return std::nullopt;  // Ctrl-Space: no PC character
    case '\r':
    case '\n':
      return keys::kEnter;
    case 8:
    case 127:
      return keys::kBackspace;
    default:
      break;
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
    case 'M':
      return keys::kEnter;
    case 'j':
      return Key::Char('*');
    case 'k':
      return Key::Char('+');
    case 'l':
      return Key::Char(',');
    case 'm':
      return Key::Char('-');
    case 'n':
      return Key::Char('.');
    case 'o':
      return Key::Char('/');
    case 'X':
      return Key::Char('=');
    default:
      return std::nullopt;
  }
}

// The characters that parameterise a CSI or SS3 sequence, and the ones that
// end it (rxvt ends its shifted keys with $, an intermediate character).
bool IsParameter(const InputEvent& event) { return IsCharacter(event, 0x30, 0x3F); }
bool IsFinal(const InputEvent& event) { return IsCharacter(event, 0x20, 0x2F) || IsCharacter(event, 0x40, 0x7E); }

struct SequenceEnd {
  std::size_t last = 0;  // the index of its last item
  bool cut = false;      // the burst ends before the sequence does
};

// Where the sequence that starts with the Escape at `start` ends.
SequenceEnd EndOfEscapeSequence(std::span<const InputEvent> burst, std::size_t start) {
  const std::size_t next = start + 1;
  if (next == burst.size()) return {start, true};
  const InputEvent& introducer = burst[next];
  if (introducer.key_code) return {next, false};                                      // Alt with a function key
  if (introducer.value == kEscapeCharacter) return EndOfEscapeSequence(burst, next);  // Alt with a sequence
  if (introducer.value != '[' && introducer.value != 'O') return {next, false};       // Alt with a character
  std::size_t i = next + 1;
  // The Linux console's F1-F5: ESC [ [ and a letter.
  if (introducer.value == '[' && i < burst.size() && burst[i] == InputEvent{false, '['}) {
    if (i + 1 == burst.size()) return {i, true};
    return {IsCharacter(burst[i + 1], 0x40, 0x7E) ? i + 1 : i, false};
  }
  // Parameters, then one final character.
  while (i < burst.size() && IsParameter(burst[i])) ++i;
  if (i == burst.size()) return {i - 1, true};
  return {IsFinal(burst[i]) ? i : i - 1, false};
}

// No key's sequence is longer: a longer one is not waited for.
constexpr std::size_t kLongestSequence = 16;

constexpr KeySequence kCommonKeySequences[] = {
    // F1-F10 as PuTTY, rxvt and the VT220 send them; F1-F4 as the VT100
    // sends them; F1-F5 as the Linux console sends them.
    {"\x1b[11~", KEY_F(1)},
    {"\x1b[12~", KEY_F(2)},
    {"\x1b[13~", KEY_F(3)},
    {"\x1b[14~", KEY_F(4)},
    {"\x1b[15~", KEY_F(5)},
    {"\x1b[17~", KEY_F(6)},
    {"\x1b[18~", KEY_F(7)},
    {"\x1b[19~", KEY_F(8)},
    {"\x1b[20~", KEY_F(9)},
    {"\x1b[21~", KEY_F(10)},
    {"\x1bOP", KEY_F(1)},
    {"\x1bOQ", KEY_F(2)},
    {"\x1bOR", KEY_F(3)},
    {"\x1bOS", KEY_F(4)},
    {"\x1b[[A", KEY_F(1)},
    {"\x1b[[B", KEY_F(2)},
    {"\x1b[[C", KEY_F(3)},
    {"\x1b[[D", KEY_F(4)},
    {"\x1b[[E", KEY_F(5)},
    // The cursor keys in the normal and in the application cursor mode.
    {"\x1b[A", KEY_UP},
    {"\x1b[B", KEY_DOWN},
    {"\x1b[C", KEY_RIGHT},
    {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP},
    {"\x1bOB", KEY_DOWN},
    {"\x1bOC", KEY_RIGHT},
    {"\x1bOD", KEY_LEFT},
    {"\x1b[H", KEY_HOME},
    {"\x1b[F", KEY_END},
    {"\x1bOH", KEY_HOME},
    {"\x1bOF", KEY_END},
    // The editing keys: VT220 and PuTTY (Find and Select at Home and End),
    // rxvt's Home and End.
    {"\x1b[1~", KEY_HOME},
    {"\x1b[2~", KEY_IC},
    {"\x1b[3~", KEY_DC},
    {"\x1b[4~", KEY_END},
    {"\x1b[5~", KEY_PPAGE},
    {"\x1b[6~", KEY_NPAGE},
    {"\x1b[7~", KEY_HOME},
    {"\x1b[8~", KEY_END},
};

bool IsCursorOrEditingKey(Key key) {
  for (const Key grey : {keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kHome, keys::kEnd, keys::kPgUp,
                         keys::kPgDn, keys::kIns, keys::kDel})
    if (key == grey) return true;
  return false;
}

// A number of one or two digits; 0 when it is none.
int SmallNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 2) return 0;
  int number = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return 0;
    number = number * 10 + (digit - '0');
  }
  return number;
}

// A key's sequence with a modifier: the sequences of the key without it and
// the modifier as xterm numbers it (1 + Shift 1, Alt 2, Ctrl 4, Meta 8).
struct ModifiedForm {
  std::string base;
  std::string other_base;  // the key's other form, or empty
  int modifier = 0;        // 0: the sequence is no modified key
};

// xterm's ESC [ 1 ; m X, ESC [ n ; m ~, and its older ESC O m X and
// ESC O 1 ; m X; rxvt's ESC [ n $ (Shift), ESC [ n ^ (Ctrl), ESC [ n @
// (Ctrl and Shift) and ESC [ a-d (Shift with an arrow).
ModifiedForm ModifiedFormOf(std::string_view sequence) {
  ModifiedForm form;
  if (sequence.size() < 3) return form;
  const char introducer = sequence[1];
  const char final_character = sequence.back();
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  const std::size_t separator = parameters.find(';');
  const std::string_view first = parameters.substr(0, separator);
  const std::string_view second = separator == std::string_view::npos ? "" : parameters.substr(separator + 1);
  if (introducer == '[' && final_character == '~' && separator != std::string_view::npos && SmallNumber(first) > 0) {
    form.base = "\x1b[" + std::string(first) + "~";
    form.modifier = SmallNumber(second);
  } else if (introducer == '[' && SmallNumber(parameters) > 0 &&
             (final_character == '$' || final_character == '^' || final_character == '@')) {
    form.base = "\x1b[" + std::string(parameters) + "~";
    form.modifier = final_character == '$' ? 2 : final_character == '^' ? 5 : 6;
  } else if (introducer == '[' && parameters.empty() && final_character >= 'a' && final_character <= 'd') {
    form.base = std::string("\x1b[") + static_cast<char>(final_character - 'a' + 'A');
    form.modifier = 2;
  } else if (std::string_view("ABCDFHPQRS").find(final_character) != std::string_view::npos) {
    const bool xterm_form = separator != std::string_view::npos && first == "1";
    const bool older_form = introducer == 'O' && separator == std::string_view::npos;
    if (!xterm_form && !older_form) return form;
    form.base = std::string("\x1bO") + final_character;
    form.other_base = std::string("\x1b[") + final_character;
    form.modifier = SmallNumber(xterm_form ? second : parameters);
  }
  return form;
}

// What the PC keyboard gives for a modified key: Shift with a grey cursor or
// editing key gives that key; every other combination has a code of its own
// that no program here knows, and is dropped (see TranslateKeyCode).
std::optional<Key> ModifiedKey(const ModifiedForm& form, SequenceCode bound) {
  int code = bound(form.base);
  if (code <= 0 && !form.other_base.empty()) code = bound(form.other_base);
  if (code <= 0) return std::nullopt;
  const std::optional<Key> key = TranslateKeyCode(static_cast<std::uint32_t>(code));
  if (!key) return std::nullopt;
  if (form.modifier == 1 || (form.modifier == 2 && IsCursorOrEditingKey(*key))) return key;
  return std::nullopt;
}

// The key of a whole escape sequence that reaches the decoder as characters
// (curses matches only what arrives at once): what it is bound to, the key
// of which it is a modified form, a key of the application keypad, or none.
std::optional<Key> SequenceKey(std::span<const InputEvent> items, SequenceCode bound) {
  std::string sequence;
  for (const InputEvent& item : items) {
    if (item.key_code || item.value >= 0x80) return std::nullopt;  // Alt with a key or a character
    sequence += static_cast<char>(item.value);
  }
  if (const int code = bound(sequence); code > 0) return TranslateKeyCode(static_cast<std::uint32_t>(code));
  if (const ModifiedForm form = ModifiedFormOf(sequence); form.modifier != 0) return ModifiedKey(form, bound);
  if (sequence.size() == 3 && sequence[1] == 'O') return KeypadKey(static_cast<unsigned char>(sequence[2]));
  return std::nullopt;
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

std::span<const KeySequence> CommonKeySequences() { return kCommonKeySequences; }

int CommonSequenceCode(std::string_view sequence) {
  for (const KeySequence& known : kCommonKeySequences)
    if (sequence == known.bytes) return known.code;
  return 0;
}

std::size_t UnfinishedSequenceAtEnd(std::span<const InputEvent> burst) {
  for (std::size_t i = 0; i < burst.size(); ++i) {
    if (burst[i].key_code || burst[i].value != kEscapeCharacter) continue;
    const SequenceEnd end = EndOfEscapeSequence(burst, i);
    if (end.cut) return burst.size() - i <= kLongestSequence ? burst.size() - i : 0;
    i = end.last;
  }
  return 0;
}

std::vector<Key> DecodeInput(std::span<const InputEvent> input, SequenceCode bound) {
  const std::vector<InputEvent> characters = DecodeCharacters(input);
  const std::span<const InputEvent> burst(characters);
  std::vector<Key> keys;
  for (std::size_t i = 0; i < burst.size(); ++i) {
    const InputEvent& event = burst[i];
    if (!event.key_code && event.value == kEscapeCharacter) {
      const SequenceEnd end = EndOfEscapeSequence(burst, i);
      if (end.last == i) {
        keys.push_back(keys::kEscape);  // alone at the end
      } else if (!end.cut) {
        if (const auto key = SequenceKey(burst.subspan(i, end.last - i + 1), bound)) keys.push_back(*key);
      }
      i = end.last;
      continue;
    }
    if (const auto key = TranslateInput(event)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace platform
