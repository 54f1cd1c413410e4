#include "common/grid_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

using common::CellVariant;
using common::GoToPage;
using common::GridCells;
using common::GridColumn;
using common::GridEnd;
using common::GridInstance;
using common::GridPage;
using common::kNoPageAction;
using common::kSavePage;
using platform::Key;
using testing_support::Blanks;
using testing_support::Machine;
using testing_support::Nuls;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

const std::string kNul(1, '\0');

// The engine's own small grid. Pages 1 and 2: three rows from row 5 of a
// 15-wide, a 4-wide, a 2-wide column in capitals and a 5-wide one. Page 3:
// two rows from row 6, each of two entries of three cells. Every page key
// does something else on every page.
constexpr GridColumn kWideColumns[] = {{11, 15}, {27, 4}, {32, 2, true}, {35, 5}};
constexpr GridColumn kPairColumns[] = {{7, 3}, {11, 3}, {15, 2}, {19, 3}, {23, 3}, {27, 2}};
constexpr GridPage kPages[] = {
    {kWideColumns, 3, 5, 1, "PAGE ONE", GoToPage(1), kNoPageAction, kSavePage},
    {kWideColumns, 3, 5, 1, "PAGE TWO", kSavePage, GoToPage(0), GoToPage(2)},
    {kPairColumns, 2, 6, 2, "", GoToPage(0), GoToPage(1), kNoPageAction},
};
constexpr GridInstance kGrid{kPages, CellVariant::kGrid};

// The letter date's variant: three 2-wide cells on row 17, F1 ends it.
constexpr GridColumn kDateColumns[] = {{36, 2}, {39, 2}, {42, 2}};
constexpr GridPage kDatePages[] = {{kDateColumns, 1, 17, 1, "", kNoPageAction, kNoPageAction, kSavePage}};
constexpr GridInstance kDate{kDatePages, CellVariant::kLetterDate};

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

}  // namespace

TEST(GridForm, PageKeysDoWhatThePageSays) {
  struct Case {
    const char* name;
    const GridInstance* instance;
    // Per page, separated by "|": what PgDn, PgUp and F1 do there: a page
    // number (from 0) drawn, "s" save, "." nothing.
    const char* page_keys;
  };
  const Case cases[] = {
      {"grid", &kGrid, "1.s|s02|01."},
      {"letter date", &kDate, "..s"},
  };
  const Key page_keys[] = {keys::kPgDn, keys::kPgUp, keys::kF1};
  for (const Case& c : cases) {
    const std::string table = c.page_keys;
    for (int page = 0; page < static_cast<int>(c.instance->pages.size()); ++page) {
      for (int k = 0; k < 3; ++k) {
        const char expected = table[static_cast<std::size_t>(page * 4 + k)];
        const std::string what = std::string(c.name) + " page " + std::to_string(page) + " key " + std::to_string(k);
        GridRun run;
        GridCells cells(*c.instance);
        run.m.backend.Press(page_keys[k]);
        run.Start(*c.instance, cells, page);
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
      GridCells cells(*c.instance);
      leave.m.backend.Press(keys::kF10);
      leave.Start(*c.instance, cells, page);
      EXPECT_EQ(leave.end, GridEnd::kLeave) << c.name;
    }
  }
}

// Where the text cursor stands after one move from the first cell.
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
      {"one entry a row", &kGrid, 0, 5, 11, 35, 27, 9, 4},
      {"two entries a row", &kGrid, 2, 6, 7, 27, 11, 8, 6},
      {"letter date", &kDate, 0, 17, 36, 42, 39, 17, 3},
  };
  for (const Case& c : cases) {
    const auto after = [&](std::vector<Key> presses) {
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
    // Right through every column of the row comes back to the first.
    EXPECT_EQ(after(std::vector<Key>(static_cast<std::size_t>(c.columns), keys::kRight)),
              std::pair(c.first_row, c.first_column))
        << c.name;
  }
}

