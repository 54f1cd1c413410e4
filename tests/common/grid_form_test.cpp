#include "common/grid_form.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/test_support.h"

using common::GridCells;
using common::GridEnd;
using common::GridInstance;
using platform::Key;
using testing_support::Nuls;
using testing_support::Blanks;
using testing_support::Machine;
using testing_support::ShowsAt;
namespace grid = common::grid;
namespace keys = platform::keys;

namespace {

const std::string kNul(1, '\0');

// Runs an instance until its script runs out or it ends; records the pages
// it drew.
struct GridRun {
  Machine m;
  std::optional<GridEnd> end;
  std::vector<int> drawn;

  void Start(const GridInstance& instance, GridCells& cells, int first_page = 0) {
    m.Run([&] {
      end = common::RunGridEntryForm(m.pc, instance, cells, first_page,
                                     [this](platform::Pc&, int page) { drawn.push_back(page); });
    });
  }
  int CursorRow() const { return m.pc.screen.CursorRow(); }
  int CursorColumn() const { return m.pc.screen.CursorColumn(); }
};

struct InstanceRow {
  const char* name;
  const GridInstance* instance;
  // Per page, separated by "|": what PgDn, PgUp and F1 do there: a page
  // number (from 0) drawn, "s" save, "." nothing.
  const char* page_keys;
};

const InstanceRow kInstances[] = {
    {"removal list", &grid::kRemovalList, "12s|20s|01s"},
    {"dispute, accounts only", &grid::kDisputeAccountsOnly, "s.s"},
    {"dispute, both grids", &grid::kDisputeBoth, "1.1|s0s"},
    {"prior employment", &grid::kPriorEmployment, "1.s|s0s"},
    {"prior addresses", &grid::kPriorAddresses, "1.s|s0s"},
    {"inquiries", &grid::kInquiries, "1.s|s0s"},
    {"letter date", &grid::kLetterDate, "..s"},
};

}  // namespace

TEST(GridForm, PageKeysFollowEachInstancesTable) {
  const Key page_keys[] = {keys::kPgDn, keys::kPgUp, keys::kF1};
  for (const InstanceRow& row : kInstances) {
    const std::string table = row.page_keys;
    for (int page = 0; page < static_cast<int>(row.instance->pages.size()); ++page) {
      for (int k = 0; k < 3; ++k) {
        const char expected = table[static_cast<std::size_t>(page * 4 + k)];
        const std::string what = std::string(row.name) + " page " + std::to_string(page) + " key " + std::to_string(k);
        GridRun run;
        GridCells cells(*row.instance);
        run.m.backend.Press(page_keys[k]);
        run.Start(*row.instance, cells, page);
        if (expected == 's') {
          EXPECT_EQ(run.end, GridEnd::kSave) << what;
          continue;
        }
        EXPECT_FALSE(run.end) << what;
        const std::vector<int> drawn =
            expected == '.' ? std::vector<int>{page} : std::vector<int>{page, expected - '0'};
        EXPECT_EQ(run.drawn, drawn) << what;
      }
      GridRun leave;
      GridCells cells(*row.instance);
      leave.m.backend.Press(keys::kF10);
      leave.Start(*row.instance, cells, page);
      EXPECT_EQ(leave.end, GridEnd::kLeave) << row.name;
    }
  }
}

