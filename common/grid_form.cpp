/*
 * Runs a form of cell pages in one loop: draw a page, wait for a key, let the cell under the
 * cursor be edited, then act on the key that the edit hands back. GridRun holds the current page,
 * row and column of one run, while typed text goes straight into the caller's GridCells and so
 * outlives page turns and the run itself. EditGridCell returns a move or page key untouched when
 * it opens on one, which leaves KeyLoop as the one place where such keys act. Instance and cells
 * are read with the same indexes, so the cells must have been built from the instance being run.
 */
#include "common/grid_form.h"

#include <array>

#include "common/entry_kit.h"
#include "platform/ascii.h"
#include "platform/cp437.h"

namespace common {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;
namespace cp437 = platform::cp437;

constexpr Colour kPageLabelColour{1, 7};
constexpr int kPageLabelRow = 3;
constexpr int kPageLabelColumn = 35;

// The keys that a grid acts on between edits; an edit never opens on them.
constexpr std::array<Key, 9> kMoveAndPageKeys{keys::kDown, keys::kUp,   keys::kF10,   keys::kF1, keys::kPgUp,
                                              keys::kPgDn, keys::kLeft, keys::kRight, keys::kTab};

bool IsMoveOrPageKey(Key key) { return IsAnyOf(key, kMoveAndPageKeys); }

// The colours of the cursor cell and of the cell being edited.
struct CellColours {
  Colour page_cursor;  // when a page is drawn
  Colour move_cursor;  // the cell a move reaches
  Colour editing;
};

CellColours ColoursOf(CellVariant variant) {
  if (variant == CellVariant::kLetterDate) return {{4, 7}, kNormalColour, kNormalColour};
  return {kCurrentColour, kCurrentColour, kCurrentColour};
}

// The letters that leave the form when they open an edit.
bool IsLeaveLetter(CellVariant variant, Key key) { return variant == CellVariant::kLetterDate && key.Is('M'); }

class GridRun {
 public:
  GridRun(Pc& pc, const GridInstance& instance, GridCells& cells, const GridFrame& draw_frame)
      : pc_(pc), instance_(instance), cells_(cells), draw_frame_(draw_frame), colours_(ColoursOf(instance.variant)) {}

  GridEnd Run(int first_page) {
    DrawPage(first_page);
    // The cursor shows only while keys are awaited; both ways out of KeyLoop come back here, so it
    // is hidden again after a save and after a leave.
    pc_.screen.SetCursorVisible(true);
    const GridEnd end = KeyLoop();
    pc_.screen.SetCursorVisible(false);
    return end;
  }

 private:
  const GridPage& Page() const { return instance_.pages[static_cast<std::size_t>(page_)]; }
  const GridColumn& Column() const { return Page().columns[static_cast<std::size_t>(column_)]; }
  // Entry rows stand two screen rows apart: with first_row 6, entry row 3 is on screen row 12.
  int RowOf(int row) const { return Page().first_row + 2 * row; }

  void PrintCell(int row, int column, Colour colour) {
    const GridColumn& at = Page().columns[static_cast<std::size_t>(column)];
    PrintEntryText(pc_, RowOf(row), at.column, cells_.At(page_, row, column), colour);
  }

  void DrawPage(int page) {
    // Set before anything else, because Page() and PrintCell read page_. The frame comes before
    // the cells, so that what it draws cannot cover them.
    page_ = page;
    if (draw_frame_) draw_frame_(pc_, page);
    const GridPage& shown = Page();
    if (!shown.label.empty()) PrintEntryText(pc_, kPageLabelRow, kPageLabelColumn, shown.label, kPageLabelColour);
    const int columns = static_cast<int>(shown.columns.size());
    for (int row = 0; row < shown.entry_rows; ++row)
      for (int column = 0; column < columns; ++column) PrintCell(row, column, kFieldColour);
    // Every draw starts again at the first cell, also on a page visited before, so a page needs at
    // least one row and one column.
    row_ = 0;
    column_ = 0;
    PrintCell(row_, column_, colours_.page_cursor);
  }

