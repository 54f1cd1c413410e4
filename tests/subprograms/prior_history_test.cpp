/*
 * Runs the two prior-history programs, RunSubprog1 for employers and RunSubprog2 for addresses,
 * for the second agency on file. Both have a page of entries to remove and a page of entries to
 * add, and both save to FIRST2E.cor, so a later save replaces what the other program wrote. F1, or
 * PgDn on page 2, saves and ends; keys that run out earlier leave the page on screen for the
 * layout and cursor checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record_files.h"
#include "subprograms/subprograms.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Blanks;
using testing_support::Joined;
using testing_support::Machine;
using testing_support::Nuls;
using testing_support::Pad;
using testing_support::ShowsAt;
using testing_support::Typed;
namespace keys = platform::keys;

namespace {

// Two agencies, so that the chosen one's number shows in the file name: FIRST and 2 give
// FIRST2E.cor, while the first agency's piece would be EQUIF1E.cor.
void WriteAgencies(Machine& m) {
  m.WriteFile(
      "AGENCY.DAT",
      testing_support::AgencyFileBytes(
          {testing_support::MakeAgency({"EQUIFAX", "PO BOX 740241", "ATLANTA", "GA", "30374", "0241"}),
           testing_support::MakeAgency({"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX", "75013", "0036"})}));
}

// The program run for agency 2 with the keys on its grid.
bool RunForSecondAgency(Machine& m, platform::ProgramEntry program, const std::vector<Key>& keys) {
  // The list opens on agency 1; Down and Enter must come before the grid's keys.
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);
  for (Key key : keys) m.backend.Press(key);
  return m.Run([&] { program(m.pc, "kestron"); });
}

// Heading widths are the cell width and a gap of two: 30 + 2 for the employer, 22 + 2 for the
// city. With no rows the result is the heading alone.
std::string EmploymentTable(const std::string& heading, const std::vector<std::string>& rows) {
  std::string bytes = "\r\n    " + heading + "\r\n";
  bytes += Blanks(8) + Pad("EMPLOYER", 32) + Pad("CITY", 24) + "ST\r\n";
  bytes += Blanks(8) + Pad("--------", 32) + Pad("----", 24) + "--\r\n";
  for (const std::string& row : rows) bytes += row + "\r\n";
  return bytes;
}

// Cells come at stored width, padded with blanks if typed and NULs if untouched, so a row is 8 +
// 30 + 2 + 22 + 2 + 2 = 66 characters before its line end.
std::string EmploymentRow(const std::string& employer, const std::string& city, const std::string& state) {
  return Blanks(8) + employer + "  " + city + "  " + state;
}

}  // namespace

TEST(PriorEmployment, BothListsAreWrittenRowByRowAsTyped) {
  Machine m;
  WriteAgencies(m);
  // Filling the two-character state moves the cursor round to the employer of the same row. From
  // there two Downs lead from row 5 to row 9, as rows lie two lines apart, and Right skips its
  // employer. "or" wraps the same way, so one Down reaches the employer on row 11.
  const std::vector<Key> keys = Joined({
      // Row 5: only the opening key goes to capitals, but a state whole.
      Typed("acme corp\nboston\nma"),
      // Row 9: city and state without an employer; left out of the list.
      {keys::kDown, keys::kDown, keys::kRight},
      Typed("salem\nor"),
      // Row 11: typing when PgDn turns the page is kept.
      {keys::kDown},
      Typed("x"),
      {keys::kPgDn},
      Typed("new co\n"),
      {keys::kF1},
  });
  EXPECT_TRUE(RunForSecondAgency(m, subprograms::RunSubprog1, keys));
  // Row 11 follows row 5 directly, since row 9 has no employer. PgDn stored the unfinished "x" as
  // a capital and 29 blanks. The employer added on page 2 gets a table of its own behind the
  // first.
  EXPECT_EQ(m.ReadFile("FIRST2E.cor"), EmploymentTable("Please REMOVE the following EMPLOYER<S>:",
                                                       {EmploymentRow(Pad("Acme corp", 30), Pad("Boston", 22), "MA"),
                                                        EmploymentRow(Pad("X", 30), Nuls(22), Nuls(2))}) +
                                           EmploymentTable("Please ADD the following EMPLOYER<S>:",
                                                           {EmploymentRow(Pad("New co", 30), Nuls(22), Nuls(2))}));
}

TEST(PriorEmployment, SavesAndLeaves) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    // Contents of the piece after the run; the empty string means it was saved with no table in
    // it.
    std::string fragment;
  };
  const std::string earlier = "EARLIER LIST\r\n";
  // A table is written when the employer in its first row is filled, so "acme" on row 7 alone
  // gives nothing. Blanks count as filled: Enter turns the 30 NULs into blanks, and turning the
  // page and back keeps them. F10 drops the typing of both pages.
  const Case cases[] = {
      {"F10 keeps the earlier piece", Joined({Typed("acme"), {keys::kPgDn}, Typed("b"), {keys::kF10}}), earlier},
      {"F1 with nothing typed empties it", {keys::kF1}, ""},
      {"PgDn on page 2 saves", {keys::kPgDn, keys::kPgDn}, ""},
      {"rows below an empty first row are not written", Joined({{keys::kDown}, Typed("acme\n"), {keys::kF1}}), ""},
      {"Enter on the first employer fills it with blanks",
       {keys::kEnter, keys::kPgDn, keys::kPgUp, keys::kF1},
       EmploymentTable("Please REMOVE the following EMPLOYER<S>:", {EmploymentRow(Blanks(30), Nuls(22), Nuls(2))})},
      {"PgUp on page 1 does nothing", Joined({{keys::kPgUp}, Typed("z"), {keys::kF1}}),
       EmploymentTable("Please REMOVE the following EMPLOYER<S>:", {EmploymentRow(Pad("Z", 30), Nuls(22), Nuls(2))})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    WriteAgencies(m);
    m.WriteFile("FIRST2E.cor", earlier);
    // All these scripts end the program, whether by saving or by F10, so true is expected even
    // where the piece is unchanged.
    EXPECT_TRUE(RunForSecondAgency(m, subprograms::RunSubprog1, c.keys));
    EXPECT_EQ(m.ReadFile("FIRST2E.cor"), c.fragment);
  }
}

// M leaves before an agency is chosen, so neither the existing piece of agency 2 changes nor one
// for agency 1 appears.
TEST(PriorEmployment, MInThePickerEndsWithoutTouchingAPiece) {
  Machine m;
  WriteAgencies(m);
  m.WriteFile("FIRST2E.cor", "EARLIER\r\n");
  m.backend.Type("m");
  EXPECT_TRUE(m.Run([&] { subprograms::RunSubprog1(m.pc, "KESTRON"); }));
  EXPECT_EQ(m.ReadFile("FIRST2E.cor"), "EARLIER\r\n");
  EXPECT_FALSE(m.FileExists("EQUIF1E.cor"));
}

TEST(PriorEmployment, ThePagesAndTheirTexts) {
  Machine m;
  WriteAgencies(m);
  // "ab" is typed without Enter, so the cursor stays in the first cell and the run ends while the
  // program waits there.
  EXPECT_FALSE(RunForSecondAgency(m, subprograms::RunSubprog1, Typed("ab")));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 1, 12, "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT CORRECTIONS", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 16, "<", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 17, "PGUP", 12, 1));
  // Text compares characters without colours; the checks before it show that the key names differ
  // in colour from their brackets.
  EXPECT_EQ(m.Text(2, 16, 48), "<PGUP> \xFE <PGDN> \xFE <ARROWS> \xFE <F10> Previous Menu");
  EXPECT_TRUE(ShowsAt(s, 3, 35, "PAGE 1 of 2", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 4, 8, " \xC9\xCD", 7, 1));
  // Octal again, because the E of "Employer" and the C of "City" would be read as part of a hex
  // escape. "ST" starts with no hex digit, so \xB5 works there.
  EXPECT_TRUE(ShowsAt(s, 4, 21, "\265Employer\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 50, "\265City\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 65, "\xB5ST\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 17, 8, " \xC8\xCD", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 20, 16, "Enter the names of any ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 20, 39, "EMPLOYERS", 4, 11));
  EXPECT_TRUE(ShowsAt(s, 20, 58, "REMOVED", 4, 11));
  EXPECT_TRUE(ShowsAt(s, 21, 28, "from your Credit Report", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 22, 18, "Fill Top Field First   ", 0, 11));
  // The cell being typed, and the others as stored.
  EXPECT_TRUE(ShowsAt(s, 5, 12, "Ab" + Blanks(28), 14, 4));
  // One column separates the cells: 12 + 30 + 1 = 43 for the city and 43 + 22 + 1 = 66 for the
  // state.
  EXPECT_TRUE(ShowsAt(s, 5, 43, Nuls(22), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 15, 66, Nuls(2), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 25, 1, Blanks(80), 0, 7));

  Machine add;
  WriteAgencies(add);
  EXPECT_FALSE(RunForSecondAgency(add, subprograms::RunSubprog1, {keys::kPgDn}));
  EXPECT_TRUE(ShowsAt(add.pc.screen, 3, 35, "PAGE 2 of 2", 1, 7));
  EXPECT_TRUE(ShowsAt(add.pc.screen, 20, 58, "ADDED", 4, 11));
  // The shorter text starts one column further right to stay centred: 28 + 23/2 and 29 + 21/2 are
  // both 39.5.
  EXPECT_TRUE(ShowsAt(add.pc.screen, 21, 29, "to your Credit Report", 0, 11));
  EXPECT_TRUE(ShowsAt(add.pc.screen, 5, 12, Nuls(30), 14, 4));
}

TEST(PriorAddresses, FourColumnsUnderTheEmploymentPiecesName) {
  Machine m;
  WriteAgencies(m);
  // An employment table is already in the file; the comparison below fails if any of it survives
  // the save.
  m.WriteFile("FIRST2E.cor", EmploymentTable("Please REMOVE the following EMPLOYER<S>:", {}));
  // State and ZIP fill up and move on by themselves, and the ZIP wraps to the address of the same
  // row, so Down lands on the next address. Enter there moves to the city; two Lefts go back over
  // the address and round to the ZIP, leaving city and state untouched.
  const std::vector<Key> keys = Joined({{keys::kPgDn},
                                        Typed("9 elm rd\ndecatur\nil62521"),
                                        {keys::kDown},
                                        Typed("1 oak st\n"),
                                        {keys::kLeft, keys::kLeft},
                                        Typed("60601"),
                                        {keys::kF1}});
  EXPECT_TRUE(RunForSecondAgency(m, subprograms::RunSubprog2, keys));
  const std::string table_head = Blanks(8) + Pad("ADDRESS", 32) + Pad("CITY", 24) + "ST ZIP\r\n" + Blanks(8) +
                                 Pad("-------", 32) + Pad("----", 24) + "-- ---\r\n";
  // Cells are narrower than their headings: 27 + 5 blanks make 32 and 20 + 4 make 24. The second
  // row keeps NULs for its city and state. Page 1 stayed empty, so there is no table of addresses
  // to remove.
  EXPECT_EQ(m.ReadFile("FIRST2E.cor"), "\r\n    Please ADD the following PREVIOUS ADDRESS<S>:\r\n" + table_head +
                                           Blanks(8) + Pad("9 elm rd", 27) + Blanks(5) + Pad("Decatur", 20) +
                                           Blanks(4) + "IL 62521\r\n" + Blanks(8) + Pad("1 oak st", 27) + Blanks(5) +
                                           Nuls(20) + Blanks(4) + Nuls(2) + " 60601\r\n");
}

TEST(PriorAddresses, ItsPageTexts) {
  Machine m;
  WriteAgencies(m);
  EXPECT_FALSE(RunForSecondAgency(m, subprograms::RunSubprog2, {}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 4, 21, "\265Address\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 48, "\265City\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 60, "\xB5ST\xC6\xB5ZIP\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 20, 11, "Enter the names of any ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 20, 34, "PREVIOUS ADDRESSES", 4, 11));
  EXPECT_TRUE(ShowsAt(s, 20, 62, "REMOVED", 4, 11));

  Machine add;
  WriteAgencies(add);
  EXPECT_FALSE(RunForSecondAgency(add, subprograms::RunSubprog2, {keys::kPgDn}));
  EXPECT_TRUE(ShowsAt(add.pc.screen, 20, 12, "Enter the names of any ", 0, 11));
  // ADDED is two letters shorter than REMOVED, so the whole sentence moves one column right, from
  // 11 to 12, and its last word from 62 to 63.
  EXPECT_TRUE(ShowsAt(add.pc.screen, 20, 63, "ADDED", 4, 11));
}

// What each page's keys do and where the cursor wraps, for the page keys and
// layouts that the tests above leave out.
TEST(PriorHistory, PageKeysAndMoves) {
  struct Case {
    const char* what;
    // Chosen per case, so one table covers both layouts.
    platform::ProgramEntry program;
    std::vector<Key> keys;
    // True when the keys make the program save and end; label, row and column are then not looked
    // at.
    bool saved;
    std::string label;  // when not saved
    int row, column;
  };
  // An employment row has three cells, at columns 12, 43 and 66, so three Rights return to the
  // start. An address row has four, with the city at 40 and the ZIP at 64, so it takes four. Up
  // from row 5 wraps to row 15 in the same column.
  const Case cases[] = {
      {"employment: PgUp on page 2 goes back",
       subprograms::RunSubprog1,
       {keys::kPgDn, keys::kPgUp},
       false,
       "PAGE 1 of 2",
       5,
       12},
      {"employment: Left on page 2", subprograms::RunSubprog1, {keys::kPgDn, keys::kLeft}, false, "PAGE 2 of 2", 5, 66},
      {"employment: Right", subprograms::RunSubprog1, {keys::kPgDn, keys::kRight}, false, "PAGE 2 of 2", 5, 43},
      {"employment: Right round the row",
       subprograms::RunSubprog1,
       {keys::kPgDn, keys::kRight, keys::kRight, keys::kRight},
       false,
       "PAGE 2 of 2",
       5,
       12},
      {"employment: Up", subprograms::RunSubprog1, {keys::kPgDn, keys::kUp}, false, "PAGE 2 of 2", 15, 12},
      {"addresses: F1 on page 1 saves", subprograms::RunSubprog2, {keys::kF1}, true, "", 0, 0},
      {"addresses: PgDn on page 2 saves", subprograms::RunSubprog2, {keys::kPgDn, keys::kPgDn}, true, "", 0, 0},
      {"addresses: PgUp on page 1 does nothing", subprograms::RunSubprog2, {keys::kPgUp}, false, "PAGE 1 of 2", 5, 12},
      {"addresses: PgUp on page 2 goes back",
       subprograms::RunSubprog2,
       {keys::kPgDn, keys::kPgUp},
       false,
       "PAGE 1 of 2",
       5,
       12},
      {"addresses: Left", subprograms::RunSubprog2, {keys::kLeft}, false, "PAGE 1 of 2", 5, 64},
      {"addresses: Tab", subprograms::RunSubprog2, {keys::kTab}, false, "PAGE 1 of 2", 5, 40},
      {"addresses: Right round the row",
       subprograms::RunSubprog2,
       {keys::kRight, keys::kRight, keys::kRight, keys::kRight},
       false,
       "PAGE 1 of 2",
       5,
       12},
      {"addresses: Up and Down", subprograms::RunSubprog2, {keys::kUp, keys::kDown}, false, "PAGE 1 of 2", 5, 12},
      {"addresses: Up", subprograms::RunSubprog2, {keys::kUp}, false, "PAGE 1 of 2", 15, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    WriteAgencies(m);
    EXPECT_EQ(RunForSecondAgency(m, c.program, c.keys), c.saved);
    // No piece exists beforehand, so its presence shows that a save took place. A save with
    // nothing typed still creates the file.
    EXPECT_EQ(m.FileExists("FIRST2E.cor"), c.saved);
    // A program that has ended has no page left to compare.
    if (c.saved) continue;
    EXPECT_TRUE(ShowsAt(m.pc.screen, 3, 35, c.label, 1, 7));
    EXPECT_EQ(std::pair(m.pc.screen.CursorRow(), m.pc.screen.CursorColumn()), std::pair(c.row, c.column));
  }
}
