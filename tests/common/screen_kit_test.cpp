/*
 * Calls the shared screen helpers on a test Machine and compares the result cell by cell: text,
 * foreground and background at one-based rows and columns. A new Machine in each drawing test
 * keeps window, colour and cursor from reaching the next one. Within a test, whatever is set
 * before the call is part of what is checked. The backend records pauses, tones and shown frames,
 * so timing and sound are compared as plain numbers.
 */
#include "common/screen_kit.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "support/test_support.h"

using testing_support::Machine;
using testing_support::ShowsAt;
namespace cp437 = platform::cp437;

// The halves are exact in binary, so these are true ties. 0.5 and 2.5 tell this rule from rounding
// away from zero, which would give 1 and 3.
TEST(ScreenKit, RoundingTakesHalvesToEven) {
  struct Case {
    float value;
    int rounded;
  };
  for (const Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{-2.5f, -2},
                       Case{3.25f, 3}, Case{3.75f, 4}, Case{-3.75f, -4}, Case{7.0f, 7}, Case{-7.0f, -7}})
    EXPECT_EQ(common::RoundHalfToEven(c.value), c.rounded) << c.value;
}

// A text of n characters starts at (80 - n) / 2, with ties going to the even column: length 45
// gives 17.5 and column 18, length 71 gives 4.5 and column 4.
TEST(ScreenKit, CentringTakesHalvesToEven) {
  struct Case {
    int length;
    int column;
  };
  for (const Case c :
       {Case{45, 18}, Case{71, 4}, Case{37, 22}, Case{65, 8}, Case{28, 26}, Case{31, 24}, Case{29, 26}, Case{11, 34}})
    EXPECT_EQ(common::CentredColumn(c.length), c.column) << c.length;
}

TEST(ScreenKit, HeaderDrawsBannerAndLeavesWorkAreaReady) {
  Machine m;
  m.pc.screen.SetWindow(25, 25);
  m.pc.screen.SetColour(14, 4);
  // Row 25 is the active window at this point, yet the main variant has to leave its text and its
  // 14 on 4 colours alone.
  m.pc.screen.PrintAt(25, 1, "row 25 stays");
  common::DrawScreenHeader(m.pc, common::Variant::kMain);
  const platform::TextScreen& s = m.pc.screen;
  const std::string blocks(80, cp437::kFullBlock);
  EXPECT_TRUE(ShowsAt(s, 1, 1, blocks, 1, 3));
  EXPECT_TRUE(ShowsAt(s, 11, 1, blocks, 1, 3));
  EXPECT_TRUE(ShowsAt(s, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
  EXPECT_TRUE(ShowsAt(s, 3, 24, "* CLARIVON * ", 5, 3));
  EXPECT_TRUE(ShowsAt(s, 3, 37, "THE CLARIVON", 15, 3));
  for (int row = 2; row <= 10; ++row) {
    EXPECT_EQ(s.CharAt(row, 1), cp437::kFullBlock) << row;
    EXPECT_EQ(s.CharAt(row, 2), cp437::kFullBlock) << row;
    EXPECT_EQ(s.CharAt(row, 79), cp437::kFullBlock) << row;
    EXPECT_EQ(s.CharAt(row, 80), cp437::kFullBlock) << row;
  }
  EXPECT_TRUE(ShowsAt(s, 5, 3, std::string(76, ' ')));
  EXPECT_EQ(s.At(5, 3).Background(), 3);
  for (int row = 12; row <= 24; ++row) EXPECT_TRUE(ShowsAt(s, row, 1, std::string(80, ' '), 0, 7)) << row;
  EXPECT_TRUE(ShowsAt(s, 25, 1, "row 25 stays", 14, 4));
  EXPECT_EQ(s.WindowTop(), 12);
  EXPECT_EQ(s.WindowBottom(), 24);
  EXPECT_EQ(s.CursorRow(), 12);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(ScreenKit, SubprogramHeaderClearsTheActiveWindowFirst) {
  Machine m;
  m.pc.screen.SetWindow(12, 25);
  m.pc.screen.SetColour(0, 7);
  m.pc.screen.PrintAt(25, 1, "old text");
  // Row 25 lies inside the window set above, so here it is wiped to 0 on 7, unlike in the main
  // variant's test.
  common::DrawScreenHeader(m.pc, common::Variant::kSubprogram);
  EXPECT_TRUE(ShowsAt(m.pc.screen, 25, 1, "        ", 0, 7));
}

TEST(ScreenKit, KeyHelpLineOverTheEdgeKeepsBlocksBeyondItsEnds) {
  Machine m;
  common::DrawScreenHeader(m.pc, common::Variant::kMain);
  // The text has 44 characters, so it covers columns 18 to 61; columns 17 and 62 must still hold
  // the banner's blocks.
  common::DrawKeyHelpLine(m.pc, "<ARROWS> Move * <ENTER> Select * <M>ain Menu");
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 11, 17, std::string(1, cp437::kFullBlock), 1, 3));
  EXPECT_TRUE(ShowsAt(s, 11, 18, "<", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 11, 19, "ARROWS", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 11, 25, "> Move ", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 11, 32, "*", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 11, 62, std::string(1, cp437::kFullBlock), 1, 3));
  EXPECT_EQ(s.WindowTop(), 12);
  EXPECT_EQ(s.WindowBottom(), 25);
  EXPECT_TRUE(ShowsAt(s, 25, 1, std::string(80, ' '), 0, 7));
}

TEST(ScreenKit, DoubleLineBoxCoversLeftToLeftPlusWidthPlusThree) {
  Machine m;
  m.pc.screen.SetColour(7, 1);
  // Rows 4 to 6, left column 8, width 3: a blank, a wall, three inner cells, a wall and a blank
  // end at 8 + 3 + 3 = 14, so column 15 keeps its old colour.
  common::DrawDoubleLineBox(m.pc, 4, 6, 8, 3);
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 4, 8, std::string(" \xC9\xCD\xCD\xCD\xBB "), 7, 1));
  EXPECT_TRUE(ShowsAt(s, 5, 8, std::string(" \xBA   \xBA "), 7, 1));
  EXPECT_TRUE(ShowsAt(s, 6, 8, std::string(" \xC8\xCD\xCD\xCD\xBC "), 7, 1));
  EXPECT_TRUE(ShowsAt(s, 5, 15, " ", 7, 0));
}

