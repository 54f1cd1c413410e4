/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions, and what is shown
 * where a locale or terminal lacks the PC glyphs. Samples pin the glyphs first; sweeps over the
 * codes then feed the results of Cp437ToUnicode back into the two reverse functions. These differ:
 * UnicodeToCp437 reads back the glyph of a control code, while TypedUnicodeToCp437 must refuse
 * such a glyph, as with the note of code 13. The fallback tests pass locale and terminal in as
 * plain predicates, so they need no real terminal.
 */
#include "platform/cp437_unicode.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>
#include <string_view>

using platform::Cp437ToUnicode;
using platform::TypedUnicodeToCp437;

TEST(Cp437Unicode, ShowsThePcGlyphs) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, 0x0020},   {1, 0x263A},   {3, 0x2665},   {7, 0x2022},   {13, 0x266A},  {27, 0x2190},
      {30, 0x25B2},  {31, 0x25BC},  {32, 0x0020},  {65, 0x0041},  {126, 0x007E}, {127, 0x2302},
      {128, 0x00C7}, {130, 0x00E9}, {158, 0x20A7}, {176, 0x2591}, {179, 0x2502}, {186, 0x2551},
      {187, 0x2557}, {196, 0x2500}, {201, 0x2554}, {205, 0x2550}, {219, 0x2588}, {224, 0x03B1},
      {225, 0x00DF}, {249, 0x2219}, {250, 0x00B7}, {254, 0x25A0}, {255, 0x00A0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
}