// Where the text cursor stands after one move from the first cell, by the
// screen layouts of the instances' pages.
TEST(GridForm, MovesWrapOnTheSameRowAndColumn) {
  struct Case {
    const char* name;
    const GridInstance* instance;
    int page;
    int first_row, first_column;
    int left_column;   // Left from the first column
    int right_column;  // Right from the first column
    int up_row;        // Up from the first row
    int columns;
  };
  const Case cases[] = {
      {"removal", &grid::kRemovalList, 0, 5, 11, 43, 27, 17, 3},
      {"dispute accounts", &grid::kDisputeBoth, 0, 5, 11, 43, 27, 17, 3},
      {"dispute other", &grid::kDisputeBoth, 1, 5, 7, 28, 28, 15, 2},
      {"employment", &grid::kPriorEmployment, 1, 5, 12, 66, 43, 15, 3},
      {"addresses", &grid::kPriorAddresses, 0, 5, 12, 64, 40, 15, 4},
      {"inquiries", &grid::kInquiries, 0, 5, 7, 67, 19, 15, 6},
      {"public records", &grid::kInquiries, 1, 5, 7, 28, 28, 15, 2},
      {"letter date", &grid::kLetterDate, 0, 17, 36, 42, 39, 17, 3},
  };
  for (const Case& c : cases) {
    const auto after = [&](std::initializer_list<Key> presses) {
      auto run = std::make_unique<GridRun>();
      GridCells cells(*c.instance);
      for (Key key : presses) run->m.backend.Press(key);
      run->Start(*c.instance, cells, c.page);
      return std::pair{run->CursorRow(), run->CursorColumn()};
    };
    EXPECT_EQ(after({}), std::pair(c.first_row, c.first_column)) << c.name;
    EXPECT_EQ(after({keys::kLeft}), std::pair(c.first_row, c.left_column)) << c.name;
    EXPECT_EQ(after({keys::kRight}), std::pair(c.first_row, c.right_column)) << c.name;
    EXPECT_EQ(after({keys::kTab}), std::pair(c.first_row, c.right_column)) << c.name;
    EXPECT_EQ(after({keys::kUp}), std::pair(c.up_row, c.first_column)) << c.name;
    // The letter date has one row, and Up and Down move nothing there.
    EXPECT_EQ(after({keys::kUp, keys::kDown}), std::pair(c.first_row, c.first_column)) << c.name;
    std::vector<Key> round(static_cast<std::size_t>(c.columns), keys::kRight);
    auto run = std::make_unique<GridRun>();
    GridCells cells(*c.instance);
    for (Key key : round) run->m.backend.Press(key);
    run->Start(*c.instance, cells, c.page);
    EXPECT_EQ(std::pair(run->CursorRow(), run->CursorColumn()), std::pair(c.first_row, c.first_column)) << c.name;
  }
}

TEST(GridForm, PageShowsLabelCellsAndCursorCell) {
  GridRun run;
  GridCells cells(grid::kRemovalList);
  cells.At(1, 0, 0) = "ACME BANK      ";
  cells.At(1, 6, 2) = std::string(26, 'Z');
  run.m.backend.Press(keys::kPgDn);
  run.Start(grid::kRemovalList, cells);
  const platform::TextScreen& s = run.m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 3, 35, "PAGE 2 of 3", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 5, 11, "ACME BANK      ", 14, 4));  // the cursor cell
  EXPECT_TRUE(ShowsAt(s, 5, 27, Nuls(15), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 17, 43, std::string(26, 'Z'), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 7, 11, Nuls(15), 0, 11));
  EXPECT_TRUE(s.CursorVisible());

  // No label on the dispute grids: row 3 is the frame's.
  GridRun dispute;
  GridCells dispute_cells(grid::kDisputeBoth);
  dispute.Start(grid::kDisputeBoth, dispute_cells, 1);
  EXPECT_TRUE(ShowsAt(dispute.m.pc.screen, 3, 35, Blanks(11), 7, 0));
  EXPECT_TRUE(ShowsAt(dispute.m.pc.screen, 5, 7, Nuls(20), 14, 4));
  EXPECT_TRUE(ShowsAt(dispute.m.pc.screen, 15, 28, Nuls(47), 0, 11));
}

TEST(GridForm, OpeningMoveAndPageKeysLeaveTheCellAsItWas) {
  const Key opening[] = {keys::kDown, keys::kUp, keys::kLeft, keys::kRight, keys::kTab,
                         keys::kPgUp, keys::kPgDn, keys::kF1,  keys::kF10};
  for (Key key : opening) {
    GridRun run;
    GridCells cells(grid::kRemovalList);
    cells.At(0, 0, 0) = "ACME BANK      ";
    run.m.backend.Press(key);
    run.Start(grid::kRemovalList, cells);
    EXPECT_EQ(cells.At(0, 0, 0), "ACME BANK      ") << static_cast<int>(key.Scan());
  }
}

