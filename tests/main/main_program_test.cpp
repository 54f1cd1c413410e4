/*
 * Runs the whole main program with different command tails and follows it from the refusal or
 * welcome screen through the menu to the exit screen. The tail decides first: unless it is the
 * token, in any mix of capitals, the program shows a box, pauses and ends. With the token, one key
 * passes the welcome screen, and the keys after it go to the main menu.
 */
#include "main/main_program.h"

#include <gtest/gtest.h>

#include <utility>

#include "main/main_menu.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Machine;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// Checks the state after the program has ended, so it expects a finished run in which no key cut
// the pause short: the pause list must hold exactly one entry of 3.
void ExpectRefusalScreen(const Machine& m) {
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 10, 8, " \xC9" + std::string(60, '\xCD') + "\xBB ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 12, 21, "THIS IS NOT A DIRECT EXECUTABLE FILE!!", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 13, 22, "YOU MUST TYPE <CLARGO> AT THE PROMPT", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 14, 22, "TO RUN KESTRON SOFTWARE'S CLARIVON!", 4, 7));
  const std::vector<platform::ToneRecord> tones{{564, 1}, {0, 1}, {654, 1}, {0, 1}, {589, 1}};
  EXPECT_EQ(m.backend.Tones(), tones);
  EXPECT_EQ(m.backend.Pauses(), std::vector<double>{3});
  EXPECT_EQ(std::pair(s.CursorRow(), s.CursorColumn()), std::pair(20, 1));
  EXPECT_TRUE(s.CursorVisible());
  // The box stays to be read after the end, and the prompt comes on row 20
  // where the cursor was.
  std::vector<std::string> left;
  // Ten rows, 10 to 19, are compared with what the backend reports as left behind. The last one is
  // blank, which separates the box from the prompt on row 20.
  for (int row = 10; row <= 19; ++row) left.push_back(s.RowText(row));
  EXPECT_EQ(m.backend.LeftOnScreen(), left);
  EXPECT_EQ(left.back(), std::string(80, ' '));
}

}  // namespace

TEST(MainProgram, RefusesAnyTailButTheToken) {
  // The token must be the whole tail: nothing, the token plus a word, a different word and the
  // token plus one character are all refused.
  for (const char* tail : {"", "kestron now", "CLARGO", "KESTRON2"}) {
    Machine m;
    EXPECT_TRUE(m.Run([&] { clarmain::RunMainProgram(m.pc, tail); })) << tail;
    ExpectRefusalScreen(m);
    // The refusal has to come before the program creates any file of its own.
    EXPECT_TRUE(std::filesystem::is_empty(m.folder.Path())) << "no file touched";
  }
}

TEST(MainProgram, AKeyEndsTheRefusalPause) {
  Machine m;
  // The key arrives one second into the pause of three, so the clock must stop well short of the
  // full time.
  m.backend.Press(Key::Char(' '), 1.0);
  m.Run([&] { clarmain::RunMainProgram(m.pc, ""); });
  EXPECT_LT(m.backend.Now(), 1.5);
}

TEST(MainProgram, WelcomeScreenWaitsForOneKey) {
  Machine m;
  // No key is queued, so the welcome screen is still up when the run ends.
  m.Run([&] { clarmain::RunMainProgram(m.pc, "kestron"); });
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 1, 1, "          KESTRON SOFTWARE'S CLARIVON * WELCOME!", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 28, "Press <", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 35, "ANY KEY", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 42, "> to Begin", 15, 1));
  // The corners are double-line characters but the rules and sides are single-line ones; the
  // mixture is what the screen is expected to show.
  EXPECT_TRUE(ShowsAt(s, 4, 4, " \xC9" + std::string(70, '\xC4') + "\xBB ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 4, " \xB3" + std::string(70, ' ') + "\xB3 ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 23, 4, " \xC8" + std::string(70, '\xC4') + "\xBC ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 5, 9, "Welcome  to Kestron Software's CLARIVON!  The", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 13, 9, "Business and the proper use of this program.", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 24, 1, std::string(80, ' '), 0, 7));

  Machine arrow;  // an extended key continues as well
  arrow.backend.Press(keys::kDown);
  arrow.Run([&] { clarmain::RunMainProgram(arrow.pc, "KESTRON"); });
  // The main menu's first item in the bar colours proves that the key led on to the menu.
  EXPECT_TRUE(ShowsAt(arrow.pc.screen, 14, 24, "ABOUT YOUR CREDIT AND FIXING IT", 4, 7));
}

TEST(MainProgram, QuitShowsTheExitScreenAndCleansUp) {
  Machine m;
  // Two names end in .cor, in different capitals, and two do not. Quitting deletes the first pair;
  // beginning with FIRST is not enough, as FIRSTdat.dat stays.
  for (const char* name : {"FIRST1P.cor", "FIRST1D.COR", "FIRSTdat.dat", "AGENCY.DAT"}) m.WriteFile(name, "x");
  // The blank passes the welcome screen, then Q quits from the menu.
  m.backend.Press(Key::Char(' '));
  m.backend.Press(Key::Char('Q'));
  EXPECT_TRUE(m.Run([&] { clarmain::RunMainProgram(m.pc, "Kestron"); }));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));  // the header stays
  EXPECT_TRUE(ShowsAt(s, 11, 1, std::string(80, ' '), 7, 1));
  EXPECT_TRUE(ShowsAt(s, 16, 1, "     THANK YOU FOR USING KESTRON SOFTWARE'S ", 15, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 45, "*", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 46, " CLARIVON ", 5, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 56, "*", 0, 7));
  // Only the last pause is looked at, the one in which the thanks can be read.
  EXPECT_EQ(m.backend.Pauses().back(), 4);
  EXPECT_FALSE(m.FileExists("FIRST1P.cor"));
  EXPECT_FALSE(m.FileExists("FIRST1D.cor"));
  EXPECT_TRUE(m.FileExists("FIRSTdat.dat"));
  EXPECT_TRUE(m.FileExists("AGENCY.DAT"));
}

TEST(MainProgram, ASectionReturnsToAFreshMenuWithTheBarWhereItWas) {
  Machine m;
  m.backend.Press(Key::Char(' '));
  // Seven presses move the bar from row 14 to 21.
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);  // the secured-card item
  // Leaves the section; with no further key the run then stops in the redrawn menu.
  m.backend.Press(Key::Char('M'));
  m.Run([&] { clarmain::RunMainProgram(m.pc, "KESTRON"); });
  EXPECT_TRUE(ShowsAt(m.pc.screen, 21, 23, "APPLYING FOR A SECURED CREDIT CARD", 4, 7));
  // Choosing an item blanks row 11, so the legend being there shows that the menu was drawn
  // completely again.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 11, 4, "* Press <H>elp", 7, 1));
}
