/*
 * Runs the removal list editor on a scripted machine and checks its screen, its cursor and the
 * fragment file it writes. A run on the grid needs AGENCY.DAT written first, then Down and Enter
 * to pick the second agency, and after them the keys under test, all queued before the editor
 * starts. F1 saves the three pages as one table and F10 leaves without saving; both make the run
 * return true. When the keys run out first it returns false and the screen stays for the checks.
 */
#include <gtest/gtest.h>

#include "main/sections.h"
#include "platform/cp437.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::AgencyFileBytes;
using testing_support::Blanks;
using testing_support::Machine;
using testing_support::MakeAgency;
using testing_support::Nuls;
using testing_support::ShowsAt;
using testing_support::TextFileBytes;
namespace keys = platform::keys;
namespace cp437 = platform::cp437;

namespace {

// The file of the second agency in AGENCY.DAT: five letters of its name, then its place, 2.
const std::string kFragment = "EQUIF2R.cor";

// The headings stand over the cells of an entry: after 8 blanks, COMPANY and 10 blanks take 17
// columns, as do a 15-column cell and the 2 blanks after it.
const std::vector<std::string> kTableHead = {
    "",
    "    Please REMOVE the following CREDIT ACCOUNTS<S>:",
    Blanks(8) + "COMPANY" + Blanks(10) + "CODE #" + Blanks(11) + "ACCOUNT #",
    Blanks(8) + "-------" + Blanks(10) + "------" + Blanks(11) + "---------",
};

// Nothing is padded here: callers pass 15, 15 and 26 characters, with NULs for a cell left
// untouched and blanks filling up a typed one.
std::string EntryLine(const std::string& company, const std::string& code, const std::string& account) {
  return Blanks(8) + company + "  " + code + "  " + account;
}

void WriteAgencies(Machine& m) {
  m.WriteFile("AGENCY.DAT",
              AgencyFileBytes({MakeAgency({"TRANS UNION CORP"}), MakeAgency({"EQUIFAX INFORMATION SERVICES"})}));
}

// A machine of its own with the agencies, the second picked, then the keys.
bool RunOnGrid(Machine& m, const std::vector<Key>& keys) {
  WriteAgencies(m);
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);
  for (Key key : keys) m.backend.Press(key);
  return m.Run([&] { clarmain::EditRemovalList(m.pc); });
}

class RemovalListTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteAgencies(m); }

  // Picks the second agency, then runs the keys on the grid.
  bool Run(const std::function<void()>& keys_on_grid) {
    m.backend.Press(keys::kDown);
    m.backend.Press(keys::kEnter);
    keys_on_grid();
    return m.Run([&] { clarmain::EditRemovalList(m.pc); });
  }

  void Type(std::string_view text, Key then) {
    m.backend.Type(text);
    m.backend.Press(then);
  }

  Machine m;
};

}  // namespace

