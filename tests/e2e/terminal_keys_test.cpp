// The keys of common terminals reach the programs whatever TERM says, and a
// key whose sequence a slow line splits is still that key.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "e2e/e2e_support.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e_support::BarOn;
using e2e_support::MainMenuShown;
using testing_support::TempFolder;

namespace {

bool ScreenHas(const TerminalSession& session, std::string_view text) {
  for (const std::string& row : session.ScreenText())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// What a terminal of the type sends for four of the PC's keys, in forms that
// its description does not always list.
struct TerminalKeys {
  const char* term;
  const char* f1;
  const char* down;
  const char* pg_dn;
  const char* del;
};

void PrintTo(const TerminalKeys& keys, std::ostream* out) { *out << "TERM=" << keys.term; }

class KeysOfATerminal : public ::testing::TestWithParam<TerminalKeys> {};

TEST_P(KeysOfATerminal, F1AnArrowPgDnAndDelReachTheProgram) {
  const TerminalKeys& keys = GetParam();
  TempFolder folder;
  e2e_support::CopyReferenceText(folder.Path(), "help.dat");
  e2e::Launch launch = e2e_support::LaunchIn(folder.Path());
  e2e_support::SetVariable(launch, "TERM", keys.term);
  TerminalSession session(launch);
  ASSERT_TRUE(session.WaitForText(13, 9, "Business and the proper use of this program.")) << session.RowText(13);
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(14, 24, "ABOUT YOUR CREDIT AND FIXING IT")) << session.RowText(14);

  // Down to "GETTING A COPY OF YOUR CREDIT REPORT", whose help takes two
  // pages in the viewer.
  for (int row = 14; row < 19; ++row) session.SendRaw(keys.down);
  session.Type("h");
  ASSERT_TRUE(session.WaitUntil([&] { return ScreenHas(session, "Writes a letter asking one agency for a copy"); }))
      << session.RowText(3);
  session.WaitForQuiet(0.05);
  EXPECT_FALSE(ScreenHas(session, "promptly; when the report arrives"));
  session.SendRaw(keys.pg_dn);
  EXPECT_TRUE(session.WaitUntil([&] { return ScreenHas(session, "promptly; when the report arrives"); }));
  // Del leaves the viewer.
  session.SendRaw(keys.del);
  ASSERT_TRUE(session.WaitForText(14, 24, "ABOUT YOUR CREDIT AND FIXING IT")) << session.RowText(14);

  // F1 is the only way out of a form.
  session.Type("y");
  ASSERT_TRUE(session.WaitForText(13, 21, " USE KEYBOARD TO CHANGE THE RED FIELD ")) << session.RowText(13);
  session.SendRaw(keys.f1);
  EXPECT_TRUE(session.WaitForText(14, 24, "ABOUT YOUR CREDIT AND FIXING IT")) << session.RowText(14);
}

INSTANTIATE_TEST_SUITE_P(
    CommonTypes, KeysOfATerminal,
    ::testing::Values(TerminalKeys{"xterm", "\x1b[11~", "\x1b[B", "\x1b[6~", "\x1b[3~"},  // PuTTY's default keys
                      TerminalKeys{"xterm-256color", "\x1b[11~", "\x1b[1;2B", "\x1b[6~", "\x1b[3~"},
                      TerminalKeys{"screen", "\x1b[11~", "\x1b[B", "\x1b[6~", "\x1b[3~"},
                      TerminalKeys{"tmux-256color", "\x1b[[A", "\x1b[B", "\x1b[6;2~", "\x1b[3~"},
                      TerminalKeys{"linux", "\x1bOP", "\x1bOB", "\x1b[6~", "\x1b[3~"},
                      TerminalKeys{"rxvt-unicode", "\x1bOP", "\x1bOB", "\x1b[6~", "\x1b[3$"},
                      TerminalKeys{"vt220", "\x1b[11~", "\x1bOB", "\x1b[6~", "\x1b[3~"},
                      TerminalKeys{"putty", "\x1b[[A", "\x1b[B", "\x1b[6~", "\x1b[3~"}),
    [](const ::testing::TestParamInfo<TerminalKeys>& info) {
      std::string name = info.param.term;
      std::erase(name, '-');
      return name;
    });

// At the main menu F2 has no function and Down moves the bar; read as
// Escape and letters, F2 (ESC O Q) would quit through Q and Down (ESC O B)
// would open the instruction browser through B.
void TypeSplitAtEveryByte(TerminalSession& session, double gap_seconds) {
  for (const std::string_view sequence : {"\x1bOQ", "\x1bOB"}) {
    for (std::size_t i = 0; i < sequence.size(); ++i) {
      if (i > 0) session.Pump(gap_seconds);
      session.SendRaw(sequence.substr(i, 1));
    }
  }
}

class SplitKeys : public ::testing::TestWithParam<double> {};

TEST_P(SplitKeys, AtTheMainMenuF2DoesNotQuitAndDownDoesNotOpenTheInstructions) {
  TempFolder folder;
  auto session = e2e_support::StartAtMainMenu(e2e_support::LaunchIn(folder.Path()));
  TypeSplitAtEveryByte(*session, GetParam());
  EXPECT_TRUE(session->WaitUntil([&] { return BarOn(*session, 15); })) << session->RowText(14);
  session->WaitForQuiet(0.1);
  EXPECT_EQ(session->Text(14, 24, 31), "ABOUT YOUR CREDIT AND FIXING IT");
  EXPECT_TRUE(BarOn(*session, 15));
  EXPECT_FALSE(ScreenHas(*session, "THANK YOU FOR USING"));
  EXPECT_FALSE(session->WaitForExit(0.01).ended);
}

INSTANTIATE_TEST_SUITE_P(GapsOf, SplitKeys, ::testing::Values(0.04, 0.3),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return std::to_string(static_cast<int>(info.param * 1000)) + "ms";
                         });

}  // namespace
