/*
 * Drives clarmain::EditDisputeForm through its whole course: choosing an agency, answering the
 * scope question, filling one or both grids, then viewing, printing or deleting the letter. Keys
 * are queued before the run, which ends when the function returns or finds no key left; tests that
 * inspect a screen use the second ending on purpose. Letters are compared with ExpectedLetter
 * wrapped around table rows, where an untouched cell is NUL bytes and a visited one is padded with
 * blanks. The later tests without the fixture run a fresh Machine for each case of a table.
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

// Five letters of the agency's name, its place in AGENCY.DAT and a D. The checklist below carries
// no place number.
const std::string kLetterFile = "EXPER1D.cor";
const std::string kChecklistFile = "EXPERdat.dat";

// The letter around its tables, as it must stand in the file.
std::vector<std::string> ExpectedLetter(const std::vector<std::string>& tables) {
  // The sender's lines are centred: a text of n characters starts in column 40 - n/2. The line
  // just before the tables is four blanks and not empty, and the comparison is exact.
  std::vector<std::string> lines = {
      "",
      "",
      "",
      Blanks(30) + "JOHN Q. PUBLIC, JR",
      Blanks(34) + "12 MAIN ST",
      Blanks(29) + "SPRINGFIELD, IL 62701",
      "",
      "    Social Security #: 123-45-6789",
      "    Date Of Birth: 07/04/61",
      "",
      "    EXPERIAN CORP",
      "    Attn: Consumer Affairs",
      "    PO BOX 2002",
      "    ALLEN, TX 75013-0036",
      "    01-02-2027",
      "",
      "    Sirs:",
      "",
      "         I am DISPUTING the following items which still appear on my Credit",
      "    Report after your investigation. These items are erroneous and very",
      "    damaging to my credit profile. I am, therefore, formally requesting,",
      "    in accordance with the \"Fair Credit Reporting Act\", Section 611 and",
      "    Section 609, Subsection A, that you re-investigate all of the items listed",
      "    below, and forward to me the name and addresses of the individuals that",
      "    verified this information.",
      "    ",
  };
  lines.insert(lines.end(), tables.begin(), tables.end());
  const std::vector<std::string> close = {
      "",
      "    Please send me an updated copy of my Credit Report, along with a copy",
      "    a copy of your report once your investigation is complete. Thank you",
      "    prompt attention in this matter.",
      "",
      "    Sincerely,",
      "",
      "",
      "",
      "    JOHN Q. PUBLIC, JR",
  };
  lines.insert(lines.end(), close.begin(), close.end());
  return lines;
}

// The headings stand over the cells of a row: 8 blanks, 15 for the company, 2 blanks, 15 for the
// code, 2 blanks, 26 for the account number. The code thus starts at offset 25 = 8 + 7 + 10 and
// the account number at 42 = 25 + 6 + 11.
const std::vector<std::string> kAccountHead = {
    "",
    "    The following CREDIT ACCOUNTS contain erroneous information.",
    "    Please re-investigate and remove them:",
    Blanks(8) + "COMPANY" + Blanks(10) + "CODE #" + Blanks(11) + "ACCOUNT #",
    Blanks(8) + "-------" + Blanks(10) + "------" + Blanks(11) + "---------",
};
// Here the cells are 20 and 47 wide, so the description starts at offset 30 = 8 + 20 + 2, the same
// as 8 + 12 + 10 in the heading.
const std::vector<std::string> kOtherInfoHead = {
    "",
    "    The following PUBLIC RECORDS & OTHER INFORMATION appearing on my Credit",
    "    Report are erroneous. Please re-investigate and remove them:",
    Blanks(8) + "TYPE OF ITEM" + Blanks(10) + "DESCRIPTION",
    Blanks(8) + "------------" + Blanks(10) + "-----------",
};

class DisputeFormTest : public ::testing::Test {
 protected:
  // A single agency, so Enter alone chooses it and its files get place number 1.
  void SetUp() override {
    m.WriteFile("AGENCY.DAT",
                AgencyFileBytes({MakeAgency({"EXPERIAN CORP", "PO BOX 2002", "ALLEN", "TX", "75013", "0036"})}));
    m.WriteFile("PERSONAL.DAT", testing_support::MakePerson(testing_support::kJohnPublic.person).Bytes());
  }

  // Picks the agency, answers the scope question, then the grid keys.
  bool Run(char scope, const std::function<void()>& keys_after) {
    m.backend.Press(keys::kEnter);
    // A scope of 0 types nothing and leaves the run waiting at the question.
    if (scope != 0) m.backend.Type(std::string(1, scope));
    // The callback only queues keys. It has to come after the agency and the scope, since keys are
    // read in the order they were queued, and before the run, which cannot be fed once started.
    keys_after();
    return m.Run([&] { clarmain::EditDisputeForm(m.pc); });
  }

  // Fills the current cell, then presses the key that leaves it or the grid.
  void Type(std::string_view text, Key then) {
    m.backend.Type(text);
    m.backend.Press(then);
  }

  Machine m;
};

}  // namespace

TEST_F(DisputeFormTest, TitleStripAndScopeQuestion) {
  EXPECT_FALSE(Run(0, [] {}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 1, 14, "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT DISPUTES", 7, 1));
  // The squares are byte FE of code page 437. The first follows the seven characters that start in
  // column 16, so it stands in column 23, where the next check looks for its colours.
  EXPECT_EQ(m.Text(2, 16, 48), "<PGUP> \xFE <PGDN> \xFE <ARROWS> \xFE <F10> Previous Menu");
  EXPECT_TRUE(ShowsAt(s, 2, 23, std::string(1, cp437::kSmallSquare), 7, 1));
  EXPECT_TRUE(ShowsAt(s, 14, 1, Blanks(80), 0, 7));
  // The braces make a string of these two characters. The question is checked in runs because its
  // colours change: the letters that answer it, C, O and B, are in colour 4, the words around them
  // in 0 or 15.
  const std::string separator{cp437::kSmallSquare, ' '};
  EXPECT_TRUE(ShowsAt(s, 15, 7, "Are you ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 15, "DISPUTING ", 15, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 25, "<", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 26, "C", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 27, ">redit Accounts ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 43, separator, 8, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 46, "O", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 47, ">ther Information ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 65, separator, 8, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 68, "B", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 69, ">oth", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 73, Blanks(8), 0, 7));

  // Other keys are passed over without a sound; F10 leaves.
  Machine again;
  // A second machine, because the first has used up its keys and stopped at the question. It gets
  // the agency file alone.
  again.WriteFile("AGENCY.DAT", m.ReadFile("AGENCY.DAT"));
  again.backend.Press(keys::kEnter);
  again.backend.Type("x");
  again.backend.Press(keys::kEnter);
  again.backend.Press(keys::kF10);
  EXPECT_TRUE(again.Run([&] { clarmain::EditDisputeForm(again.pc); }));
  EXPECT_TRUE(again.backend.Tones().empty());
  EXPECT_FALSE(again.FileExists(kLetterFile));
}

TEST_F(DisputeFormTest, AccountGridScreen) {
  EXPECT_FALSE(Run('c', [] {}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 3, 1, Blanks(80), 0, 7));
  // The frame runs from row 4, column 9 to row 18, column 70. Inside are 13 rows, 5 to 17, with
  // cells at columns 11, 27 and 43.
  EXPECT_EQ(m.Text(4, 9, 1), std::string(1, cp437::kDoubleTopLeft));
  EXPECT_EQ(m.Text(18, 70, 1), std::string(1, cp437::kDoubleBottomRight));
  // The first byte is written in octal because a hex escape takes in every hex digit after it and
  // would swallow the C of Company. The same holds before Code, Account and Description.
  EXPECT_TRUE(ShowsAt(s, 4, 14, "\265Company\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 30, "\265Code #\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 47, "\265Account Number\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 20, 14, "Enter the ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 24, "CREDIT ACCOUNTS", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 39, " you are ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 48, "DISPUTING", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 57, " AFTER ", 15, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 64, "the", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 21, 25, "Credit Agency's Investigation", 0, 3));
  // The current cell shows in 14 on 4 and the others in 0 on 11. Cells nobody has entered hold NUL
  // bytes, not blanks.
  EXPECT_TRUE(ShowsAt(s, 5, 11, Nuls(15), 14, 4));
  EXPECT_TRUE(ShowsAt(s, 17, 43, Nuls(26), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 15, 1, Blanks(7), 0, 7));  // the scope question is gone
}

TEST_F(DisputeFormTest, OtherInformationGridScreen) {
  EXPECT_FALSE(Run('o', [] {}));
  const platform::TextScreen& s = m.pc.screen;
  // Two columns are read at each corner, so the blank outside the frame is checked as well. The
  // frame spans columns 5 to 76 and rows 4 to 16, which leaves 11 rows, 5 to 15.
  EXPECT_EQ(m.Text(4, 4, 2), std::string(" ") + cp437::kDoubleTopLeft);
  EXPECT_EQ(m.Text(16, 76, 2), std::string(1, cp437::kDoubleBottomRight) + " ");
  // A hex escape works here, since T is not a hex digit.
  EXPECT_TRUE(ShowsAt(s, 4, 6, "\xB5Type of Information\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 43, "\265Description\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 17, 34, "BE SPECIFIC!", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 18, 20, "Include any REFERENCE NUMBERS or CODES", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 20, 10, "Enter ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 16, "JUDGEMENTS, BANKRUPTCYS, COLLECTIONS, ", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 54, "& any other Info", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 21, 12, "you are ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 21, 20, "DISPUTING", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 21, 29, " AFTER", 15, 3));
  EXPECT_TRUE(ShowsAt(s, 21, 35, " the Credit Agency's Investigation", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 5, 7, Nuls(20), 14, 4));
  EXPECT_TRUE(ShowsAt(s, 15, 28, Nuls(47), 0, 11));
  EXPECT_EQ(std::pair(s.CursorRow(), s.CursorColumn()), std::pair(5, 7));
}

// B: accounts first, on to the other grid, back with PgUp and on again,
// every value kept; the letter carries both tables.
TEST_F(DisputeFormTest, BothGridsMakeOneLetterAndAPrintStampsStepThree) {
  // Three dates of ten bytes, the second unset. The third already has a value, so the test shows
  // that a print replaces it and leaves the first two alone.
  m.WriteFile(kChecklistFile, "01-01-2026" + std::string(10, '\0') + "03-03-2026");
  EXPECT_TRUE(Run('B', [this] {
    Type("acme bank", keys::kTab);
    Type("c1", keys::kTab);
    Type("55-1", keys::kEnter);
    // Moves down past rows that stay empty. The letter must close the gap and list the two filled
    // rows one after the other.
    for (int i = 0; i < 3; ++i) m.backend.Press(keys::kDown);
    Type("fourth co", keys::kPgDn);  // on to the other grid
    Type("judgement", keys::kTab);
    Type("case 123", keys::kPgUp);  // back: the accounts as typed
    m.backend.Press(keys::kF1);     // and on again
    m.backend.Press(keys::kDown);
    m.backend.Press(keys::kEnter);  // a row of blanks, whose description stays NUL
    // F1 on the second grid of scope B saves and opens the viewer; on the first it only moved on.
    m.backend.Press(keys::kF1);
    m.backend.Type("P");  // print, then no other copy
    m.backend.Type("N");
  }));
  std::vector<std::string> tables = kAccountHead;
  // Typed text gets a capital first letter, and a cell left after typing is padded to its width: 9
  // + 6 = 15 for the company, 2 + 13 = 15 for the code, 4 + 22 = 26 for the account number.
  tables.push_back(Blanks(8) + "Acme bank" + Blanks(6) + "  C1" + Blanks(13) + "  55-1" + Blanks(22));
  // The code and account number were never entered, so their NUL bytes go into the letter
  // unchanged.
  tables.push_back(Blanks(8) + "Fourth co" + Blanks(6) + "  " + Nuls(15) + "  " + Nuls(26));
  tables.insert(tables.end(), kOtherInfoHead.begin(), kOtherInfoHead.end());
  tables.push_back(Blanks(8) + "Judgement" + Blanks(11) + "  Case 123" + Blanks(39));
  // A first cell of blanks counts as filled, so this row is listed although it shows nothing.
  tables.push_back(Blanks(8) + Blanks(20) + "  " + Nuls(47));
  EXPECT_EQ(m.ReadFile(kLetterFile), TextFileBytes(ExpectedLetter(tables)));
  ASSERT_EQ(m.backend.PrintJobs().size(), 1u);
  // The print stamps the last ten bytes with the date of the run; the unset step two stays NUL.
  EXPECT_EQ(m.ReadFile(kChecklistFile), "01-01-2026" + std::string(10, '\0') + "01-02-2027");
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
}

TEST_F(DisputeFormTest, GridsKeepTheirValuesBetweenScreens) {
  // Scope O opens on the second grid, yet both grids are reachable and both hold their text. The
  // run ends waiting on the second grid.
  EXPECT_FALSE(Run('o', [this] {
    Type("lien", keys::kPgUp);  // PgUp goes back to the account grid whatever the scope
    Type("acme", keys::kPgDn);
  }));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 5, 7, "Lien" + Blanks(16), 14, 4));
  // This hint belongs to the other-information screen, so it tells which grid PgDn led to.
  EXPECT_EQ(m.Text(17, 34, 12), "BE SPECIFIC!");
}

// C: only the account grid, PgDn saves like F1, and the letter has no
// other-information section.
TEST_F(DisputeFormTest, CreditAccountsOnlySavesOnPgDn) {
  EXPECT_TRUE(Run('c', [this] {
    m.backend.Press(keys::kEnter);  // the first company holds blanks: filled
    // Enter has already moved on to the code, so Right reaches the account number and the code
    // stays NUL.
    m.backend.Press(keys::kRight);
    Type("x", keys::kPgDn);
    m.backend.Press(keys::kDel);  // Del in the viewer deletes the letter
  }));
  // Deleting in the viewer removes the letter just written, and with no print there is no
  // checklist either.
  EXPECT_FALSE(m.FileExists(kLetterFile));
  EXPECT_FALSE(m.FileExists(kChecklistFile));
  ASSERT_TRUE(m.backend.PrintJobs().empty());

  // The same keys once more, but with M at the end, so the letter can be read back.
  Machine kept;
  kept.WriteFile("AGENCY.DAT", m.ReadFile("AGENCY.DAT"));
  kept.backend.Press(keys::kEnter);
  kept.backend.Type("c");
  kept.backend.Press(keys::kEnter);
  kept.backend.Press(keys::kRight);
  kept.backend.Type("x");
  kept.backend.Press(keys::kPgDn);
  kept.backend.Type("M");  // closing the viewer keeps the letter
  EXPECT_TRUE(kept.Run([&] { clarmain::EditDisputeForm(kept.pc); }));
  std::vector<std::string> tables = kAccountHead;
  // Blanks in the company from Enter, NUL in the code that was passed over, and X with 25 blanks
  // to make 26.
  tables.push_back(Blanks(8) + Blanks(15) + "  " + Nuls(15) + "  X" + Blanks(25));
  // No PERSONAL.DAT: the sender's fields are NUL bytes.
  const std::vector<std::string> letter = ExpectedLetter(tables);
  const std::vector<std::string> stored = testing_support::TextFileLines(kept.ReadFile(kLetterFile));
  // Stops here if the counts differ, because the ranges below are taken by position.
  ASSERT_EQ(stored.size(), letter.size());
  EXPECT_EQ(std::vector<std::string>(stored.begin() + 18, stored.end() - 1),
            std::vector<std::string>(letter.begin() + 18, letter.end() - 1));
  // The dashes are fixed text and stay between the empty parts.
  EXPECT_EQ(stored[7], "    Social Security #: " + Nuls(3) + "-" + Nuls(2) + "-" + Nuls(4));
  EXPECT_FALSE(kept.FileExists(kChecklistFile));
}

TEST_F(DisputeFormTest, NothingInEitherFirstRowWritesNothing) {
  // An older letter that must survive, since a form without data may not overwrite it.
  m.WriteFile(kLetterFile, "an earlier letter\r\n");
  // Only the first row decides whether a grid has data: text in the second row of both still
  // counts as none.
  EXPECT_TRUE(Run('b', [this] {
    m.backend.Press(keys::kDown);
    Type("second row", keys::kF1);  // the account grid's first row is empty
    m.backend.Press(keys::kDown);
    Type("not first", keys::kF1);
  }));
  // One pause of 2 lets the message be read before the function returns.
  EXPECT_EQ(m.backend.Pauses(), std::vector<double>{2});
  EXPECT_TRUE(ShowsAt(m.pc.screen, 16, 33, "NO DATA FOUND!", 4, 7));
  EXPECT_EQ(m.ReadFile(kLetterFile), "an earlier letter\r\n");
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
}

TEST_F(DisputeFormTest, F10OnAGridOrNoAgencyWritesNothing) {
  // F10 drops what was typed, even though the first row is filled.
  EXPECT_TRUE(Run('O', [this] { Type("lien", keys::kF10); }));
  EXPECT_FALSE(m.FileExists(kLetterFile));

  Machine none;
  none.WriteFile("AGENCY.DAT", m.ReadFile("AGENCY.DAT"));
  // M leaves the agency chooser, so the form's title must never reach the screen.
  none.backend.Type("m");
  EXPECT_TRUE(none.Run([&] { clarmain::EditDisputeForm(none.pc); }));
  EXPECT_NE(none.Text(1, 14, 52), "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT DISPUTES");
}

// Moves go round within a row or a column. The account grid has columns 11, 27 and 43 and rows 5
// to 17, the other has 7 and 28 and rows 5 to 15; Left from column 11 therefore lands on 43, and
// Up from row 5 on 17 or 15.
TEST(DisputeForm, MovesWrapOnEitherGrid) {
  struct Case {
    char scope;
    std::vector<Key> keys;
    int row, column;
  };
  const Case cases[] = {
      {'c', {keys::kLeft}, 5, 43},
      {'c', {keys::kRight}, 5, 27},
      {'c', {keys::kRight, keys::kTab}, 5, 43},
      {'c', {keys::kRight, keys::kRight, keys::kRight}, 5, 11},
      {'c', {keys::kUp}, 17, 11},
      {'c', {keys::kUp, keys::kDown}, 5, 11},
      {'o', {keys::kLeft}, 5, 28},
      {'o', {keys::kTab}, 5, 28},
      {'o', {keys::kRight, keys::kRight}, 5, 7},
      {'o', {keys::kUp}, 15, 7},
      {'o', {keys::kUp, keys::kDown}, 5, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.scope) + " " + std::to_string(c.keys.size()) + " keys to " + std::to_string(c.row) +
                 "," + std::to_string(c.column));
    Machine m;
    m.WriteFile("AGENCY.DAT", AgencyFileBytes({MakeAgency({"EXPERIAN CORP"})}));
    m.backend.Press(keys::kEnter);
    m.backend.Type(std::string(1, c.scope));
    for (Key key : c.keys) m.backend.Press(key);
    // The run must end still waiting on the grid, so that the cursor is where the last move left
    // it.
    EXPECT_FALSE(m.Run([&] { clarmain::EditDisputeForm(m.pc); }));
    EXPECT_EQ(std::pair(m.pc.screen.CursorRow(), m.pc.screen.CursorColumn()), std::pair(c.row, c.column));
  }
}

// What PgUp, PgDn and F1 do on each grid of each scope that the other tests
// leave out.
TEST(DisputeForm, PageKeysOfEachScope) {
  // One column serves as three expectations: whether the function returns, whether the letter
  // exists and, if not, that the account grid is still up.
  struct Case {
    const char* what;
    char scope;
    std::vector<Key> keys;  // after an X typed on the grid it opens on
    bool saved;             // else the account grid stays
  };
  const Case cases[] = {
      {"C: F1 saves", 'c', {keys::kF1}, true},
      {"C: PgUp does nothing", 'c', {keys::kPgUp}, false},
      {"B: PgUp on the accounts does nothing", 'b', {keys::kPgUp}, false},
      {"B: PgDn on the other information saves", 'b', {keys::kPgDn, keys::kPgDn}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    m.WriteFile("AGENCY.DAT", AgencyFileBytes({MakeAgency({"EXPERIAN CORP"})}));
    m.backend.Press(keys::kEnter);
    m.backend.Type(std::string(1, c.scope));
    // Fills the first company, or a save would end in the no-data message and write no letter.
    m.backend.Type("x");
    for (Key key : c.keys) m.backend.Press(key);
    // Queued for saving cases alone; on a grid that stayed open, the M would be typed into a cell.
    if (c.saved) m.backend.Type("M");  // leaves the viewer
    EXPECT_EQ(m.Run([&] { clarmain::EditDisputeForm(m.pc); }), c.saved);
    EXPECT_EQ(m.FileExists(kLetterFile), c.saved);
    if (!c.saved) {
      // The company heading stands in column 14 of the account grid alone, so it shows that PgUp
      // did not change grids.
      EXPECT_EQ(m.Text(4, 14, 9), "\265Company\xC6");
    }
  }
}