  void MoveTo(int row, int column) {
    // The old cell loses its highlight while row_ and column_ still name it; after the assignments
    // below it could no longer be found.
    PrintCell(row_, column_, kFieldColour);
    const GridPage& page = Page();
    const int rows = page.entry_rows;
    const int columns = static_cast<int>(page.columns.size());
    // Callers step at most one past an edge, and adding the count first keeps the remainder from
    // going negative. With 3 columns, -1 becomes 2 and 3 becomes 0. Row and column wrap
    // separately, so Right from the last column stays in its row.
    row_ = (row + rows) % rows;
    column_ = (column + columns) % columns;
    PrintCell(row_, column_, colours_.move_cursor);
  }

  // True when the action ends the form with a save.
  bool Act(const PageAction& action) {
    if (action.kind == PageAction::kSave) return true;
    // A page turn also yields false. KeyLoop then tests the same key against its remaining
    // branches, none of which matches, and waits for the next key on the new page's first cell.
    if (action.kind == PageAction::kGoTo) DrawPage(action.page);
    return false;
  }

  GridEnd KeyLoop() {
    const bool letter_date = instance_.variant == CellVariant::kLetterDate;
    for (;;) {
      // Printing cells moves the output position, so the cursor is put back into the current cell
      // before each wait.
      pc_.screen.Locate(RowOf(row_), Column().column);
      Key key = pc_.WaitKey();
      if (IsUnusedKey(key, UnnamedExtendedKeys::kTyped)) continue;
      // Only the key that opens an edit is upper-cased here. The leave test below therefore takes
      // m as well as M, while an M typed later in an edit is plain text.
      key = key.UpperCased();
      if (IsLeaveLetter(instance_.variant, key)) return GridEnd::kLeave;

      const GridCellEdit edit = EditGridCell(pc_, key, RowOf(row_), Column().column, Column().width, instance_.variant);
      // No entry means that a move or page key came first, and the cell keeps its text. Otherwise
      // the whole stored value is replaced, not amended.
      if (edit.entry)
        cells_.At(page_, row_, column_) = Column().capitals ? platform::AsciiUpper(*edit.entry) : *edit.entry;
      key = edit.key;

      // Tested after the store above, so text typed just before F10 stays in the cells.
      if (key == keys::kF10) return GridEnd::kLeave;
      if (key == keys::kTab) key = keys::kRight;
      // A filled cell also comes back as Right, so typing runs on into the next column. In the
      // letter date, Up and Down match no branch: they end an edit but leave the cursor where it
      // is.
      if (key == keys::kRight)
        MoveTo(row_, column_ + 1);
      else if (key == keys::kLeft)
        MoveTo(row_, column_ - 1);
      else if ((key == keys::kDown || key == keys::kUp) && !letter_date)
        MoveTo(row_ + (key == keys::kDown ? 1 : -1), column_);
      else if (key == keys::kF1 && Act(Page().f1))
        return GridEnd::kSave;
      else if (key == keys::kPgUp && Act(Page().pg_up))
        return GridEnd::kSave;
      else if (key == keys::kPgDn && Act(Page().pg_dn))
        return GridEnd::kSave;
    }
  }

