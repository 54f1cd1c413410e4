#pragma once
// The one grid engine: pages of fixed-width cells, a cursor cell that moves
// with wrap-around, typing into the cell under it, and page keys that turn
// pages or save. Every grid of the system is an instance, a table row that
// its section defines with its frame, its texts and its file; what a save
// writes from the cells is the section's (common/correction_grid.h).

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/screen_kit.h"
#include "platform/key.h"
#include "platform/pc.h"

namespace common {

// The letter date of the removal follow-up letter runs its three cells as a
// variant of the grid: the cell being edited shows in NormalColour, its
// cursor cell in its own colours, an opening M leaves, and Up and Down move
// nothing.
enum class CellVariant { kGrid, kLetterDate };

struct GridColumn {
  int column;  // on the screen
  int width;
  bool capitals = false;  // a stored value upper-cased as a whole
};

// What PgUp, PgDn or F1 does on a page.
struct PageAction {
  enum Kind { kNothing, kSave, kGoTo };
  Kind kind = kNothing;
  int page = 0;  // of kGoTo, counted from 0
};
inline constexpr PageAction kNoPageAction{};
inline constexpr PageAction kSavePage{PageAction::kSave};
constexpr PageAction GoToPage(int page) { return {PageAction::kGoTo, page}; }

struct GridPage {
  std::span<const GridColumn> columns;  // in the order Right runs through them
  int entry_rows;                       // on every second screen row from first_row
  int first_row;
  int entries_per_row;     // two on the inquiry page, whose row holds two entries of three cells
  std::string_view label;  // at row 3, column 35; none when empty
  PageAction pg_dn;
  PageAction pg_up;
  PageAction f1;
};

struct GridInstance {
  std::span<const GridPage> pages;
  CellVariant variant;
};

// The cells of every page of an instance, NUL bytes until edited.
class GridCells {
 public:
  explicit GridCells(const GridInstance& instance);
  std::string& At(int page, int row, int column);
  const std::string& At(int page, int row, int column) const;
  // The page's entries in order (across a row before going down), each its
  // cells in column order.
  std::vector<std::vector<std::string>> Entries(int page) const;

 private:
  struct Page {
    int columns;
    int entries_per_row;
    std::vector<std::string> cells;  // row after row
  };
  std::vector<Page> pages_;
};

enum class GridEnd { kSave, kLeave };

// Draws what the instance shows around the cells of the page: title strip,
// box, captions, instruction lines. Empty when the frame is drawn once,
// before the form starts.
using GridFrame = std::function<void(platform::Pc&, int page)>;

// Runs the pages from first_page (counted from 0) until a save or a leave.
// The cells keep what was typed in either case.
GridEnd RunGridEntryForm(platform::Pc& pc, const GridInstance& instance, GridCells& cells, int first_page,
                         const GridFrame& draw_frame);

struct GridCellEdit {
  std::optional<std::string> entry;  // exactly the width; none when the editor returned at once
  platform::Key key;                 // the current key as the edit leaves it
};

// Edits the cell at the row and column from its opening key (already
// upper-cased); keys after it are taken as typed.
GridCellEdit EditGridCell(platform::Pc& pc, platform::Key opening_key, int row, int column, int width,
                          CellVariant variant);

// The caption of a column in a box's top edge, between 181 and 198, in the
// current colours; column is where 181 stands.
struct ColumnCaption {
  int column;
  std::string_view text;
};
void PrintColumnCaptions(platform::Pc& pc, int row, std::span<const ColumnCaption> captions);

// The title strip of the grid sections: the legend and the two titles.
inline constexpr auto kGridLegend =
    platform::cp437::Join("<PGUP> ", kSeparator, "<PGDN> ", kSeparator, "<ARROWS> ", kSeparator, "<F10> Previous Menu");
inline constexpr std::string_view kCorrectionsTitle = "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT CORRECTIONS";
inline constexpr std::string_view kDisputesTitle = "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT DISPUTES";
// The corrections title strip of the removal list and the sub-programs' grids.
void DrawCorrectionsTitleStrip(platform::Pc& pc);

}  // namespace common
