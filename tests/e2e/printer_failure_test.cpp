// A copy printed with no printer to reach: CLARMAIN's failure end names the
// printer's fault and waits for a key, then ends with a failing status,
// leaving the disk as the failure found it. A printer that stops reading
// keeps the program waiting, and an end signal still ends it cleanly.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "e2e/e2e_support.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e_support::ShowsAt;
using testing_support::Pad;
using testing_support::TempFolder;

namespace fs = std::filesystem;

namespace {

void WritePersonAndAgency(const fs::path& dir) {
  const common::PersonalRecord person = testing_support::MakePerson(testing_support::kJohnPublic.person);
  const common::AgencyRecord agency = testing_support::MakeAgency(
      {"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX", "75013", "0036", "800", "555", "1212", "$8.00"});
  e2e_support::WriteBytes(dir / "PERSONAL.DAT", person.Bytes());
  e2e_support::WriteBytes(dir / "AGENCY.DAT", agency.Bytes());
}

}  // namespace

TEST(PrinterFailureInATerminal, PrintingWithoutASchedulerEndsThroughTheFailureScreen) {
  TempFolder folder;
  const fs::path dir = folder.Path();
  WritePersonAndAgency(dir);
  e2e_support::WriteBytes(dir / "X1P.cor", "correction");

  // No printer path or queue is set (the harness clears them); the scheduler
  // named is a socket that does not exist.
  e2e::Launch launch = e2e_support::LaunchIn(dir);
  e2e_support::SetVariable(launch, "CUPS_SERVER", (dir / "no-cups.sock").string());
  const auto started = e2e_support::StartAtMainMenu(launch);
  TerminalSession& session = *started;
  ASSERT_TRUE(e2e_support::MainMenuShown(session)) << session.RowText(14);

  ASSERT_TRUE(e2e_support::RequestFirstCopy(session, " 1 FIRST NATIONAL BUREAU"));
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(25, 1, "Hit any key to return to system")) << session.RowText(25);
  session.WaitForQuiet(0.05);
  EXPECT_TRUE(ShowsAt(session, 24, 1, Pad("Printer error: Print spooler not reachable", 80), 7, 0));
  EXPECT_TRUE(ShowsAt(session, 25, 1, Pad("Hit any key to return to system", 80), 7, 0));
  EXPECT_FALSE(session.WaitForExit(0).ended);  // waits for the key

  session.Type("x");
  const e2e::ExitResult result = session.WaitForExit();
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.signal, 0);
  EXPECT_TRUE(e2e_support::LeftTerminalNormal(session));
  // The failure skips the way out of the program: the viewer's file and the
  // correction files stay, and step 1 is not stamped as printed.
  EXPECT_EQ(fs::file_size(dir / "DISPLAY.TMP"), 40u * 80);
  EXPECT_EQ(e2e_support::ReadBytes(dir / "X1P.cor"), "correction");
  EXPECT_TRUE(fs::exists(dir / "FIRST1y.dat"));
  EXPECT_FALSE(fs::exists(dir / "FIRSTdat.dat"));
}

// The printer takes one page and stops reading: the second copy waits in its
// write, and the first Ctrl-C or SIGTERM ends the program as anywhere else,
// the letter's display file (the whole letter, with the social security
// number) removed and the terminal restored.
TEST(PrinterFailureInATerminal, APrinterThatStopsReadingEndsCleanlyAtTheFirstSignal) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "Ctrl-C" : "SIGTERM");
    TempFolder folder;
    const fs::path dir = folder.Path();
    WritePersonAndAgency(dir);
    const fs::path printer = dir / "printer.fifo";
    ASSERT_EQ(::mkfifo(printer.c_str(), 0600), 0);
    const int reader = ::open(printer.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
    e2e::Launch launch = e2e_support::LaunchIn(dir);
    e2e_support::SetVariable(launch, "CLARIVON_PRINTER", printer.string());
    const auto started = e2e_support::StartAtMainMenu(launch);
    TerminalSession& session = *started;
    ASSERT_TRUE(e2e_support::RequestFirstCopy(session, " 1 FIRST NATIONAL BUREAU"));
    session.Type("p");
    ASSERT_TRUE(session.WaitForText(12, 22, "Do you want a Another Copy <")) << session.RowText(12);
    // The first copy fills the pipe's one page; the second cannot go in.
    int queued = 0;
    ASSERT_EQ(::ioctl(reader, FIONREAD, &queued), 0);
    ASSERT_EQ(queued, 40 * 82 + 3);
    session.Type("y");
    ASSERT_TRUE(session.WaitForText(3, 1, " PRINTING: -")) << session.RowText(3);
    session.WaitForQuiet(0.2);
    ASSERT_TRUE(fs::exists(dir / "DISPLAY.TMP"));
    EXPECT_LE(e2e_support::WakeUpsWhileWaiting(session, 0.5), 1) << "the wait for the printer sleeps";
    if (typed)
      session.PressCtrl('c');
    else
      ::kill(session.Pid(), SIGTERM);
    const e2e::ExitResult result = session.WaitForExit(2);
    ::close(reader);
    ASSERT_TRUE(result.ended) << "still waiting for the printer";
    EXPECT_EQ(result.status, 128 + (typed ? SIGINT : SIGTERM));
    EXPECT_TRUE(e2e_support::LeftTerminalNormal(session));
    EXPECT_FALSE(fs::exists(dir / "DISPLAY.TMP"));
  }
}