TEST(GridForm, TypingStoresTheOpeningKeyInCapitalsAndTheRestAsTyped) {
  GridRun run;
  GridCells cells(grid::kRemovalList);
  run.m.backend.Type("abc");
  run.m.backend.Press(keys::kDown);
  run.Start(grid::kRemovalList, cells);
  EXPECT_EQ(cells.At(0, 0, 0), "Abc" + Blanks(12));
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 5, 11, "Abc" + Blanks(12), 0, 11));  // left: shown as stored
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 7, 11, Nuls(15), 14, 4));
  EXPECT_EQ(std::pair(run.CursorRow(), run.CursorColumn()), std::pair(7, 11));
}

TEST(GridForm, EditShowsABlankCellInTheCursorColourWhileTyping) {
  GridRun run;
  GridCells cells(grid::kRemovalList);
  cells.At(0, 0, 0) = "OLD CONTENT    ";
  run.m.backend.Type("xy");
  run.Start(grid::kRemovalList, cells);
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 5, 11, "Xy" + Blanks(13), 14, 4));
  EXPECT_EQ(run.CursorColumn(), 13);
  EXPECT_EQ(cells.At(0, 0, 0), "OLD CONTENT    ");  // stored when the edit ends
}

TEST(GridForm, AFullCellMovesRightAndTheNextKeyOpensAgain) {
  GridRun run;
  GridCells cells(grid::kRemovalList);
  run.m.backend.Type("abcdefghijklmno");  // 15: full
  run.m.backend.Type("pq");
  run.m.backend.Press(keys::kLeft);
  run.Start(grid::kRemovalList, cells);
  EXPECT_EQ(cells.At(0, 0, 0), "Abcdefghijklmno");
  EXPECT_EQ(cells.At(0, 0, 1), "Pq" + Blanks(13));
  EXPECT_EQ(std::pair(run.CursorRow(), run.CursorColumn()), std::pair(5, 11));
}

TEST(GridForm, EnterBlanksTheCellAndMovesRight) {
  GridRun run;
  GridCells cells(grid::kRemovalList);
  cells.At(0, 0, 0) = "ACME BANK      ";
  run.m.backend.Press(keys::kEnter);
  run.m.backend.Type("x");
  run.m.backend.Press(keys::kEnter);
  run.Start(grid::kRemovalList, cells);
  EXPECT_EQ(cells.At(0, 0, 0), Blanks(15));
  EXPECT_EQ(cells.At(0, 0, 1), "X" + Blanks(14));
  EXPECT_EQ(run.CursorColumn(), 43);
}

TEST(GridForm, BackspaceOpensABlankEditAndRemovesOnlyWhatWasTyped) {
  GridRun run;
  GridCells cells(grid::kRemovalList);
  cells.At(0, 0, 0) = "ACME BANK      ";
  run.m.backend.Press(keys::kBackspace);  // opens the edit: the cell is blanked
  run.m.backend.Type("ab");
  for (int i = 0; i < 3; ++i) run.m.backend.Press(keys::kBackspace);  // the third finds nothing
  run.m.backend.Type("c");
  run.Start(grid::kRemovalList, cells);
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 5, 11, "c" + Blanks(14), 14, 4));
  EXPECT_EQ(run.CursorColumn(), 12);
  GridRun stored;
  GridCells stored_cells(grid::kRemovalList);
  stored.m.backend.Press(keys::kBackspace);
  stored.m.backend.Type("ab");
  for (int i = 0; i < 3; ++i) stored.m.backend.Press(keys::kBackspace);
  stored.m.backend.Type("c");
  stored.m.backend.Press(keys::kDown);
  stored.Start(grid::kRemovalList, stored_cells);
  EXPECT_EQ(stored_cells.At(0, 0, 0), "c" + Blanks(14));
}

