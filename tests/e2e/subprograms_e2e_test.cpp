// The sub-programs in a real terminal: started directly from a shell, and
// started by CLARMAIN's fix-credit menu, which gets the terminal back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/launch.h"
#include "e2e/e2e_support.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e::TermKey;
using e2e_support::LeftTerminalNormal;
using e2e_support::ScreenOf;
using e2e_support::Shows;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSubprograms[] = {"subprog1", "subprog2", "subprog3", "subprog4", "subprog5"};

// The fix-credit menu's bar (white on red) on the row.
bool FixBarOn(const TerminalSession& session, int row) { return session.ColoursAt(row, 40) == e2e::Colours{15, 4}; }

class SubprogramsInATerminal : public ::testing::Test {
 protected:
  void SetUp() override { e2e_support::CopyReferenceText(folder.Path(), "help.dat"); }

  e2e::Launch LaunchOf(const std::string& program, const std::vector<std::string>& arguments = {}) {
    e2e::Launch launch = e2e_support::LaunchIn(folder.Path(), program);
    launch.arguments = arguments;
    return launch;
  }

  // CLARGO up to the fix-credit menu, its bar on the first item.
  std::unique_ptr<TerminalSession> StartAtFixCreditMenu() {
    auto session = e2e_support::StartAtMainMenu(LaunchOf("clargo"));
    session->Type("f");
    EXPECT_TRUE(session->WaitUntil([&] { return FixBarOn(*session, 14); })) << session->RowText(14);
    return session;
  }

  TempFolder folder;
};

TEST_F(SubprogramsInATerminal, StartedFromAShellWithoutTheTokenEachRefusesAndLeavesTheTerminalNormal) {
  const e2e_support::ExpectedScreen refusal = ScreenOf([](platform::Pc& pc) { common::RefuseDirectStart(pc); });
  for (const char* program : kSubprograms) {
    SCOPED_TRACE(program);
    TerminalSession session(LaunchOf(program));
    ASSERT_TRUE(session.WaitForText(14, 22, "TO RUN KESTRON SOFTWARE'S CLARIVON!")) << session.RowText(14);
    session.WaitForQuiet(0.05);
    EXPECT_TRUE(Shows(session, refusal));
    session.Type("x");
    const e2e::ExitResult result = session.WaitForExit();
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(LeftTerminalNormal(session));
    EXPECT_FALSE(fs::exists(folder.Path() / "AGENCY.DAT"));
  }
}

TEST_F(SubprogramsInATerminal, KeysTypedDuringTheHandOverAreNeitherLostNorDoubled) {
  auto session = StartAtFixCreditMenu();
  session->Press(TermKey::kDown);
  ASSERT_TRUE(session->WaitUntil([&] { return FixBarOn(*session, 15); }));
  session->Press(TermKey::kEnter);
  ASSERT_TRUE(session->WaitForText(16, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...")) << session->RowText(16);
  // Enter starts SUBPROG1; the two Downs are typed before it has drawn
  // anything and reach the program that reads them next.
  session->Press(TermKey::kEnter);
  session->Press(TermKey::kDown);
  session->Press(TermKey::kDown);
  bool left_alternate_screen = false;
  EXPECT_TRUE(session->WaitUntil([&] {
    left_alternate_screen = left_alternate_screen || !session->AlternateScreen();
    return FixBarOn(*session, 17) && session->Text(3, 5, 19) == "KESTRON SOFTWARE'S ";
  })) << session->RowText(17);
  session->WaitForQuiet(0.2);
  EXPECT_TRUE(FixBarOn(*session, 17));
  EXPECT_FALSE(left_alternate_screen);
  session->Type("m");
  EXPECT_TRUE(session->WaitUntil([&] { return e2e_support::MainMenuShown(*session); }));
}

}  // namespace
