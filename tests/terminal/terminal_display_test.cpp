#include "platform/terminal/terminal_display.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "support/latin1_locale.h"
#include "terminal/pseudo_terminal.h"

using platform::TerminalDisplay;
using platform::TextScreen;
using testing_support::PseudoTerminal;

namespace {

constexpr std::string_view kMessage = "Please make the terminal at least 80 columns by 25 rows";

bool Has(const std::string& sent, std::string_view text) { return sent.find(text) != std::string::npos; }

// The bytes without their colour and attribute settings (ESC [ ... m).
std::string WithoutAttributes(const std::string& sent) {
  std::string plain;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent.compare(i, 2, "\x1B[") == 0) {
      const std::size_t end = sent.find_first_not_of("0123456789;", i + 2);
      if (end != std::string::npos && sent[end] == 'm') {
        i = end;
        continue;
      }
    }
    plain += sent[i];
  }
  return plain;
}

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

// A bar move: nothing else writes on the terminal between updates, so each
// one ends in the colours of its last cell; another program gets the
// terminal in plain colours.
TEST_F(TerminalDisplayTest, AnUpdateEndsInTheColoursOfItsLastCellAndTheHandOverIsPlain) {
  PseudoTerminal terminal;
  StartOn(terminal);
  screen.SetColour(11, 5);
  screen.PrintAt(14, 24, "FIRST");
  screen.SetColour(4, 7);
  screen.PrintAt(15, 24, "SECOND");
  display.Present(screen);
  terminal.Sent();

  screen.SetColour(4, 7);
  screen.PrintAt(14, 24, "FIRST");
  screen.SetColour(11, 5);
  screen.PrintAt(15, 24, "SECOND");
  display.Present(screen);
  const std::string moved = terminal.Sent();
  EXPECT_EQ(moved, "\x1b[14;24H\x1b[31m\x1b[47mFIRST\x1b[15;24H\x1b[96m\x1b[45mSECOND");

  // The next update starts in those colours.
  screen.PrintAt(15, 30, "!");
  display.Present(screen);
  EXPECT_EQ(terminal.Sent(), "!");

  display.LeavePlain();
  const std::string plain = terminal.Sent();
  EXPECT_EQ(plain.rfind("\x1b(B\x1b[m", 0), 0u) << "the terminal's own reset first: " << testing::PrintToString(plain);
  display.LeavePlain();
  EXPECT_EQ(terminal.Sent(), "");
}

TEST_F(TerminalDisplayTest, InAUtf8LocaleEveryCodeGoesOutAsItsOwnGlyph) {
  PseudoTerminal terminal;  // in C.UTF-8
  StartOn(terminal);
  std::string codes;
  for (int code = 1; code < 256; ++code) codes += static_cast<char>(code);
  for (int row = 0; row < 4; ++row) screen.PrintAt(3 + row, 1, codes.substr(static_cast<std::size_t>(row) * 64, 64));
  display.Present(screen);
  const std::string sent = WithoutAttributes(terminal.Sent());
  for (int row = 0; row < 4; ++row)
    EXPECT_TRUE(Has(sent, platform::Cp437ToUtf8(codes.substr(static_cast<std::size_t>(row) * 64, 64)))) << row;
  EXPECT_FALSE(Has(sent, "\x1B(0")) << "no line drawing";
  EXPECT_EQ(display.ShellText(codes), platform::Cp437ToUtf8(codes));
}

TEST_F(TerminalDisplayTest, InALatin1LocaleLinesAndBlocksAreLineDrawingAndItsLettersThemselves) {
  PseudoTerminal terminal;
  const testing_support::ScopedCharacterLocale latin1;
  ASSERT_TRUE(latin1.Active()) << testing_support::MakeLatin1Locale().failure;
  StartOn(terminal);
  // A frame, a block and the small square; letters of Latin-1; a smiley,
  // which has neither.
  screen.PrintAt(3, 5, "\xC9\xCD\xBB\xDB\xFE Jos\x82 M\x81ller \x01\xAB");
  display.Present(screen);
  const std::string sent = WithoutAttributes(terminal.Sent());
  // xterm's line-drawing set has the checkerboard but no solid block.
  EXPECT_TRUE(Has(sent, "\x1B(0lqka`\x1B(B Jos\xE9 M\xFCller o\xBD")) << testing::PrintToString(sent);
  EXPECT_FALSE(Has(sent, "\xE2")) << "no UTF-8";

  // The rows left on the shell's screen have no line drawing.
  EXPECT_EQ(display.ShellText("\xC9\xCD\xBB\xDB J\x82\x01"), "+=+# J\xE9o");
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
