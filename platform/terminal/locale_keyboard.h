#pragma once
// The keyboard's characters in the locale's character set: a terminal set
// to ISO-8859-1 types é as the one byte E9. The key decoder reads UTF-8, so
// in any other character set each typed character is handed on to it as
// its UTF-8 bytes.

#include <cstdint>
#include <cwchar>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace platform {

class LocaleKeyboard {
 public:
  // Takes the character set of LC_CTYPE as it is set now.
  void FollowLocale();

  // Appends the typed byte to the burst as the decoder reads it: unchanged
  // in a UTF-8 locale; otherwise the UTF-8 bytes of the character that the
  // byte completes, nothing while a character goes on, and for a byte that
  // is no character of the locale one byte that begins no UTF-8 character,
  // which the decoder drops alone.
  void AppendByte(std::uint8_t byte, std::vector<InputEvent>& burst);

 private:
  bool utf8_ = true;
  std::mbstate_t state_{};
};

}  // namespace platform
