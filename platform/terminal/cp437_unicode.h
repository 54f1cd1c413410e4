#pragma once
// The one table between the PC's code page 437 and Unicode: the screen shows
// every code as its PC glyph, characters typed in UTF-8 come back as their
// PC codes, and the tools read screens and write texts through it too. It
// needs nothing but the standard library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The glyph a code shows as: 0 as a blank, 1-31 and 127 as the PC's symbols,
// 255 as a no-break space.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code that shows as the glyph (the blank reads back as 32); nothing
// for a character that is no PC glyph.
std::optional<std::uint8_t> UnicodeToCp437(char32_t glyph);

// The PC code of a typed character: printable ASCII as itself, the rest of
// the table's upper half by its glyph. Control glyphs (1-31, 127) are not
// typed characters: a pasted symbol must not act as a control key.
std::optional<std::uint8_t> TypedUnicodeToCp437(char32_t character);

// The text in UTF-8, every code as its glyph but the bytes that are kept as
// they are (the line ends and form feeds of a printout).
std::string Cp437ToUtf8(std::string_view text, std::string_view kept = {});

}  // namespace platform
