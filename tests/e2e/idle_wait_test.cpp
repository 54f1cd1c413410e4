// CLARGO waiting for a key: it sleeps in the terminal's input instead of
// waking over and over, and still answers keys and Ctrl-Z at once.

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <optional>
#include <string>

#include "e2e/e2e_support.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e_support::BarOn;
using e2e_support::MainMenuShown;
using testing_support::TempFolder;

namespace {

// Field `name:` of the process's status, or nothing.
std::optional<long> StatusField(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  return std::nullopt;
}

// How often the program went to sleep and woke again in the seconds.
long WakeUpsWhileWaiting(TerminalSession& session, double seconds) {
  session.WaitForQuiet(0.1);
  const std::optional<long> before = StatusField(session.Pid(), "voluntary_ctxt_switches");
  session.Pump(seconds);
  const std::optional<long> after = StatusField(session.Pid(), "voluntary_ctxt_switches");
  return before && after ? *after - *before : -1;
}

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
