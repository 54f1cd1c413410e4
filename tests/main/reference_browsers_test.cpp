// The Act browser and the instruction browser: their screens, their lists
// and the record ranges they show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/instruction_browser.h"
#include "main/law_browser.h"
#include "main/sections.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Blanks;
using testing_support::Machine;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// The small square of code page 437. It is one byte, so string lengths that include it equal
// screen columns.
const std::string kSquare = "\xFE";

// A reference text whose record n reads "<name> record n".
std::string NumberedRecords(const std::string& name, int count) {
  std::string bytes;
  // Records are padded to 80 bytes and follow each other with no line break, so record n starts at
  // byte (n - 1) * 80: record 3 at byte 160. The number in the text lets a test tell which record
  // it is looking at.
  for (int n = 1; n <= count; ++n) bytes += Pad(name + " record " + std::to_string(n), 80);
  return bytes;
}

// While the viewer waits, DISPLAY.TMP holds the records copied.
int DisplayRecords(const Machine& m) { return static_cast<int>(m.ReadFile("DISPLAY.TMP").size() / 80); }

// A machine with an Act of 688 numbered records.
struct ActMachine : Machine {
  // The last section's range, 676 to 688, ends on the last of these records, so no section in
  // these tests reads past the file.
  ActMachine() { WriteFile("law.dat", NumberedRecords("law", 688)); }

  // Queues the keys and runs the browser on them. False means the keys ran out while the browser
  // still waited, which leaves its screen and files standing for the checks; true means it
  // returned by itself. A later call on the same machine starts a new browser call.
  bool Browse(const std::vector<Key>& script) {
    for (Key key : script) backend.Press(key);
    return Run([&] { clarmain::BrowseCreditAct(pc); });
  }

  // The item in the bar colour on rows 4-19 from column 10, checking that
  // every other row of the page shows its item in 0 on 7.
  std::string BarItem() const {
    std::string bar;
    for (int row = 4; row <= 19; ++row) {
      const platform::Cell cell = pc.screen.At(row, 10);
      // Trimming turns an unused row into an empty string, so the short second page passes without
      // checks on its blank rows.
      const std::string text = common::TrimRight(Text(row, 10, 60));
      if (cell.Foreground() == 14 && cell.Background() == 4) {
        EXPECT_TRUE(bar.empty()) << "two bars";
        bar = text;
      } else if (!text.empty()) {
        EXPECT_TRUE(ShowsAt(pc.screen, row, 10, text, 0, 7));
      }
    }
    return bar;
  }
};

// Past the opening screen, then the keys.
std::vector<Key> OnTheList(std::vector<Key> keys) {
  // The opening screen uses up one key, and M there would leave the browser. The vector is a copy,
  // so the caller's keys stay as they were.
  keys.insert(keys.begin(), Key::Char(' '));
  return keys;
}

