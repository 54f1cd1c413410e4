#pragma once
// What a grid section writes from its cells when the user saves: titled
// tables of the entries of its pages, into its letter or into a correction
// piece of its own; and the road of the sections that keep such a piece for
// an agency. The entries that sections of CLARMAIN and of the sub-programs
// share are here too.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid_form.h"
#include "common/letters.h"
#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

// One table that a save writes: the entries of the pages in order, under
// their headings and column titles.
struct GridTable {
  std::span<const int> pages;
  std::span<const std::string_view> headings;  // one or two
  std::span<const TableColumn> columns;        // one for each cell of an entry
};

// Whether a table is due: the first cell of the first entry of one of its
// pages is not all NUL bytes.
bool IsTableDue(const GridTable& table, const GridCells& cells);

// Appends every due table in its order.
void AppendDueTables(std::vector<std::string>& lines, std::span<const GridTable> tables, const GridCells& cells);

// A correction piece: the file replaced whole on every save, left empty when
// no table is due.
void WriteGridFragment(platform::Pc& pc, std::string_view file, std::span<const GridTable> tables,
                       const GridCells& cells);

// A section that writes one correction piece of an agency from a grid: the
// agency picked, the frame drawn, the pages run, the piece replaced on a save.
struct CorrectionGrid {
  Variant picker;
  std::string_view suffix;  // of the piece: stem + number + suffix
  const GridInstance& instance;
  std::span<const GridTable> tables;
  void (*draw_frame)(platform::Pc&);  // once, before the first page
  GridFrame draw_page;                // on every page; empty for none
};

// Nothing is written when no agency is picked or the user leaves with F10.
void RunCorrectionGrid(platform::Pc& pc, const CorrectionGrid& section);

namespace grid {

inline constexpr int kFirstEntryRow = 5;

// AccountEntry: Company, Code #, Account Number.
inline constexpr std::array<GridColumn, 3> kAccountColumns{{{11, 15}, {27, 15}, {43, 26}}};
inline constexpr std::array<TableColumn, 3> kAccountTableColumns{{{"COMPANY", 9}, {"CODE #", 26}, {"ACCOUNT #", 43}}};
// OtherInfoEntry: Type of Information, Description.
inline constexpr std::array<GridColumn, 2> kOtherInfoColumns{{{7, 20}, {28, 47}}};
inline constexpr std::array<TableColumn, 2> kOtherInfoTableColumns{{{"TYPE OF ITEM", 9}, {"DESCRIPTION", 31}}};

inline constexpr std::array<int, 1> kFirstPage{0};
inline constexpr std::array<int, 1> kSecondPage{1};

}  // namespace grid

}  // namespace common
