// The real programs on a terminal in a Latin-1 locale (ISO-8859-1): every
// PC glyph still shows, the frames and blocks in the terminal's line-drawing
// set and the rest as ASCII stand-ins, Latin-1's own letters as themselves,
// and the letters typed there are stored in code page 437.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/e2e_support.h"
#include "support/latin1_locale.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::Colours;
using e2e::TerminalSession;
using e2e::TermKey;
using e2e_support::ShowsAt;
using testing_support::Pad;
using testing_support::TempFolder;

namespace {

// What the terminal shows for the PC's frames and blocks, read back as CP437:
// the single lines of the line-drawing set, its checkerboard and diamond.
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kCross = '\xC5';
constexpr char kTeeLeft = '\xB4';
constexpr char kCheckerboard = '\xB1';
constexpr char kDiamond = '\xFE';

std::string Repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

class Latin1Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    const testing_support::Latin1Locale& locale = testing_support::MakeLatin1Locale();
    ASSERT_TRUE(locale.made) << locale.failure;
    launch = e2e_support::LaunchIn(folder.Path());
    for (const auto& [name, value] : locale.Environment()) e2e_support::SetVariable(launch, name, value);
    launch.latin1 = true;
  }

  TempFolder folder;
  e2e::Launch launch;
};

}  // namespace

TEST_F(Latin1Terminal, FramesBlocksSeparatorsAndTheGaugeAllShow) {
  const auto started = e2e_support::StartAtMainMenu(launch);
  TerminalSession& session = *started;
  session.WaitForQuiet(0.05);
  // The header's block rows and the menu's double frame. (Curses sends the
  // row as a block, a repeat of it and the last block; the emulator puts a
  // character that follows a repeat up to the right margin on the next row,
  // so column 80 is not read here.)
  EXPECT_TRUE(ShowsAt(session, 1, 1, Repeat(kCheckerboard, 79), 1, 3));
  EXPECT_TRUE(ShowsAt(session, 11, 1, Repeat(kCheckerboard, 3), 1, 3));
  EXPECT_TRUE(ShowsAt(session, 13, 18, std::string(" ") + kTopLeft + Repeat(kHorizontal, 40) + kTopRight + " ", 13, 5));
  EXPECT_TRUE(ShowsAt(session, 14, 19, std::string(1, kVertical), 13, 5));
  EXPECT_TRUE(ShowsAt(session, 23, 19, kBottomLeft + Repeat(kHorizontal, 6), 13, 5));

  // The questionnaire's legend with its small squares.
  session.Type("s");
  ASSERT_TRUE(session.WaitForText(23, 37, "Page 1")) << session.RowText(23);
  session.WaitForQuiet(0.05);
  EXPECT_EQ(session.Text(2, 20, 40),
            std::string("<ARROWS> ") + kDiamond + " <PGUP> " + kDiamond + " <PGDN> " + kDiamond + " <M>ain Menu");
  EXPECT_EQ(session.ColoursAt(2, 29), (Colours{7, 1}));

  // A score of 38: fifteen steps, the last one a row of lower half blocks.
  for (char answer : std::string("YNYNYNYN")) {
    session.Type(std::string(1, answer));
    session.Press(TermKey::kDown);
  }
  ASSERT_TRUE(session.WaitUntil([&] { return session.Text(21, 66, 1) == "N"; })) << session.RowText(21);
  session.Press(TermKey::kPgDn);
  session.Press(TermKey::kPgDn);
  session.Press(TermKey::kF1);
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.RowText(7).find("You have scored LOW") != std::string::npos; }, 15))
      << session.RowText(7);
  session.WaitForQuiet(0.05);
  EXPECT_EQ(session.Text(4, 8, 10), std::string(" ") + kTopLeft + Repeat(kHorizontal, 6) + kTopRight + " ");
  EXPECT_EQ(session.Text(5, 8, 14),
            std::string(" ") + kVertical + "     " + kHorizontal + kCross + kHorizontal + kTeeLeft + "100");
  EXPECT_EQ(session.Text(6, 8, 10), std::string(" ") + kVertical + "      " + kTeeLeft + " ");
  EXPECT_EQ(session.Text(16, 10, 5), "_____");
  EXPECT_EQ(session.Text(17, 10, 5), Repeat(kCheckerboard, 5));
  EXPECT_TRUE(ShowsAt(session, 23, 10, Repeat(kCheckerboard, 5), 4, 5));
  EXPECT_EQ(session.Text(6, 25, 3), std::string(1, kTopLeft) + Repeat(kHorizontal, 2));  // the verdict box
  session.Type("x");
  ASSERT_TRUE(session.WaitUntil([&] { return e2e_support::MainMenuShown(session); })) << session.RowText(14);
  ASSERT_TRUE(e2e_support::QuitFromMainMenu(session));
}

TEST_F(Latin1Terminal, ANameTypedInLatin1IsShownAndStoredInCodePage437) {
  const auto started = e2e_support::StartAtMainMenu(launch);
  TerminalSession& session = *started;
  session.Type("c");
  ASSERT_TRUE(session.WaitForText(16, 18, ">dd an Agency ")) << session.RowText(16);
  session.Type("a");
  ASSERT_TRUE(session.WaitForText(11, 34, "Add A Record")) << session.RowText(11);
  session.SendRaw("Jos\xE9 M\xFCller");
  ASSERT_TRUE(session.WaitForText(14, 22, "Jos\x82 M\x81ller")) << session.RowText(14);
  session.Press(TermKey::kEnter);
  session.Press(TermKey::kF1);
  ASSERT_TRUE(session.WaitUntil([&] { return e2e_support::BarOn(session, 14); })) << session.RowText(14);
  EXPECT_EQ(e2e_support::ReadBytes(folder.Path() / "AGENCY.DAT").substr(0, 40), Pad("Jos\x82 M\x81ller", 40));
  ASSERT_TRUE(e2e_support::QuitFromMainMenu(session));
}

TEST_F(Latin1Terminal, TheRefusalLeftOnTheShellsScreenIsInAsciiStandIns) {
  launch.program = e2e_support::kBinDir / "clarmain";
  TerminalSession session(launch);
  ASSERT_TRUE(session.WaitForText(14, 22, "TO RUN KESTRON SOFTWARE'S CLARIVON!")) << session.RowText(14);
  EXPECT_EQ(session.Text(10, 8, 3), std::string(" ") + kTopLeft + kHorizontal);
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit().ended);
  int row = 1;
  while (row <= e2e::kRows && session.Text(row, 21, 38) != "THIS IS NOT A DIRECT EXECUTABLE FILE!!") ++row;
  ASSERT_LE(row, e2e::kRows - 4) << "the refusal is gone";
  EXPECT_EQ(session.Text(row - 2, 8, 64), " +" + Repeat('=', 60) + "+ ");
  EXPECT_EQ(session.Text(row, 9, 1), "|");
}
