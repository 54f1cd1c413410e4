// The copy request through the real programs: personal data and an agency
// entered on their forms, the request printed through a private CUPS
// scheduler, then the checklist with the day of the print for step 1.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/screen_kit.h"
#include "e2e/e2e_support.h"
#include "main/sections.h"
#include "support/record_fixtures.h"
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
      folder, {"PERSONAL.DAT", "AGENCY.DAT"},
      {platform::keys::kEnter, platform::Key::Char('n'), platform::Key::Char('p'), platform::Key::Char('n')},
      clarmain::RequestReportCopy);
}

}  // namespace

TEST(CopyRequestInATerminal, EnteredDataPrintedThroughCupsThenTheChecklist) {
  TempFolder folder;
  e2e_support::CopyReferenceText(folder.Path(), "help.dat");
  e2e::Launch launch = e2e_support::LaunchIn(folder.Path());
  const e2e_support::PrivatePrinter printer = e2e_support::StartPrivatePrinter(launch);
  ASSERT_TRUE(printer.cups) << "no private CUPS scheduler: " << printer.failure;
  const auto started = e2e_support::StartAtMainMenu(launch);
  TerminalSession& session = *started;
  ASSERT_TRUE(MainMenuShown(session)) << session.RowText(14);
  // The printing library is loaded by the first print, not before.
  EXPECT_FALSE(e2e_support::MapsLibrary(session.Pid(), "libcups.so.2"));
  ASSERT_TRUE(e2e_support::EnterPersonAndAgency(session));

  // The copy request, printed.
  ASSERT_TRUE(e2e_support::RequestFirstCopy(session, " 1 FIRST NATIONAL BUREAU"));
  // The hidden first line is not shown: the page starts with the empty line 2.
  EXPECT_TRUE(session.WaitForText(7, 31, "JOHN Q. PUBLIC, JR")) << session.RowText(7);
  EXPECT_TRUE(ShowsAt(session, 3, 1, std::string(80, ' '), 0, 7));
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(12, 22, "Do you want a Another Copy <")) << session.RowText(12);
  session.Type("n");
  ASSERT_TRUE(session.WaitUntil([&] { return MainMenuShown(session); })) << session.RowText(14);

  EXPECT_TRUE(e2e_support::MapsLibrary(session.Pid(), "libcups.so.2"));
  const std::vector<std::string> jobs = printer.cups->WaitForJobs(e2e_support::kPrintQueue, 1);
  ASSERT_EQ(jobs.size(), 1u);
  const std::string& job = jobs[0];
  // 40 lines of 80 characters, each with CR LF, and one form feed at the
  // end, where the job ends: the line end after it would start a blank sheet.
  ASSERT_EQ(job.size(), 40u * 82 + 1);
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 1);
  EXPECT_EQ(job.substr(job.size() - 3), "\r\n\f");
  EXPECT_EQ(job.substr(0, 82), std::string(80, ' ') + "\r\n");
  EXPECT_EQ(job.substr(4 * 82, 82), Pad(std::string(30, ' ') + "JOHN Q. PUBLIC, JR", 80) + "\r\n");
  EXPECT_EQ(job.substr(13 * 82, 82), Pad("    01-02-2027", 80) + "\r\n");
  EXPECT_EQ(job.substr(32 * 82, 82), Pad("    I am enclosing the amount of $8.00  as payment.", 80) + "\r\n");
  EXPECT_EQ(job.substr(39 * 82, 82), Pad(std::string(38, ' ') + "JOHN Q. PUBLIC, JR", 80) + "\r\n");
  EXPECT_EQ(job + "\r\n", ExpectedPrintJob(folder.Path()));
  EXPECT_EQ(ReadBytes(folder.Path() / "FIRSTdat.dat"), kToday);
  EXPECT_FALSE(fs::exists(folder.Path() / "DISPLAY.TMP"));

  // The checklist shows the print's day for step 1.
  session.Type("w");
  ASSERT_TRUE(session.WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << session.RowText(14);
  session.Press(TermKey::kEnter);
  ASSERT_TRUE(session.WaitForText(7, 58, kToday)) << session.RowText(7);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 3, 22, "Checklist for: ", 0, 7));
  EXPECT_TRUE(ShowsAt(session, 3, 37, "FIRST NATIONAL BUREAU", 1, 7));
  EXPECT_TRUE(ShowsAt(session, 7, 12, "Requested Copy of Credit Report From Agency", 15, 1));
  EXPECT_TRUE(ShowsAt(session, 7, 58, kToday, 14, 4));
  EXPECT_TRUE(ShowsAt(session, 9, 58, "*NOT DONE*", 4, 7));
  session.Type("x");
  ASSERT_TRUE(session.WaitUntil([&] { return MainMenuShown(session); })) << session.RowText(14);

  ASSERT_TRUE(e2e_support::QuitFromMainMenu(session));
}

