/*
 * Drives the full-screen viewer of DISPLAY.TMP and the copying that fills that file from the
 * reference texts. The file is a run of 80-byte records without line ends, and rows 3 to 24 of the
 * screen show 22 of them. Keys are queued on a Machine before the viewer runs: Run gives true when
 * the viewer returned, and false when the script ran out first, which leaves the screen as last
 * painted for the checks. Leaving the viewer removes the file, so a test that views again has to
 * write it again.
 */
#include "common/display_viewer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "common/reference_texts.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "support/test_support.h"

using common::ViewerKind;
using common::ViewerResult;
using platform::Key;
using testing_support::Machine;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

std::string Line(int n) { return "line " + std::to_string(n); }

// Record n holds the text "line n", so a row on the screen tells which record it shows.
void WriteDisplayFile(Machine& m, int records) {
  std::string bytes;
  for (int n = 1; n <= records; ++n) bytes += Pad(Line(n), 80);
  m.WriteFile("DISPLAY.TMP", bytes);
}

// The record numbers shown on rows 3-24, 0 for a blank row.
std::vector<int> ShownRecords(const Machine& m) {
  std::vector<int> shown;
  for (int row = 3; row <= 24; ++row) {
    const std::string text = m.Text(row, 1, 12);
    shown.push_back(text.rfind("line ", 0) == 0 ? std::stoi(text.substr(5)) : 0);
  }
  return shown;
}

// Fills up with zeros to the 22 rows of the window, to compare with ShownRecords. Range(22, 30) is
// nine numbers and 13 zeros; Range(1, 0) is an empty page.
std::vector<int> Range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  while (numbers.size() < 22) numbers.push_back(0);
  return numbers;
}

ViewerResult View(Machine& m, ViewerKind kind, std::initializer_list<Key> script) {
  for (Key key : script) m.backend.Press(key);
  ViewerResult result;
  // The result is assigned only if the viewer returns before the script runs out.
  m.Run([&] { result = common::ViewDisplayFile(m.pc, kind); });
  return result;
}

}  // namespace

// Down stops once the last record is on the last row: with 30 records the top one gets no further
// than 30 - 22 + 1 = 9. PgDn moves by 21, so the last record shown becomes the first, and it may
// leave blank rows: from 1 to 22, showing 22 to 30. A second PgDn does nothing, as no record lies
// below the page.
TEST(Viewer, PagesThroughThirtyRecords) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::vector<int> shown;
  };
  const std::vector<Case> cases{
      {"first page", {}, Range(1, 22)},
      {"down", {keys::kDown}, Range(2, 23)},
      {"page down", {keys::kPgDn}, Range(22, 30)},
      {"page down then up", {keys::kPgDn, keys::kPgUp}, Range(1, 22)},
      {"up at the top", {keys::kUp}, Range(1, 22)},
      {"down then up", {keys::kDown, keys::kDown, keys::kUp}, Range(2, 23)},
      {"down to the end", std::vector<Key>(12, keys::kDown), Range(9, 30)},
      {"page down twice", {keys::kPgDn, keys::kPgDn}, Range(22, 30)},
  };
  for (const Case& c : cases) {
    Machine m;
    WriteDisplayFile(m, 30);
    for (Key key : c.keys) m.backend.Press(key);
    // No script here holds a key that leaves, so the run ends with the viewer still waiting and
    // its page on the screen.
    EXPECT_FALSE(m.Run([&] { common::ViewDisplayFile(m.pc, ViewerKind::kNormal); })) << c.name;
    EXPECT_EQ(ShownRecords(m), c.shown) << c.name;
    EXPECT_EQ(m.Row(25), std::string(80, ' ')) << c.name;
  }
}

// PgDn would put record 22 on top, and that record exists; the page stays all the same because
// nothing lies below it.
TEST(Viewer, TwentyTwoRecordsFillThePageAndDownDoesNothing) {
  Machine m;
  WriteDisplayFile(m, 22);
  for (Key key : {keys::kDown, keys::kPgDn}) m.backend.Press(key);
  m.Run([&] { common::ViewDisplayFile(m.pc, ViewerKind::kNormal); });
  EXPECT_EQ(ShownRecords(m), Range(1, 22));
}

