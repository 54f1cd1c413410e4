#pragma once
// The PC's 80x25 colour text screen: cells of a CP437 character and an
// attribute, a text window that confines printing, clearing and scrolling,
// and a cursor. Printing follows the PC's rules: a line end moves to column 1
// of the next row and scrolls the window on its last row; a text that fills
// column 80 wraps only when more is printed after it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct Cell {
  std::uint8_t ch = ' ';
  // PC attribute byte: foreground in bits 0-3, background in bits 4-6,
  // blinking in bit 7.
  std::uint8_t attr = 0x07;

  int Foreground() const { return attr & 0x0F; }
  int Background() const { return (attr >> 4) & 0x07; }
  bool Blinking() const { return (attr & 0x80) != 0; }
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The attribute for a PC colour pair: foreground 0-15 (+16 blinking),
// background 0-15 of which 8-15 show as that number minus 8.
constexpr std::uint8_t MakeAttribute(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) | ((foreground & 0x10) ? 0x80 : 0));
}

class TextScreen {
 public:
  TextScreen();

  // Colours. Either part may be set alone; the other stays.
  void SetColour(int foreground, int background);
  void SetForeground(int foreground);
  void SetBackground(int background);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }

  // The text window: rows first..last (1-25). Puts the cursor at its first
  // row, column 1.
  void SetWindow(int first_row, int last_row);
  int WindowTop() const { return window_top_; }
  int WindowBottom() const { return window_bottom_; }

  // Fills the window with blanks in the current colours; cursor to its first
  // row, column 1.
  void Clear();

  void Locate(int row, int column);
  void LocateRow(int row);  // the column stays
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const;

  // Prints the text in the current colours at the cursor, then a line end
  // unless told otherwise.
  void Print(std::string_view text, bool line_end = true);
  void PrintAt(int row, int column, std::string_view text, bool line_end = false);
  void LineEnd();

  Cell At(int row, int column) const { return cells_[Index(row, column)]; }
  char CharAt(int row, int column) const { return static_cast<char>(At(row, column).ch); }
  // The characters of a row (or part of one) as shown.
  std::string RowText(int row, int first_column = 1, int length = kScreenColumns) const;

  bool CursorVisible() const { return cursor_visible_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }

  // Counts every change of a cell, so a back-end can tell whether anything
  // is left to show.
  std::uint64_t Revision() const { return revision_; }

 private:
  // Rows and columns count from 1 as on the PC; the cells from 0.
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
  }
  void Put(std::uint8_t ch);
  void ScrollWindow();

  std::array<Cell, kScreenRows * kScreenColumns> cells_{};
  int foreground_ = 7;
  int background_ = 0;
  int window_top_ = 1;
  int window_bottom_ = kScreenRows;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool pending_wrap_ = false;  // column 80 was just written
  bool cursor_visible_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace platform