TEST(LawBrowser, OpeningScreenThenMLeaves) {
  ActMachine m;
  EXPECT_FALSE(m.Browse({}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 1, 1, Pad("    KESTRON SOFTWARE'S CLARIVON * FAIR CREDIT REPORTING ACT", 80), 7, 1));
  EXPECT_EQ(m.Text(2, 18, 44),
            "<ARROWS> " + kSquare + " <PGUP> " + kSquare + " <PGDN> " + kSquare + " Previous <M>enu");
  EXPECT_TRUE(ShowsAt(s, 2, 19, "ARROWS", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 7, 1, Blanks(21) + "\xC9" + std::string(33, '\xC4') + "\xBB", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 8, 22, "\xB3    FAIR CREDIT REPORTING ACT    \xB3", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 9, 22, "\xB3 Public Law 91-508-OCT. 26, 1970 \xB3", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 10, 22, "\xC8" + std::string(33, '\xC4') + "\xBC", 0, 7));
  EXPECT_EQ(m.Text(12, 10, 59), "TITLE VI - PROVISIONS RELATING TO CREDIT REPORTING AGENCIES");
  // A 74-column box from column 4: a blank, the edge, 70 inner columns, the edge, a blank. Text
  // lines keep one blank inside each edge, which leaves 68 columns and puts their first letter in
  // column 7.
  EXPECT_TRUE(ShowsAt(s, 15, 4, " \xC9" + std::string(70, '\xC4') + "\xBB ", 0, 11));
  EXPECT_TRUE(ShowsAt(
      s, 17, 4, " \xB3 " + Pad("you a complete copy of the FAIR CREDIT REPORTING ACT, as a reference", 68) + " \xB3 ",
      0, 11));
  EXPECT_TRUE(ShowsAt(s, 18, 4, " \xB3" + Blanks(70) + "\xB3 ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 20, 7, Pad("maintained.", 68), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 21, 4, " \xC8" + std::string(70, '\xC4') + "\xBC ", 0, 11));

  EXPECT_TRUE(m.Browse({Key::Char('m')}));
}

TEST(LawBrowser, ListScreen) {
  ActMachine m;
  EXPECT_FALSE(m.Browse({Key::Char('x')}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 3, 1, "       Section:", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 21, 8, " \xC9" + std::string(60, '\xCD') + "\xBB ", 1, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 16, "Highlight Section To View ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 42, kSquare, 8, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 44, "<", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 45, "F1", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 47, "> Views Entire Law", 0, 3));
  EXPECT_EQ(m.Text(19, 10, 47), "616. Civil liability for willful noncompliance.");
  EXPECT_TRUE(ShowsAt(s, 20, 1, Blanks(80), 0, 7));
  EXPECT_EQ(m.BarItem(), "601. Short Title.");
  // The text window ends above the key box in rows 21 to 23. Clearing the window for a copy
  // therefore leaves the box in place.
  EXPECT_EQ(s.WindowTop(), 3);
  EXPECT_EQ(s.WindowBottom(), 20);
}

// The list has 23 items, 16 on the first page and 7 on the second. Up and Down cross the page edge
// and wrap at both ends. With two pages, PgUp and PgDn reach the same page and differ in where the
// bar lands: PgDn on its first item, PgUp on its last.
TEST(LawBrowser, TwoPagesFormOneCircularList) {
  struct Case {
    std::vector<Key> keys;
    std::string first_on_page;
    std::string bar;
  };
  const std::string k601 = "601. Short Title.", k616 = "616. Civil liability for willful noncompliance.",
                    k617 = "617. Civil liability for negligent noncompliance.", kLast = "---  Effective Date";
  // Fifteen steps from 601 end on row 19; the sixteenth turns the page and puts 617 on row 4.
  std::vector<Key> to_616(15, keys::kDown);
  std::vector<Key> to_617(16, keys::kDown);
  std::vector<Key> to_617_and_up = to_617;
  to_617_and_up.push_back(keys::kUp);
  // Down, PgDn, Down gives 618: PgDn goes to 617 although the bar was on the second row. Eleven
  // PgUps are an odd number of turns and end on the second page. In the last case Down moves to
  // 602 and the four keys after it change nothing.
  const Case cases[] = {
      {to_616, k601, k616},
      {to_617, k617, k617},
      {to_617_and_up, k601, k616},
      {{keys::kUp}, k617, kLast},
      {{keys::kUp, keys::kDown}, k601, k601},
      {{keys::kPgDn}, k617, k617},
      {{keys::kPgUp}, k617, kLast},
      {{keys::kPgDn, keys::kPgDn}, k601, k601},
      {{keys::kPgUp, keys::kPgUp}, k601, k616},
      {{keys::kDown, keys::kPgDn, keys::kDown}, k617, "618. Jurisdiction of courts; limitation of actions."},
      {std::vector<Key>(11, keys::kPgUp), k617, kLast},
      {{keys::kPgDn, keys::kUp, keys::kPgDn, keys::kUp, keys::kPgDn, keys::kUp, keys::kPgDn, keys::kUp}, k601, k616},
      {{keys::kDown, keys::kLeft, keys::kHome, Key::Char('q'), keys::kF10}, k601, "602. Findings and purpose."},
  };
  for (const Case& c : cases) {
    ActMachine m;
    EXPECT_FALSE(m.Browse(OnTheList(c.keys)));
    EXPECT_EQ(m.Text(4, 10, static_cast<int>(c.first_on_page.size())), c.first_on_page);
    EXPECT_EQ(m.BarItem(), c.bar);
    if (c.first_on_page == k617) {
      EXPECT_EQ(m.Text(10, 10, 19), kLast);
      EXPECT_TRUE(ShowsAt(m.pc.screen, 11, 1, Blanks(80), 0, 7));  // page 1's items are gone
      EXPECT_TRUE(ShowsAt(m.pc.screen, 19, 1, Blanks(80), 0, 7));
    }
  }
}

TEST(LawBrowser, EnterShowsTheSectionAndF1TheWholeAct) {
  struct Case {
    std::vector<Key> keys;
    int first, count;
  };
  // A section covers records first to first + count - 1: the last item 676 to 688, and 611, ten
  // steps down, 351 to 399. F1 copies the whole file although the bar is on 602.
  const Case cases[] = {
      {{keys::kEnter}, 1, 13},
      {{keys::kUp, keys::kEnter}, 676, 13},
      {{keys::kPgDn, keys::kEnter}, 516, 16},
      {{keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown,
        keys::kDown, keys::kDown, keys::kEnter},
       351,
       49},
      {{keys::kDown, keys::kF1}, 1, 688},
  };
  for (const Case& c : cases) {
    ActMachine m;
    // The script ends while the viewer waits, so the copy it shows still exists and can be
    // counted.
    EXPECT_FALSE(m.Browse(OnTheList(c.keys)));
    EXPECT_EQ(DisplayRecords(m), c.count);
    // Twenty columns include the blanks after the number, so record 1 cannot pass for record 13.
    EXPECT_EQ(m.Text(3, 1, 20), Pad("law record " + std::to_string(c.first), 20));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT", 7, 1));
  }
}

TEST(LawBrowser, AfterTheViewerTheListComesBackOnItsFirstItemWithoutTheOpeningScreen) {
  ActMachine m;
  EXPECT_FALSE(m.Browse({Key::Char(' '), keys::kPgDn, keys::kDown, keys::kEnter, Key::Char('M')}));
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 1, 1, "    KESTRON SOFTWARE'S CLARIVON * FAIR CREDIT REPORTING ACT", 7, 1));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 3, 1, "       Section:", 1, 7));
  // The bar was on 618 when Enter was pressed, yet it restarts on 601. The instruction browser
  // keeps its place instead.
  EXPECT_EQ(m.BarItem(), "601. Short Title.");
  EXPECT_TRUE(ShowsAt(m.pc.screen, 21, 8, " \xC9", 1, 3));
  // M leaves; the next call starts with the opening screen again.
  EXPECT_TRUE(m.Browse({Key::Char('m')}));
  EXPECT_FALSE(m.Browse({}));
  EXPECT_EQ(m.Text(12, 10, 8), "TITLE VI");
}