TEST(GridForm, PageShowsLabelCellsAndCursorCell) {
  GridRun run;
  GridCells cells(kGrid);
  cells.At(1, 0, 0) = "ACME BANK      ";
  cells.At(1, 2, 3) = "ZZZZZ";
  run.m.backend.Press(keys::kPgDn);
  run.Start(kGrid, cells);
  const platform::TextScreen& s = run.m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 3, 35, "PAGE TWO", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 5, 11, "ACME BANK      ", 14, 4));  // the cursor cell
  EXPECT_TRUE(ShowsAt(s, 5, 27, Nuls(4), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 9, 35, "ZZZZZ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 7, 11, Nuls(15), 0, 11));
  EXPECT_TRUE(s.CursorVisible());

  // A page without a label leaves row 3 to the frame.
  GridRun unlabelled;
  GridCells unlabelled_cells(kGrid);
  unlabelled.Start(kGrid, unlabelled_cells, 2);
  EXPECT_TRUE(ShowsAt(unlabelled.m.pc.screen, 3, 35, Blanks(11), 7, 0));
  EXPECT_TRUE(ShowsAt(unlabelled.m.pc.screen, 6, 7, Nuls(3), 14, 4));
  EXPECT_TRUE(ShowsAt(unlabelled.m.pc.screen, 8, 27, Nuls(2), 0, 11));
}

TEST(GridForm, OpeningMoveAndPageKeysLeaveTheCellAsItWas) {
  const Key opening[] = {keys::kDown, keys::kUp,   keys::kLeft, keys::kRight, keys::kTab,
                         keys::kPgUp, keys::kPgDn, keys::kF1,   keys::kF10};
  for (Key key : opening) {
    GridRun run;
    GridCells cells(kGrid);
    cells.At(0, 0, 0) = "ACME BANK      ";
    run.m.backend.Press(key);
    run.Start(kGrid, cells);
    EXPECT_EQ(cells.At(0, 0, 0), "ACME BANK      ") << static_cast<int>(key.Scan());
  }
}

TEST(GridForm, TypingStoresTheOpeningKeyInCapitalsAndTheRestAsTyped) {
  GridRun run;
  GridCells cells(kGrid);
  run.m.backend.Type("abc");
  run.m.backend.Press(keys::kDown);
  run.Start(kGrid, cells);
  EXPECT_EQ(cells.At(0, 0, 0), "Abc" + Blanks(12));
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 5, 11, "Abc" + Blanks(12), 0, 11));  // left: shown as stored
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 7, 11, Nuls(15), 14, 4));
  EXPECT_EQ(std::pair(run.CursorRow(), run.CursorColumn()), std::pair(7, 11));
}

TEST(GridForm, EditShowsABlankCellInTheCursorColourWhileTyping) {
  GridRun run;
  GridCells cells(kGrid);
  cells.At(0, 0, 0) = "OLD CONTENT    ";
  run.m.backend.Type("xy");
  run.Start(kGrid, cells);
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 5, 11, "Xy" + Blanks(13), 14, 4));
  EXPECT_EQ(run.CursorColumn(), 13);
  EXPECT_EQ(cells.At(0, 0, 0), "OLD CONTENT    ");  // stored when the edit ends
}

TEST(GridForm, AFullCellMovesRightAndTheNextKeyOpensAgain) {
  GridRun run;
  GridCells cells(kGrid);
  run.m.backend.Type("abcdefghijklmno");  // 15: full
  run.m.backend.Type("pq");
  run.m.backend.Press(keys::kLeft);
  run.Start(kGrid, cells);
  EXPECT_EQ(cells.At(0, 0, 0), "Abcdefghijklmno");
  EXPECT_EQ(cells.At(0, 0, 1), "Pq" + Blanks(2));
  EXPECT_EQ(std::pair(run.CursorRow(), run.CursorColumn()), std::pair(5, 11));
}

TEST(GridForm, EnterBlanksTheCellAndMovesRight) {
  GridRun run;
  GridCells cells(kGrid);
  cells.At(0, 0, 0) = "ACME BANK      ";
  run.m.backend.Press(keys::kEnter);
  run.m.backend.Type("x");
  run.m.backend.Press(keys::kEnter);
  run.Start(kGrid, cells);
  EXPECT_EQ(cells.At(0, 0, 0), Blanks(15));
  EXPECT_EQ(cells.At(0, 0, 1), "X" + Blanks(3));
  EXPECT_EQ(run.CursorColumn(), 32);
}

