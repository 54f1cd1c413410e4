// The main menu's side sections through the real programs: a bank added on
// its form and a request letter to it printed through a private CUPS
// scheduler; the Act's section 611 in the viewer.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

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
using testing_support::Pad;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

// The print job the scripted machine makes of the same files.
std::string ExpectedPrintJob(const fs::path& folder) {
  return e2e_support::ScriptedPrintJob(
      folder, {"PERSONAL.DAT", "bank.dat"},
      {platform::Key::Char('p'), platform::keys::kEnter, platform::Key::Char('p'), platform::Key::Char('n')},
      clarmain::RunSecuredCardMenu);
}

}  // namespace

TEST(SideSectionsInATerminal, ABankAddedAndARequestToItPrinted) {
  TempFolder folder;
  e2e::Launch launch = e2e_support::LaunchIn(folder.Path());
  const e2e_support::PrivatePrinter printer = e2e_support::StartPrivatePrinter(launch);
  ASSERT_TRUE(printer.cups) << "no private CUPS scheduler: " << printer.failure;
  const auto started = e2e_support::StartAtMainMenu(launch);
  TerminalSession& session = *started;
  ASSERT_TRUE(e2e_support::EnterPersonAndAgency(session));

  session.Type("a");
  ASSERT_TRUE(session.WaitForText(16, 12, "<A>dd/Edit Banks")) << session.RowText(16);
  session.Type("a");
  ASSERT_TRUE(session.WaitForText(16, 21, "Do You Wish to <A>dd or <E>dit a Bank")) << session.RowText(16);
  session.Type("a");
  ASSERT_TRUE(session.WaitForText(14, 12, "BANK NAME")) << session.RowText(14);
  ASSERT_TRUE(session.WaitForText(20, 46, "MINIMUM $")) << session.RowText(20);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 20, 46, "MINIMUM $", 1, 7));
  e2e_support::FillFields(session, {{"FIRST CARD BANK", 40},
                                    {"PO BOX 77", 40},
                                    {"WILMINGTON", 20},
                                    {"de", 2},
                                    {"19850", 5},
                                    {"0077", 4},
                                    {"800", 3},
                                    {"555", 3},
                                    {"0100", 4},
                                    {"250", 6}});
  session.Press(TermKey::kF1);
  ASSERT_TRUE(session.WaitForText(16, 12, "<A>dd/Edit Banks")) << session.RowText(16);
  EXPECT_EQ(ReadBytes(folder.Path() / "bank.dat").substr(0, 40), Pad("FIRST CARD BANK", 40));
  EXPECT_EQ(ReadBytes(folder.Path() / "bank.dat").substr(100, 2), "DE");

  session.Type("p");
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST CARD BANK")) << session.RowText(14);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 13, 17, "\xC9", 7, 1));
  EXPECT_TRUE(ShowsAt(session, 13, 16, " ", 0, 7));
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT")) << session.RowText(1);
  // Display line 1 is the letter's empty first line.
  EXPECT_TRUE(session.WaitForText(8, 31, "JOHN Q. PUBLIC, JR")) << session.RowText(8);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 14, 5, "Attn: Credit Card Department", 0, 7));
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(12, 22, "Do you want a Another Copy <")) << session.RowText(12);
  session.Type("n");
  ASSERT_TRUE(session.WaitUntil([&] { return MainMenuShown(session); })) << session.RowText(14);

  const std::vector<std::string> jobs = printer.cups->WaitForJobs(e2e_support::kPrintQueue, 1);
  ASSERT_EQ(jobs.size(), 1u);
  const std::string& job = jobs[0];
  // 33 lines of 80 characters with CR LF; the job ends at the form feed.
  ASSERT_EQ(job.size(), 33u * 82 + 1);
  EXPECT_EQ(job.substr(0, 82), std::string(80, ' ') + "\r\n");
  EXPECT_EQ(job.substr(10 * 82, 82), Pad("    FIRST CARD BANK", 80) + "\r\n");
  EXPECT_EQ(job.substr(13 * 82, 82), Pad("    WILMINGTON, DE 19850-0077", 80) + "\r\n");
  EXPECT_EQ(job.substr(14 * 82, 82), Pad(std::string("    ") + kToday, 80) + "\r\n");
  EXPECT_EQ(job.substr(22 * 82, 82), Pad("    Send it to:    JOHN Q. PUBLIC, JR", 80) + "\r\n");
  EXPECT_EQ(job.substr(job.size() - 3), "\r\n\f");
  // The spooler gets the program's bytes up to the last form feed.
  EXPECT_EQ(job + "\r\n", ExpectedPrintJob(folder.Path()));
  // The letter kept for a second request: 33 lines, the first one empty.
  const std::string letter = ReadBytes(folder.Path() / "BANK1.dat");
  EXPECT_EQ(letter.substr(0, 2), "\r\n");
  std::size_t lines = 0;
  for (std::size_t at = letter.find("\r\n"); at != std::string::npos; at = letter.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 33u);
  ASSERT_TRUE(e2e_support::QuitFromMainMenu(session));
}