TEST(LawBrowser, AMissingActShowsEmptyLines) {
  ActMachine m;
  m.disk.Delete("law.dat");
  EXPECT_FALSE(m.Browse(OnTheList({keys::kEnter})));
  // Section 601 still yields its 13 records, each 80 NUL bytes, since there is nothing to read for
  // them.
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), std::string(13 * 80, '\0'));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 3, 1, std::string(80, '\0'), 0, 7));  // NUL shows as a blank
  EXPECT_TRUE(m.FileExists("law.dat"));
}

}  // namespace

namespace {

// The order is the order on screen: index i stands on row 4 + i, so INTRODUCTION, index 1, is on
// row 5.
const char* const kTopics[] = {
    "ABOUT COMMERICAL SOFTWARE AND THE COPYRIGHT LAWS!",
    "INTRODUCTION",
    "WHO IS THIS PROGRAM FOR * DO I NEED TO FIX MY CREDIT?",
    "CREDIT REPORTING AGENCIES * WHO DO THEY WORK FOR?",
    "KESTRON SOFTWARE'S CLARIVON * HOW TO USE THIS PROGRAM",
    "ADVERSE INFORMATION REMOVAL GUIDELINES * WHAT CAN BE REMOVED?",
    "ADDING INFORMATION GUIDELINES * ACCENTUATE THE POSITIVE",
    "YOUR RIGHTS UNDER THE LAW",
    "CREDIT REPORTING AGENCIES HAVE RIGHTS TOO",
    "GIVING YOURSELF THE EDGE * THE PROPER APPROACH",
    "HOW TO REPAIR YOUR CREDIT REPORT * HERE IT IS STEP BY STEP",
    "READING A CREDIT REPORT * WHAT'S GOOD, WHAT'S BAD?",
    "BEWARE OF PITFALLS * AVOIDING TRAPS",
    "HANDLING DISPUTES WITH THE CREDIT REPORTING AGENCY",
    "HANDLING DISPUTES WITH INDIVIDUALS",
    "DISCLAIMER",
};

struct InstructionMachine : Machine {
  // 983 records reach the end of the last topic, 969 to 983, and go five past the 978 that F1
  // shows.
  InstructionMachine() { WriteFile("instruct.dat", NumberedRecords("instruct", 983)); }