TEST_F(RemovalListTest, ScreenOfTheFirstPage) {
  EXPECT_FALSE(Run([] {}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 1, 12, "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT CORRECTIONS", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 16, "<", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 17, "PGUP", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 23, std::string(1, cp437::kSmallSquare), 7, 1));
  EXPECT_EQ(m.Text(2, 16, 48), "<PGUP> \xFE <PGDN> \xFE <ARROWS> \xFE <F10> Previous Menu");
  EXPECT_TRUE(ShowsAt(s, 2, 46, "F10", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 3, 1, Blanks(34), 0, 7));
  EXPECT_TRUE(ShowsAt(s, 3, 35, "PAGE 1 of 3", 1, 7));
  // The box with its captions in the top edge.
  const std::string top = m.Text(4, 8, 64);
  EXPECT_EQ(top.substr(0, 2), std::string(" ") + cp437::kDoubleTopLeft);
  EXPECT_EQ(top.substr(62, 2), std::string(1, cp437::kDoubleTopRight) + " ");
  // The edge pieces are written in octal because a hex escape would run on into the C or A that
  // follows, both hex digits.
  EXPECT_TRUE(ShowsAt(s, 4, 14, "\265Company\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 30, "\265Code #\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 47, "\265Account Number\xC6", 7, 1));
  EXPECT_EQ(m.Text(18, 9, 1), std::string(1, cp437::kDoubleBottomLeft));
  EXPECT_TRUE(ShowsAt(s, 6, 10, Blanks(60), 7, 1));
  // The prompt box and its two lines.
  EXPECT_TRUE(ShowsAt(s, 20, 12, "Enter the names of any ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 35, "CREDIT ACCOUNTS", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 50, " you want ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 60, "REMOVED", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 21, 28, "from your Credit Report", 0, 3));
  EXPECT_EQ(m.Text(22, 18, 20), "Fill Top Field First");
  // Seven rows of cells, the first company cell as the cursor cell.
  EXPECT_TRUE(ShowsAt(s, 5, 11, Nuls(15), 14, 4));
  // Cells are on every second row, 5 to 17, which makes seven entries a page. Row 5's company cell
  // was checked above in the cursor colours.
  for (int row = 5; row <= 17; row += 2) {
    if (row > 5) {
      EXPECT_TRUE(ShowsAt(s, row, 11, Nuls(15), 0, 11)) << row;
    }
    EXPECT_TRUE(ShowsAt(s, row, 27, Nuls(15), 0, 11)) << row;
    EXPECT_TRUE(ShowsAt(s, row, 43, Nuls(26), 0, 11)) << row;
  }
  EXPECT_TRUE(ShowsAt(s, 19, 1, Blanks(7), 0, 7));
  EXPECT_EQ(std::pair(s.CursorRow(), s.CursorColumn()), std::pair(5, 11));
}

// The first letter typed in a cell becomes a capital and the rest stays: page THREE is saved as
// Page THREE. Entries left without a company drop out, so the table closes up, and the page breaks
// leave no trace in it.
TEST_F(RemovalListTest, SavedListIsOneTableOverAllThreePages) {
  EXPECT_TRUE(Run([this] {
    Type("first bank", keys::kTab);
    Type("x1", keys::kTab);
    Type("1234-5678", keys::kEnter);  // back to the company cell
    m.backend.Press(keys::kDown);
    Type("skipped", keys::kUp);  // entry 2 typed, then replaced by Enter below
    m.backend.Press(keys::kDown);
    m.backend.Press(keys::kEnter);   // entry 2: blanks, still a filled entry
    m.backend.Press(keys::kDown);    // column 2 of entry 3
    Type("code only", keys::kDown);  // entry 3 has no company: left out
    m.backend.Press(keys::kLeft);
    Type("fourth", keys::kPgDn);
    Type("page two", keys::kPgDn);
    Type("page THREE", keys::kF1);
  }));
  std::vector<std::string> expected = kTableHead;
  expected.push_back(EntryLine("First bank     ", "X1" + Blanks(13), "1234-5678" + Blanks(17)));
  expected.push_back(EntryLine(Blanks(15), Nuls(15), Nuls(26)));
  expected.push_back(EntryLine("Fourth" + Blanks(9), Nuls(15), Nuls(26)));
  expected.push_back(EntryLine("Page two" + Blanks(7), Nuls(15), Nuls(26)));
  expected.push_back(EntryLine("Page THREE" + Blanks(5), Nuls(15), Nuls(26)));
  EXPECT_EQ(m.ReadFile(kFragment), TextFileBytes(expected));
  EXPECT_EQ(expected[4].size(), 68u);
}

// The company at the top of a page decides whether a table is written. Here page 1's top is empty
// but page 2's is filled, so the table is written, and it takes in the entry below page 1's empty
// top as well.
TEST_F(RemovalListTest, ALaterPageMakesTheListDueWithEveryFilledEntry) {
  m.WriteFile(kFragment, "an earlier list\r\n");
  EXPECT_TRUE(Run([this] {
    m.backend.Press(keys::kDown);
    Type("below the top", keys::kPgDn);
    Type("second page", keys::kF1);
  }));
  std::vector<std::string> expected = kTableHead;
  expected.push_back(EntryLine("Below the top  ", Nuls(15), Nuls(26)));
  expected.push_back(EntryLine("Second page    ", Nuls(15), Nuls(26)));
  EXPECT_EQ(m.ReadFile(kFragment), TextFileBytes(expected));
}

// With no page's top company filled, neither a company lower down nor a code is enough. The
// earlier list is replaced by an empty file, not kept or deleted.
TEST_F(RemovalListTest, NoFirstCompanyFilledLeavesAnEmptyPiece) {
  m.WriteFile(kFragment, "an earlier list\r\n");
  EXPECT_TRUE(Run([this] {
    m.backend.Press(keys::kDown);
    Type("not the top", keys::kRight);
    m.backend.Press(keys::kUp);
    Type("code", keys::kPgDn);  // page 2's first code cell only
    m.backend.Press(keys::kF1);
  }));
  EXPECT_TRUE(m.FileExists(kFragment));
  EXPECT_EQ(m.ReadFile(kFragment), "");
}

TEST_F(RemovalListTest, LeavingKeepsAnEarlierPieceAndNoAgencyShowsNothing) {
  m.WriteFile(kFragment, "an earlier list\r\n");
  EXPECT_TRUE(Run([this] {
    // Every page has its top company filled, so F1 would write a table here; F10 leaves the old
    // file as it was.
    Type("typed", keys::kPgDn);
    Type("on every", keys::kPgDn);
    Type("page", keys::kF10);
  }));
  EXPECT_EQ(m.ReadFile(kFragment), "an earlier list\r\n");

  // One agency and an m instead of a pick: the editor returns from the agency list, with no file
  // for that agency.
  Machine none;
  none.WriteFile("AGENCY.DAT", AgencyFileBytes({MakeAgency({"TRANS UNION CORP"})}));
  none.backend.Type("m");
  EXPECT_TRUE(none.Run([&] { clarmain::EditRemovalList(none.pc); }));
  EXPECT_FALSE(none.FileExists("TRANS1R.cor"));
  EXPECT_NE(none.Text(1, 12, 55), "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT CORRECTIONS");
}

// The pages turn both ways round, F1 saves on each, and the cursor wraps on
// its row and its column.
TEST(RemovalList, PageKeysAndMoves) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string label;
    int row, column;
  };
  // Cells start at columns 11, 27 and 43 and on rows 5 to 17, so Left from column 11 goes to 43
  // and Up from row 5 to 17.
  const Case cases[] = {
      {"PgUp from page 1", {keys::kPgUp}, "PAGE 3 of 3", 5, 11},
      {"PgUp from page 3", {keys::kPgUp, keys::kPgUp}, "PAGE 2 of 3", 5, 11},
      {"PgDn from page 3", {keys::kPgUp, keys::kPgDn}, "PAGE 1 of 3", 5, 11},
      {"PgDn from page 2", {keys::kPgDn, keys::kPgDn}, "PAGE 3 of 3", 5, 11},
      {"Left from the company", {keys::kLeft}, "PAGE 1 of 3", 5, 43},
      {"Right and Tab", {keys::kRight, keys::kTab}, "PAGE 1 of 3", 5, 43},
      {"Right round the row", {keys::kRight, keys::kRight, keys::kRight}, "PAGE 1 of 3", 5, 11},
      {"Up from the first row", {keys::kUp}, "PAGE 1 of 3", 17, 11},
      {"Up and Down", {keys::kUp, keys::kDown}, "PAGE 1 of 3", 5, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    EXPECT_FALSE(RunOnGrid(m, c.keys));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 3, 35, c.label, 1, 7));
    EXPECT_EQ(std::pair(m.pc.screen.CursorRow(), m.pc.screen.CursorColumn()), std::pair(c.row, c.column));
  }
  const std::vector<Key> to_pages[] = {{}, {keys::kPgDn}, {keys::kPgUp}};  // pages 1, 2 and 3
  for (const std::vector<Key>& to_page : to_pages) {
    SCOPED_TRACE(to_page.empty() ? "page 1" : to_page[0] == keys::kPgDn ? "page 2" : "page 3");
    std::vector<Key> script = to_page;
    script.push_back(keys::kF1);
    Machine m;
    EXPECT_TRUE(RunOnGrid(m, script));
    // Nothing was typed, yet F1 still creates the file.
    EXPECT_TRUE(m.FileExists(kFragment));
  }
}