TEST(SideSectionsInATerminal, TheActsSection611InTheViewer) {
  TempFolder folder;
  e2e_support::CopyReferenceText(folder.Path(), "law.dat");
  const auto started = e2e_support::StartAtMainMenu(e2e_support::LaunchIn(folder.Path()));
  TerminalSession& session = *started;

  // The last item has no hot key: Up from the first, then Enter.
  session.Press(TermKey::kUp);
  ASSERT_TRUE(session.WaitUntil([&] { return e2e_support::BarOn(session, 22); })) << session.RowText(22);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(8, 23, "    FAIR CREDIT REPORTING ACT    ")) << session.RowText(8);
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(3, 1, "       Section:")) << session.RowText(3);
  for (int i = 0; i < 10; ++i) session.Press(TermKey::kDown);
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Text(14, 10, 44) == "611. Procedure in case of disputed accuracy." &&
           session.ColoursAt(14, 10) == e2e::Colours{14, 4};
  })) << session.RowText(14);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(3, 1, "SEC. 611. Procedure in case of disputed accuracy.")) << session.RowText(3);
  EXPECT_TRUE(session.WaitForText(1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT"));
  EXPECT_EQ(session.Text(2, 18, 44), "<ARROWS> \xFE <PGUP> \xFE <PGDN> \xFE Previous <M>enu");

  // Back to the list on its first item, then to the main menu.
  session.Type("m");
  ASSERT_TRUE(session.WaitUntil([&] { return session.ColoursAt(4, 10) == e2e::Colours{14, 4}; })) << session.RowText(4);
  EXPECT_EQ(session.Text(4, 10, 17), "601. Short Title.");
  EXPECT_FALSE(fs::exists(folder.Path() / "DISPLAY.TMP"));
  session.Type("m");
  ASSERT_TRUE(session.WaitUntil([&] { return e2e_support::BarOn(session, 22); })) << session.RowText(22);
  ASSERT_TRUE(e2e_support::QuitFromMainMenu(session));
}

TEST(SideSectionsInATerminal, KeysTypedAheadOnTheQuestionsAndDuringTheGauge) {
  TempFolder folder;
  const auto started = e2e_support::StartAtMainMenu(e2e_support::LaunchIn(folder.Path()));
  TerminalSession& session = *started;
  session.Type("s");
  ASSERT_TRUE(session.WaitForText(23, 37, "Page 1")) << session.RowText(23);

  // The whole first page typed in one burst: every key lands once.
  for (char answer : std::string("YNYNYNYN")) {
    session.Type(std::string(1, answer));
    session.Press(TermKey::kDown);
  }
  ASSERT_TRUE(session.WaitUntil([&] { return session.Text(21, 66, 1) == "N"; })) << session.RowText(21);
  const int rows[] = {6, 8, 10, 13, 15, 17, 19, 21};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(session.Text(rows[i], 66, 1), i % 2 == 0 ? "Y" : "N") << rows[i];

  // A key typed while the gauge climbs waits, and ends the verdict once it
  // is shown: the gauge is not cut short.
  const auto scoring = std::chrono::steady_clock::now();
  session.Press(TermKey::kPgDn);
  session.Press(TermKey::kPgDn);
  session.Press(TermKey::kF1);
  session.Type("x");
  ASSERT_TRUE(session.WaitUntil([&] { return MainMenuShown(session); }, 15)) << session.RowText(14);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - scoring).count();
  // A score of 38: fifteen steps of the gauge and the low tune.
  EXPECT_GT(seconds, 2.0);
  ASSERT_TRUE(e2e_support::QuitFromMainMenu(session));
}

TEST(SideSectionsInATerminal, EverySpinnerRunReachesTheTerminalWhenKeysAreTypedAhead) {
  TempFolder folder;
  e2e_support::CopyReferenceText(folder.Path(), "instruct.dat");
  e2e::Launch launch = e2e_support::LaunchIn(folder.Path());
  launch.keep_output = true;
  const auto started = e2e_support::StartAtMainMenu(launch);
  TerminalSession& session = *started;
  session.Type("b");
  ASSERT_TRUE(session.WaitForText(17, 26, "Press <ANY KEY> to Continue")) << session.RowText(17);
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(22, 10, "Highlight Section To View")) << session.RowText(22);
  session.WaitForQuiet(0.05);
  // The first topic, back to the list, the same topic again, all at once:
  // the second copy comes within a frame of the first.
  const std::size_t before = session.Output().size();
  session.SendRaw("\rm\r");
  ASSERT_TRUE(session.WaitForText(1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT")) << session.RowText(1);
  session.WaitForQuiet(0.1);
  const std::string sent = session.Output().substr(before);
  int spinner_runs = 0;
  for (std::size_t at = sent.find("PREPARING"); at != std::string::npos; at = sent.find("PREPARING", at + 1))
    ++spinner_runs;
  EXPECT_EQ(spinner_runs, 2);
  session.Type("m");
  ASSERT_TRUE(session.WaitForText(22, 10, "Highlight Section To View")) << session.RowText(22);
  session.Type("m");
  ASSERT_TRUE(session.WaitUntil([&] { return MainMenuShown(session); })) << session.RowText(14);
  ASSERT_TRUE(e2e_support::QuitFromMainMenu(session));
}