  bool Browse(const std::vector<Key>& script) {
    for (Key key : script) backend.Press(key);
    return Run([&] { clarmain::BrowseInstructions(pc); });
  }

  // The row of the topic in the bar colour, checking every other topic in
  // FieldColour.
  int BarRow() const {
    // 0 means no bar, and a second match turns the result into -1, which stays; neither equals a
    // row a test expects.
    int bar = 0;
    for (int row = 4; row <= 19; ++row) {
      const std::string topic = kTopics[row - 4];
      const int column = common::CentredColumn(static_cast<int>(topic.size()));
      if (ShowsAt(pc.screen, row, column, topic, 14, 4))
        bar = bar == 0 ? row : -1;
      else
        EXPECT_TRUE(ShowsAt(pc.screen, row, column, topic, 0, 11));
    }
    return bar;
  }
};

}  // namespace

TEST(InstructionBrowser, WelcomeBoxThenMLeaves) {
  InstructionMachine m;
  EXPECT_FALSE(m.Browse({}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 1, 1, Pad("    KESTRON SOFTWARE'S CLARIVON * YOUR CREDIT AND FIXING IT", 80), 7, 1));
  EXPECT_EQ(m.Text(2, 27, 26), "<ARROWS> " + kSquare + " Previous <M>enu");
  EXPECT_TRUE(ShowsAt(s, 11, 4, " \xC9" + std::string(70, '\xC4') + "\xBB ", 0, 11));
  // Centred in the 70 inner columns, an odd blank to the right.
  EXPECT_TRUE(ShowsAt(s, 12, 4, " \xB3" + Blanks(15) + "Welcome to Kestron Software's CLARIVON," + Blanks(16) + "\xB3 ",
                      0, 11));
  EXPECT_TRUE(ShowsAt(s, 14, 6, " and give you some interesting and necessary facts about your credit  ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 15, 4, " \xC8" + std::string(70, '\xC4') + "\xBC ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 17, 26, "Press <", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 17, 33, "ANY KEY", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 17, 40, "> to Continue", 0, 7));
  EXPECT_TRUE(m.Browse({Key::Char('m')}));
}

