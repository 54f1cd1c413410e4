// The sub-programs in a real terminal: started directly from a shell, and
// started by CLARMAIN's fix-credit menu, which gets the terminal back with
// its bar where it was, whatever became of the sub-program.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/launch.h"
#include "e2e/e2e_support.h"
#include "subprograms/subprograms.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e::TermKey;
using e2e_support::kToday;
using e2e_support::LeftTerminalNormal;
using e2e_support::ReadBytes;
using e2e_support::ScreenOf;
using e2e_support::Shows;
using e2e_support::ShowsAt;
using testing_support::Blanks;
using testing_support::Pad;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

// The two direct-start tests loop over these names. The token test also compares them with
// "subprog3", so that spelling has to stay the same in both places.
constexpr const char* kSubprograms[] = {"subprog1", "subprog2", "subprog3", "subprog4", "subprog5"};

// The fix-credit menu's bar (white on red) on the row.
bool FixBarOn(const TerminalSession& session, int row) { return session.ColoursAt(row, 40) == e2e::Colours{15, 4}; }

// The keys go out back to back, with no wait for the screen to follow, so callers wait for the bar
// on its final row before they read anything.
void PressTimes(TerminalSession& session, TermKey key, int times) {
  for (int i = 0; i < times; ++i) session.Press(key);
}

// The processes that the program has started and that still run.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  // The kernel lists here the children that the process's main thread started. If the file cannot
  // be opened the result is an empty list, the same as for no children, so an empty answer proves
  // something only after an earlier call has found a child.
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> children;
  for (pid_t child = 0; in >> child;) children.push_back(child);
  return children;
}

// Each test gets a new fixture and so a folder of its own. The helpers walk the menus to a given
// screen. Those that return a session can only use EXPECT, because ASSERT needs a void function,
// so a test that relies on the screen reached checks HasFailure() before going on.
class SubprogramsInATerminal : public ::testing::Test {
 protected:
  // Every test starts with this one file in its folder; the file failure test counts it in its
  // final listing.
  void SetUp() override { e2e_support::CopyReferenceText(folder.Path(), "help.dat"); }

  // Tests that leave this out run with no agency on file, which is what the token test needs.
  void WritePersonAndAgencies() { e2e_support::WritePersonAndAgency(folder.Path()); }

  e2e::Launch LaunchOf(const std::string& program, const std::vector<std::string>& arguments = {}) {
    e2e::Launch launch = e2e_support::LaunchIn(folder.Path(), program);
    launch.arguments = arguments;
    return launch;
  }

  // CLARGO up to the fix-credit menu, its bar on the row.
  std::unique_ptr<TerminalSession> StartAtFixCreditMenu(const e2e::Launch& launch, int row) {
    // The menu opens with its bar on row 14, and that is the row the key count below starts from.
    auto session = e2e_support::StartAtMainMenu(launch);
    session->Type("f");
    EXPECT_TRUE(session->WaitUntil([&] { return FixBarOn(*session, 14); })) << session->RowText(14);
    // The menu wraps, so its last row, 22, is one Up from the first. Any other row takes row - 14
    // Downs: 15 takes one, 20 takes six.
    PressTimes(*session, row == 22 ? TermKey::kUp : TermKey::kDown, row == 22 ? 1 : row - 14);
    EXPECT_TRUE(session->WaitUntil([&] { return FixBarOn(*session, row); })) << session->RowText(row);
    return session;
  }

  // Enter on the bar's item and on its warning screen.
  static void PassGate(TerminalSession& session, int first_line_column, const std::string& first_line) {
    // The second Enter is held back until the warning shows, which proves that the first one was
    // taken. What comes after the second is left to the caller to wait for. A failed ASSERT
    // returns from this helper only, not from the test.
    session.Press(TermKey::kEnter);
    ASSERT_TRUE(session.WaitForText(16, first_line_column, first_line)) << session.RowText(16);
    session.Press(TermKey::kEnter);
  }