TEST(GridForm, BackspaceOpensABlankEditAndRemovesOnlyWhatWasTyped) {
  const auto script = [](GridRun& run) {
    run.m.backend.Press(keys::kBackspace);  // opens the edit: the cell is blanked
    run.m.backend.Type("ab");
    for (int i = 0; i < 3; ++i) run.m.backend.Press(keys::kBackspace);  // the third finds nothing
    run.m.backend.Type("c");
  };
  GridRun run;
  GridCells cells(kGrid);
  cells.At(0, 0, 0) = "ACME BANK      ";
  script(run);
  run.Start(kGrid, cells);
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 5, 11, "c" + Blanks(14), 14, 4));
  EXPECT_EQ(run.CursorColumn(), 12);
  GridRun stored;
  GridCells stored_cells(kGrid);
  script(stored);
  stored.m.backend.Press(keys::kDown);
  stored.Start(kGrid, stored_cells);
  EXPECT_EQ(stored_cells.At(0, 0, 0), "c" + Blanks(14));
}

// An extended key that no grid acts on is typed as NUL and its scan code;
// with one place left it does not fit, and it types nothing there.
TEST(GridForm, OtherExtendedKeysAreTypedAsTwoCharactersWhenTheyFit) {
  GridRun run;
  GridCells cells(kGrid);
  run.m.backend.Press(keys::kHome);
  run.m.backend.Type("a");
  run.m.backend.Press(keys::kDel);
  run.m.backend.Press(keys::kEnter);
  run.Start(kGrid, cells);
  EXPECT_EQ(cells.At(0, 0, 0), kNul + "Ga" + kNul + "S" + Blanks(10));

  GridRun full;
  GridCells state(kGrid);
  full.m.backend.Press(keys::kRight);
  full.m.backend.Press(keys::kRight);  // the 2-wide cell in capitals
  full.m.backend.Type("n");
  full.m.backend.Press(keys::FunctionKey(2));
  full.m.backend.Type("y");
  full.Start(kGrid, state);
  EXPECT_EQ(state.At(0, 0, 2), "NY");
  EXPECT_EQ(std::pair(full.CursorRow(), full.CursorColumn()), std::pair(5, 35));  // the full cell moved right

  GridRun opening;
  GridCells date(kDate);
  opening.m.backend.Press(keys::kEnd);  // fills the 2-wide cell
  opening.Start(kDate, date);
  EXPECT_EQ(date.At(0, 0, 0), kNul + "O");
  EXPECT_EQ(opening.CursorColumn(), 39);
}

TEST(GridForm, ControlCharactersNeitherOpenNorReachACell) {
  GridRun run;
  GridCells cells(kGrid);
  cells.At(0, 0, 0) = "ACME BANK      ";
  const Key controls[] = {Key::Char(1), Key::Char(10), Key::Char(27), Key::Char(31), Key::Char(127)};
  for (Key key : controls) run.m.backend.Press(key);  // no edit opens
  run.m.backend.Press(keys::kRight);
  run.m.backend.Type("a");
  for (Key key : controls) run.m.backend.Press(key);  // nothing typed
  run.m.backend.Type("b");
  run.m.backend.Press(keys::kEnter);
  run.Start(kGrid, cells);
  EXPECT_EQ(cells.At(0, 0, 0), "ACME BANK      ");
  EXPECT_EQ(cells.At(0, 0, 1), "Ab" + Blanks(2));
}

TEST(GridForm, CapitalColumnsStoreTheWholeValueInCapitals) {
  GridRun run;
  GridCells cells(kGrid);
  run.m.backend.Type("elm st");
  run.m.backend.Press(keys::kTab);
  run.m.backend.Type("sa");
  run.m.backend.Press(keys::kEnter);
  run.m.backend.Type("or");  // full: on to the last column
  run.m.backend.Type("9a");
  run.m.backend.Press(keys::kRight);
  run.Start(kGrid, cells);
  EXPECT_EQ(cells.At(0, 0, 0), "Elm st" + Blanks(9));
  EXPECT_EQ(cells.At(0, 0, 1), "Sa" + Blanks(2));
  EXPECT_EQ(cells.At(0, 0, 2), "OR");
  EXPECT_EQ(cells.At(0, 0, 3), "9a   ");
}

