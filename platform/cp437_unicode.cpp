#include "platform/cp437_unicode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

// Sixteen codes to a line, as the code page is printed.
// clang-format off
constexpr std::array<char32_t, 256> kCp437{{
    // 0-31: the PC's glyphs for the control codes (0 shows as a blank).
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 32-126: ASCII; 127 shows as the house.
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 128-255; 255 is a no-break space.
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
}};
// clang-format on

// The ASCII stand-ins of the codes outside 32-126, in rows of 16 codes:
// letters without their accents, + - | = for the lines, # for the blocks.
constexpr std::string_view kControlStandIns = " oo*****#o#oodd*><|!PS-|^v><L-^v";
constexpr char kHouseStandIn = '^';  // 127
constexpr std::string_view kUpperStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_###"
    "asGnSsutFOOd8oen"
    "=+><()/~o..vn2# ";
static_assert(kControlStandIns.size() == 32 && kUpperStandIns.size() == 128);

// The VT100 line-drawing letters: l k m j corners, q x lines, t u v w tees,
// n the cross, a the checkerboard, 0 the solid block (not on every
// terminal), ` the diamond, ~ the bullet, f g y z { } degree, plus-minus,
// less-equal, greater-equal, pi, pound, and + , - . the arrows.
struct LineDrawingLetters {
  std::uint8_t code;
  std::string_view letters;
};
constexpr LineDrawingLetters kLineDrawing[] = {
    {4, "`"},    {7, "~"},   {16, "+"},  {17, ","},  {24, "-"},  {25, "."},  {26, "+"},  {27, ","},  {30, "-"},
    {31, "."},   {156, "}"}, {176, "a"}, {177, "a"}, {178, "a"}, {179, "x"}, {180, "u"}, {181, "u"}, {182, "u"},
    {183, "k"},  {184, "k"}, {185, "u"}, {186, "x"}, {187, "k"}, {188, "j"}, {189, "j"}, {190, "j"}, {191, "k"},
    {192, "m"},  {193, "v"}, {194, "w"}, {195, "t"}, {196, "q"}, {197, "n"}, {198, "t"}, {199, "t"}, {200, "m"},
    {201, "l"},  {202, "v"}, {203, "w"}, {204, "t"}, {205, "q"}, {206, "n"}, {207, "v"}, {208, "v"}, {209, "w"},
    {210, "w"},  {211, "m"}, {212, "m"}, {213, "l"}, {214, "l"}, {215, "n"}, {216, "n"}, {217, "j"}, {218, "l"},
    {219, "0a"}, {227, "{"}, {241, "g"}, {242, "z"}, {243, "y"}, {248, "f"}, {249, "~"}, {250, "~"}, {254, "`"},
};

// Every code but 0 sorted by glyph, for reading glyphs back; code 0 shares
// the blank with 32.
using GlyphCode = std::pair<char32_t, std::uint8_t>;
const std::array<GlyphCode, 255>& CodesByGlyph() {
  static const std::array<GlyphCode, 255> table = [] {
    std::array<GlyphCode, 255> sorted{};
    for (std::size_t code = 1; code < kCp437.size(); ++code)
      sorted[code - 1] = {kCp437[code], static_cast<std::uint8_t>(code)};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return kCp437[code]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t glyph) {
  const auto& table = CodesByGlyph();
  const auto found = std::lower_bound(table.begin(), table.end(), GlyphCode{glyph, 0});
  if (found != table.end() && found->first == glyph) return found->second;
  return std::nullopt;
}

std::string Cp437ToUtf8(std::string_view text, std::string_view kept) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) {
    const char32_t glyph =
        kept.find(c) != std::string_view::npos ? static_cast<unsigned char>(c) : kCp437[static_cast<unsigned char>(c)];
    if (glyph < 0x80) {
      utf8.push_back(static_cast<char>(glyph));
    } else if (glyph < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (glyph >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
    } else {  // the table holds nothing beyond U+FFFF
      utf8.push_back(static_cast<char>(0xE0 | (glyph >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
    }
  }
  return utf8;
}

std::string_view Cp437LineDrawing(std::uint8_t code) {
  for (const LineDrawingLetters& entry : kLineDrawing)
    if (entry.code == code) return entry.letters;
  return {};
}

char Cp437AsciiStandIn(std::uint8_t code) {
  if (code < 32) return kControlStandIns[code];
  if (code < 127) return static_cast<char>(code);
  if (code == 127) return kHouseStandIn;
  return kUpperStandIns[code - 128u];
}

TerminalGlyph ChooseTerminalGlyph(std::uint8_t code, const std::function<bool(char32_t)>& locale_has,
                                  const std::function<bool(char)>& terminal_draws) {
  const char32_t glyph = kCp437[code];
  if (locale_has(glyph)) return {glyph, false};
  for (const char letter : Cp437LineDrawing(code))
    if (terminal_draws(letter)) return {static_cast<unsigned char>(letter), true};
  return {static_cast<unsigned char>(Cp437AsciiStandIn(code)), false};
}

std::optional<std::uint8_t> TypedUnicodeToCp437(char32_t character) {
  const std::optional<std::uint8_t> code = UnicodeToCp437(character);
  if (code && (*code < 0x20 || *code == 0x7F)) return std::nullopt;
  return code;
}

}  // namespace platform
