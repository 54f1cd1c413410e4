#pragma once
// The one table between the PC's code page 437 and Unicode: the screen shows
// every code as its PC glyph, characters typed in UTF-8 come back as their
// PC codes, and the tools read screens and write texts through it too. It
// needs nothing but the standard library.

#include <cstdint>
#include <functional>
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

// What a terminal whose character set lacks a code's glyph shows instead:
// the letters of the VT100 line-drawing set (the terminal's alternate
// character set) that draw the code, best first, empty for none; and
// otherwise a printable ASCII character, a blank only for the codes that
// show as a blank.
std::string_view Cp437LineDrawing(std::uint8_t code);
char Cp437AsciiStandIn(std::uint8_t code);

// How a terminal shows a code: as the locale's character, or as a letter of
// the terminal's line-drawing set.
struct TerminalGlyph {
  char32_t character;
  bool line_drawing;
  friend bool operator==(const TerminalGlyph&, const TerminalGlyph&) = default;
};
// The code's own glyph where the locale has it (as one cell); else the
// first of its line-drawing letters that the terminal draws; else its
// ASCII stand-in. Nothing else decides.
TerminalGlyph ChooseTerminalGlyph(std::uint8_t code, const std::function<bool(char32_t)>& locale_has,
                                  const std::function<bool(char)>& terminal_draws);

}  // namespace platform