TEST(GridForm, AnEditEndedByAPageKeyIsStoredFirstAndPagesKeepTheirCells) {
  GridRun run;
  GridCells cells(kGrid);
  run.m.backend.Type("first");
  run.m.backend.Press(keys::kPgDn);  // page 1 to page 2
  run.m.backend.Type("second");
  run.m.backend.Press(keys::kF1);  // page 2 to page 3
  run.m.backend.Type("th");
  run.m.backend.Press(keys::kPgDn);  // page 3 to page 1
  run.Start(kGrid, cells);
  EXPECT_EQ(run.drawn, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(cells.At(0, 0, 0), "First" + Blanks(10));
  EXPECT_EQ(cells.At(1, 0, 0), "Second" + Blanks(9));
  EXPECT_EQ(cells.At(2, 0, 0), "Th ");
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 5, 11, "First" + Blanks(10), 14, 4));

  GridRun save;
  GridCells saved(kGrid);
  save.m.backend.Type("acme");
  save.m.backend.Press(keys::kF1);
  save.Start(kGrid, saved);
  EXPECT_EQ(save.end, GridEnd::kSave);
  EXPECT_EQ(saved.At(0, 0, 0), "Acme" + Blanks(11));
  EXPECT_FALSE(save.m.pc.screen.CursorVisible());
}

TEST(GridForm, LetterDateVariant) {
  // Its colours: the cursor cell in 4 on 7 when drawn, the edit and the cell
  // a move reaches in NormalColour.
  GridRun run;
  GridCells cells(kDate);
  run.Start(kDate, cells);
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 17, 36, Nuls(2), 4, 7));
  EXPECT_TRUE(ShowsAt(run.m.pc.screen, 17, 39, Nuls(2), 0, 11));

  GridRun typed;
  GridCells typed_cells(kDate);
  typed.m.backend.Type("0");
  typed.Start(kDate, typed_cells);
  EXPECT_TRUE(ShowsAt(typed.m.pc.screen, 17, 36, "0 ", 0, 7));

  GridRun moved;
  GridCells moved_cells(kDate);
  moved.m.backend.Type("01");  // full: on to the day
  moved.m.backend.Press(keys::kPgDn);
  moved.m.backend.Press(keys::kDown);
  moved.Start(kDate, moved_cells);
  EXPECT_TRUE(ShowsAt(moved.m.pc.screen, 17, 36, "01", 0, 11));
  EXPECT_TRUE(ShowsAt(moved.m.pc.screen, 17, 39, Nuls(2), 0, 7));
  EXPECT_EQ(moved.CursorColumn(), 39);
  EXPECT_FALSE(moved.end);

  // An opening M leaves, in either case; inside a cell it is typed.
  for (const char* script : {"M", "m", "1m"}) {
    GridRun leave;
    GridCells leave_cells(kDate);
    leave.m.backend.Type(script);
    leave.Start(kDate, leave_cells);
    if (std::string(script) == "1m") {
      EXPECT_FALSE(leave.end);
      EXPECT_EQ(leave_cells.At(0, 0, 0), "1m");
    } else {
      EXPECT_EQ(leave.end, GridEnd::kLeave) << script;
    }
  }

  // The grids type an opening M like any letter.
  GridRun grid_m;
  GridCells grid_cells(kGrid);
  grid_m.m.backend.Type("m");
  grid_m.m.backend.Press(keys::kF1);
  grid_m.Start(kGrid, grid_cells);
  EXPECT_EQ(grid_cells.At(0, 0, 0), "M" + Blanks(14));
}

TEST(GridForm, EntriesOfTwoOnARowRunAcrossItBeforeGoingDown) {
  GridCells cells(kGrid);
  cells.At(2, 0, 0) = "R6L";
  cells.At(2, 0, 3) = "R6R";
  cells.At(2, 1, 0) = "R8L";
  cells.At(2, 1, 5) = "93";
  const std::vector<std::vector<std::string>> entries = cells.Entries(2);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], (std::vector<std::string>{"R6L", Nuls(3), Nuls(2)}));
  EXPECT_EQ(entries[1], (std::vector<std::string>{"R6R", Nuls(3), Nuls(2)}));
  EXPECT_EQ(entries[2][0], "R8L");
  EXPECT_EQ(entries[3], (std::vector<std::string>{Nuls(3), Nuls(3), "93"}));
  EXPECT_EQ(cells.Entries(0).size(), 3u);
}