  // The prior employment (row 15) or prior address (row 16) grid from the
  // fix-credit menu: past the warning, the agency picked, on its first page.
  std::unique_ptr<TerminalSession> StartAtPriorHistoryGrid(const e2e::Launch& launch, int row) {
    // The warning's text and the agency list are the same for both rows, so only the row decides
    // which grid opens.
    auto session = StartAtFixCreditMenu(launch, row);
    PassGate(*session, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...");
    EXPECT_TRUE(session->WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session->RowText(14);
    session->Press(TermKey::kEnter);
    EXPECT_TRUE(session->WaitForText(3, 35, "PAGE 1 of 2")) << session->RowText(3);
    return session;
  }

  // REMOVAL FOLLOW-UP LETTER from the fix-credit menu up to the letter in
  // SUBPROG4's viewer, the correction letter's date on file.
  std::unique_ptr<TerminalSession> StartAtRemovalFollowUpViewer(const e2e::Launch& launch) {
    // Written before the program starts, so the section finds a date and goes to the letter
    // without asking for one. It has the form that the correction letter's own run leaves: the
    // date, then CR LF.
    e2e_support::WriteBytes(folder.Path() / "FIRST1d.dat", "01-02-93\r\n");
    auto session = StartAtFixCreditMenu(launch, 20);
    PassGate(*session, 14, "THIS SECTION IS FOR YOU TO FOLLOW UP ON YOUR REMOVAL");
    EXPECT_TRUE(session->WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session->RowText(14);
    session->Press(TermKey::kEnter);
    EXPECT_TRUE(session->WaitForText(1, 14, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT")) << session->RowText(1);
    return session;
  }

  // Back at the fix-credit menu, drawn whole, with the bar on the row.
  static void ExpectFixCreditMenuBack(TerminalSession& session, int row) {
    // A fatal failure here ends only this helper, so a caller that goes on to use the session has
    // to check HasFatalFailure().
    ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, row); })) << session.RowText(row);
    // The bar can show before the rest of the menu has arrived, so the output has to settle before
    // the title, the first item and the help line are compared.
    session.WaitForQuiet(0.05);
    EXPECT_TRUE(ShowsAt(session, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
    // The first item is expected in its unselected colours, so this helper cannot be used with the
    // bar on row 14.
    EXPECT_TRUE(ShowsAt(session, 14, 26, "CORRECT PERSONAL INFORMATION", 7, 1));
    EXPECT_TRUE(ShowsAt(session, 24, 18, "Press <H>elp for Help on the Highlighted Item", 4, 7));
  }

  // Sessions are locals of the test bodies and are destroyed before the fixture, so the folder
  // outlives every program running in it.
  TempFolder folder;
};

TEST_F(SubprogramsInATerminal, StartedFromAShellEachRefusesWithoutTheTokenAndLeavesTheTerminalNormal) {
  // Drawn once in this process by the shared refusal code, then compared with what each real
  // program puts on the terminal.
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
    // A refusal counts as a normal end, not as a failing status.
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(LeftTerminalNormal(session));
  }
  // None of the refused programs may have got as far as creating the agency file.
  EXPECT_FALSE(fs::exists(folder.Path() / "AGENCY.DAT"));
}

TEST_F(SubprogramsInATerminal, StartedFromAShellWithTheTokenEachRunsItsSection) {
  for (const char* program : kSubprograms) {
    SCOPED_TRACE(program);
    TerminalSession session(LaunchOf(program, {"kestron"}));
    // With no agency on file every section sends the user to the agency
    // editor, whose prompt M leaves; the creditor form comes first in
    // SUBPROG3.
    if (std::string(program) == "subprog3") {
      ASSERT_TRUE(session.WaitForText(22, 14, " USE <ARROW KEYS>")) << session.RowText(22);
      // Leaves the creditor form with nothing typed in it, after which SUBPROG3 meets the missing
      // agencies like the others.
      session.Press(TermKey::kF1);
    }
    ASSERT_TRUE(session.WaitForText(16, 30, "NO AGENCIES ON FILE!")) << session.RowText(16);
    session.Type("m");  // ends the message's pause, and is read by the editor's prompt
    const e2e::ExitResult result = session.WaitForExit();
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(LeftTerminalNormal(session));
  }
}

TEST_F(SubprogramsInATerminal, PriorEmploymentFromTheMenuAndBackThenTheCorrectionLetterCarriesIt) {
  WritePersonAndAgencies();
  auto started = StartAtFixCreditMenu(LaunchOf("clargo"), 15);
  TerminalSession& session = *started;
  PassGate(session, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...");
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.WaitForQuiet(0.05);
  // The same section run in this process on a scripted machine; its screen is the one that the
  // real terminal has to match.
  const auto subprog1 = [](platform::Pc& pc) { subprograms::RunSubprog1(pc, common::kLaunchToken); };
  // The scripted machine has its own disk, so the two data files are copied there before the
  // section runs, and both runs read the same records.
  const auto with_agencies = [&](platform::Pc& pc) {
    for (const char* name : {"PERSONAL.DAT", "AGENCY.DAT"})
      fs::copy_file(folder.Path() / name, pc.disk.Directory() / name);
    subprog1(pc);
  };
  // No keys are scripted here, so the expected screen is the first one at which the section waits:
  // the agency list.
  EXPECT_TRUE(Shows(session, ScreenOf(with_agencies)));

  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(3, 35, "PAGE 1 of 2")) << session.RowText(3);
  session.Type("acme corp");
  session.Press(TermKey::kEnter);
  session.Type("boston");
  session.Press(TermKey::kEnter);
  session.Type("ma");
  // Typed in small letters, shown in capitals. Seeing the last field complete also means that
  // every earlier key has been handled.
  ASSERT_TRUE(session.WaitForText(5, 66, "MA"));
  session.WaitForQuiet(0.05);
  // The scripted keys have to repeat exactly what was sent to the terminal since the agency list:
  // Enter for the agency, "acme corp", Enter, "boston", Enter, "ma". A change to the typing above
  // needs the same change here.
  EXPECT_TRUE(Shows(
      session, ScreenOf(with_agencies, {platform::keys::kEnter,   platform::Key::Char('a'), platform::Key::Char('c'),
                                        platform::Key::Char('m'), platform::Key::Char('e'), platform::Key::Char(' '),
                                        platform::Key::Char('c'), platform::Key::Char('o'), platform::Key::Char('r'),
                                        platform::Key::Char('p'), platform::keys::kEnter,   platform::Key::Char('b'),
                                        platform::Key::Char('o'), platform::Key::Char('s'), platform::Key::Char('t'),
                                        platform::Key::Char('o'), platform::Key::Char('n'), platform::keys::kEnter,
                                        platform::Key::Char('m'), platform::Key::Char('a')})));
  session.Press(TermKey::kF1);
  // Back in the menu, the bar on the item that started the program.
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 15); })) << session.RowText(15);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 15, 28, "CORRECT PRIOR EMPLOYMENT", 15, 4));
  EXPECT_TRUE(ShowsAt(session, 14, 26, "CORRECT PERSONAL INFORMATION", 7, 1));
  EXPECT_TRUE(ShowsAt(session, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
  EXPECT_TRUE(ShowsAt(session, 11, 18, "<", 15, 1));
  // The columns line up because 30 characters of name and 2 blanks make the heading's 32, and 22
  // of city and 2 blanks make its 24. The first letters of name and city have been made capitals.
  EXPECT_EQ(ReadBytes(folder.Path() / "FIRST1E.cor"),
            "\r\n    Please REMOVE the following EMPLOYER<S>:\r\n" + Blanks(8) + Pad("EMPLOYER", 32) + Pad("CITY", 24) +
                "ST\r\n" + Blanks(8) + Pad("--------", 32) + Pad("----", 24) + "--\r\n" + Blanks(8) +
                Pad("Acme corp", 30) + "  " + Pad("Boston", 22) + "  MA\r\n");

  // VIEW/PRINT CORRECT/REMOVE LETTER: the employment piece in the letter.
  PressTimes(session, TermKey::kUp, 2);
  // Two Ups from row 15 go to row 14 and then wrap round to the last row, 22.
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 22); }));
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT")) << session.RowText(1);
  // The employment piece follows the head and the opening lines.
  session.Press(TermKey::kPgDn);
  session.WaitForQuiet(0.1);
  // The piece's row depends on the length of the text before it, so the heading is searched for.
  // The entry is three rows below it, after the column titles and their underlines.
  bool found = false;
  for (int row = 3; row <= 24 && !found; ++row) {
    if (session.RowText(row) != Pad("    Please REMOVE the following EMPLOYER<S>:", 80)) continue;
    found = true;
    EXPECT_EQ(session.RowText(row + 3), Pad(Blanks(8) + Pad("Acme corp", 30) + "  " + Pad("Boston", 22) + "  MA", 80));
  }
  // Without this check a letter lacking the piece would pass, since the loop would then compare
  // nothing.
  EXPECT_TRUE(found) << "no employment piece on the letter's first page";
}