// An extended key that no grid acts on is typed as NUL and its scan code;
// with one place left it does not fit, and it types nothing there.
TEST(GridForm, OtherExtendedKeysAreTypedAsTwoCharactersWhenTheyFit) {
  GridRun run;
  GridCells cells(grid::kRemovalList);
  run.m.backend.Press(keys::kHome);
  run.m.backend.Type("a");
  run.m.backend.Press(keys::kDel);
  run.m.backend.Press(keys::kEnter);
  run.Start(grid::kRemovalList, cells);
  EXPECT_EQ(cells.At(0, 0, 0), kNul + "Ga" + kNul + "S" + Blanks(10));

  GridRun full;
  GridCells state(grid::kPriorEmployment);
  full.m.backend.Press(keys::kLeft);  // the 2-wide state cell
  full.m.backend.Type("n");
  full.m.backend.Press(keys::FunctionKey(2));
  full.m.backend.Type("y");
  full.Start(grid::kPriorEmployment, state);
  EXPECT_EQ(state.At(0, 0, 2), "NY");  // the state column goes to capitals whole
  EXPECT_EQ(std::pair(full.CursorRow(), full.CursorColumn()), std::pair(5, 12));  // the full cell moved right

  GridRun opening;
  GridCells date(grid::kLetterDate);
  opening.m.backend.Press(keys::kEnd);  // fills the 2-wide cell
  opening.Start(grid::kLetterDate, date);
  EXPECT_EQ(date.At(0, 0, 0), kNul + "O");
  EXPECT_EQ(opening.CursorColumn(), 39);
}

TEST(GridForm, ControlCharactersNeitherOpenNorReachACell) {
  GridRun run;
  GridCells cells(grid::kRemovalList);
  cells.At(0, 0, 0) = "ACME BANK      ";
  const Key controls[] = {Key::Char(1), Key::Char(10), Key::Char(27), Key::Char(31), Key::Char(127)};
  for (Key key : controls) run.m.backend.Press(key);  // no edit opens
  run.m.backend.Press(keys::kRight);
  run.m.backend.Type("a");
  for (Key key : controls) run.m.backend.Press(key);  // nothing typed
  run.m.backend.Type("b");
  run.m.backend.Press(keys::kEnter);
  run.Start(grid::kRemovalList, cells);
  EXPECT_EQ(cells.At(0, 0, 0), "ACME BANK      ");
  EXPECT_EQ(cells.At(0, 0, 1), "Ab" + Blanks(13));
}

TEST(GridForm, CapitalColumnsStoreTheWholeValueInCapitals) {
  GridRun run;
  GridCells cells(grid::kPriorAddresses);
  run.m.backend.Type("elm st");
  run.m.backend.Press(keys::kTab);
  run.m.backend.Type("salem");
  run.m.backend.Press(keys::kEnter);
  run.m.backend.Type("or");  // full: on to the ZIP
  run.m.backend.Type("9a");
  run.m.backend.Press(keys::kRight);
  run.Start(grid::kPriorAddresses, cells);
  EXPECT_EQ(cells.At(0, 0, 0), "Elm st" + Blanks(21));
  EXPECT_EQ(cells.At(0, 0, 1), "Salem" + Blanks(15));
  EXPECT_EQ(cells.At(0, 0, 2), "OR");
  EXPECT_EQ(cells.At(0, 0, 3), "9a   ");
}

