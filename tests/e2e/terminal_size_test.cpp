// CLARGO in a terminal smaller than the PC's screen: a message in place of
// the screen until the window is made large enough.

#include <gtest/gtest.h>

#include <memory>

#include "e2e/e2e_support.h"
#include "main/main_program.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e_support::ShowsAt;
using testing_support::Pad;
using testing_support::TempFolder;

TEST(SmallTerminal, MessageUntilResizedThenTheWelcomeScreen) {
  TempFolder folder;
  e2e::Launch launch = e2e_support::LaunchIn(folder.Path());
  launch.rows = 20;
  launch.columns = 60;
  TerminalSession session(launch);
  const std::string message = "Please make the terminal at least 80 columns by 25 rows";
  ASSERT_TRUE(session.WaitForText(1, 1, message)) << session.RowText(1);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 1, 1, Pad(message, 60), 7, 0));
  for (int row = 2; row <= 20; ++row) EXPECT_EQ(session.RowText(row), std::string(60, ' ')) << row;
  EXPECT_FALSE(session.CursorVisible());

  // A key typed now is not meant for the hidden screen. The narrower window
  // wraps the message afresh, so the program has read the key by then.
  session.Type(" ");
  session.Resize(20, 50);
  ASSERT_TRUE(session.WaitForText(2, 1, "rows ")) << session.RowText(2);
  EXPECT_EQ(session.RowText(1), "Please make the terminal at least 80 columns by 25");

  session.Resize(e2e::kRows, e2e::kColumns);
  ASSERT_TRUE(session.WaitForText(13, 9, "Business and the proper use of this program.")) << session.RowText(13);
  session.WaitForQuiet(0.1);
  // The key typed while it was hidden has not passed it.
  EXPECT_TRUE(
      e2e_support::Shows(session, e2e_support::ScreenOf([](platform::Pc& pc) { clarmain::ShowWelcomeScreen(pc); })));

  session.Type(" ");
  EXPECT_TRUE(session.WaitUntil([&] { return e2e_support::MainMenuShown(session); })) << session.RowText(14);
}