TEST_F(SubprogramsInATerminal, KeysTypedDuringTheHandOverAreNeitherLostNorDoubled) {
  WritePersonAndAgencies();
  auto started = StartAtFixCreditMenu(LaunchOf("clargo"), 15);
  TerminalSession& session = *started;
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(16, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...")) << session.RowText(16);
  // All typed at once before SUBPROG1 has drawn anything: Enter starts it,
  // Enter picks the agency, "x" and F1 save the list, and Down reaches the
  // menu again.
  session.Press(TermKey::kEnter);
  session.Press(TermKey::kEnter);
  session.Type("x");
  session.Press(TermKey::kF1);
  session.Press(TermKey::kDown);
  // Set at any poll that finds the normal screen showing, and kept from then on, so a brief flash
  // of the shell's screen between the two programs is not forgotten by the time the menu is back.
  bool left_alternate_screen = false;
  EXPECT_TRUE(session.WaitUntil([&] {
    left_alternate_screen = left_alternate_screen || !session.AlternateScreen();
    return FixBarOn(session, 16) && session.Text(3, 5, 19) == "KESTRON SOFTWARE'S ";
  })) << session.RowText(16);
  // Time for a doubled key to take effect: a second Down would move the bar on to row 17 and fail
  // the check that follows.
  session.WaitForQuiet(0.2);
  EXPECT_TRUE(FixBarOn(session, 16));
  EXPECT_FALSE(left_alternate_screen);
  // Only the name was typed. It is padded with blanks, while the untouched city and state are
  // written as 22 and 2 NUL bytes, unlike the typed fields in the test before.
  EXPECT_EQ(ReadBytes(folder.Path() / "FIRST1E.cor"),
            "\r\n    Please REMOVE the following EMPLOYER<S>:\r\n" + Blanks(8) + Pad("EMPLOYER", 32) + Pad("CITY", 24) +
                "ST\r\n" + Blanks(8) + Pad("--------", 32) + Pad("----", 24) + "--\r\n" + Blanks(8) + Pad("X", 30) +
                "  " + std::string(22, '\0') + "  " + std::string(2, '\0') + "\r\n");
}

TEST_F(SubprogramsInATerminal, ASubprogramKilledLeavesTheMenuRedrawnAndTheTerminalInOrder) {
  WritePersonAndAgencies();
  auto started = StartAtPriorHistoryGrid(LaunchOf("clargo"), 16);
  TerminalSession& session = *started;
  // Without the grid on the screen there may be no sub-program to kill, and the child list would
  // say nothing useful.
  if (HasFailure()) return;
  const std::vector<pid_t> children = ChildrenOf(session.Pid());
  // Exactly one child, so children[0] can only be the sub-program.
  ASSERT_EQ(children.size(), 1u);
  // SIGKILL cannot be caught, so the sub-program gets no chance to tidy the terminal and the menu
  // has to put everything right by itself.
  ASSERT_EQ(::kill(children[0], SIGKILL), 0);
  ExpectFixCreditMenuBack(session, 16);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(session.CursorVisible());
  // The menu goes on as before, and the way out leaves the terminal normal.
  session.Press(TermKey::kDown);
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 17); }));
  session.Type("m");
  ASSERT_TRUE(session.WaitUntil([&] { return e2e_support::MainMenuShown(session); }));
  session.Type("q");
  ASSERT_TRUE(session.WaitForText(16, 6, "THANK YOU FOR USING KESTRON SOFTWARE'S")) << session.RowText(16);
  session.Type("x");
  const e2e::ExitResult result = session.WaitForExit();
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(LeftTerminalNormal(session));
}

