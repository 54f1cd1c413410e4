/*
 * Keeps the screen as an array of cells that printing, clearing and scrolling change, with a
 * revision number that rises as they do. Print hands each character to Put, which calls LineEnd
 * for a due wrap, and LineEnd calls ScrollWindow on the window's last row. Colours apply to what
 * is written or blanked afterwards, not to cells already there.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace platform {

TextScreen::TextScreen() { cells_.fill(Cell{' ', MakeAttribute(7, 0)}); }

void TextScreen::SetColour(int foreground, int background) {
  // The fifth bit is the blink flag: 20 is kept as 20 and MakeAttribute turns it into colour 4,
  // blinking.
  foreground_ = foreground & 0x1F;
  background_ = background & 0x0F;
}

void TextScreen::SetForeground(int foreground) { foreground_ = foreground & 0x1F; }
void TextScreen::SetBackground(int background) { background_ = background & 0x0F; }

void TextScreen::SetWindow(int first_row, int last_row) {
  window_top_ = std::clamp(first_row, 1, kScreenRows);
  // The lower limit is the new top, so a window is never empty: rows 20 to 10 become 20 to 20.
  window_bottom_ = std::clamp(last_row, window_top_, kScreenRows);
  Locate(window_top_, 1);
}

void TextScreen::Clear() {
  const Cell blank{' ', MakeAttribute(foreground_, background_)};
  for (int row = window_top_; row <= window_bottom_; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) cells_[Index(row, column)] = blank;
  ++revision_;
  Locate(window_top_, 1);
}

// Limited to the screen, not to the window, so text can be put on rows outside it.
void TextScreen::Locate(int row, int column) {
  cursor_row_ = std::clamp(row, 1, kScreenRows);
  cursor_column_ = std::clamp(column, 1, kScreenColumns);
  pending_wrap_ = false;
}

void TextScreen::LocateRow(int row) { Locate(row, CursorColumn()); }

int TextScreen::CursorColumn() const { return pending_wrap_ ? 1 : cursor_column_; }

void TextScreen::ScrollWindow() {
  for (int row = window_top_; row < window_bottom_; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      cells_[Index(row, column)] = cells_[Index(row + 1, column)];
  const Cell blank{' ', MakeAttribute(foreground_, background_)};
  for (int column = 1; column <= kScreenColumns; ++column) cells_[Index(window_bottom_, column)] = blank;
  ++revision_;
}

void TextScreen::LineEnd() {
  pending_wrap_ = false;
  cursor_column_ = 1;
  // Below the window nothing scrolls: on row 25 under a window that ends at 20, the cursor just
  // returns to column 1.
  if (cursor_row_ == window_bottom_)
    ScrollWindow();
  else if (cursor_row_ < kScreenRows)
    ++cursor_row_;
}

void TextScreen::Put(std::uint8_t ch) {
  if (pending_wrap_) LineEnd();
  Cell& cell = cells_[Index(cursor_row_, cursor_column_)];
  const Cell written{ch, MakeAttribute(foreground_, background_)};
  // Rewriting the same character and colours leaves the revision as it was.
  if (!(cell == written)) {
    cell = written;
    ++revision_;
  }
  if (cursor_column_ == kScreenColumns)
    pending_wrap_ = true;
  else
    ++cursor_column_;
}

void TextScreen::Print(std::string_view text, bool line_end) {
  for (char c : text) Put(static_cast<std::uint8_t>(c));
  if (line_end) LineEnd();
}

void TextScreen::PrintAt(int row, int column, std::string_view text, bool line_end) {
  Locate(row, column);
  Print(text, line_end);
}

std::string TextScreen::RowText(int row, int first_column, int length) const {
  std::string text;
  // Cut at column 80: ten characters from column 78 give three.
  for (int column = first_column; column < first_column + length && column <= kScreenColumns; ++column)
    text.push_back(CharAt(row, column));
  return text;
}

}  // namespace platform