TEST(InstructionBrowser, TopicListScreen) {
  InstructionMachine m;
  // Down closes the welcome box and is not passed on to the list: the bar is still on row 4 below.
  EXPECT_FALSE(m.Browse({keys::kDown}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_EQ(m.Text(2, 14, 51), "<ARROWS> " + kSquare + " <ENTER> View Selection " + kSquare + " Previous <M>enu");
  EXPECT_TRUE(ShowsAt(s, 3, 1, " \xC9" + std::string(76, '\xCD') + "\xBB ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 20, 1, " \xC8" + std::string(76, '\xCD') + "\xBC ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 21, 8, " \xC9" + std::string(60, '\xCD') + "\xBB ", 11, 1));
  EXPECT_TRUE(ShowsAt(s, 22, 10, "Highlight Section To View ", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 22, 36, kSquare, 7, 1));
  EXPECT_TRUE(ShowsAt(s, 22, 39, "F1", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 22, 41, "> Views ALL Instruction Files", 15, 1));
  EXPECT_EQ(m.BarRow(), 4);
}

TEST(InstructionBrowser, BarWrapsAndOtherKeysDoNothing) {
  struct Case {
    std::vector<Key> keys;
    int bar_row;
  };
  // Sixteen Downs go once round the 16 topics. In the last case two of the six keys are Down and
  // move the bar from row 4 to row 6; the other four are ignored.
  const Case cases[] = {
      {{keys::kUp}, 19},
      {{keys::kUp, keys::kDown}, 4},
      {std::vector<Key>(16, keys::kDown), 4},
      {{keys::kDown, keys::kPgDn, keys::kPgUp, Key::Char('h'), keys::kF10, keys::kDown}, 6},
  };
  for (const Case& c : cases) {
    InstructionMachine m;
    std::vector<Key> script{Key::Char(' ')};
    script.insert(script.end(), c.keys.begin(), c.keys.end());
    EXPECT_FALSE(m.Browse(script));
    EXPECT_EQ(m.BarRow(), c.bar_row);
  }
}

TEST(InstructionBrowser, TopicsShowTheirRangeAndTheBarStaysOnTheTopicViewed) {
  struct Case {
    std::vector<Key> keys;
    int first, count, bar_row;
  };
  // INTRODUCTION runs from record 20 to 85. F1 shows records 1 to 978 with the bar on the third
  // topic, and the bar is still on row 6 afterwards.
  const Case cases[] = {
      {{keys::kDown, keys::kEnter}, 20, 66, 5},
      {{keys::kUp, keys::kEnter}, 969, 15, 19},
      {{keys::kDown, keys::kDown, keys::kF1}, 1, 978, 6},
  };
  for (const Case& c : cases) {
    std::vector<Key> script{Key::Char(' ')};
    script.insert(script.end(), c.keys.begin(), c.keys.end());
    // One machine stops inside the viewer to check the copy; a second replays the keys plus an m,
    // which closes the viewer and returns to the list.
    InstructionMachine viewing;
    EXPECT_FALSE(viewing.Browse(script));
    EXPECT_EQ(DisplayRecords(viewing), c.count);
    EXPECT_EQ(viewing.Text(3, 1, 20), Pad("instruct record " + std::to_string(c.first), 20));

    script.push_back(Key::Char('m'));
    InstructionMachine back;
    EXPECT_FALSE(back.Browse(script));
    EXPECT_FALSE(back.FileExists("DISPLAY.TMP"));
    EXPECT_EQ(back.Text(2, 14, 8), "<ARROWS>");
    EXPECT_EQ(back.BarRow(), c.bar_row);
  }
}

TEST(InstructionBrowser, MLeavesAndTheNextCallStartsAtTheWelcomeOnTheFirstTopic) {
  InstructionMachine m;
  EXPECT_TRUE(m.Browse({Key::Char(' '), keys::kDown, keys::kDown, keys::kEnter, Key::Char('M'), Key::Char('M')}));
  EXPECT_FALSE(m.Browse({}));
  EXPECT_EQ(m.Text(17, 26, 7), "Press <");
  // The bar had been on row 6 in the first call; its place does not outlast a call.
  EXPECT_FALSE(m.Browse({Key::Char(' ')}));
  EXPECT_EQ(m.BarRow(), 4);
}

TEST(InstructionBrowser, AShortTextShowsEmptyLinesPastItsEnd) {
  InstructionMachine m;
  // Replaces the long text. INTRODUCTION wants records 20 to 85, of which 20 to 30 exist: 11 real
  // records, then 55 of NULs.
  m.WriteFile("instruct.dat", NumberedRecords("instruct", 30));
  EXPECT_FALSE(m.Browse({Key::Char(' '), keys::kDown, keys::kEnter}));
  const std::string shown = m.ReadFile("DISPLAY.TMP");
  // Stops here on a wrong size, since substr throws when it starts past the end.
  ASSERT_EQ(shown.size(), 66u * 80);
  EXPECT_EQ(shown.substr(10 * 80, 80), Pad("instruct record 30", 80));
  EXPECT_EQ(shown.substr(11 * 80), std::string(55 * 80, '\0'));
}

namespace {

// One step of the "PREPARING: " spinner as shown: the label at row 15,
// column 34 in 0 on 7, the glyph (none at the first step) in 5 on 7, on a
// window cleared from row 3 to the last cleared row.
::testing::AssertionResult PreparingStep(const platform::TextScreen& s, const std::string& glyph,
                                         int last_cleared_row) {
  for (int row = 3; row <= last_cleared_row; ++row) {
    if (row == 15) continue;
    if (!ShowsAt(s, row, 1, Blanks(80), 0, 7)) return ::testing::AssertionFailure() << "row " << row << " not cleared";
  }
  ::testing::AssertionResult label = ShowsAt(s, 15, 1, Blanks(33) + "PREPARING: ", 0, 7);
  if (!label) return label;
  // The label ends in column 44, so the glyph's place is column 45; without a glyph the 36 columns
  // to the edge are blank.
  if (glyph.empty()) return ShowsAt(s, 15, 45, Blanks(36), 0, 7);
  ::testing::AssertionResult shown = ShowsAt(s, 15, 45, glyph, 5, 7);
  if (!shown) return shown;
  return ShowsAt(s, 15, 46, Blanks(35), 0, 7);
}

}  // namespace

TEST(ReferenceBrowsers, APreparingSpinnerTurnsOnOverEveryCopyOfOneCall) {
  struct Case {
    const char* what;
    void (*browse)(platform::Pc&);
    std::vector<Key> view_twice;  // from the list: a text viewed, the viewer left, the text viewed again
    int records;                  // copied each time
    int last_cleared_row;
    int first_records;  // copied by Enter on the first item
  };
  // The second Enter copies the same range as the first, for different reasons: the Act's bar
  // returns to its first item, the other browser's stays on INTRODUCTION.
  const Case cases[] = {
      {"the Act", clarmain::BrowseCreditAct, {keys::kEnter, Key::Char('M'), keys::kEnter}, 13, 20, 13},
      {"the instructions",
       clarmain::BrowseInstructions,
       {keys::kDown, keys::kEnter, Key::Char('M'), keys::kEnter},
       66,
       24,
       18},
  };
  const char* const glyphs[] = {"\\", "|", "-", "/"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    m.WriteFile("law.dat", NumberedRecords("law", 688));
    m.WriteFile("instruct.dat", NumberedRecords("instruct", 983));
    // Keeps a copy of the screen each time one is shown, which catches spinner steps that the
    // final screen no longer has. shown refers to that list, so clearing it later starts a new
    // count.
    testing_support::ShownScreens shows(m.backend, platform::ScriptedBackend::ShownAt::kShow);
    std::vector<platform::TextScreen>& shown = shows.screens;
    for (Key key : OnTheList(c.view_twice)) m.backend.Press(key);
    m.backend.Press(Key::Char('M'));
    m.backend.Press(Key::Char('M'));
    EXPECT_TRUE(m.Run([&] { c.browse(m.pc); }));

    // One step per record copied; only the very first shows the label alone.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(2 * c.records));
    // Step 0 has no glyph; steps 1 and 5 both take the backslash, (5 - 1) % 4 being 0. The second
    // copy goes on from the first: the Act's starts at step 13 with the backslash, where a restart
    // would show the label alone.
    for (std::size_t step = 0; step < shown.size(); ++step)
      EXPECT_TRUE(PreparingStep(shown[step], step == 0 ? "" : glyphs[(step - 1) % 4], c.last_cleared_row))
          << "step " << step + 1;
    for (const platform::TextScreen& s : {shown.front(), shown.back()}) {
      EXPECT_TRUE(ShowsAt(s, 1, 1, "    KESTRON SOFTWARE'S CLARIVON * ", 7, 1));
      if (c.last_cleared_row == 20) {  // the Act's key box stays under the copy
        EXPECT_TRUE(ShowsAt(s, 21, 8, " \xC9" + std::string(60, '\xCD') + "\xBB ", 1, 3));
        EXPECT_TRUE(ShowsAt(s, 22, 16, "Highlight Section To View ", 0, 3));
        EXPECT_TRUE(ShowsAt(s, 23, 8, " \xC8" + std::string(60, '\xCD') + "\xBC ", 1, 3));
      }
    }

    // The next call starts its turns again.
    shown.clear();
    m.backend.Press(Key::Char(' '));
    m.backend.Press(keys::kEnter);
    EXPECT_FALSE(m.Run([&] { c.browse(m.pc); }));
    // The two checks below index the list, so a wrong count must stop the test first.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.first_records));
    EXPECT_TRUE(PreparingStep(shown[0], "", c.last_cleared_row));
    EXPECT_TRUE(PreparingStep(shown[1], "\\", c.last_cleared_row));
  }
}