TEST_F(SubprogramsInATerminal, ASubprogramThatCannotStartLeavesTheMenuGoingOn) {
  // CLARGO and CLARMAIN in a folder of their own, where SUBPROG1 is not a
  // program and SUBPROG2 is missing.
  TempFolder bin;
  for (const char* program : {"clargo", "clarmain"})
    fs::copy_file(e2e_support::kBinDir / program, bin.Path() / program);
  e2e_support::WriteBytes(bin.Path() / "SUBPROG1", "not a program\n");
  // The file is given execute permission, so its content is the reason it cannot run.
  fs::permissions(bin.Path() / "SUBPROG1", fs::perms::owner_all);
  e2e::Launch launch = LaunchOf("clargo");
  // Replaces the usual program path, so that CLARGO runs from the prepared folder; the data folder
  // stays the fixture's.
  launch.program = bin.Path() / "clargo";
  auto started = StartAtFixCreditMenu(launch, 15);
  TerminalSession& session = *started;
  // Each pass ends with the bar one row down, so the pass for row 16 starts where the one for row
  // 15 stopped.
  for (const int row : {15, 16}) {
    SCOPED_TRACE(row);
    PassGate(session, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...");
    // The message is accepted on any row from 12 to 25, because only its appearing matters here.
    ASSERT_TRUE(session.WaitUntil([&] {
      for (int r = 12; r <= 25; ++r)
        if (session.RowText(r).find("Bad command or file name") != std::string::npos) return true;
      return false;
    }));
    // No key is sent between the message and this wait: the menu has to come back by itself.
    ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, row); }, 4)) << session.RowText(row);
    session.WaitForQuiet(0.05);
    EXPECT_TRUE(ShowsAt(session, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
    session.Press(TermKey::kDown);
    ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, row + 1); }));
  }
}