  // These references are borrowed for the run; RunGridEntryForm's GridRun is a temporary that ends
  // before its caller's arguments do.
  Pc& pc_;
  const GridInstance& instance_;
  GridCells& cells_;
  const GridFrame& draw_frame_;
  CellColours colours_;
  int page_ = 0;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace

GridCells::GridCells(const GridInstance& instance) {
  for (const GridPage& page : instance.pages) {
    Page stored{static_cast<int>(page.columns.size()), page.entries_per_row, {}};
    // Rows outside, columns inside: At() and Entries() both count on this order.
    for (int row = 0; row < page.entry_rows; ++row)
      for (const GridColumn& column : page.columns)
        stored.cells.emplace_back(static_cast<std::size_t>(column.width), '\0');
    pages_.push_back(std::move(stored));
  }
}

std::string& GridCells::At(int page, int row, int column) {
  Page& stored = pages_.at(static_cast<std::size_t>(page));
  // With 3 columns, row 2, column 1 is cell 7. The column must be below stored.columns: a larger
  // one reaches into the next row, and at() throws only past the page's last cell.
  return stored.cells.at(static_cast<std::size_t>(row * stored.columns + column));
}

const std::string& GridCells::At(int page, int row, int column) const {
  const Page& stored = pages_.at(static_cast<std::size_t>(page));
  return stored.cells.at(static_cast<std::size_t>(row * stored.columns + column));
}

std::vector<std::vector<std::string>> GridCells::Entries(int page) const {
  const Page& stored = pages_.at(static_cast<std::size_t>(page));
  // entries_per_row must divide the column count evenly. Six columns with two entries a row give
  // three cells each, so a row yields cells 0-2 and then 3-5. Unedited entries are returned too,
  // still as NUL bytes.
  const std::size_t cells_per_entry = static_cast<std::size_t>(stored.columns / stored.entries_per_row);
  std::vector<std::vector<std::string>> entries;
  for (std::size_t first = 0; first < stored.cells.size(); first += cells_per_entry)
    entries.emplace_back(stored.cells.begin() + static_cast<std::ptrdiff_t>(first),
                         stored.cells.begin() + static_cast<std::ptrdiff_t>(first + cells_per_entry));
  return entries;
}

GridCellEdit EditGridCell(Pc& pc, Key opening_key, int row, int column, int width, CellVariant variant) {
  if (IsMoveOrPageKey(opening_key)) return {std::nullopt, opening_key};
  platform::TextScreen& screen = pc.screen;
  const std::size_t cell_width = static_cast<std::size_t>(width);
  SetColour(pc, ColoursOf(variant).editing);
  // The old text is blanked on the screen and entry starts empty, so an edit always types the cell
  // anew.
  screen.PrintAt(row, column, std::string(cell_width, ' '));
  screen.Locate(row, column);

  std::string entry;
  Key key = opening_key;
  // entry never grows beyond the width, and reaching it ends the edit at once; Backspace can thus
  // correct only a cell that is not yet full.
  while (entry.size() < cell_width) {
    // Turned into Right before the test below, so that Enter ends the edit and the caller never
    // sees it.
    if (key == keys::kEnter) key = keys::kRight;
    if (IsMoveOrPageKey(key)) {
      // A short entry is filled with blanks to keep the stored width: AB in a cell of 5 is kept
      // with three blanks after it.
      entry.resize(cell_width, ' ');
      return {entry, key};
    }
    if (key == keys::kBackspace) {
      EraseLastTyped(pc, row, column, entry);
    } else if (!IsUnusedKey(key, UnnamedExtendedKeys::kTyped)) {
      // An extended key is its two characters; with one place left it would
      // overfill the cell, so it types nothing there.
      const std::string bytes = key.Bytes();
      if (entry.size() + bytes.size() <= cell_width) {
        screen.Print(bytes, false);
        entry += bytes;
      }
    }
    // No key is awaited once the cell is full; the next one is left for the caller's loop.
    if (entry.size() < cell_width) key = pc.WaitKey();
  }
  return {entry, keys::kRight};
}

GridEnd RunGridEntryForm(Pc& pc, const GridInstance& instance, GridCells& cells, int first_page,
                         const GridFrame& draw_frame) {
  return GridRun(pc, instance, cells, draw_frame).Run(first_page);
}

void PrintColumnCaptions(Pc& pc, int row, std::span<const ColumnCaption> captions) {
  for (const ColumnCaption& caption : captions) {
    std::string text(1, cp437::kSingleDoubleTeeRight);
    text += caption.text;
    text += cp437::kSingleDoubleTeeLeft;
    pc.screen.PrintAt(row, caption.column, text);
  }
}

void DrawCorrectionsTitleStrip(Pc& pc) { DrawTitleStrip(pc, kCorrectionsTitle, true, kGridLegend, 25); }

}  // namespace common
