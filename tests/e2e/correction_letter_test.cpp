// The correction letter through the real programs: personal data and an
// agency entered on their forms, a removal list and personal corrections
// from the fix-credit menu, then the assembled letter printed through a
// private CUPS scheduler and the checklist showing the day of the print for
// step 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "common/screen_kit.h"
#include "e2e/e2e_support.h"
#include "main/sections.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e::TermKey;
using e2e_support::kToday;
using e2e_support::MainMenuShown;
using e2e_support::ReadBytes;
using e2e_support::ShowsAt;
using testing_support::Blanks;
using testing_support::Pad;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

// The files the letter is made of, copied to the scripted machine.
constexpr const char* kLetterFiles[] = {"PERSONAL.DAT", "AGENCY.DAT", "FIRST1P.cor", "FIRST1R.cor"};

// The correction letter on the scripted machine from the same files.
void AssembleOnTheScriptedMachine(platform::Pc& pc, const fs::path& folder) {
  for (const char* name : kLetterFiles) fs::copy_file(folder / name, pc.disk.Directory() / name);
  common::DrawScreenHeader(pc, common::Variant::kMain);
  clarmain::ViewCorrectionLetter(pc);
}

// The fix-credit menu's bar (white on red) on the row.
bool FixBarOn(const TerminalSession& session, int row) { return session.ColoursAt(row, 40) == e2e::Colours{15, 4}; }

void PressTimes(TerminalSession& session, TermKey key, int times) {
  for (int i = 0; i < times; ++i) session.Press(key);
}

std::string PrintedLine(const std::string& text) { return Pad(text, 80) + "\r\n"; }

}  // namespace

