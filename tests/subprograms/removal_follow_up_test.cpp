/*
 * Takes RunSubprog4 through its agency list, an optional date entry and the viewer, and compares
 * the follow-up letter it writes to CORRECT.TOT. The mailing date comes from FIRST2d.dat when an
 * assembled letter left one there; otherwise it is typed on a separate screen. What a test puts in
 * that file therefore decides which screen receives the keys after the agency is chosen. Printing
 * stamps the date in FIRSTdat.dat, and other ways out of the viewer do not.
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
using testing_support::Machine;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// Both files must exist before the run: one supplies the letter's sender, the other the list,
// where agency 2 is the one most tests pick.
void WritePersonAndAgencies(Machine& m) {
  m.WriteFile("PERSONAL.DAT", testing_support::MakePerson(testing_support::kJohnPublic.person).Bytes());
  m.WriteFile(
      "AGENCY.DAT",
      testing_support::AgencyFileBytes(
          {testing_support::MakeAgency({"EQUIFAX", "PO BOX 740241", "ATLANTA", "GA", "30374", "0241"}),
           testing_support::MakeAgency({"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX", "75013", "0036"})}));
}

// The letter to agency 2 naming the day the correction letter was mailed.
std::string Letter(const std::string& mailed) {
  // Trailing blanks count in the comparison, such as the one after "removed from" and the line
  // made of four blanks alone.
  const std::vector<std::string> lines = {
      "",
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
      "    FIRST NATIONAL BUREAU",
      "    Attn: Consumer Affairs",
      "    PO BOX 2002",
      "    ALLEN, TX 75013-0036",
      "    01-02-2027",
      "",
      "    Sirs:",
      "",
      "    I mailed a letter to you on " + mailed + " requesting that you investigate",
      "    erroneous information which appeared on my Credit Report. Since a",
      "    reasonable period of time has elapsed, and I have not received your report,",
      "    I am formally requesting that all unverified information be removed from ",
      "    my Credit Report as is my right persuant to \"The Fair Credit Reporting Act\"",
      "    (Section 611, Subsection A)",
      "    ",
      "    Please forward an updated copy of my Credit Report reflecting these changes.",
      "",
      "",
      "    Thank You,",
      "",
      "",
      "",
      "    JOHN Q. PUBLIC, JR",
  };
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// SUBPROG4 started by the fix-credit menu, agency 2 chosen, then the keys.
bool RunForSecondAgency(Machine& m, const std::vector<Key>& keys) {
  // These two keys go to the list; the caller's keys then reach the date entry, or the viewer if a
  // date is on file.
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);
  for (Key key : keys) m.backend.Press(key);
  return m.Run([&] { subprograms::RunSubprog4(m.pc, "kestron"); });
}

}  // namespace

TEST(RemovalFollowUp, TheAssembledLettersDateIsTakenWithoutAQuestion) {
  Machine m;
  WritePersonAndAgencies(m);
  // With a date on file the date screen is skipped, so the single 'm' goes to the viewer. The
  // letter takes the date without its line end.
  m.WriteFile("FIRST2d.dat", "01-02-93\r\n");
  EXPECT_TRUE(RunForSecondAgency(m, {Key::Char('m')}));
  EXPECT_EQ(m.ReadFile("CORRECT.TOT"), Letter("01-02-93"));
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
  EXPECT_FALSE(m.FileExists("FIRSTdat.dat"));
  EXPECT_TRUE(m.backend.PrintJobs().empty());
}

TEST(RemovalFollowUp, TheChooserKeepsTheHeaderEdgeAroundItsLegend) {
  Machine m;
  WritePersonAndAgencies(m);
  // Without any keys the run stops at the list, the program's first screen here.
  EXPECT_FALSE(m.Run([&] { subprograms::RunSubprog4(m.pc, "kestron"); }));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 11, 1, std::string(7, '\xDB'), 1, 3));
  EXPECT_EQ(m.Text(11, 8, 63), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * Previous <M>enu");
  // The legend covers columns 8 to 70 between the bars: 7 + 63 + 10 = 80.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 11, 71, std::string(10, '\xDB'), 1, 3));
  EXPECT_EQ(m.Text(12, 30, 19), "* CREDIT AGENCIES *");
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 18, " 1 EQUIFAX", 14, 4));
}

TEST(RemovalFollowUp, TheChooserDeletesAndMEndsWithoutALetter) {
  Machine m;
  WritePersonAndAgencies(m);
  const std::string agencies = m.ReadFile("AGENCY.DAT");
  for (Key key : {keys::kDel, Key::Char('m')}) m.backend.Press(key);
  EXPECT_TRUE(m.Run([&] { subprograms::RunSubprog4(m.pc, "kestron"); }));
  // A record is 136 bytes long, so deleting the first agency must leave exactly what followed it.
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), agencies.substr(136));
  EXPECT_EQ(m.Text(14, 18, 24), " 1 FIRST NATIONAL BUREAU");
  EXPECT_FALSE(m.FileExists("CORRECT.TOT"));
}

TEST(RemovalFollowUp, WithoutAnAssembledLetterTheDateIsTyped) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    // The date as the letter prints it: a part ended after one character gets a blank behind it,
    // an untouched part stays two NULs.
    std::string mailed;
  };
  // In "month padded", Right leaves the month as "1 ", then "15" fills the day and moves on to the
  // year. In "moves", Left wraps to the year, "95" fills it and returns to the month, "12" moves
  // on to the day and Enter leaves that as "3 ". An m typed as the second character of a part is
  // text; at the start of one it would leave the screen.
  const Case cases[] = {
      {"month padded",
       {Key::Char('1'), keys::kRight, Key::Char('1'), Key::Char('5'), Key::Char('9'), Key::Char('4'), keys::kF1},
       "1 /15/94"},
      {"nothing typed", {keys::kF1}, std::string(2, '\0') + "/" + std::string(2, '\0') + "/" + std::string(2, '\0')},
      // Left on the month goes to the year, Right on the year to the month;
      // Up, Down and PgDn move nothing; Tab on the year goes to the month.
      {"moves",
       {keys::kLeft, Key::Char('9'), Key::Char('5'), keys::kUp, keys::kDown, keys::kPgDn, Key::Char('1'),
        Key::Char('2'), Key::Char('3'), keys::kEnter, keys::kTab, keys::kF1},
       "12/3 /95"},
      {"PgUp moves nothing",
       {keys::kPgUp, Key::Char('7'), keys::kF1},
       "7 /" + std::string(2, '\0') + "/" + std::string(2, '\0')},
      {"m after the first character",
       {Key::Char('1'), Key::Char('m'), keys::kF1},
       "1m/" + std::string(2, '\0') + "/" + std::string(2, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    WritePersonAndAgencies(m);
    std::vector<Key> keys = c.keys;
    // F1 ends the date entry and opens the viewer, so without this key the run would still be
    // waiting and return false.
    keys.push_back(Key::Char('M'));  // leaves the viewer
    EXPECT_TRUE(RunForSecondAgency(m, keys));
    EXPECT_EQ(m.ReadFile("CORRECT.TOT"), Letter(c.mailed));
    // The date read created the file; a typed date is not kept in it.
    EXPECT_TRUE(m.FileExists("FIRST2d.dat"));
    EXPECT_EQ(m.ReadFile("FIRST2d.dat"), "");
  }
}

TEST(RemovalFollowUp, DateEntryScreen) {
  Machine m;
  WritePersonAndAgencies(m);
  EXPECT_FALSE(RunForSecondAgency(m, {Key::Char('0'), Key::Char('3')}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 11, 1, Blanks(17), 15, 1));
  // The legend differs from the list's: F1 saves here, and Enter and Del are not offered.
  EXPECT_EQ(m.Text(11, 18, 43), "<ARROWS> Move * <F1> Save * Previous <M>enu");
  EXPECT_TRUE(ShowsAt(s, 14, 8, " \xC9" + std::string(60, '\xCD') + "\xBB ", 7, 4));
  EXPECT_TRUE(ShowsAt(s, 18, 8, " \xC8" + std::string(60, '\xCD') + "\xBC ", 7, 4));
  EXPECT_TRUE(ShowsAt(s, 15, 16, "I CANNOT FIND THE ORIGINAL CORRECT/REMOVE LETTER!", 15, 4));
  EXPECT_TRUE(ShowsAt(s, 16, 10, "IF YOU ARE CERTAIN IT WAS SENT, ENTER THE DATE OF THE LETTER", 15, 4));
  // The month typed full moved on to the day, shown in NormalColour.
  EXPECT_TRUE(ShowsAt(s, 17, 36, "03", 0, 11));
  // The parts are two wide, at columns 36, 39 and 42, with the slashes at 38 and 41 between them.
  EXPECT_TRUE(ShowsAt(s, 17, 38, "/", 8, 11));
  // Colours 0 and 7 mark the part with the cursor; month and year show 0 and 11.
  EXPECT_TRUE(ShowsAt(s, 17, 39, std::string(2, '\0'), 0, 7));
  EXPECT_TRUE(ShowsAt(s, 17, 41, "/", 8, 11));
  EXPECT_TRUE(ShowsAt(s, 17, 42, std::string(2, '\0'), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 25, 1, Blanks(80), 0, 7));
}

TEST(RemovalFollowUp, MOrF10InTheDateEntryEndsWithoutALetter) {
  for (const Key key : {Key::Char('m'), Key::Char('M'), keys::kF10}) {
    Machine m;
    WritePersonAndAgencies(m);
    // '0' and '1' fill the month, so the next key arrives at the start of the empty day, where m
    // and M are commands and not text.
    EXPECT_TRUE(RunForSecondAgency(m, {Key::Char('0'), Key::Char('1'), key}));
    EXPECT_FALSE(m.FileExists("CORRECT.TOT"));
    EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
    // The month typed so far is dropped, and nothing is written to the date file.
    EXPECT_EQ(m.ReadFile("FIRST2d.dat"), "");
  }
}

TEST(RemovalFollowUp, APrintStampsStepFourAndDelDeletesNothing) {
  const std::string today = "01-02-2027";
  Machine printed;
  WritePersonAndAgencies(printed);
  printed.WriteFile("FIRST2d.dat", "01-02-93\r\n");
  // Step four's ten-character slot starts at offset 3 * 10 = 30, after three empty ones.
  printed.WriteFile("FIRSTdat.dat", std::string(30, '\0') + "12-31-2026");
  EXPECT_TRUE(RunForSecondAgency(printed, {Key::Char('p'), Key::Char('n')}));
  // ASSERT stops the test here if there is no job, since the next line reads the first one.
  ASSERT_EQ(printed.backend.PrintJobs().size(), 1u);
  // The letter's empty first line reaches the printer as 80 blanks and CR LF, 82 bytes in total.
  EXPECT_EQ(printed.backend.PrintJobs()[0].substr(0, 82), Blanks(80) + "\r\n");
  EXPECT_EQ(printed.backend.PrintJobTitles(), std::vector<std::string>{"CLARIVON FIRST2 removal follow-up copy 1"});
  EXPECT_EQ(printed.ReadFile("FIRSTdat.dat"), std::string(30, '\0') + today);

  Machine deleted;
  WritePersonAndAgencies(deleted);
  deleted.WriteFile("FIRST2d.dat", "01-02-93\r\n");
  // Del in the viewer ends the program but keeps both the letter and the date file.
  EXPECT_TRUE(RunForSecondAgency(deleted, {keys::kDel}));
  EXPECT_EQ(deleted.ReadFile("CORRECT.TOT"), Letter("01-02-93"));
  EXPECT_EQ(deleted.ReadFile("FIRST2d.dat"), "01-02-93\r\n");
  EXPECT_FALSE(deleted.FileExists("FIRSTdat.dat"));
  EXPECT_FALSE(deleted.FileExists("DISPLAY.TMP"));
}

TEST(RemovalFollowUp, NoAgencyOnFileOpensTheEditorAndEndsWhenItAddsNone) {
  Machine m;
  // Must be created before the run, as it collects the screens shown at pauses while the program
  // is going. The message is gone from the final screen's reach, so the first collected one is
  // checked.
  const testing_support::ShownScreens paused(m.backend, platform::ScriptedBackend::ShownAt::kPause);
  m.backend.Type("m");  // at the editor's prompt
  // No files are written, so the list has nothing to offer and the editor opens. Leaving it
  // without adding an agency ends the program as well, and no letter is made.
  EXPECT_TRUE(m.Run([&] { subprograms::RunSubprog4(m.pc, "KESTRON"); }));
  ASSERT_FALSE(paused.screens.empty());
  EXPECT_TRUE(ShowsAt(paused.screens[0], 16, 30, "NO AGENCIES ON FILE!", 4, 7));
  EXPECT_FALSE(m.FileExists("CORRECT.TOT"));
}