TEST(GridForm, AnEditEndedByAPageKeyIsStoredFirstAndPagesKeepTheirCells) {
  GridRun run;
  GridCells cells(grid::kRemovalList);
  run.m.backend.Type("first");
  run.m.backend.Press(keys::kPgDn);
  run.m.backend.Type("second");
  run.m.backend.Press(keys::kPgUp);
  run.m.backend.Press(keys::kPgUp);  // page 1 to page 3
  run.m.backend.Type("third");
  run.m.backend.Press(keys::kPgDn);  // page 3 to page 1
  run.Start(grid::kRemovalList, cells);
  EXPECT_EQ(run.drawn, (std::vector<int>{0, 1, 0, 2, 0}));
  EXPECT_EQ(cells.At(0, 0, 0), "First" + Blanks(10));
  EXPECT_EQ(cells.At(1, 0, 0), "Second" + Blanks(9));
  EXPECT_EQ(cells.At(2, 0, 0), "Third" + Blanks(10));
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 5, 11, "First" + Blanks(10), 14, 4));

  GridRun save;
  GridCells saved(grid::kRemovalList);
  save.m.backend.Type("acme");
  save.m.backend.Press(keys::kF1);
  save.Start(grid::kRemovalList, saved);
  EXPECT_EQ(save.end, GridEnd::kSave);
  EXPECT_EQ(saved.At(0, 0, 0), "Acme" + Blanks(11));
  EXPECT_FALSE(save.m.pc.screen.CursorVisible());
}

TEST(GridForm, LetterDateVariant) {
  // Its colours: the cursor cell in 4 on 7 when drawn, the edit and the cell
  // a move reaches in NormalColour.
  GridRun run;
  GridCells cells(grid::kLetterDate);
  run.Start(grid::kLetterDate, cells);
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 17, 36, Nuls(2), 4, 7));
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 17, 39, Nuls(2), 0, 11));

  GridRun typed;
  GridCells typed_cells(grid::kLetterDate);
  typed.m.backend.Type("0");
  typed.Start(grid::kLetterDate, typed_cells);
  EXPECT_TRUE(ShowsAt(typed.m.pc.screen, 17, 36, "0 ", 0, 7));

  GridRun moved;
  GridCells moved_cells(grid::kLetterDate);
  moved.m.backend.Type("01");  // full: on to the day
  moved.m.backend.Press(keys::kPgDn);
  moved.m.backend.Press(keys::kDown);
  moved.Start(grid::kLetterDate, moved_cells);
  EXPECT_TRUE(ShowsAt(moved.m.pc.screen, 17, 36, "01", 0, 11));
  EXPECT_TRUE(ShowsAt(moved.m.pc.screen, 17, 39, Nuls(2), 0, 7));
  EXPECT_EQ(moved.CursorColumn(), 39);
  EXPECT_FALSE(moved.end);

  // An opening M leaves, in either case; inside a cell it is typed.
  for (const char* script : {"M", "m", "1m"}) {
    GridRun leave;
    GridCells leave_cells(grid::kLetterDate);
    leave.m.backend.Type(script);
    leave.Start(grid::kLetterDate, leave_cells);
    if (std::string(script) == "1m") {
      EXPECT_FALSE(leave.end);
      EXPECT_EQ(leave_cells.At(0, 0, 0), "1m");
    } else {
      EXPECT_EQ(leave.end, GridEnd::kLeave) << script;
    }
  }

  // The grids type an opening M like any letter.
  GridRun grid_m;
  GridCells grid_cells(grid::kRemovalList);
  grid_m.m.backend.Type("m");
  grid_m.m.backend.Press(keys::kF1);
  grid_m.Start(grid::kRemovalList, grid_cells);
  EXPECT_EQ(grid_cells.At(0, 0, 0), "M" + Blanks(14));
}

TEST(GridForm, TablesAreDueByTheFirstEntryOfTheirPages) {
  struct Case {
    const char* name;
    const GridInstance* instance;
    int page, row, column;  // the one cell filled
    std::vector<bool> due;
  };
  const Case cases[] = {
      {"removal, page 1 row 2", &grid::kRemovalList, 0, 1, 0, {false}},
      {"removal, page 1 code #", &grid::kRemovalList, 0, 0, 1, {false}},
      {"removal, page 3 first", &grid::kRemovalList, 2, 0, 0, {true}},
      {"employment, add page first", &grid::kPriorEmployment, 1, 0, 0, {false, true}},
      {"employment, remove page row 2", &grid::kPriorEmployment, 0, 1, 0, {false, false}},
      {"inquiries, entry 2", &grid::kInquiries, 0, 0, 3, {false, false}},
      {"inquiries, entry 1", &grid::kInquiries, 0, 0, 0, {true, false}},
      {"public records, first", &grid::kInquiries, 1, 0, 0, {false, true}},
      {"dispute, other first", &grid::kDisputeBoth, 1, 0, 0, {false, true}},
  };
  for (const Case& c : cases) {
    GridCells cells(*c.instance);
    cells.At(c.page, c.row, c.column)[0] = ' ';  // blanks count as filled
    for (std::size_t t = 0; t < c.due.size(); ++t)
      EXPECT_EQ(common::IsTableDue(*c.instance, cells, static_cast<int>(t)), c.due[t]) << c.name << " table " << t;
  }
}