TEST(Viewer, TitleStripsOfTheThreeKinds) {
  struct Case {
    ViewerKind kind;
    const char* title;
    int legend_column;
    const char* legend_start;
  };
  for (const Case c :
       {Case{ViewerKind::kNormal, "         KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT", 8, "<ARROWS> "},
        Case{ViewerKind::kReference, "         KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT", 18, "<ARROWS> "},
        Case{ViewerKind::kSubprogram, "             KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT", 8, "<ARROWS> "}}) {
    Machine m;
    WriteDisplayFile(m, 1);
    m.Run([&] { common::ViewDisplayFile(m.pc, c.kind); });
    EXPECT_TRUE(ShowsAt(m.pc.screen, 1, 1, Pad(c.title, 80), 7, 1));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 2, c.legend_column, "<", 15, 1));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 2, c.legend_column + 1, "ARROWS", 12, 1));
    // "<ARROWS> " takes 9 columns, so the square follows at offset 9.
    EXPECT_TRUE(ShowsAt(m.pc.screen, 2, c.legend_column + 9, "\xFE", 7, 1));
    const std::string tail = c.kind == ViewerKind::kReference ? "Previous <M>enu" : "<DEL>ete \xFE Previous <M>enu";
    // The legend is 44 columns wide in reference mode and 65 otherwise, and the tail is placed
    // back from its end: 18 + 44 - 15 = 47, and 8 + 65 - 26 = 47 as well.
    const int tail_column =
        c.legend_column + (c.kind == ViewerKind::kReference ? 44 : 65) - static_cast<int>(tail.size());
    EXPECT_TRUE(ShowsAt(m.pc.screen, 2, tail_column, tail));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 2, c.legend_column - 1, " ", 7, 1));
  }
}

// One line-drawing character, horizontal (C4) or vertical (B3), colours its whole row: the letters
// beside the bar turn blue too. Normal mode draws the same rows in black.
TEST(Viewer, RulesAreBlueInReferenceModeOnly) {
  for (ViewerKind kind : {ViewerKind::kReference, ViewerKind::kNormal}) {
    Machine m;
    m.WriteFile("DISPLAY.TMP", Pad("plain", 80) + Pad(std::string(10, '\xC4'), 80) + Pad("a \xB3 b", 80));
    m.Run([&] { common::ViewDisplayFile(m.pc, kind); });
    const int rule_colour = kind == ViewerKind::kReference ? 1 : 0;
    EXPECT_TRUE(ShowsAt(m.pc.screen, 3, 1, "plain", 0, 7));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 4, 1, std::string(10, '\xC4'), rule_colour, 7));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 5, 1, "a \xB3 b", rule_colour, 7));
  }
}