TEST_F(SubprogramsInATerminal, RemovalFollowUpPrintedThroughCupsWithTheAssembledLettersDateThenTheChecklist) {
  WritePersonAndAgencies();
  // A piece already on file, so that there is something to assemble into the correction letter.
  e2e_support::WriteBytes(folder.Path() / "FIRST1R.cor", "\r\n    Please REMOVE the following CREDIT ACCOUNTS<S>:\r\n");
  e2e::Launch launch = LaunchOf("clargo");
  // Has to come before the start, because the launch settings it works on are used when the
  // program is started.
  const e2e_support::PrivatePrinter printer = e2e_support::StartPrivatePrinter(launch);
  ASSERT_TRUE(printer.cups) << "no private CUPS scheduler: " << printer.failure;
  auto started = StartAtFixCreditMenu(launch, 22);
  TerminalSession& session = *started;

  // The correction letter assembled and left: its date is kept.
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT")) << session.RowText(1);
  // Left without printing; being assembled is enough for the letter to have its date kept.
  session.Type("m");
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 22); }));
  EXPECT_EQ(ReadBytes(folder.Path() / "FIRST1d.dat"), "01-02-27\r\n");

  // REMOVAL FOLLOW-UP LETTER: no question about the date.
  PressTimes(session, TermKey::kUp, 2);
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 20); }));
  PassGate(session, 14, "THIS SECTION IS FOR YOU TO FOLLOW UP ON YOUR REMOVAL");
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.WaitForQuiet(0.05);
  EXPECT_EQ(session.Text(11, 8, 63), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * Previous <M>enu");
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(1, 14, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT")) << session.RowText(1);
  const std::string line20 = "    I mailed a letter to you on 01-02-27 requesting that you investigate";
  ASSERT_TRUE(session.WaitForText(22, 1, line20)) << session.RowText(22);
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(12, 22, "Do you want a Another Copy <")) << session.RowText(12);
  // Declining another copy ends the printing, so exactly one job is expected below.
  session.Type("n");
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 20); })) << session.RowText(20);

  const std::vector<std::string> jobs = printer.cups->WaitForJobs(e2e_support::kPrintQueue, 1);
  ASSERT_EQ(jobs.size(), 1u);
  // 34 lines of 80 characters with CR LF make 2788 bytes, and the closing form feed makes 2789.
  ASSERT_EQ(jobs[0].size(), 34u * 82 + 1);
  EXPECT_EQ(jobs[0].substr(19 * 82, 82), Pad(line20, 80) + "\r\n");
  EXPECT_EQ(jobs[0].substr(34 * 82), "\f");
  // The 30 NUL bytes before the date show that the earlier steps were not stamped: the correction
  // letter was viewed but never printed.
  EXPECT_EQ(ReadBytes(folder.Path() / "FIRSTdat.dat"), std::string(30, '\0') + kToday);

  // The checklist shows step 4 done on the day of the print.
  session.Type("m");
  ASSERT_TRUE(session.WaitUntil([&] { return e2e_support::MainMenuShown(session); })) << session.RowText(14);
  session.Type("w");
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(13, 58, kToday)) << session.RowText(13);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 13, 58, kToday, 14, 4));
  // Printing the follow-up marks only its own step, so this earlier one still shows as not done.
  EXPECT_TRUE(ShowsAt(session, 11, 58, "*NOT DONE*", 4, 7));
}

}  // namespace

