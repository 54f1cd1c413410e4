/*
 * Feeds scripted keys to clarmain::RunFixCreditMenu on a simulated machine, then checks the
 * screen, the tones, the sub-program runs and the returned flag. A script that ends while a menu,
 * gate or viewer is still waiting makes the run return false and leaves that screen standing to be
 * examined. The remembered bar row lives outside Machine, so a new machine does not bring the bar
 * back to row 14; ResetFixMenuPosition does. Several tests depend on that carry-over and run the
 * menu more than once without a reset.
 */
#include "main/fix_credit_menu.h"

#include <gtest/gtest.h>

#include "common/screen_kit.h"
#include "main/sections.h"
#include "support/test_support.h"

using platform::Key;
using platform::ToneRecord;
using testing_support::Machine;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// In screen order: the item on row r is kItems[r - 14], so row 14 is the first and row 22 the
// ninth. BarRowOf also derives the column from the text length, so a changed text moves the place
// where it is looked for.
const char* const kItems[] = {
    "CORRECT PERSONAL INFORMATION", "CORRECT PRIOR EMPLOYMENT",         "CORRECT PRIOR ADDRESSES",
    "REMOVE CREDIT ACCOUNTS",       "REMOVE INQUIRES/MISC INFORMATION", "DISPUTE FORM",
    "REMOVAL FOLLOW-UP LETTER",     "DISPUTE FOLLOW-UP LETTER",         "VIEW/PRINT CORRECT/REMOVE LETTER",
};

// The tones of one gate being opened, compared as a whole list, so order and the zero entry count
// too.
const std::vector<ToneRecord> kChime = {{2452, 1}, {0, 1}, {1995, 1}, {1599, 1}};

class FixCreditMenuTest : public ::testing::Test {
 protected:
  // Without this the first run of a test would start on whatever row an earlier test had stored.
  void SetUp() override { clarmain::ResetFixMenuPosition(); }

  // Runs the menu on the script; true when it returned to the main menu.
  bool RunMenu(const std::vector<Key>& script) {
    for (Key key : script) m.backend.Press(key);
    return m.Run([&] { clarmain::RunFixCreditMenu(m.pc); });
  }

  // Stand-ins that own the whole screen while they run, as a sub-program does.
  void InstallPrograms() {
    // Clearing the screen wipes out the menu and header, so whatever a test finds there afterwards
    // must have been drawn again after the program returned.
    for (const char* name : {"SUBPROG1", "SUBPROG2", "SUBPROG3", "SUBPROG4", "SUBPROG5"})
      m.backend.RegisterProgram(name, [](platform::Pc& pc, std::string_view) {
        pc.screen.SetColour(7, 0);
        pc.screen.Clear();
      });
  }

  // The one row whose item shows in the bar colour; every other in 7 on 1.
  int BarRow() { return BarRowOf(m.pc.screen); }
  // Static and given a screen, so that tests with a local Machine can use it as well. Returns 0
  // when no row has the bar and -1 when two or more have it, so a comparison with a real row also
  // proves that the bar is unique.
  static int BarRowOf(const platform::TextScreen& screen) {
    int bar = 0;
    for (int row = 14; row <= 22; ++row) {
      const std::string text = kItems[row - 14];
      const int column = common::CentredColumn(static_cast<int>(text.size()));
      if (ShowsAt(screen, row, column, text, 15, 4))
        bar = bar == 0 ? row : -1;
      else
        EXPECT_TRUE(ShowsAt(screen, row, column, text, 7, 1));
    }
    return bar;
  }

  // The presses of Down that lead from row 14 to the given row, for example three for row 17 and
  // none for row 14. It holds only when the bar starts on row 14, and a row below 14 would turn
  // into a huge count in the cast.
  std::vector<Key> MoveTo(int row) { return std::vector<Key>(static_cast<std::size_t>(row - 14), keys::kDown); }

  Machine m;
};

}  // namespace

