// CLARGO waiting for a key: it sleeps in the terminal's input instead of
// waking over and over, and still answers keys and Ctrl-Z at once.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <optional>
#include <string>

#include "e2e/e2e_support.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e_support::BarOn;
using e2e_support::MainMenuShown;
using e2e_support::WakeUpsWhileWaiting;
using testing_support::TempFolder;

namespace {

// The process's state letter (R, S, T, ...).
char StateOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

TEST(WaitingInATerminal, AtTheMenuAndInAFormTheProgramSleepsUntilAKey) {
  TempFolder folder;
  auto session = e2e_support::StartAtMainMenu(e2e_support::LaunchIn(folder.Path()));
  EXPECT_LE(WakeUpsWhileWaiting(*session, 0.5), 1) << "at the main menu";
  session->Press(e2e::TermKey::kDown);
  EXPECT_TRUE(session->WaitUntil([&] { return BarOn(*session, 15) && !BarOn(*session, 14); }));
  session->Press(e2e::TermKey::kUp);
  ASSERT_TRUE(session->WaitUntil([&] { return MainMenuShown(*session); }));

  session->Type("y");
  ASSERT_TRUE(session->WaitForText(13, 21, " USE KEYBOARD TO CHANGE THE RED FIELD ")) << session->RowText(13);
  EXPECT_LE(WakeUpsWhileWaiting(*session, 0.5), 1) << "in the personal data form";
  session->Type("JOHN");
  EXPECT_TRUE(session->WaitUntil([&] {
    for (const std::string& row : session->ScreenText())
      if (row.find("JOHN") != std::string::npos) return true;
    return false;
  }));
}

// CLARMAIN waits for the end of the sub-program that has the terminal, and
// sleeps as it does.
TEST(WaitingInATerminal, WhileASubprogramWaitsForAKeyItsStarterSleepsToo) {
  TempFolder folder;
  e2e_support::WriteBytes(folder.Path() / "AGENCY.DAT",
                          testing_support::AgencyFileBytes({testing_support::MakeAgency({"FIRST NATIONAL BUREAU"})}));
  auto session = e2e_support::StartAtMainMenu(e2e_support::LaunchIn(folder.Path()));
  // The fix-credit menu, its bar (white on red) on its second item.
  const auto fix_bar_on = [&](int row) { return session->ColoursAt(row, 40) == e2e::Colours{15, 4}; };
  session->Type("f");
  ASSERT_TRUE(session->WaitUntil([&] { return fix_bar_on(14); })) << session->RowText(14);
  session->Press(e2e::TermKey::kDown);
  ASSERT_TRUE(session->WaitUntil([&] { return fix_bar_on(15); })) << session->RowText(15);
  session->Press(e2e::TermKey::kEnter);
  ASSERT_TRUE(session->WaitForText(16, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...")) << session->RowText(16);
  session->Press(e2e::TermKey::kEnter);
  ASSERT_TRUE(session->WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session->RowText(14);
  std::ifstream children("/proc/" + std::to_string(session->Pid()) + "/task/" + std::to_string(session->Pid()) +
                         "/children");
  pid_t subprogram = 0;
  ASSERT_TRUE(children >> subprogram);
  EXPECT_LE(WakeUpsWhileWaiting(*session, 0.5), 1) << "CLARMAIN";
  EXPECT_LE(WakeUpsWhileWaiting(*session, 0.5, subprogram), 1) << "SUBPROG1";
}

TEST(WaitingInATerminal, CtrlZWhileWaitingGivesTheTerminalUpAndBringsTheMenuBackWhole) {
  TempFolder folder;
  auto session = e2e_support::StartAtMainMenu(e2e_support::LaunchIn(folder.Path()));
  session->WaitForQuiet(0.1);
  const std::uint64_t before = session->BytesReceived();
  session->PressCtrl('z');
  // Without a shell's job control the stop may not happen; when it does,
  // the shell's fg is a SIGCONT.
  session->WaitUntil([&] { return session->BytesReceived() > before; });
  session->Pump(0.1);
  if (StateOf(session->Pid()) == 'T') ::kill(session->Pid(), SIGCONT);
  ASSERT_TRUE(session->WaitUntil([&] { return session->AlternateScreen() && MainMenuShown(*session); }));
  session->WaitForQuiet(0.1);
  // The whole screen came again, not only what curses believed changed.
  EXPECT_GT(session->BytesReceived() - before, 1000u);
  EXPECT_FALSE(session->CursorVisible());
  session->Press(e2e::TermKey::kDown);
  EXPECT_TRUE(session->WaitUntil([&] { return BarOn(*session, 15); }));
}

}  // namespace