namespace {

TEST_F(SubprogramsInATerminal, APrinterFailureEndsOnlyTheSubprogram) {
  WritePersonAndAgencies();
  e2e::Launch launch = LaunchOf("clargo");
  // Set on CLARGO's launch, because the test does not start the sub-program itself; the setting
  // has to reach it through the programs in between.
  e2e_support::SetVariable(launch, "CUPS_SERVER", (folder.Path() / "no-cups.sock").string());
  auto started = StartAtRemovalFollowUpViewer(launch);
  TerminalSession& session = *started;
  if (HasFailure()) return;
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(25, 1, "Hit any key to return to system")) << session.RowText(25);
  EXPECT_TRUE(ShowsAt(session, 24, 1, Pad("Printer error: Print spooler not reachable", 80), 7, 0));
  session.Type("x");
  ExpectFixCreditMenuBack(session, 20);
  // A print that failed must not be stamped on the checklist.
  EXPECT_FALSE(fs::exists(folder.Path() / "FIRSTdat.dat"));
  // A last key shows that the menu still takes input and did not merely redraw itself.
  session.Type("m");
  EXPECT_TRUE(session.WaitUntil([&] { return e2e_support::MainMenuShown(session); }));
}

TEST_F(SubprogramsInATerminal, CtrlCInASubprogramEndsOnlyThatOne) {
  WritePersonAndAgencies();
  auto started = StartAtRemovalFollowUpViewer(LaunchOf("clargo"));
  TerminalSession& session = *started;
  if (HasFailure()) return;
  // The viewer's file has to be there now, or its absence at the end would not show that the
  // interrupted sub-program removed it.
  ASSERT_TRUE(fs::exists(folder.Path() / "DISPLAY.TMP"));
  // Also proves that the child list can be read, which gives the empty list further down its
  // meaning.
  ASSERT_EQ(ChildrenOf(session.Pid()).size(), 1u);
  // The terminal sends the interrupt to its whole foreground group.
  session.PressCtrl('c');
  // CLARGO and CLARMAIN get the same interrupt as the sub-program, so the menu's return shows that
  // they lived through it.
  ExpectFixCreditMenuBack(session, 20);
  EXPECT_TRUE(ShowsAt(session, 20, 28, "REMOVAL FOLLOW-UP LETTER", 15, 4));
  EXPECT_TRUE(ChildrenOf(session.Pid()).empty());
  EXPECT_FALSE(fs::exists(folder.Path() / "DISPLAY.TMP"));
  // The menu goes on.
  session.Press(TermKey::kDown);
  EXPECT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 21); })) << session.RowText(21);
}

TEST_F(SubprogramsInATerminal, AFileFailureEndsOnlyTheSubprogram) {
  WritePersonAndAgencies();
  // A folder where SUBPROG1's piece goes: the save cannot replace it.
  fs::create_directory(folder.Path() / "FIRST1E.cor");
  auto started = StartAtPriorHistoryGrid(LaunchOf("clargo"), 15);
  TerminalSession& session = *started;
  if (HasFailure()) return;
  session.Type("acme");
  session.Press(TermKey::kF1);
  ASSERT_TRUE(session.WaitForText(25, 1, "Hit any key to return to system")) << session.RowText(25);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 24, 1, Pad("Is a directory: FIRST1E.cor", 80), 7, 0));
  EXPECT_TRUE(ShowsAt(session, 25, 1, Pad("Hit any key to return to system", 80), 7, 0));
  session.Type("x");
  ExpectFixCreditMenuBack(session, 15);
  // The failed save must leave the folder that stood in its way as it was.
  EXPECT_TRUE(fs::is_directory(folder.Path() / "FIRST1E.cor"));
  // Nothing is left behind of the save that failed.
  std::vector<std::string> left;
  // The whole folder is listed, so a leftover shows up whatever its name.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
    left.push_back(entry.path().filename().string());
  // The iterator's order is unspecified, so the names are sorted. Capitals sort before small
  // letters, which puts help.dat last.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"AGENCY.DAT", "FIRST1E.cor", "PERSONAL.DAT", "help.dat"}));
}

}  // namespace