TEST(Viewer, EveryWayOutDeletesTheFileAndReportsWhatHappened) {
  struct Case {
    const char* name;
    ViewerKind kind;
    std::vector<Key> keys;
    // Tells that Del was the way out, not that the file is gone: the file is gone after every
    // case.
    bool deleted;
    bool printed;
    std::size_t jobs;
  };
  // P prints the first copy at once, each Y adds one and N leaves the viewer, so P, Y, N makes 2
  // jobs. Other keys at the question are ignored, as the x shows. Reference mode ignores P, so
  // that script needs an M to end.
  const std::vector<Case> cases{
      {"M", ViewerKind::kNormal, {Key::Char('m')}, false, false, 0},
      {"Del", ViewerKind::kNormal, {keys::kDel}, true, false, 0},
      {"Del in reference mode", ViewerKind::kReference, {keys::kDel}, true, false, 0},
      {"P ignored in reference mode", ViewerKind::kReference, {Key::Char('P'), Key::Char('M')}, false, false, 0},
      {"print and N", ViewerKind::kNormal, {Key::Char('p'), Key::Char('x'), Key::Char('n')}, false, true, 1},
      {"print, Y, N", ViewerKind::kNormal, {Key::Char('P'), Key::Char('Y'), Key::Char('N')}, false, true, 2},
      {"sub-program print", ViewerKind::kSubprogram, {Key::Char('P'), Key::Char('y'), Key::Char('N')}, false, true, 2},
  };
  for (const Case& c : cases) {
    Machine m;
    WriteDisplayFile(m, 3);
    for (Key key : c.keys) m.backend.Press(key);
    ViewerResult result;
    EXPECT_TRUE(m.Run([&] { result = common::ViewDisplayFile(m.pc, c.kind); })) << c.name;
    EXPECT_EQ(result.deleted, c.deleted) << c.name;
    EXPECT_EQ(result.printed, c.printed) << c.name;
    EXPECT_EQ(m.backend.PrintJobs().size(), c.jobs) << c.name;
    EXPECT_FALSE(m.FileExists("DISPLAY.TMP")) << c.name;
  }
}

// The copies of one print are counted from 1 under the letter's name; a
// print without a letter file is named by its copy alone.
TEST(Viewer, EachCopyIsAJobNamedAfterTheLetterAndItsNumberInThePrint) {
  // One machine takes all three prints, so the job titles pile up in order and show the count
  // starting again at 1 with each print.
  Machine m;
  for (const char* letter : {"FIRST1y.dat", "FIRST1y.dat", ""}) {
    WriteDisplayFile(m, 3);
    for (Key key : {Key::Char('P'), Key::Char('Y'), Key::Char('N')}) m.backend.Press(key);
    EXPECT_TRUE(m.Run([&] { common::ViewDisplayFile(m.pc, ViewerKind::kNormal, letter); }));
  }
  EXPECT_EQ(m.backend.PrintJobTitles(),
            (std::vector<std::string>{"CLARIVON FIRST1y.dat copy 1", "CLARIVON FIRST1y.dat copy 2",
                                      "CLARIVON FIRST1y.dat copy 1", "CLARIVON FIRST1y.dat copy 2", "CLARIVON copy 1",
                                      "CLARIVON copy 2"}));
}

TEST(Viewer, PrintingSendsFormFeedsAfterEverySixtyOneLinesAndAtTheEnd) {
  for (int records : {3, 61, 62}) {
    Machine m;
    WriteDisplayFile(m, records);
    View(m, ViewerKind::kNormal, {Key::Char('P'), Key::Char('N')});
    std::string expected;
    for (int n = 1; n <= records; ++n) {
      expected += Pad(Line(n), 80) + "\r\n";
      if (n % 61 == 0) expected += "\f\r\n";
    }
    expected += "\f\r\n";
    ASSERT_EQ(m.backend.PrintJobs().size(), 1u);
    EXPECT_EQ(m.backend.PrintJobs()[0], expected) << records;
  }
}

// The script stops at the question, after the first copy, so the question is still on the screen.
// Its pieces join up: 28 characters from column 22 reach the Y at 50.
TEST(Viewer, AnotherCopyQuestionAndSpinner) {
  Machine m;
  WriteDisplayFile(m, 3);
  m.backend.Press(Key::Char('P'));
  m.Run([&] { common::ViewDisplayFile(m.pc, ViewerKind::kNormal); });
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 12, 22, "Do you want a Another Copy <", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 12, 50, "Y", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 12, 53, "\xFE", 8, 7));
  EXPECT_TRUE(ShowsAt(s, 12, 56, "N", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 12, 57, ">?", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 3, 1, std::string(80, ' '), 0, 7));  // the window was cleared after the spinner
  EXPECT_TRUE(m.FileExists("DISPLAY.TMP"));                   // still viewing
}

