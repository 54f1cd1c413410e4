#include "platform/terminal/print_spooler.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include "platform/failure.h"
#include "support/private_cups.h"
#include "support/test_support.h"

using platform::PrintSpooler;
using testing_support::PrivateCups;
using testing_support::TempFolder;

namespace {

// A copy as the programs print it: CR LF line ends, form feeds, box
// characters and other code page 437 bytes, a NUL.
const std::string kCopy = std::string("Line one\r\n\xC9\xCD\xBB \xB3 \xFF\r\n\f\r\nafter\0end\r\n\f\r\n", 36);
const std::string kTitle = "CLARIVON FIRST1y.dat copy 1";

// Sets (or, with nullopt, removes) an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The printer environment of one test; libcups is pointed at the server
// afresh, since it keeps the server it found first.
struct PrinterEnv {
  PrinterEnv(const std::string& server, std::optional<std::string> lpdest = std::nullopt,
             std::optional<std::string> printer = std::nullopt, std::optional<std::string> path = std::nullopt)
      : cups_server("CUPS_SERVER", server), lpdest_env("LPDEST", lpdest), printer_env("PRINTER", printer),
        path_env("CLARIVON_PRINTER", path) {
    cupsSetServer(nullptr);
  }
  ~PrinterEnv() { cupsSetServer(nullptr); }
  ScopedEnv cups_server, lpdest_env, printer_env, path_env;
};

std::string FailureOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::Failure& failure) {
    return failure.what();
  }
  return "(no failure)";
}

TEST(PrintSpooler, ACopyGoesAsPlainTextEndingAtItsLastFormFeed) {
  struct Case {
    std::string copy;
    std::string text;
  };
  const Case cases[] = {
      {kCopy, "Line one\r\n\u2554\u2550\u2557 \u2502 \u00A0\r\n\f\r\nafter end\r\n\f"},
      {"one\r\n\f\r\n\r\n", "one\r\n\f"},
      {"no feed\r\n", "no feed\r\n"},
      {"text after\f\r\nthe feed", "text after\f\r\nthe feed"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PlainTextCopy(c.copy), c.text) << c.copy;
}

TEST(PrintSpooler, EachCopyIsOneJobOnTheDefaultDestinationUnderItsTitle) {
  PrivateCups cups;
  cups.AddQueue("testq", true);
  PrinterEnv env(cups.Server());
  PrintSpooler spooler;
  spooler.CheckDestination();
  spooler.SubmitJob(kCopy, kTitle);
  spooler.SubmitJob("second copy\r\n\f\r\n", "CLARIVON FIRST1y.dat copy 2");
  const std::vector<std::string> jobs = cups.WaitForJobs("testq", 2);
  ASSERT_EQ(jobs.size(), 2u);  // a raw queue takes the text as it is
  EXPECT_EQ(jobs[0], platform::PlainTextCopy(kCopy));
  EXPECT_EQ(jobs[1], "second copy\r\n\f");
  EXPECT_EQ(cups.JobTitles("testq"), (std::vector<std::string>{kTitle, "CLARIVON FIRST1y.dat copy 2"}));
}

// A printer set up with a driver, as an office printer is: the filters
// render the text, every page of the copy on a sheet of its own.
TEST(PrintSpooler, AnOfficePrinterPrintsOneSheetPerPage) {
  ASSERT_TRUE(std::filesystem::exists(testing_support::kPdfPrinterDriver)) << "install cups-filters";
  PrivateCups cups;
  cups.AddQueue("office", true, testing_support::kPdfPrinterDriver);
  PrinterEnv env(cups.Server());
  PrintSpooler spooler;
  // A page as the viewer prints it: 61 lines of all 80 columns, a form
  // feed; the second page starts after the form feed's line end.
  std::string page;
  for (int line = 1; line <= 61; ++line) page += std::string(79, 'x') + "|\r\n";
  const std::string copies[] = {"one short page\r\n\f\r\n", page + "\f\r\n" + page + "\f\r\n"};
  for (const std::string& copy : copies) spooler.SubmitJob(copy, kTitle);
  const std::vector<std::string> jobs = cups.WaitForJobs("office", 2, 30);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(testing_support::PdfPageCount(jobs[0]), 1);
  EXPECT_EQ(testing_support::PdfPageCount(jobs[1]), 2);
}

TEST(PrintSpooler, LpdestThenPrinterNameTheDestination) {
  PrivateCups cups;
  cups.AddQueue("deflt", true);
  cups.AddQueue("alpha");
  cups.AddQueue("beta");
  struct Case {
    std::optional<std::string> lpdest, printer;
    std::string expected_queue;
  };
  const Case cases[] = {
      {std::nullopt, "beta", "beta"},
      {"alpha", "beta", "alpha"},
      {std::nullopt, std::nullopt, "deflt"},
  };
  std::map<std::string, std::size_t> expected_jobs;
  for (const Case& c : cases) {
    PrinterEnv env(cups.Server(), c.lpdest, c.printer);
    PrintSpooler spooler;
    spooler.SubmitJob("to " + c.expected_queue + "\r\n", kTitle);
    const std::size_t count = ++expected_jobs[c.expected_queue];
    const std::vector<std::string> jobs = cups.WaitForJobs(c.expected_queue, count);
    ASSERT_EQ(jobs.size(), count) << c.expected_queue;
    EXPECT_EQ(jobs.back(), "to " + c.expected_queue + "\r\n");
  }
  EXPECT_EQ(cups.Jobs("alpha").size(), 1u);
  EXPECT_EQ(cups.Jobs("beta").size(), 1u);
  EXPECT_EQ(cups.Jobs("deflt").size(), 1u);
}

TEST(PrintSpooler, NothingToSendToFailsWithALineNamingIt) {
  PrivateCups cups;
  cups.AddQueue("testq");  // not the default
  {
    PrinterEnv env(cups.Server());
    PrintSpooler spooler;
    EXPECT_EQ(FailureOf([&] { spooler.CheckDestination(); }), "Printer error: No default destination");
    EXPECT_EQ(FailureOf([&] { spooler.SubmitJob(kCopy, kTitle); }), "Printer error: No default destination");
  }
  {
    PrinterEnv env(cups.Server(), std::nullopt, "nosuchq");
    PrintSpooler spooler;
    EXPECT_EQ(FailureOf([&] { spooler.CheckDestination(); }), "Printer error: No destination \"nosuchq\"");
  }
  EXPECT_TRUE(cups.Jobs("testq").empty());
}

// The printing library is loaded at the first job for the spooler: without
// it (or with a library that is not it) the spooler is never asked, and a
// printer path needs no library at all.
TEST(PrintSpooler, WithoutThePrintingLibraryOnlyAPrinterPathPrints) {
  PrivateCups cups;
  cups.AddQueue("testq", true);
  struct Case {
    std::string library, failure;
  };
  const Case cases[] = {
      {"libcups-not-here.so.2", "Printer error: Printing library not found: libcups-not-here.so.2"},
      {"libm.so.6", "Printer error: Printing library unusable: libm.so.6"},
  };
  for (const Case& c : cases) {
    PrinterEnv env(cups.Server());
    PrintSpooler spooler(c.library);
    EXPECT_EQ(FailureOf([&] { spooler.CheckDestination(); }), c.failure);
    EXPECT_EQ(FailureOf([&] { spooler.SubmitJob(kCopy, kTitle); }), c.failure);
  }
  EXPECT_TRUE(cups.Jobs("testq").empty());

  TempFolder folder;
  const std::string path = (folder.Path() / "printer.out").string();
  PrinterEnv env(cups.Server(), std::nullopt, std::nullopt, path);
  PrintSpooler spooler("libcups-not-here.so.2");
  spooler.CheckDestination();
  spooler.SubmitJob(kCopy, kTitle);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kCopy);
}