// The copy goes to a printer that takes its bytes only when the test lets
// it: meanwhile the terminal must show the spinner as the last line left it.
TEST(CopyRequestInATerminal, TheSpinnerIsSeenWhileTheCopyGoesOut) {
  TempFolder folder;
  const fs::path dir = folder.Path();
  e2e_support::WriteBytes(dir / "PERSONAL.DAT",
                          testing_support::MakePerson(testing_support::kJohnPublic.person).Bytes());
  e2e_support::WriteBytes(dir / "AGENCY.DAT",
                          testing_support::MakeAgency({"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX", "75013",
                                                       "0036", "800", "555", "1212", "$8.00"})
                              .Bytes());
  const fs::path printer = dir / "printer.fifo";
  ASSERT_EQ(::mkfifo(printer.c_str(), 0600), 0);
  const int fifo = ::open(printer.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fifo, 0);
  const std::string filler(4096, 'f');
  std::size_t filled = 0;
  for (ssize_t put; (put = ::write(fifo, filler.data(), filler.size())) > 0;) filled += static_cast<std::size_t>(put);

  e2e::Launch launch = e2e_support::LaunchIn(dir);
  e2e_support::SetVariable(launch, "CLARIVON_PRINTER", printer.string());
  const auto started = e2e_support::StartAtMainMenu(launch);
  TerminalSession& session = *started;
  ASSERT_TRUE(e2e_support::RequestFirstCopy(session, " 1 FIRST NATIONAL BUREAU"));
  session.Type("p");
  // 40 lines: the label alone, then 39 turns of the glyph, the last "-".
  ASSERT_TRUE(session.WaitForText(3, 1, " PRINTING: -")) << session.RowText(3);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 3, 1, " PRINTING: ", 15, 4));
  EXPECT_TRUE(ShowsAt(session, 3, 12, "-", 14, 4));
  const std::string question = "Do you want a Another Copy <";
  EXPECT_NE(session.Text(12, 22, 28), question);  // still to come

  std::string received;
  char buffer[8192];
  ASSERT_TRUE(session.WaitUntil([&] {
    for (ssize_t got; (got = ::read(fifo, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(got));
    return session.Text(12, 22, 28) == question;
  })) << session.RowText(12);
  ::close(fifo);
  EXPECT_EQ(received.size(), filled + 40 * 82 + 3);
  // A printer path needs no spooler, and no sound needs no sound library.
  EXPECT_FALSE(e2e_support::MapsLibrary(session.Pid(), "libcups.so.2"));
  EXPECT_FALSE(e2e_support::MapsLibrary(session.Pid(), "libasound.so.2"));
  session.Type("n");
  ASSERT_TRUE(session.WaitUntil([&] { return MainMenuShown(session); })) << session.RowText(14);
}

TEST(CopyRequestInATerminal, AnOfficePrinterGivesOneSheetPerCopy) {
  ASSERT_TRUE(fs::exists(testing_support::kPdfPrinterDriver)) << "install cups-filters";
  TempFolder folder;
  e2e::Launch launch = e2e_support::LaunchIn(folder.Path());
  const e2e_support::PrivatePrinter printer =
      e2e_support::StartPrivatePrinter(launch, testing_support::kPdfPrinterDriver);
  ASSERT_TRUE(printer.cups) << "no private CUPS scheduler: " << printer.failure;
  const auto started = e2e_support::StartAtMainMenu(launch);
  TerminalSession& session = *started;
  ASSERT_TRUE(e2e_support::EnterPersonAndAgency(session));
  ASSERT_TRUE(e2e_support::RequestFirstCopy(session, " 1 FIRST NATIONAL BUREAU"));
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(12, 22, "Do you want a Another Copy <")) << session.RowText(12);
  session.Type("y");
  session.WaitForQuiet(0.1);
  session.Type("n");
  ASSERT_TRUE(session.WaitUntil([&] { return MainMenuShown(session); })) << session.RowText(14);
  const std::vector<std::string> jobs = printer.cups->WaitForJobs(e2e_support::kPrintQueue, 2, 30);
  ASSERT_EQ(jobs.size(), 2u);
  for (const std::string& job : jobs) EXPECT_EQ(testing_support::PdfPageCount(job), 1);
  // The queue tells the letter and the copy.
  EXPECT_EQ(printer.cups->JobTitles(e2e_support::kPrintQueue),
            (std::vector<std::string>{"CLARIVON FIRST1y.dat copy 1", "CLARIVON FIRST1y.dat copy 2"}));
}
