// CLARMAIN and a sub-program under a shell: they stop, continue and end
// together, and whichever way the terminal goes back to the shell it is left
// as the shell had it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/launch.h"
#include "e2e/e2e_support.h"
#include "main/sections.h"
#include "subprograms/subprograms.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e::TermKey;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrompt = "SHELL> ";
constexpr const char* kUpInKeypadMode = "\x1bOA";
constexpr const char* kUpInNormalMode = "\x1b[A";

std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> children;
  for (pid_t child = 0; in >> child;) children.push_back(child);
  return children;
}

// The process's state letter (R, S, T, ...); '?' once it has gone.
char StateOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

bool Gone(pid_t pid) {
  const char state = StateOf(pid);
  return state == '?' || state == 'Z';
}

bool ScreenHas(const TerminalSession& session, const std::string& text) {
  for (const std::string& row : session.ScreenText())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

class JobControl : public ::testing::Test {
 protected:
  void SetUp() override { e2e_support::WritePersonAndAgency(folder.Path()); }

  // Nothing that a test started outlives it, whatever it left stopped; a
  // process id that has gone to another program is left alone.
  void TearDown() override {
    for (const pid_t pid : started) {
      std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
      std::string name;
      std::getline(in, name);
      if (name == "clarmain" || name.rfind("subprog", 0) == 0) ::kill(pid, SIGKILL);
    }
    started.clear();
  }

  // An interactive shell with job control, as a user has one; or, with a
  // script, a shell without it that runs the script.
  std::unique_ptr<TerminalSession> StartShell(const std::string& script = "") {
    e2e::Launch launch = e2e_support::LaunchIn(folder.Path());
    launch.program = "/bin/bash";
    if (script.empty())
      launch.arguments = {"--norc", "--noprofile", "--noediting", "-i"};
    else
      launch.arguments = {"--norc", "--noprofile", "-c", script};
    e2e_support::SetVariable(launch, "PS1", kPrompt);
    e2e_support::SetVariable(launch, "HISTFILE", "/dev/null");
    auto session = std::make_unique<TerminalSession>(launch);
    if (script.empty()) {
      EXPECT_TRUE(session->WaitForText(1, 1, kPrompt)) << session->RowText(1);
    }
    return session;
  }

  // From CLARGO's welcome screen: the prior-employment grid of SUBPROG1,
  // started from the fix-credit menu, on its first page. Keeps the two
  // processes' ids.
  ::testing::AssertionResult ToSubprogramGrid(TerminalSession& session, pid_t shell) {
    if (!session.WaitForText(13, 9, "Business and the proper use of this program."))
      return ::testing::AssertionFailure() << "no welcome screen; row 13: " << session.RowText(13);
    session.Type(" ");
    if (!session.WaitUntil([&] { return e2e_support::MainMenuShown(session); }))
      return ::testing::AssertionFailure() << "no main menu; row 14: " << session.RowText(14);
    session.Type("f");
    if (!session.WaitForText(15, 28, "CORRECT PRIOR EMPLOYMENT"))
      return ::testing::AssertionFailure() << "no fix-credit menu; row 15: " << session.RowText(15);
    session.Press(TermKey::kDown);
    session.Press(TermKey::kEnter);
    if (!session.WaitForText(16, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION..."))
      return ::testing::AssertionFailure() << "no gate; row 16: " << session.RowText(16);
    session.Press(TermKey::kEnter);
    if (!session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU"))
      return ::testing::AssertionFailure() << "no agency list; row 14: " << session.RowText(14);
    session.Press(TermKey::kEnter);
    if (!session.WaitForText(3, 35, "PAGE 1 of 2"))
      return ::testing::AssertionFailure() << "no grid; row 3: " << session.RowText(3);
    session.WaitForQuiet(0.05);
    const std::vector<pid_t> main_program = ChildrenOf(shell);
    if (main_program.size() != 1) return ::testing::AssertionFailure() << "the shell runs no one program";
    clarmain = main_program[0];
    const std::vector<pid_t> subprogram = ChildrenOf(clarmain);
    if (subprogram.size() != 1) return ::testing::AssertionFailure() << "CLARMAIN runs no sub-program";
    subprog = subprogram[0];
    started = {clarmain, subprog};
    if (session.KeyBytes(TermKey::kUp) != kUpInKeypadMode)
      return ::testing::AssertionFailure() << "the sub-program's keypad mode is not on";
    return ::testing::AssertionSuccess();
  }

  // The shell has its terminal back with the whole job stopped.
  ::testing::AssertionResult ShellHasTheTerminal(TerminalSession& session) {
    const auto all_stopped = [&] {
      for (const pid_t pid : started)
        if (StateOf(pid) != 'T') return false;
      return true;
    };
    if (!session.WaitUntil([&] { return ScreenHas(session, "Stopped") && all_stopped(); }))
      return ::testing::AssertionFailure() << "not all stopped with the shell's prompt: CLARMAIN " << StateOf(clarmain)
                                           << ", sub-program " << StateOf(subprog);
    session.WaitForQuiet(0.1);
    std::string wrong;
    if (session.AlternateScreen()) wrong += " still on the alternate screen;";
    if (!session.CursorVisible()) wrong += " the cursor is hidden;";
    if (session.KeyBytes(TermKey::kUp) != kUpInNormalMode) wrong += " the keypad is left in transmit mode;";
    if (!wrong.empty()) return ::testing::AssertionFailure() << "the shell's terminal:" << wrong;
    return ::testing::AssertionSuccess();
  }

  // After fg: both run again, and the sub-program has its modes back and
  // its whole screen drawn again, taking keys at once.
  ::testing::AssertionResult SubprogramBackWhole(TerminalSession& session) {
    session.Type("fg\r");
    if (!session.WaitUntil([&] { return session.AlternateScreen() && session.Text(3, 35, 11) == "PAGE 1 of 2"; }))
      return ::testing::AssertionFailure() << "the grid did not come back; row 3: " << session.RowText(3);
    session.WaitForQuiet(0.1);
    if (StateOf(clarmain) == 'T' || StateOf(subprog) == 'T')
      return ::testing::AssertionFailure()
             << "left stopped: CLARMAIN " << StateOf(clarmain) << ", sub-program " << StateOf(subprog);
    const auto with_agencies = [&](platform::Pc& pc) {
      for (const char* name : {"PERSONAL.DAT", "AGENCY.DAT"})
        fs::copy_file(folder.Path() / name, pc.disk.Directory() / name);
      subprograms::RunSubprog1(pc, common::kLaunchToken);
    };
    const ::testing::AssertionResult shown =
        e2e_support::Shows(session, e2e_support::ScreenOf(with_agencies, {platform::keys::kEnter}));
    if (!shown) return shown;
    if (session.KeyBytes(TermKey::kUp) != kUpInKeypadMode)
      return ::testing::AssertionFailure() << "the keypad mode is not on again";
    // Raw keys without echo: a letter reaches the grid at once.
    session.Type("z");
    if (!session.WaitUntil([&] { return session.RowText(5).find('Z') != std::string::npos; }))
      return ::testing::AssertionFailure() << "a key did not reach the grid; row 5: " << session.RowText(5);
    return ::testing::AssertionSuccess();
  }

  TempFolder folder;
  pid_t clarmain = -1;
  pid_t subprog = -1;
  std::vector<pid_t> started;
};

TEST_F(JobControl, CtrlZInASubprogramLeavesTheShellItsTerminalAndFgBringsTheScreenBack) {
  auto session = StartShell();
  session->Type((e2e_support::kBinDir / "clargo").string() + "\r");
  ASSERT_TRUE(ToSubprogramGrid(*session, session->Pid()));
  session->PressCtrl('z');
  EXPECT_TRUE(ShellHasTheTerminal(*session));
  EXPECT_TRUE(SubprogramBackWhole(*session));
}

// A stop signal sent to one of the two (kill -TSTP) stops both, as a typed
// Ctrl-Z does.
TEST_F(JobControl, AStopSentToEitherProgramStopsBothAndFgContinuesBoth) {
  for (const bool to_main_program : {true, false}) {
    SCOPED_TRACE(to_main_program ? "CLARMAIN" : "the sub-program");
    auto session = StartShell();
    session->Type((e2e_support::kBinDir / "clargo").string() + "\r");
    ASSERT_TRUE(ToSubprogramGrid(*session, session->Pid()));
    ASSERT_EQ(::kill(to_main_program ? clarmain : subprog, SIGTSTP), 0);
    EXPECT_TRUE(ShellHasTheTerminal(*session));
    EXPECT_TRUE(SubprogramBackWhole(*session));
    TearDown();
  }
}

// A shell without job control keeps the terminal's foreground: a killed
// CLARMAIN hangs nothing up, and its sub-program must see to its own end.
TEST_F(JobControl, ASubprogramEndsWithItsStarterAndLeavesTheShellsTerminal) {
  auto session = StartShell("'" + (e2e_support::kBinDir / "clargo").string() + "'; sleep 30");
  ASSERT_TRUE(ToSubprogramGrid(*session, session->Pid()));
  ASSERT_EQ(::kill(clarmain, SIGKILL), 0);
  EXPECT_TRUE(session->WaitUntil([&] { return Gone(subprog); }, 1)) << "the sub-program runs on";
  session->WaitForQuiet(0.1);
  EXPECT_TRUE(e2e_support::LeftTerminalNormal(*session));
  EXPECT_EQ(session->KeyBytes(TermKey::kUp), kUpInNormalMode) << "the keypad is left in transmit mode";
}

// While the printer's open waits for a reader, a resize is followed and a
// Ctrl-Z gives the shell the terminal; once a reader comes, the copy goes
// out whole.
TEST_F(JobControl, APrinterThatWaitsForItsReaderLetsTheProgramResizeAndStop) {
  const fs::path printer = folder.Path() / "printer.fifo";
  ASSERT_EQ(::mkfifo(printer.c_str(), 0600), 0);
  auto started_shell = StartShell();
  TerminalSession& session = *started_shell;
  session.Type("CLARIVON_PRINTER='" + printer.string() + "' " + (e2e_support::kBinDir / "clargo").string() + "\r");
  ASSERT_TRUE(session.WaitForText(13, 9, "Business and the proper use of this program.")) << session.RowText(13);
  session.Type(" ");
  ASSERT_TRUE(session.WaitUntil([&] { return e2e_support::MainMenuShown(session); })) << session.RowText(14);
  ASSERT_EQ(ChildrenOf(session.Pid()).size(), 1u);
  clarmain = ChildrenOf(session.Pid())[0];
  started = {clarmain};
  ASSERT_TRUE(e2e_support::RequestFirstCopy(session, " 1 FIRST NATIONAL BUREAU"));
  session.Type("p");
  session.WaitForQuiet(0.2);

  session.Resize(24, 80);
  session.WaitForQuiet(0.2);
  session.PressCtrl('z');
  EXPECT_TRUE(ShellHasTheTerminal(session));
  session.Type("fg\r");
  // The size that came while waiting is the one it knows.
  EXPECT_TRUE(session.WaitUntil([&] { return ScreenHas(session, "Please make the terminal at least 80 columns"); }))
      << session.RowText(1);

  // The program is its writer already, waiting: no data is no end yet.
  const int reader = ::open(printer.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string received;
  EXPECT_TRUE(session.WaitUntil([&] {
    char buffer[8192];
    ssize_t got = 0;
    while ((got = ::read(reader, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(got));
    return got == 0;
  })) << "the copy did not end";
  ::close(reader);
  session.Resize(25, 80);
  EXPECT_TRUE(session.WaitForText(12, 22, "Do you want a Another Copy <")) << session.RowText(12);
  EXPECT_EQ(received, e2e_support::ScriptedPrintJob(folder.Path(), {"PERSONAL.DAT", "AGENCY.DAT"},
                                                    {platform::keys::kEnter, platform::Key::Char('n'),
                                                     platform::Key::Char('p'), platform::Key::Char('n')},
                                                    clarmain::RequestReportCopy));
  session.Type("n");
  EXPECT_TRUE(session.WaitUntil([&] { return e2e_support::MainMenuShown(session); })) << session.RowText(14);
}

}  // namespace
