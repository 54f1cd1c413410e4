/*
 * Draws the shared parts of a text screen by setting a window and colours and then printing into
 * it. The window, colours and cursor belong to the screen and stay as the last call left them, so
 * the order of calls matters. DrawScreenHeader comes first, the row 11 functions print over its
 * lower edge, and boxes or messages then go into the work area. Functions that clear set the
 * window and colour beforehand, or use the window that the caller left.
 */
#include "common/screen_kit.h"

#include "platform/cp437.h"

namespace common {

using platform::Pc;
namespace cp437 = platform::cp437;

void SetColour(Pc& pc, Colour colour) { pc.screen.SetColour(colour.foreground, colour.background); }

// Takes the floor, then rounds up when the rest is above one half, or is exactly one half and the
// floor is odd: 28.5 stays 28, while 29.5 becomes 30.
int RoundHalfToEven(float value) {
  int whole = static_cast<int>(value);  // toward zero
  // The cast drops the fraction, so a negative value needs one step down to reach its floor: -1.5
  // gives -1, then -2 with a fraction of 0.5.
  if (value < static_cast<float>(whole)) --whole;
  const float fraction = value - static_cast<float>(whole);
  // The parity test is against 0, not 1, because the remainder of a negative odd number is -1.
  if (fraction > 0.5f || (fraction == 0.5f && whole % 2 != 0)) ++whole;
  return whole;
}

// A length of 23 gives 28.5 and so column 28; a length of 21 gives 29.5 and so column 30. Lengths
// up to 78 keep the column at 1 or more.
int CentredColumn(int length) { return RoundHalfToEven(40.0f - static_cast<float>(length) / 2.0f); }

void PrintCentred(Pc& pc, int row, std::string_view text) {
  pc.screen.Locate(row, CentredColumn(static_cast<int>(text.size())));
  pc.screen.Print(text);
}

// The brackets switch in_key but are themselves printed in the text colour. A "*" between brackets
// counts as part of the key name, since in_key is tested before the separators. The foreground is
// left at the last character's colour.
void PrintLegend(Pc& pc, std::string_view legend, int column, Palette palette) {
  platform::TextScreen& screen = pc.screen;
  screen.Locate(screen.CursorRow(), column);
  screen.SetBackground(palette.background);
  bool in_key = false;
  for (char c : legend) {
    int colour = palette.text;
    if (c == '<') {
      in_key = true;
    } else if (c == '>') {
      in_key = false;
    } else if (in_key) {
      colour = palette.key;
    } else if (c == '*' || c == cp437::kSmallSquare) {
      colour = palette.separator;
    }
    screen.SetForeground(colour);
    // Each character is printed without a line end, so the next one follows it in its own colour.
    screen.Print(std::string_view(&c, 1), false);
  }
}

// PrintLegend takes its row from the cursor, so the cursor is put on the row first; column 1 is
// only a stopgap.
void PrintLegendCentred(Pc& pc, int row, std::string_view legend, Palette palette) {
  pc.screen.Locate(row, 1);
  PrintLegend(pc, legend, CentredColumn(static_cast<int>(legend.size())), palette);
}

void PrintPieces(Pc& pc, int row, int column, int background, std::span<const Piece> pieces) {
  pc.screen.Locate(row, column);
  for (const Piece& piece : pieces) {
    pc.screen.SetColour(piece.foreground, background);
    pc.screen.Print(piece.text, false);
  }
}

void PrintPieces(Pc& pc, int row, int column, int background, std::initializer_list<Piece> pieces) {
  PrintPieces(pc, row, column, background, std::span<const Piece>(pieces.begin(), pieces.size()));
}

void DrawScreenHeader(Pc& pc, Variant variant) {
  platform::TextScreen& screen = pc.screen;
  if (variant == Variant::kSubprogram) screen.Clear();
  screen.SetWindow(1, 12);
  screen.SetBackground(11);
  screen.Clear();
  screen.SetForeground(1);
  const std::string blocks(80, cp437::kFullBlock);
  const std::string_view block(&cp437::kFullBlock, 1);
  screen.PrintAt(1, 1, blocks);
  for (int row = 2; row <= 7; ++row)
    for (int column : {1, 2, 79, 80}) screen.PrintAt(row, column, block);
  for (int row = 8; row <= 11; ++row)
    for (int column : {2, 79, 1, 80}) screen.PrintAt(row, column, block);
  PrintPieces(pc, 3, 5, 11, {{"KESTRON SOFTWARE'S ", 15}, {"* CLARIVON * ", 5}, {"THE CLARIVON", 15}});
  screen.SetWindow(1, 12);
  // The title pieces leave foreground 15 behind, so the edge colour is set again before the full
  // rows are printed.
  screen.SetColour(1, 11);
  screen.PrintAt(11, 1, blocks);
  screen.PrintAt(1, 1, blocks);
  screen.SetWindow(12, 24);
  SetColour(pc, kNormalColour);
  screen.Clear();
}

// Row 11 is printed through its own small window, and the work area window is set afterwards. A
// legend shorter than the row leaves the old characters on both sides of it unless blank_row_first
// is set.
void DrawKeyHelpLine(Pc& pc, std::string_view legend, KeyHelpOptions options) {
  platform::TextScreen& screen = pc.screen;
  screen.SetWindow(11, 12);
  SetColour(pc, kLegendColour);
  if (options.blank_row_first) screen.PrintAt(11, 1, std::string(80, ' '));
  PrintLegendCentred(pc, 11, legend, kLegendPalette);
  screen.SetWindow(12, 25);
  SetColour(pc, kNormalColour);
  // Clearing comes after the window change, so it reaches rows 12-25 only and the legend on row 11
  // stays.
  if (options.clear_work_area) screen.Clear();
}

void DrawKeyHelpTitle(Pc& pc, std::string_view title) {
  platform::TextScreen& screen = pc.screen;
  screen.SetWindow(11, 12);
  SetColour(pc, kLegendColour);
  PrintCentred(pc, 11, title);
  screen.SetWindow(12, 25);
  SetColour(pc, kNormalColour);
}

// The window is still rows 11-12 on return, so a caller must set the work area window again before
// drawing there. BlankKeyHelpRow leaves it the same way.
void RestoreHeaderEdge(Pc& pc) {
  pc.screen.SetWindow(11, 12);
  pc.screen.SetForeground(1);
  pc.screen.PrintAt(11, 1, std::string(80, cp437::kFullBlock));
}

void BlankKeyHelpRow(Pc& pc, Colour colour) {
  pc.screen.SetWindow(11, 12);
  SetColour(pc, colour);
  pc.screen.PrintAt(11, 1, std::string(80, ' '));
}

void DrawTitleStrip(Pc& pc, std::string_view title, bool centre_title, std::string_view legend, int last_row) {
  platform::TextScreen& screen = pc.screen;
  screen.SetWindow(1, 3);
  SetColour(pc, kPanelColour);
  screen.Clear();
  if (centre_title)
    PrintCentred(pc, 1, title);
  else
    screen.PrintAt(1, 1, title);
  PrintLegendCentred(pc, 2, legend, kLegendPalette);
  screen.SetWindow(3, last_row);
  SetColour(pc, kNormalColour);
  screen.Clear();
}

namespace {

// A box with double corners: a blank, the frame, a blank on each row, the
// interior blanked.
void DrawBox(Pc& pc, int top_row, int bottom_row, int left_column, int inner_width, char horizontal, char vertical) {
  // Each line is inner_width + 4 characters long: an inner width of 60 from column 8 fills columns
  // 8-71.
  const auto edge = [&](char left, char fill, char right) {
    std::string line(1, ' ');
    line += left;
    line.append(static_cast<std::size_t>(inner_width), fill);
    line += right;
    line += ' ';
    return line;
  };
  const std::string top = edge(cp437::kDoubleTopLeft, horizontal, cp437::kDoubleTopRight);
  const std::string middle = edge(vertical, ' ', vertical);
  const std::string bottom = edge(cp437::kDoubleBottomLeft, horizontal, cp437::kDoubleBottomRight);
  for (int row = top_row; row <= bottom_row; ++row)
    pc.screen.PrintAt(row, left_column, row == top_row ? top : row == bottom_row ? bottom : middle);
}

}  // namespace

void DrawDoubleLineBox(Pc& pc, int top_row, int bottom_row, int left_column, int inner_width) {
  DrawBox(pc, top_row, bottom_row, left_column, inner_width, cp437::kDoubleHorizontal, cp437::kDoubleVertical);
}

void DrawSingleRuleBox(Pc& pc, int top_row, int bottom_row, int left_column, int inner_width) {
  DrawBox(pc, top_row, bottom_row, left_column, inner_width, cp437::kSingleHorizontal, cp437::kSingleVertical);
}

void DrawFillTopFieldBox(Pc& pc) {
  pc.screen.SetColour(1, 11);
  DrawDoubleLineBox(pc, 19, 23, 8, 60);
  // The box blanks its interior, so the prompt on row 22 has to be printed after it.
  PrintPieces(pc, 22, CentredColumn(45), 11,
              {{"Fill Top Field First   ", 0}, {"*   ", 15}, {"<", 8}, {"F1", 4}, {"> Save & Continue", 8}});
}

void DrawBlankPanel(Pc& pc) {
  SetColour(pc, kPanelColour);
  DrawDoubleLineBox(pc, 4, 17, 8, 60);
}

void ShowTimedMessage(Pc& pc, std::string_view text, int row) {
  SetColour(pc, kNormalColour);
  pc.screen.Clear();
  SetColour(pc, kMessageColour);
  PrintCentred(pc, row, text);
  pc.Pause(2);
}

void Spinner::Step(Pc& pc) {
  static constexpr std::string_view kGlyphs[] = {"", "\\", "|", "-", "/"};
  pc.screen.Locate(row_, column_);
  SetColour(pc, label_colour_);
  pc.screen.Print(label_, false);
  SetColour(pc, glyph_colour_);
  pc.screen.Print(kGlyphs[turn_]);
  // Turn 0 holds the empty glyph and is used once: the turns run 0, 1, 2, 3, 4, then 1 again.
  turn_ = turn_ + 1 == 5 ? 1 : turn_ + 1;
  pc.Show();
}

void InvalidKeyTone(Pc& pc) { pc.Tone(1234, 1); }
void RejectedCharTone(Pc& pc) { pc.Tone(634, 1); }
void RefusalTones(Pc& pc) {
  pc.Tone(564, 1);
  pc.Tone(0, 1);
  pc.Tone(654, 1);
  pc.Tone(0, 1);
  pc.Tone(589, 1);
}

}  // namespace common