TEST(CorrectionLetterInATerminal, PiecesAssembledPrintedThroughCupsThenTheChecklist) {
  TempFolder folder;
  e2e_support::CopyReferenceText(folder.Path(), "help.dat");
  e2e::Launch launch = e2e_support::LaunchIn(folder.Path());
  const e2e_support::PrivatePrinter printer = e2e_support::StartPrivatePrinter(launch);
  ASSERT_TRUE(printer.cups) << "no private CUPS scheduler: " << printer.failure;
  const auto started = e2e_support::StartAtMainMenu(launch);
  TerminalSession& session = *started;
  ASSERT_TRUE(MainMenuShown(session)) << session.RowText(14);
  ASSERT_TRUE(e2e_support::EnterPersonAndAgency(session));

  session.Type("f");
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 14); })) << session.RowText(14);

  // REMOVE CREDIT ACCOUNTS: one account.
  PressTimes(session, TermKey::kDown, 3);
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 17); }));
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(16, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...")) << session.RowText(16);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(3, 35, "PAGE 1 of 3")) << session.RowText(3);
  session.Type("first bank");
  session.Press(TermKey::kTab);
  session.Type("x1");
  session.Press(TermKey::kTab);
  session.Type("1234-5678");
  session.Press(TermKey::kF1);
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 17); })) << session.RowText(17);

  // CORRECT PERSONAL INFORMATION: the name and the birth date are wrong.
  PressTimes(session, TermKey::kUp, 3);
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 14); }));
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(16, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...")) << session.RowText(16);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(16, 11, "I will now display your personal information one more time"))
      << session.RowText(16);
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(13, 21, " USE KEYBOARD TO CHANGE THE RED FIELD ")) << session.RowText(13);
  session.Press(TermKey::kF1);
  ASSERT_TRUE(session.WaitForText(5, 12, "On your CREDIT REPORT...")) << session.RowText(5);
  session.Type("n");
  PressTimes(session, TermKey::kDown, 2);
  session.Type("N");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Text(11, 66, 1) == "N"; })) << session.RowText(11);
  EXPECT_TRUE(ShowsAt(session, 7, 66, "N", 0, 3));
  EXPECT_TRUE(ShowsAt(session, 11, 66, "N", 14, 4));
  session.Press(TermKey::kF1);
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 14); })) << session.RowText(14);
  EXPECT_EQ(ReadBytes(folder.Path() / "FIRST1P.cor"),
            "\r\n    My NAME is Incorrect. My correct name is: \r\n" + Blanks(19) + "JOHN Q. PUBLIC JR\r\n\r\n" +
                "    My DATE OF BIRTH is Incorrect. My correct date of birth is: 07/04/61\r\n");

  // VIEW/PRINT CORRECT/REMOVE LETTER, no gate: the letter in the viewer.
  session.Press(TermKey::kUp);
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 22); }));
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT")) << session.RowText(1);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(e2e_support::Shows(
      session, e2e_support::ScreenOf([&](platform::Pc& pc) { AssembleOnTheScriptedMachine(pc, folder.Path()); },
                                     {platform::keys::kEnter})));
  EXPECT_EQ(ReadBytes(folder.Path() / "FIRST1d.dat"), "01-02-27\r\n");
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(12, 22, "Do you want a Another Copy <")) << session.RowText(12);
  session.Type("n");
  ASSERT_TRUE(session.WaitUntil([&] { return FixBarOn(session, 22); })) << session.RowText(22);

  const std::vector<std::string> jobs = printer.cups->WaitForJobs(e2e_support::kPrintQueue, 1);
  ASSERT_EQ(jobs.size(), 1u);
  const std::string& job = jobs[0];
  // 24 lines of head and body, 5 of personal data, 5 of the removal list,
  // 9 closing lines, and the form feed at the end.
  ASSERT_EQ(job.size(), 43u * 82 + 1);
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 1);
  EXPECT_EQ(job.substr(4 * 82, 82), PrintedLine(Blanks(30) + "JOHN Q. PUBLIC, JR"));
  EXPECT_EQ(job.substr(15 * 82, 82), PrintedLine("    " + std::string(kToday)));
  EXPECT_EQ(job.substr(23 * 82, 82), PrintedLine("    The following items are inaccurate and require investigation: "));
  EXPECT_EQ(job.substr(25 * 82, 82), PrintedLine("    My NAME is Incorrect. My correct name is: "));
  EXPECT_EQ(job.substr(28 * 82, 82),
            PrintedLine("    My DATE OF BIRTH is Incorrect. My correct date of birth is: 07/04/61"));
  EXPECT_EQ(job.substr(30 * 82, 82), PrintedLine("    Please REMOVE the following CREDIT ACCOUNTS<S>:"));
  EXPECT_EQ(job.substr(33 * 82, 82),
            PrintedLine(Blanks(8) + "First bank       X1" + Blanks(15) + "1234-5678" + Blanks(17)));
  EXPECT_EQ(job.substr(42 * 82, 82), PrintedLine("    JOHN Q. PUBLIC, JR"));
  testing_support::Machine scripted;
  for (platform::Key key : {platform::keys::kEnter, platform::Key::Char('p'), platform::Key::Char('n')})
    scripted.backend.Press(key);
  scripted.Run([&] { AssembleOnTheScriptedMachine(scripted.pc, folder.Path()); });
  ASSERT_EQ(scripted.backend.PrintJobs().size(), 1u);
  EXPECT_EQ(job + "\r\n", scripted.backend.PrintJobs()[0]);  // the spooler's job ends at the form feed
  EXPECT_EQ(ReadBytes(folder.Path() / "FIRSTdat.dat"), std::string(10, '\0') + kToday);

  // The checklist shows the print's day for step 2.
  session.Type("m");
  ASSERT_TRUE(session.WaitUntil([&] { return MainMenuShown(session); })) << session.RowText(14);
  session.Type("w");
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(9, 58, kToday)) << session.RowText(9);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 7, 58, "*NOT DONE*", 4, 7));
  EXPECT_TRUE(ShowsAt(session, 9, 12, "      Mailed Request to Remove/Correct Info", 15, 1));
  EXPECT_TRUE(ShowsAt(session, 9, 58, kToday, 14, 4));
  session.Type("x");
  ASSERT_TRUE(session.WaitUntil([&] { return MainMenuShown(session); })) << session.RowText(14);

  // The pieces go with the clean-up at exit; the letter date stays.
  ASSERT_TRUE(e2e_support::QuitFromMainMenu(session));
  EXPECT_FALSE(fs::exists(folder.Path() / "FIRST1P.cor"));
  EXPECT_FALSE(fs::exists(folder.Path() / "FIRST1R.cor"));
  EXPECT_EQ(ReadBytes(folder.Path() / "FIRST1d.dat"), "01-02-27\r\n");
}