TEST(Cp437Unicode, EveryCodeIsOneDistinctCellWideGlyph) {
  std::set<char32_t> glyphs;
  // 255 insertions that leave 255 elements prove that no two of these codes share a glyph. Code 0
  // stays out because it shows as the space of code 32.
  for (int code = 1; code < 256; ++code) glyphs.insert(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
  EXPECT_EQ(glyphs.size(), 255u);  // only 0 and the blank share one

  // A glyph that the terminal counts as two cells (or none) would shift the
  // rest of its row.
  const char* saved = std::setlocale(LC_CTYPE, nullptr);
  // The name is copied because the next setlocale call may overwrite the storage the pointer
  // refers to.
  const std::string previous = saved != nullptr ? saved : "C";
  // wcwidth answers for the current LC_CTYPE, so the widths mean something only under a UTF-8
  // locale. A failed setlocale changes nothing, so the skip has nothing to restore.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(::wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code)))), 1) << "code " << code;
  // The loop uses EXPECT, not ASSERT, so a wrong width still reaches this line and the
  // process-wide locale does not leak into later tests.
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(Cp437Unicode, TypedCharactersComeBackAsTheirCodes) {
  for (int code = 32; code < 256; ++code) {
    // Code 127 shows as U+2302, which must be refused as typed input.
    if (code == 127) continue;
    const auto typed = TypedUnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(typed.has_value()) << "code " << code;
    EXPECT_EQ(*typed, code);
  }
}

TEST(Cp437Unicode, EveryGlyphReadsBackAsItsCode) {
  // The end-to-end tests read the screen back through this.
  for (int code = 1; code < 256; ++code) {
    const auto read = platform::UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(read.has_value()) << "code " << code;
    EXPECT_EQ(*read, code);
  }
  // Codes 0 and 32 both show as U+0020, so the way back can give only one of them: 32. The loop
  // above therefore starts at 1.
  EXPECT_EQ(platform::UnicodeToCp437(Cp437ToUnicode(0)), 32);
  EXPECT_FALSE(platform::UnicodeToCp437(0x20AC).has_value());
}

TEST(Cp437Unicode, ControlGlyphsAndForeignCharactersAreNotTyped) {
  // A pasted note or arrow must not act as Enter or Escape.
  for (char32_t character : {char32_t{0x266A}, char32_t{0x2190}, char32_t{0x263A}, char32_t{0x2302}, char32_t{0x65E5},
                             char32_t{0x20AC}, char32_t{0x0085}, char32_t{0x1F600}})
    EXPECT_FALSE(TypedUnicodeToCp437(character).has_value()) << std::hex << static_cast<unsigned>(character);
}

TEST(Cp437Unicode, TextInUtf8KeepsOnlyTheBytesAsked) {
  EXPECT_EQ(platform::Cp437ToUtf8(std::string("A\x82\xC9\xCD\x01", 5)), "A\u00E9\u2554\u2550\u263A");
  // The explicit length keeps the embedded NUL in the string. NUL is not among the bytes to keep,
  // so it becomes its glyph, a space, while CR, LF and FF pass through unchanged.
  EXPECT_EQ(platform::Cp437ToUtf8(std::string("a\0b\r\n\f", 6), "\r\n\f"), "a b\r\n\f");
  EXPECT_EQ(platform::Cp437ToUtf8("\r"), "\u266A");
}

namespace {

// A Latin-1 locale's characters, and the line-drawing letters of xterm's
// description (no solid block) and of the Linux console's (with one).
bool Latin1Has(char32_t character) { return character < 0x100; }
// Code 130 shows the difference between the two locales: its U+00E9 is below 0x100 and stays
// itself in Latin-1, but is not below 0x80 and becomes 'e' here.
bool AsciiHas(char32_t character) { return character < 0x80; }
bool XtermDraws(char letter) { return std::string_view("`afgjklmnqtuvwxyz{}~").find(letter) != std::string_view::npos; }
// The two extra letters decide cases below: code 219 is drawn as '0' here but as 'a' by xterm, and
// code 26 as '+' here but as a plain '>' there.
bool ConsoleDraws(char letter) { return letter == '0' || letter == '+' || XtermDraws(letter); }
bool DrawsNothing(char) { return false; }

}  // namespace

TEST(Cp437Unicode, WithoutThePcGlyphsACodeIsDrawnInLinesOrStoodInForInAscii) {
  using platform::TerminalGlyph;
  struct Case {
    int code;
    bool (*locale_has)(char32_t);
    bool (*terminal_draws)(char);
    TerminalGlyph shown;
  };
  const Case cases[] = {
      // The frames, the blocks, the separator: line drawing where there is one.
      {201, Latin1Has, XtermDraws, {'l', true}},
      {205, Latin1Has, XtermDraws, {'q', true}},
      {186, Latin1Has, XtermDraws, {'x', true}},
      {215, Latin1Has, XtermDraws, {'n', true}},
      {182, Latin1Has, XtermDraws, {'u', true}},
      {219, Latin1Has, ConsoleDraws, {'0', true}},
      {219, Latin1Has, XtermDraws, {'a', true}},  // no solid block: the checkerboard
      {254, Latin1Has, XtermDraws, {'`', true}},
      {26, Latin1Has, ConsoleDraws, {'+', true}},
      {26, Latin1Has, XtermDraws, {'>', false}},
      // No line drawing: ASCII.
      {201, Latin1Has, DrawsNothing, {'+', false}},
      {205, Latin1Has, DrawsNothing, {'=', false}},
      {196, Latin1Has, DrawsNothing, {'-', false}},
      {186, Latin1Has, DrawsNothing, {'|', false}},
      {219, Latin1Has, DrawsNothing, {'#', false}},
      {220, Latin1Has, XtermDraws, {'_', false}},
      {254, Latin1Has, DrawsNothing, {'#', false}},
      {1, Latin1Has, XtermDraws, {'o', false}},
      // What the locale has is itself, line or not.
      {130, Latin1Has, XtermDraws, {0x00E9, false}},
      {171, Latin1Has, XtermDraws, {0x00BD, false}},
      {248, Latin1Has, XtermDraws, {0x00B0, false}},
      {21, Latin1Has, XtermDraws, {0x00A7, false}},
      {255, Latin1Has, DrawsNothing, {0x00A0, false}},
      {130, AsciiHas, XtermDraws, {'e', false}},
      {241, AsciiHas, XtermDraws, {'g', true}},
      {0, AsciiHas, DrawsNothing, {' ', false}},
      {65, AsciiHas, DrawsNothing, {'A', false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ChooseTerminalGlyph(static_cast<std::uint8_t>(c.code), c.locale_has, c.terminal_draws), c.shown)
        << "code " << c.code;
}

TEST(Cp437Unicode, NoCodeStoodInForIsABlankUnlessItShowsAsOne) {
  for (int code = 0; code < 256; ++code) {
    const char stand_in = platform::Cp437AsciiStandIn(static_cast<std::uint8_t>(code));
    // Code 255 is the no-break space, so it may look empty just as 0 and 32 do; another code
    // turned into a space would vanish from the screen.
    const bool blank = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(stand_in == ' ', blank) << "code " << code;
    EXPECT_TRUE(stand_in >= 0x20 && stand_in < 0x7F) << "code " << code;
  }
}