// The failure comes out of the viewer before it deletes anything, so the text that could not be
// printed is still on disk.
TEST(Viewer, MissingPrinterEndsTheProgramAndKeepsTheFile) {
  Machine m;
  WriteDisplayFile(m, 3);
  m.backend.SetPrinterMissing(true);
  m.backend.Press(Key::Char('P'));
  EXPECT_THROW(common::ViewDisplayFile(m.pc, ViewerKind::kNormal), platform::Failure);
  EXPECT_TRUE(m.FileExists("DISPLAY.TMP"));
}

TEST(Viewer, MissingDisplayFileShowsAnEmptyPage) {
  Machine m;
  m.backend.Press(Key::Char('M'));
  m.Run([&] { common::ViewDisplayFile(m.pc, ViewerKind::kNormal); });
  EXPECT_EQ(ShownRecords(m), Range(1, 0));
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
}

// Both ends of the range are included and records count from 1: {14, 16} starts at byte 13 * 80
// and takes 3 * 80. The text is found whatever the case of its name. A missing text is created by
// the copy, and its records arrive as NULs, 2 * 80 = 160 here.
TEST(CopyRecordRange, CopiesTheRangeFromRecordOneAndMissingTextsReadBlank) {
  Machine m;
  std::string reference;
  for (int n = 1; n <= 20; ++n) reference += Pad("ref " + std::to_string(n), 80);
  m.WriteFile("help.dat", reference);
  common::CopyRecordRangeToDisplayFile(m.pc, {"HELP.DAT", 315}, {14, 16});
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), reference.substr(13 * 80, 3 * 80));
  m.disk.Delete("DISPLAY.TMP");
  common::Spinner spinner = common::MakePreparingSpinner();
  common::CopyRecordRangeToDisplayFile(m.pc, common::kLawText, {1, 2}, &spinner);
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), std::string(160, '\0'));
  EXPECT_TRUE(m.FileExists("law.dat"));
  // The label is 11 characters long, which puts the turning character at 34 + 11 = 45.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 34, "PREPARING: ", 0, 7));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 45, "\\", 5, 7));
}

TEST(CopyRecordRange, AFileLeftByAnEarlierRunIsNotShownAgain) {
  Machine m;
  m.WriteFile("help.dat", Pad("help", 80));
  WriteDisplayFile(m, 30);  // left by a program that was ended on the way
  common::CopyRecordRangeToDisplayFile(m.pc, common::kHelpText, {1, 1});
  // An exact match: had the copy been laid over or added to the old file, 29 or 30 of its records
  // would follow.
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), Pad("help", 80));
}

TEST(CopyRecordRange, ReadOnlyTextsAreRead) {
  Machine m;
  m.WriteFile("instruct.dat", Pad("step one", 80));
  // EACCES is the error for denied permission; the copy must still get the record from such a
  // text.
  m.disk.Refuse("instruct.dat", EACCES);
  common::CopyRecordRangeToDisplayFile(m.pc, common::kInstructionText, {1, 1});
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), Pad("step one", 80));
}

// The hook has to work at any moment, with or without a display file, and removes that file alone.
TEST(CopyRecordRange, ASignalEndRemovesTheDisplayFile) {
  Machine m;
  ASSERT_TRUE(m.backend.at_signal_end);
  m.backend.at_signal_end();  // before any copy: nothing to remove
  m.WriteFile("help.dat", Pad("help", 80));
  common::CopyRecordRangeToDisplayFile(m.pc, common::kHelpText, {1, 1});
  m.WriteFile("keep.dat", "x");
  m.backend.at_signal_end();
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
  EXPECT_TRUE(m.FileExists("keep.dat"));
}

// Records have no separators, so each line must come out at exactly 80 characters, cut or padded;
// another length would shift every record after it.
TEST(CopyRecordRange, LongTextLinesKeepTheirFirstEightyCharacters) {
  EXPECT_EQ(common::MakeDisplayLine(std::string(95, 'x')), std::string(80, 'x'));
  EXPECT_EQ(common::MakeDisplayLine("ab"), Pad("ab", 80));
}
