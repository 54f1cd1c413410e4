#include "platform/terminal/terminal_display.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "terminal/pseudo_terminal.h"

using platform::TerminalDisplay;
using platform::TextScreen;
using testing_support::PseudoTerminal;

namespace {

constexpr std::string_view kMessage = "Please make the terminal at least 80 columns by 25 rows";

bool Has(const std::string& sent, std::string_view text) { return sent.find(text) != std::string::npos; }

class TerminalDisplayTest : public ::testing::Test {
 protected:
  void StartOn(PseudoTerminal& terminal) {
    ASSERT_TRUE(display.Start(terminal.File(), terminal.File(), false));
    terminal.Sent();
  }

  TerminalDisplay display;
  TextScreen screen;
};

TEST_F(TerminalDisplayTest, OnlyWhatChangedIsSent) {
  PseudoTerminal terminal;
  StartOn(terminal);
  screen.PrintAt(3, 5, "HELLO");
  screen.PrintAt(25, 80, std::string(1, platform::cp437::kDoubleHorizontal));
  display.Present(screen);
  const std::string first = terminal.Sent();
  EXPECT_TRUE(Has(first, "HELLO"));
  EXPECT_TRUE(Has(first, "\u2550")) << "the bottom right cell as its PC glyph";

  // Nothing changed: nothing goes out.
  display.Present(screen);
  EXPECT_EQ(terminal.Sent(), "");

  screen.PrintAt(3, 6, "A");
  display.Present(screen);
  const std::string one_cell = terminal.Sent();
  EXPECT_TRUE(Has(one_cell, "A"));
  EXPECT_FALSE(Has(one_cell, "HALLO"));
  EXPECT_LT(one_cell.size(), 64u) << testing::PrintToString(one_cell);

  // The cursor alone: no cell goes out again.
  screen.SetCursorVisible(true);
  screen.Locate(10, 10);
  display.Present(screen);
  const std::string cursor = terminal.Sent();
  EXPECT_FALSE(cursor.empty());
  EXPECT_FALSE(Has(cursor, "A")) << testing::PrintToString(cursor);

  // After another program had the terminal, the whole screen goes out again.
  display.Reclaim();
  display.Present(screen);
  const std::string again = terminal.Sent();
  EXPECT_TRUE(Has(again, "HALLO"));
  EXPECT_TRUE(Has(again, "\u2550"));
}

TEST_F(TerminalDisplayTest, ATerminalTooSmallShowsTheMessageUntilItIsLargeEnough) {
  PseudoTerminal terminal(24, 80);
  StartOn(terminal);
  EXPECT_TRUE(display.TooSmall());
  screen.PrintAt(3, 5, "HELLO");
  display.Present(screen);
  const std::string message = terminal.Sent();
  EXPECT_TRUE(Has(message, kMessage));
  EXPECT_FALSE(Has(message, "HELLO"));
  screen.PrintAt(4, 5, "WORLD");
  display.Present(screen);
  EXPECT_EQ(terminal.Sent(), "") << "the message is shown once";

  // Narrower still: the message wraps afresh.
  terminal.Resize(24, 50);
  display.FollowSize();
  display.Present(screen);
  const std::string wrapped = terminal.Sent();
  EXPECT_TRUE(Has(wrapped, "at least 80 columns by 25"));
  EXPECT_FALSE(Has(wrapped, kMessage));

  terminal.Resize(25, 80);
  display.FollowSize();
  EXPECT_FALSE(display.TooSmall());
  display.Present(screen);
  const std::string whole = terminal.Sent();
  EXPECT_TRUE(Has(whole, "HELLO"));
  EXPECT_TRUE(Has(whole, "WORLD"));

  // A size change signal without a change of size sends nothing.
  display.FollowSize();
  display.Present(screen);
  EXPECT_EQ(terminal.Sent(), "");
}

TEST_F(TerminalDisplayTest, ReleaseLeavesTheAlternateScreenWithTheCursorShown) {
  PseudoTerminal terminal;
  StartOn(terminal);
  display.Present(screen);
  terminal.Sent();
  EXPECT_TRUE(display.Active());
  display.Release();
  EXPECT_FALSE(display.Active());
  const std::string released = terminal.Sent();
  EXPECT_TRUE(Has(released, "\x1b[?1049l")) << "the normal screen";
  EXPECT_TRUE(Has(released, "\x1b[?25h")) << "the cursor";
  // What a crash writes does the same without curses.
  const std::string emergency = display.EmergencyRestoreBytes();
  EXPECT_TRUE(Has(emergency, "\x1b[?1049l"));
  EXPECT_TRUE(Has(emergency, "\x1b[?25h"));
}

}  // namespace
