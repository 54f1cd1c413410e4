/*
 * Outside UTF-8, typed bytes pass singly through mbrtowc, whose state lasts between calls, and
 * leave re-encoded as UTF-8 items. FollowLocale must run after setlocale, since it reads the
 * character set then in force and drops any half-read character.
 */
#include "platform/terminal/locale_keyboard.h"

#include <langinfo.h>

#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kNoCharacterByte = 0xFF;  // never part of UTF-8

// é (U+00E9) takes the two-byte form: 0xC0 | 3, then 0x80 | 0x29, giving C3 A9.
void AppendUtf8(char32_t character, std::vector<InputEvent>& burst) {
  const auto put = [&burst](std::uint32_t byte) { burst.push_back({false, byte}); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

}  // namespace

void LocaleKeyboard::FollowLocale() {
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  state_ = {};
}

void LocaleKeyboard::AppendByte(std::uint8_t byte, std::vector<InputEvent>& burst) {
  if (utf8_) {
    burst.push_back({false, byte});
    return;
  }
  const char typed = static_cast<char>(byte);
  wchar_t character = 0;
  const std::size_t used = std::mbrtowc(&character, &typed, 1, &state_);
  if (used == static_cast<std::size_t>(-2)) return;  // the character goes on
  if (used == static_cast<std::size_t>(-1) || character < 0 || character > 0x10FFFF) {
    // After an error mbrtowc leaves the state unspecified; clearing it lets the next byte start a
    // new character.
    state_ = {};
    burst.push_back({false, kNoCharacterByte});
    return;
  }
  AppendUtf8(static_cast<char32_t>(character), burst);
}

}  // namespace platform
