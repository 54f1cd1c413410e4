#include "platform/terminal/terminal_input.h"

#include <gtest/gtest.h>
#define NCURSES_NOMACROS
#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "platform/terminal/terminal_display.h"
#include "terminal/pseudo_terminal.h"

using platform::Key;
using platform::TerminalDisplay;
using platform::TerminalInput;
using testing_support::PseudoTerminal;
namespace keys = platform::keys;

namespace {

class TerminalInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display.Start(terminal.File(), terminal.File(), false));
    input.TakeKeyboard(terminal.Fd());
  }

  // Waits for the typed input to arrive, then reads it.
  std::vector<Key> KeysOf(std::string_view typed) {
    terminal.Type(typed);
    EXPECT_TRUE(input.Wait(1000, -1).input);
    return input.Read().keys;
  }

  PseudoTerminal terminal;
  TerminalDisplay display;
  TerminalInput input{terminal.Fd()};
};

TEST_F(TerminalInputTest, KeysOfTheTerminalArriveAsThePcsKeys) {
  // Plain keys, Enter as the terminal sends it, a cursor key's sequence, a
  // character in UTF-8, Ctrl-S (flow control being off).
  EXPECT_EQ(KeysOf("a\r\x1bOA\xC3\xA9\x13"),
            (std::vector<Key>{Key::Char('a'), keys::kEnter, keys::kUp, Key::Char(130), Key::Char(19)}));
  // A size change that curses reports is no key.
  resizeterm(30, 90);
  const TerminalInput::Burst burst = input.Read();
  EXPECT_EQ(burst.items, 0u);
  EXPECT_TRUE(burst.keys.empty());
}

TEST_F(TerminalInputTest, TheKeyboardsModesKeepSignalsAndDropFlowControl) {
  termios modes{};
  ASSERT_EQ(::tcgetattr(terminal.Fd(), &modes), 0);
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | IEXTEN), 0u) << "single keys, no echo, no literal-next";
  EXPECT_NE(modes.c_lflag & ISIG, 0u) << "Ctrl-C and Ctrl-Z stay signals";
  EXPECT_EQ(modes.c_iflag & (IXON | IXOFF | ICRNL), 0u) << "Ctrl-S cannot freeze the screen";
}

TEST_F(TerminalInputTest, WaitEndsOnInputAWakeUpOrTheTerminalsEnd) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const TerminalInput::Ready nothing = input.Wait(30, -1);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(25));
  EXPECT_FALSE(nothing.input || nothing.woken || nothing.hangup || nothing.error);

  int wake[2];
  ASSERT_EQ(::pipe(wake), 0);
  ASSERT_EQ(::write(wake[1], "x", 1), 1);
  const TerminalInput::Ready woken = input.Wait(-1, wake[0]);
  EXPECT_TRUE(woken.woken);
  EXPECT_FALSE(woken.input);
  ::close(wake[0]);
  ::close(wake[1]);

  terminal.CloseOtherSide();
  EXPECT_TRUE(input.Wait(-1, -1).hangup);
}

}  // namespace
