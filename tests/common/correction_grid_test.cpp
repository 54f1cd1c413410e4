/*
 * Turns filled grid cells into lines of text and checks the result line by line. The tests write
 * into GridCells through At, pair its pages with headings and titles in GridTable, and then ask
 * whether a table is due, lay out one table, or append several in order. The first cell of an
 * entry decides throughout: NUL there means empty, whatever the other cells hold. The grid and
 * text constants are shared and read-only, while each test makes its own cells.
 */
#include "common/correction_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

using common::CellVariant;
using common::GridCells;
using common::GridColumn;
using common::GridInstance;
using common::GridPage;
using common::GridTable;
using common::kSavePage;
using common::TableColumn;
using testing_support::Blanks;
using testing_support::Nuls;

namespace {

// Two pages of a 15-wide, a 4-wide and a 2-wide column, and a page whose
// rows hold two entries of two cells.
constexpr GridColumn kColumns[] = {{11, 15}, {27, 4}, {32, 2}};
constexpr GridColumn kPairColumns[] = {{7, 3}, {11, 3}, {15, 3}, {19, 3}};
// After the columns come the number of rows, the first screen row and the entries per row. On the
// third page 4 columns at 2 entries a row give entries of 2 cells, so column index 2 opens the
// second entry.
constexpr GridPage kPages[] = {
    {kColumns, 3, 5, 1, "", kSavePage, kSavePage, kSavePage},
    {kColumns, 3, 5, 1, "", kSavePage, kSavePage, kSavePage},
    {kPairColumns, 2, 5, 2, "", kSavePage, kSavePage, kSavePage},
};
constexpr GridInstance kGrid{kPages, CellVariant::kGrid};

constexpr std::string_view kRemoveHeading[] = {"Please REMOVE the following ITEM<S>:"};
constexpr std::string_view kAddHeadings[] = {"Please ADD", "the following ITEM<S>:"};
// Positions count from 1 and have to agree with the cell widths plus the two blanks between cells:
// a 15-wide cell at 9 puts the next at 9 + 15 + 2 = 26, and a 4-wide one there puts the third at
// 32.
constexpr TableColumn kTableColumns[] = {{"ITEM", 9}, {"CODE", 26}, {"ST", 32}};
constexpr TableColumn kPairTableColumns[] = {{"A", 9}, {"B", 14}};
constexpr int kFirstTwoPages[] = {0, 1};
constexpr int kSecondPage[] = {1};
constexpr int kThirdPage[] = {2};

}  // namespace

// A table is due once the first cell of the first entry on one of its pages is filled; other rows,
// other cells and second entries do not count. Each case fills one cell and expects one flag per
// table.
TEST(CorrectionGrid, TablesAreDueByTheFirstEntryOfTheirPages) {
  const GridTable tables[] = {{kFirstTwoPages, kRemoveHeading, kTableColumns},
                              {kThirdPage, kRemoveHeading, kPairTableColumns}};
  struct Case {
    const char* name;
    int page, row, column;  // the one cell filled
    std::vector<bool> due;
  };
  const Case cases[] = {
      {"first page, row 2", 0, 1, 0, {false, false}},     {"first page, second cell", 0, 0, 1, {false, false}},
      {"the table's later page", 1, 0, 0, {true, false}}, {"second entry of the row", 2, 0, 2, {false, false}},
      {"first entry of the row", 2, 0, 0, {false, true}},
  };
  for (const Case& c : cases) {
    GridCells cells(kGrid);
    cells.At(c.page, c.row, c.column)[0] = ' ';  // blanks count as filled
    for (std::size_t t = 0; t < c.due.size(); ++t)
      EXPECT_EQ(common::IsTableDue(tables[t], cells), c.due[t]) << c.name << " table " << t;
  }
}

// The second entry is dropped because its first cell is NUL, although its other cells hold text;
// the third stays because blanks count as filled.
TEST(CorrectionGrid, WriteFragmentTableWritesFilledEntriesAtFullWidth) {
  const std::string_view headings[] = {"First heading", "Second heading"};
  const common::TableColumn columns[] = {{"COMPANY", 9}, {"CODE #", 26}, {"ACCOUNT #", 43}};
  const std::vector<std::vector<std::string>> entries = {
      {"ACME BANK      ", "C1" + Blanks(13), Nuls(26)},
      {Nuls(15), "SKIPPED        ", "SKIPPED" + Blanks(19)},
      {Blanks(15), Nuls(15), "12345" + Blanks(21)},
  };
  // The line already there shows that the table is appended, after a blank line of its own.
  std::vector<std::string> lines = {"before"};
  common::WriteFragmentTable(lines, headings, columns, entries);
  const std::vector<std::string> expected = {
      "before",
      "",
      "    First heading",
      "    Second heading",
      Blanks(8) + "COMPANY" + Blanks(10) + "CODE #" + Blanks(11) + "ACCOUNT #",
      Blanks(8) + "-------" + Blanks(10) + "------" + Blanks(11) + "---------",
      Blanks(8) + "ACME BANK      " + "  " + "C1" + Blanks(13) + "  " + Nuls(26),
      Blanks(8) + Blanks(15) + "  " + Nuls(15) + "  " + "12345" + Blanks(21),
  };
  EXPECT_EQ(lines, expected);
  // 8 + 15 + 2 + 15 + 2 + 26 = 68: the trailing NULs are kept, not trimmed.
  EXPECT_EQ(lines[6].size(), 68u);
}

// Each table under its own headings and titles: a table carries its texts,
// so no two tables can swap them.
TEST(CorrectionGrid, DueTablesInTheirOrderUnderTheirOwnTexts) {
  const GridTable tables[] = {{kFirstTwoPages, kRemoveHeading, kTableColumns},
                              {kSecondPage, kAddHeadings, kTableColumns},
                              {kThirdPage, kRemoveHeading, kPairTableColumns}};
  GridCells cells(kGrid);
  cells.At(1, 0, 0) = "ACME" + Blanks(11);
  cells.At(1, 2, 0) = "BETA" + Blanks(11);
  cells.At(1, 2, 2) = "NY";
  // Row index 1 is the second row, so the page has a filled entry and its table is still left out.
  cells.At(2, 1, 0) = "NOT";  // the third table's first entry is empty
  std::vector<std::string> lines;
  common::AppendDueTables(lines, tables, cells);
  // Cells that were not written keep their full width in NULs, which are not the same as blanks.
  const std::vector<std::string> rows = {
      Blanks(8) + "ACME" + Blanks(11) + "  " + Nuls(4) + "  " + Nuls(2),
      Blanks(8) + "BETA" + Blanks(11) + "  " + Nuls(4) + "  NY",
  };
  const std::string titles = Blanks(8) + "ITEM" + Blanks(13) + "CODE" + Blanks(2) + "ST";
  const std::string dashes = Blanks(8) + "----" + Blanks(13) + "----" + Blanks(2) + "--";
  // The first table takes the entries of both its pages, the empty first
  // page's among them.
  std::vector<std::string> expected = {"", "    Please REMOVE the following ITEM<S>:", titles, dashes};
  expected.insert(expected.end(), rows.begin(), rows.end());
  for (std::string line : {"", "    Please ADD", "    the following ITEM<S>:"}) expected.push_back(line);
  expected.push_back(titles);
  expected.push_back(dashes);
  expected.insert(expected.end(), rows.begin(), rows.end());
  EXPECT_EQ(lines, expected);
}