TEST_F(FixCreditMenuTest, DrawsLegendBoxItemsAndHelpLine) {
  // With no keys at all the menu is drawn and then waits, so the run ends false with the untouched
  // first screen.
  EXPECT_FALSE(RunMenu({}));
  const platform::TextScreen& s = m.pc.screen;
  // The legend is checked in pieces because the colours change within it: "<" on column 18, the
  // six letters of ARROWS on 19-24, the next piece from 25 and the star on 32. The plain text is
  // then compared in one go.
  EXPECT_TRUE(ShowsAt(s, 11, 18, "<", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 11, 19, "ARROWS", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 11, 25, "> Move ", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 11, 32, "*", 7, 1));
  EXPECT_EQ(m.Text(11, 18, 44), "<ARROWS> Move * <ENTER> Select * <M>ain Menu");
  EXPECT_TRUE(ShowsAt(s, 11, 17, "\xDB", 1, 11));  // the header's edge beyond the legend
  // A blank, the corner, 34 rule characters, the other corner and a blank make 38 cells, columns
  // 21 to 58.
  EXPECT_TRUE(ShowsAt(s, 13, 21, " \xC9" + std::string(34, '\xCD') + "\xBB ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 18, 21, " \xBA", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 23, 21, " \xC8" + std::string(34, '\xCD') + "\xBC ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 24, 18, "Press <H>elp for Help on the Highlighted Item", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 12, 1, std::string(80, ' '), 0, 7));
  EXPECT_EQ(BarRow(), 14);
}

TEST_F(FixCreditMenuTest, BarWrapsAndMLeavesWithoutStoringIt) {
  // Up on the first row goes round to the last one.
  EXPECT_FALSE(RunMenu({keys::kUp}));
  EXPECT_EQ(BarRow(), 22);
  // Eight presses reach row 22 and the ninth wraps to 14. That result also shows that the run
  // before stored nothing: starting from its row 22, nine presses would have ended on 22 again.
  std::vector<Key> past_the_end = MoveTo(22);
  past_the_end.push_back(keys::kDown);
  EXPECT_FALSE(RunMenu(past_the_end));
  EXPECT_EQ(BarRow(), 14);
  // The letter x and F1 do nothing, so only the two Down presses count: 14 to 16.
  EXPECT_FALSE(RunMenu({keys::kDown, keys::kDown, Key::Char('x'), keys::kF1}));
  EXPECT_EQ(BarRow(), 16);
  EXPECT_TRUE(RunMenu({Key::Char('m')}));
  EXPECT_FALSE(RunMenu({}));
  EXPECT_EQ(BarRow(), 14);
  EXPECT_TRUE(m.backend.Tones().empty());
}