TEST(ScreenKit, FillTopFieldBoxPrintsItsPrompt) {
  Machine m;
  common::DrawFillTopFieldBox(m.pc);
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 19, 9, std::string(1, cp437::kDoubleTopLeft), 1, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 18, "Fill Top Field First   ", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 41, "*   ", 15, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 45, "<", 8, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 46, "F1", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 48, "> Save & Continue", 8, 3));
  EXPECT_EQ(s.Foreground(), 8);
  EXPECT_EQ(s.Background(), 11);
}

TEST(ScreenKit, TimedMessagePausesTwoSecondsAndAKeyEndsItAndStays) {
  Machine m;
  m.pc.screen.SetWindow(12, 24);
  // The pause is asked for 2 seconds, but the key at 0.5 cuts it short. The key is not consumed,
  // so the next poll still gets it.
  m.backend.Press(platform::Key::Char('k'), 0.5);
  common::ShowTimedMessage(m.pc, "NO AGENCIES ON FILE!");
  EXPECT_TRUE(ShowsAt(m.pc.screen, 16, 30, "NO AGENCIES ON FILE!", 4, 7));
  EXPECT_EQ(m.backend.Pauses(), std::vector<double>{2});
  EXPECT_NEAR(m.backend.Now(), 0.5, 1e-6);
  EXPECT_EQ(m.pc.PollKey(), platform::Key::Char('k'));
}

TEST(ScreenKit, SpinnerShowsTheLabelAloneFirstThenCycles) {
  Machine m;
  common::Spinner spinner(" PRINTING: ", 3, 1, {15, 4}, {14, 4});
  // The first step shows a blank, then four glyphs repeat, so the sixth step is the backslash
  // again. The label's 11 characters from column 1 put the glyph in column 12.
  const char* expected[] = {" ", "\\", "|", "-", "/", "\\", "|"};
  int steps = 0;
  for (const char* glyph : expected) {
    spinner.Step(m.pc);
    EXPECT_TRUE(ShowsAt(m.pc.screen, 3, 1, " PRINTING: ", 15, 4));
    EXPECT_EQ(m.Text(3, 12, 1), glyph);
    EXPECT_EQ(m.backend.Shows(), ++steps);  // each step is shown, between polls
  }
  EXPECT_EQ(m.pc.screen.At(3, 12).Foreground(), 14);
}

TEST(ScreenKit, SignalsPlayTheirTones) {
  Machine m;
  common::InvalidKeyTone(m.pc);
  common::RejectedCharTone(m.pc);
  common::RefusalTones(m.pc);
  const std::vector<platform::ToneRecord> expected{{1234, 1}, {634, 1}, {564, 1}, {0, 1}, {654, 1}, {0, 1}, {589, 1}};
  EXPECT_EQ(m.backend.Tones(), expected);
}