TEST(PrintSpooler, NoSchedulerFails) {
  TempFolder folder;
  PrinterEnv env((folder.Path() / "no-cups.sock").string(), "testq");
  PrintSpooler spooler;
  for (const std::function<void()>& step : std::vector<std::function<void()>>{
           [&] { spooler.CheckDestination(); }, [&] { spooler.SubmitJob(kCopy, kTitle); }}) {
    EXPECT_EQ(FailureOf(step), "Printer error: Print spooler not reachable");
  }
}

TEST(PrintSpooler, PrinterPathGetsEachCopyAppended) {
  TempFolder folder;
  const std::string path = (folder.Path() / "printer.out").string();
  // A spooler is never asked when a path is given.
  PrinterEnv env((folder.Path() / "no-cups.sock").string(), std::nullopt, std::nullopt, path);
  PrintSpooler spooler;
  spooler.CheckDestination();
  spooler.SubmitJob(kCopy, kTitle);
  spooler.SubmitJob("two\f", kTitle);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kCopy + "two\f");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A pipe's reader (a printer's filter) sees each copy from the check that
// opened it to the copy's end, with no end of file in between; a reader that
// goes away is a printer error, not a signal that ends the program.
TEST(PrintSpooler, APrinterPipeGetsOneCopyPerOpenAndAReaderThatLeavesIsAPrinterError) {
  TempFolder folder;
  const std::string path = (folder.Path() / "printer.fifo").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  PrinterEnv env((folder.Path() / "no-cups.sock").string(), std::nullopt, std::nullopt, path);
  PrintSpooler spooler;
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  char buffer[256];
  spooler.CheckDestination();
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), -1) << "an end of file before the copy";
  spooler.SubmitJob(kCopy, kTitle);
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), static_cast<ssize_t>(kCopy.size()));
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 0) << "the copy's end";

  spooler.CheckDestination();
  ::close(reader);
  EXPECT_EQ(FailureOf([&] { spooler.SubmitJob(kCopy, kTitle); }), "Printer error: " + path + ": Broken pipe");
  sigset_t pending;
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST(PrintSpooler, PrinterPathThatCannotBeOpenedFails) {
  TempFolder folder;
  const std::string path = (folder.Path() / "missing" / "lp0").string();
  PrinterEnv env((folder.Path() / "no-cups.sock").string(), std::nullopt, std::nullopt, path);
  PrintSpooler spooler;
  const std::string failure = FailureOf([&] { spooler.CheckDestination(); });
  EXPECT_EQ(failure.rfind("Printer error: ", 0), 0u) << failure;
  EXPECT_NE(failure.find("No such file or directory"), std::string::npos) << failure;
  EXPECT_EQ(FailureOf([&] { spooler.SubmitJob("x", kTitle); }), failure);
}

}  // namespace