TEST(GridForm, InquiryEntriesRunAcrossEachRowBeforeGoingDown) {
  GridCells cells(grid::kInquiries);
  cells.At(0, 0, 0) = "ROW5 LEFT  ";
  cells.At(0, 0, 3) = "ROW5 RIGHT ";
  cells.At(0, 1, 0) = "ROW7 LEFT  ";
  cells.At(0, 1, 5) = "01/02/93";
  const std::vector<std::vector<std::string>> entries = cells.Entries(0);
  ASSERT_EQ(entries.size(), 12u);
  EXPECT_EQ(entries[0], (std::vector<std::string>{"ROW5 LEFT  ", Nuls(11), Nuls(8)}));
  EXPECT_EQ(entries[1], (std::vector<std::string>{"ROW5 RIGHT ", Nuls(11), Nuls(8)}));
  EXPECT_EQ(entries[2][0], "ROW7 LEFT  ");
  EXPECT_EQ(entries[3], (std::vector<std::string>{Nuls(11), Nuls(11), "01/02/93"}));
  EXPECT_EQ(cells.Entries(1).size(), 6u);
}

TEST(GridForm, WriteFragmentTableWritesFilledEntriesAtFullWidth) {
  const std::string_view headings[] = {"First heading", "Second heading"};
  const common::TableColumn columns[] = {{"COMPANY", 9}, {"CODE #", 26}, {"ACCOUNT #", 43}};
  const std::vector<std::vector<std::string>> entries = {
      {"ACME BANK      ", "C1" + Blanks(13), Nuls(26)},
      {Nuls(15), "SKIPPED        ", "SKIPPED" + Blanks(19)},
      {Blanks(15), Nuls(15), "12345" + Blanks(21)},
  };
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
  EXPECT_EQ(lines[6].size(), 68u);
}

TEST(GridForm, DueTablesOfAnInstanceInTheirOrder) {
  const std::string_view remove_heading[] = {"Please REMOVE the following EMPLOYER<S>:"};
  const std::string_view add_heading[] = {"Please ADD the following EMPLOYER<S>:"};
  const std::string_view titles[] = {"EMPLOYER", "CITY", "ST"};
  const common::GridTableTexts texts[] = {{remove_heading, titles}, {add_heading, titles}};
  GridCells cells(grid::kPriorEmployment);
  cells.At(1, 0, 0) = "ACME" + Blanks(26);
  cells.At(1, 2, 0) = "BETA" + Blanks(26);
  cells.At(1, 2, 2) = "NY";
  cells.At(0, 1, 0) = "NOT DUE" + Blanks(23);  // the remove page's first entry is empty
  std::vector<std::string> lines;
  common::AppendDueTables(lines, grid::kPriorEmployment, cells, texts);
  const std::vector<std::string> expected = {
      "",
      "    Please ADD the following EMPLOYER<S>:",
      Blanks(8) + "EMPLOYER" + Blanks(24) + "CITY" + Blanks(20) + "ST",
      Blanks(8) + "--------" + Blanks(24) + "----" + Blanks(20) + "--",
      Blanks(8) + "ACME" + Blanks(26) + "  " + Nuls(22) + "  " + Nuls(2),
      Blanks(8) + "BETA" + Blanks(26) + "  " + Nuls(22) + "  NY",
  };
  EXPECT_EQ(lines, expected);
}