TEST_F(FixCreditMenuTest, GateScreens) {
  // The frame's top is on row 15 and the text starts on 16, so three lines put the bottom on row
  // 19 and four put it on 20.
  struct Case {
    int row;
    int bottom_row, left_column, inner_width;
    std::vector<std::string> lines;
  };
  const std::vector<std::string> gate_a = {"BEFORE YOU CAN PROCEED WITH THIS SECTION...",
                                           "YOU *MUST* HAVE A CURRENT COPY OF YOUR CREDIT REPORT!",
                                           "IF YOU DO NOT...PRESS <M> NOW! <ENTER> CONTINUES"};
  // Row 22 is absent because its item opens no gate. Row 21 has the wider frame, as two of its
  // lines are 61 characters long and would not fit into 60.
  const Case cases[] = {
      {14, 19, 8, 60, gate_a},
      {15, 19, 8, 60, gate_a},
      {16, 19, 8, 60, gate_a},
      {17, 19, 8, 60, gate_a},
      {18, 19, 8, 60, gate_a},
      {19,
       20,
       8,
       60,
       {"BEFORE YOU CAN PROCEED WITH THIS SECTION... YOU *MUST*", "HAVE COMPLETED THE CORRECT & REMOVAL SECTIONS *AND*",
        "AND RECEIVED A REPORT BACK FROM THE CREDIT AGENCY", "IF YOU HAVE NOT...PRESS <M> NOW! <ENTER> CONTINUES"}},
      {20,
       20,
       8,
       60,
       {"THIS SECTION IS FOR YOU TO FOLLOW UP ON YOUR REMOVAL",
        "LETTER TO THE CREDIT AGENCY IF THEY HAVE *NOT* SENT YOU", "THEIR REPORT WITHIN 90 DAYS.",
        "IF THIS IS NOT THE CASE...PRESS <M> NOW! <ENTER> CONTINUES"}},
      {21,
       20,
       7,
       62,
       {"THIS SECTION IS USED TO CONTACT THE INDIVIDUALS THAT ARE",
        "ERRONEOUSLY REPORTING INFORMATION ABOUT YOU. YOU NEED TO HAVE",
        "RECEIVED THE CREDIT AGENCY'S REPORT TO COMPLETE THIS SECTION.",
        "IF YOU HAVE NOT...PRESS <M> NOW! <ENTER> CONTINUES"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A new machine for each row keeps the tone list down to a single chime; the bar row must
    // still be reset separately.
    Machine gate;
    clarmain::ResetFixMenuPosition();
    for (Key key : MoveTo(c.row)) gate.backend.Press(key);
    gate.backend.Press(keys::kEnter);
    gate.backend.Press(Key::Char('x'));  // ignored
    // False shows that the x neither passed the gate nor left it: the gate was still waiting when
    // the keys ran out.
    EXPECT_FALSE(gate.Run([&] { clarmain::RunFixCreditMenu(gate.pc); }));
    const platform::TextScreen& s = gate.pc.screen;
    EXPECT_EQ(gate.backend.Tones(), kChime);
    EXPECT_TRUE(ShowsAt(s, 11, 1, std::string(80, ' '), 15, 1));
    EXPECT_TRUE(ShowsAt(s, 15, c.left_column, " \xC9" + std::string(c.inner_width, '\xCD') + "\xBB ", 7, 4));
    EXPECT_TRUE(ShowsAt(s, c.bottom_row, c.left_column, " \xC8" + std::string(c.inner_width, '\xCD') + "\xBC ", 7, 4));
    // The rows directly below and above the frame must be blank in the background colours, so
    // nothing of the menu's items or box shows through there.
    EXPECT_TRUE(ShowsAt(s, c.bottom_row + 1, 1, std::string(80, ' '), 0, 7));
    EXPECT_TRUE(ShowsAt(s, 14, 1, std::string(80, ' '), 0, 7));
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const int column = common::CentredColumn(static_cast<int>(c.lines[i].size()));
      EXPECT_TRUE(ShowsAt(s, 16 + static_cast<int>(i), column, c.lines[i], 15, 4));
      // The first cell inside the frame keeps the box's own colour; the bright text colour starts
      // with the text, not at the frame.
      EXPECT_TRUE(ShowsAt(s, 16 + static_cast<int>(i), c.left_column + 2, " ", 7, 4));
    }
  }
}

TEST_F(FixCreditMenuTest, MOnAGateLeavesAndKeepsTheStoredRow) {
  InstallPrograms();
  // The first Enter opens the gate of row 15 and the second passes it, which runs the program and
  // stores row 15.
  EXPECT_FALSE(RunMenu({keys::kDown, keys::kEnter, keys::kEnter}));
  EXPECT_EQ(m.backend.ProgramRuns().size(), 1u);
  // Starts from the stored 15, goes down to 17, opens that gate and leaves it with M. The run
  // count stays at one, and the next run still shows 15, so opening a gate does not store the row;
  // going past it does.
  EXPECT_TRUE(RunMenu({keys::kDown, keys::kDown, keys::kEnter, Key::Char('m')}));
  EXPECT_EQ(m.backend.ProgramRuns().size(), 1u);
  EXPECT_FALSE(RunMenu({}));
  EXPECT_EQ(BarRow(), 15);
}

TEST_F(FixCreditMenuTest, SubprogramsRunThroughTheInterpreterAndTheMenuComesBack) {
  InstallPrograms();
  struct Case {
    int row;
    const char* program;
  };
  // The program numbers do not follow the rows: 18 starts number 5, 20 number 4 and 21 number 3.
  const Case cases[] = {{15, "SUBPROG1"}, {16, "SUBPROG2"}, {18, "SUBPROG5"}, {20, "SUBPROG4"}, {21, "SUBPROG3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    clarmain::ResetFixMenuPosition();
    // The machine is shared by all cases and its list of runs keeps growing, so the check is on
    // the increase by one.
    const std::size_t runs_before = m.backend.ProgramRuns().size();
    std::vector<Key> script = MoveTo(c.row);
    script.push_back(keys::kEnter);
    script.push_back(keys::kEnter);
    for (Key key : script) m.backend.Press(key);
    EXPECT_FALSE(m.Run([&] { clarmain::RunFixCreditMenu(m.pc); }));
    // Must be an ASSERT: the next lines call back(), which is undefined on an empty list.
    ASSERT_EQ(m.backend.ProgramRuns().size(), runs_before + 1);
    EXPECT_EQ(m.backend.ProgramRuns().back().program, c.program);
    // The tail is the same token that RunMainProgram demands before it starts.
    EXPECT_EQ(m.backend.ProgramRuns().back().tail, "KESTRON");
    EXPECT_EQ(BarRow(), c.row);
    EXPECT_EQ(m.Text(3, 5, 19), "KESTRON SOFTWARE'S ");
  }
}

TEST_F(FixCreditMenuTest, MissingSubprogramLeavesTheMenuGoingOn) {
  // No program is registered here. The start fails without a recorded run, the menu resumes on row
  // 15, and the last Down moves the bar to 16.
  EXPECT_FALSE(RunMenu({keys::kDown, keys::kEnter, keys::kEnter, keys::kDown}));
  EXPECT_TRUE(m.backend.ProgramRuns().empty());
  EXPECT_EQ(BarRow(), 16);
  EXPECT_TRUE(RunMenu({Key::Char('M')}));
}

TEST_F(FixCreditMenuTest, StepsOfTheMainProgramReturnToTheMenu) {
  // One padded entry gives the agency pick something to list.
  m.WriteFile("AGENCY.DAT", Pad("TRANS UNION CORP", 136));
  // After the gate: the keys that leave the step's agency pick.
  const std::vector<std::pair<int, std::vector<Key>>> steps = {
      {14, {Key::Char('M')}}, {17, {Key::Char('M')}}, {19, {Key::Char('M')}}};
  for (const auto& [row, leave] : steps) {
    SCOPED_TRACE(row);
    clarmain::ResetFixMenuPosition();
    std::vector<Key> script = MoveTo(row);
    script.push_back(keys::kEnter);
    script.push_back(keys::kEnter);
    script.insert(script.end(), leave.begin(), leave.end());
    for (Key key : script) m.backend.Press(key);
    EXPECT_FALSE(m.Run([&] { clarmain::RunFixCreditMenu(m.pc); }));
    EXPECT_EQ(BarRow(), row);
  }
  // These three items are handled inside the main program, so no sub-program may have been
  // started.
  EXPECT_TRUE(m.backend.ProgramRuns().empty());
}

TEST_F(FixCreditMenuTest, CorrectionLetterRunsWithoutGateOrChime) {
  m.WriteFile("AGENCY.DAT", Pad("TRANS UNION CORP", 136));
  // Straight to the agency chooser, which M leaves.
  EXPECT_FALSE(RunMenu({keys::kUp, keys::kEnter, Key::Char('M')}));
  EXPECT_TRUE(m.backend.Tones().empty());
  EXPECT_EQ(BarRow(), 22);
  EXPECT_TRUE(RunMenu({Key::Char('M')}));
  // Row 22 was stored when the item was entered, and leaving the menu with M does not reset it.
  EXPECT_FALSE(RunMenu({}));
  EXPECT_EQ(BarRow(), 22);
}

TEST_F(FixCreditMenuTest, HelpShowsTheItemsRecordsAndKeepsTheBar) {
  struct Case {
    int row, first, last;
  };
  // First and last record of each item's text, both included. Only rows 19 (25 records) and 20
  // (23) are longer than the 22 lines the viewer shows at once.
  const Case cases[] = {{14, 137, 152}, {15, 154, 172}, {16, 174, 192}, {17, 194, 209}, {18, 212, 230},
                        {19, 232, 256}, {20, 258, 280}, {21, 282, 302}, {22, 304, 315}};
  std::string help;
  // Each 80-byte record carries its own number, so a line on the screen tells which record was
  // read.
  for (int record = 1; record <= 320; ++record) help += Pad("HELP " + std::to_string(record), 80);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The first pass stops with the viewer open to check its contents; the second leaves it with M
    // to check the return to the menu.
    for (bool leave_viewer : {false, true}) {
      Machine h;
      h.WriteFile("help.dat", help);
      clarmain::ResetFixMenuPosition();
      for (Key key : MoveTo(c.row)) h.backend.Press(key);
      h.backend.Press(Key::Char('h'));
      if (leave_viewer) h.backend.Press(Key::Char('M'));
      EXPECT_FALSE(h.Run([&] { clarmain::RunFixCreditMenu(h.pc); }));
      if (!leave_viewer) {
        // Records are shown from row 3 on. Row 14 has 152 - 137 + 1 = 16 records, on rows 3-18
        // with 19 blank; row 19 has 25, cut to 22, so row 24 shows record 253.
        const int shown = std::min(c.last - c.first + 1, 22);
        EXPECT_TRUE(ShowsAt(h.pc.screen, 3, 1, Pad("HELP " + std::to_string(c.first), 80), 0, 7));
        EXPECT_EQ(h.Row(2 + shown), Pad("HELP " + std::to_string(c.first + shown - 1), 80));
        if (shown < 22) {
          EXPECT_EQ(h.Row(3 + shown), std::string(80, ' '));
        }
        EXPECT_EQ(h.Text(2, 18, 8), "<ARROWS>");  // the reference mode's legend
        continue;
      }
      // Leaving the viewer must not leave its temporary file behind.
      EXPECT_FALSE(h.FileExists("DISPLAY.TMP"));
      EXPECT_EQ(BarRowOf(h.pc.screen), c.row);
      EXPECT_TRUE(h.backend.Tones().empty());
    }
  }
}
