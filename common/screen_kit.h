#pragma once
// The pieces every screen is built from: the header banner, key legends and
// title strips, double-line boxes, centred lines, legends in coloured pieces,
// timed messages, the spinner and the speaker signals.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/pc.h"

namespace common {

struct Colour {
  int foreground;
  int background;
};

inline constexpr Colour kNormalColour{0, 7};
inline constexpr Colour kPanelColour{7, 1};
inline constexpr Colour kLegendColour{15, 1};
inline constexpr Colour kFieldColour{0, 11};
inline constexpr Colour kCurrentColour{14, 4};
inline constexpr Colour kMessageColour{4, 7};

void SetColour(platform::Pc& pc, Colour colour);

// Which program's copy of a shared procedure runs: CLARMAIN's, or the one
// compiled into the sub-programs, where a few screens differ.
enum class Variant { kMain, kSubprogram };

// Palettes of PrintLegend: text (and brackets), key name, separator, on a
// background.
struct Palette {
  int text;
  int key;
  int separator;
  int background;
};
inline constexpr Palette kLegendPalette{15, 12, 7, 1};
inline constexpr Palette kPromptPalette{0, 4, 8, 7};

// The small square that parts the items of legends and prompts: alone, with
// the blank that follows it, and between two blanks.
inline constexpr auto kSquare = platform::cp437::Join(platform::cp437::kSmallSquare);
inline constexpr auto kSeparator = platform::cp437::Join(kSquare, ' ');
inline constexpr auto kSpacedSeparator = platform::cp437::Join(' ', kSeparator);

// The whole number nearest to the value, halves to the even one, as the
// PC's single-precision arithmetic rounds; done here so that the programs
// need not map the maths library for it.
int RoundHalfToEven(float value);

// The start column that centres a text of the length: 40 - length / 2 in
// single precision, halves to even.
int CentredColumn(int length);

// Prints the text centred on the row, in the current colours, with a line end.
void PrintCentred(platform::Pc& pc, int row, std::string_view text);

// Prints a legend at the cursor's row from the column: key names (between
// "<" and ">") in the key colour, "*" and the small square in the separator
// colour, the rest in the text colour.
void PrintLegend(platform::Pc& pc, std::string_view legend, int column, Palette palette);
// The same, centred on the row by the legend's own length.
void PrintLegendCentred(platform::Pc& pc, int row, std::string_view legend, Palette palette);

// One piece of a line printed in its own foreground.
struct Piece {
  std::string_view text;
  int foreground;
};
// Prints the pieces one after another from the row and column on the
// background, without a line end.
void PrintPieces(platform::Pc& pc, int row, int column, int background, std::span<const Piece> pieces);
void PrintPieces(platform::Pc& pc, int row, int column, int background, std::initializer_list<Piece> pieces);

// The header banner on rows 1-11; leaves the work area rows 12-24 cleared
// in NormalColour with the text window on it. The sub-programs' copy first
// clears the window active when it is called.
void DrawScreenHeader(platform::Pc& pc, Variant variant);

// The key legend on row 11 over the header's edge, then the work area rows
// 12-25 in NormalColour, cleared unless told otherwise.
struct KeyHelpOptions {
  bool blank_row_first = false;
  bool clear_work_area = true;
};
void DrawKeyHelpLine(platform::Pc& pc, std::string_view legend, KeyHelpOptions options = {});
// A plain one-colour title on row 11 (15 on 1), centred.
void DrawKeyHelpTitle(platform::Pc& pc, std::string_view title);
// Row 11 as the header's bottom edge again: 80 full blocks in foreground 1.
void RestoreHeaderEdge(platform::Pc& pc);
// Row 11 as 80 blanks in the colour.
void BlankKeyHelpRow(platform::Pc& pc, Colour colour);

// The full-screen title strip: rows 1-2 on blue, the title on row 1 (centred,
// or from column 1 as its own leading blanks place it), the legend centred on
// row 2; then the work area rows 3 to last_row in NormalColour, cleared.
void DrawTitleStrip(platform::Pc& pc, std::string_view title, bool centre_title, std::string_view legend, int last_row);

// A double-line box in the current colour: a blank, the frame, a blank on
// each row, the interior blanked.
void DrawDoubleLineBox(platform::Pc& pc, int top_row, int bottom_row, int left_column, int inner_width);
// The same with single rules and double corners, as the welcome and note
// boxes have.
void DrawSingleRuleBox(platform::Pc& pc, int top_row, int bottom_row, int left_column, int inner_width);

// The prompt box on rows 19-23; leaves foreground 8 on background 11.
void DrawFillTopFieldBox(platform::Pc& pc);
// An empty double-line box on rows 4-17, columns 8-71, in PanelColour.
void DrawBlankPanel(platform::Pc& pc);

// NormalColour, clear the text window, the text centred on the row in
// MessageColour, then a 2-second pause that a key ends.
void ShowTimedMessage(platform::Pc& pc, std::string_view text, int row = 16);

// A progress spinner: the label alone at the first step, then the glyphs
// "\", "|", "-", "/" in turn.
class Spinner {
 public:
  Spinner(std::string_view label, int row, int column, Colour label_colour, Colour glyph_colour)
      : label_(label), row_(row), column_(column), label_colour_(label_colour), glyph_colour_(glyph_colour) {}
  void Step(platform::Pc& pc);

 private:
  std::string label_;
  int row_;
  int column_;
  Colour label_colour_;
  Colour glyph_colour_;
  int turn_ = 0;
};

// Speaker signals.
void InvalidKeyTone(platform::Pc& pc);
void RejectedCharTone(platform::Pc& pc);
void RefusalTones(platform::Pc& pc);

}  // namespace common
