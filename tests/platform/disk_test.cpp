/*
 * Exercises the disk layer on real files in a temporary folder: record files through OpenRandom,
 * text files as lists of lines, and operations on names such as rename and delete. The tests
 * compare what the calls return with the bytes and entries actually in the folder. Failures are
 * provoked by injected errors, by real permissions and size limits, or by FIFOs and links standing
 * where a file is expected. They must arrive as platform::Failure, with a message that ends in the
 * file's name as the caller spelled it, not as the folder does.
 */
#include "platform/disk.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>

#include "platform/failure.h"
#include "support/test_support.h"

using testing_support::Machine;
using testing_support::Pad;

namespace {

// Limits that the files of a test never reach.
constexpr std::int64_t kManyRecords = 1000;
constexpr std::int64_t kManyBytes = 1 << 20;

}  // namespace

TEST(Disk, RandomFileReadsNulPastTheEndWithoutGrowing) {
  Machine m;
  {
    // The pair is the record length in bytes and the largest number of records the file may hold.
    // Records count from 1. The inner scope ends the handle's life before the file is read back.
    platform::RandomFile file = m.disk.OpenRandom("PERSONAL.DAT", {209, kManyRecords});
    EXPECT_EQ(file.RecordCount(), 0);
    EXPECT_EQ(file.Read(1), std::string(209, '\0'));
  }
  EXPECT_EQ(m.ReadFile("PERSONAL.DAT"), "");
}

TEST(Disk, WritingPastTheEndLeavesNulRecordsBetween) {
  Machine m;
  platform::RandomFile file = m.disk.OpenRandom("FIRSTdat.dat", {10, kManyRecords});
  file.Write(3, "12-05-1995");
  file.Close();
  const std::string bytes = m.ReadFile("FIRSTdat.dat");
  // Record 3 of length 10 starts at byte 20, so records 1 and 2 must be filled with 20 NULs.
  EXPECT_EQ(bytes, std::string(20, '\0') + "12-05-1995");
}

TEST(Disk, RecordCountDropsATrailingPartialRecord) {
  Machine m;
  // 279 bytes hold two whole records of 136; the 7 left over do not count as a third.
  m.WriteFile("AGENCY.DAT", std::string(136 * 2 + 7, 'x'));
  EXPECT_EQ(m.disk.OpenRandom("AGENCY.DAT", {136, kManyRecords}).RecordCount(), 2);
}

TEST(Disk, NamesMatchWithoutRegardToCase) {
  Machine m;
  m.WriteFile("R.cor", "piece");
  EXPECT_TRUE(m.disk.Exists("r.cor"));
  EXPECT_EQ(m.disk.ReadTextLines("r.COR", kManyBytes), std::vector<std::string>{"piece"});
  m.disk.Rename("r.cor", "agency.TMP");
  // std::filesystem looks the name up exactly on a case-sensitive file system, so this also shows
  // that the new name is spelled as Rename was given it.
  EXPECT_TRUE(std::filesystem::exists(m.folder.Path() / "agency.TMP"));
  m.disk.Delete("AGENCY.tmp");
  EXPECT_FALSE(m.disk.Exists("agency.tmp"));
}

TEST(Disk, NameWithSlashStaysInTheFolder) {
  Machine m;
  EXPECT_EQ(m.disk.PathFor("A/B3y.dat"), m.folder.Path() / "A_B3y.dat");
  // Replacing the slash leaves a single name, ".._x", so the two dots no longer lead to the parent
  // folder.
  EXPECT_EQ(m.disk.PathFor("../x"), m.folder.Path() / ".._x");
  m.disk.WriteTextLines("../x", {"line"});
  EXPECT_TRUE(std::filesystem::exists(m.folder.Path() / ".._x"));
}

TEST(Disk, TextFilesEndLinesInCrLf) {
  Machine m;
  m.disk.WriteTextLines("CORRECT.TOT", {"one", "", "three"});
  EXPECT_EQ(m.ReadFile("CORRECT.TOT"), "one\r\n\r\nthree\r\n");
  // The CR LF after the last line ends that line and does not start a fourth, empty one; the empty
  // line in the middle is kept.
  EXPECT_EQ(m.disk.ReadTextLines("correct.tot", kManyBytes), (std::vector<std::string>{"one", "", "three"}));
}

TEST(Disk, TextFilesAreReadWholeWhateverTheirLength) {
  Machine m;
  // The lengths lie on, just below and just above 8192 and beyond it, where a reader working in
  // blocks of that size could lose or repeat a byte.
  for (std::size_t length : {std::size_t{1}, std::size_t{8191}, std::size_t{8192}, std::size_t{8193},
                             std::size_t{3 * 8192}, std::size_t{100000}}) {
    SCOPED_TRACE(length);
    m.WriteFile("X1R.cor", std::string(length, 'x'));
    EXPECT_EQ(m.disk.ReadTextLines("X1R.cor", kManyBytes), std::vector<std::string>{std::string(length, 'x')});
  }
  // The CR is the last of the first 8192 bytes and the LF the first after them, so the line end
  // must be recognised across that boundary.
  m.WriteFile("X1R.cor", std::string(8191, 'x') + "\r\ny");
  EXPECT_EQ(m.disk.ReadTextLines("X1R.cor", kManyBytes), (std::vector<std::string>{std::string(8191, 'x'), "y"}));
}

TEST(Disk, CreatedFilesAreForTheirOwnerOnly) {
  Machine m;
  // Both files have to be created by the disk itself, since the mode under test is the one given
  // at creation.
  m.disk.OpenRandom("PERSONAL.DAT", {209, kManyRecords}).Close();
  m.disk.WriteTextLines("X.cor", {"a"});
  for (const char* name : {"PERSONAL.DAT", "X.cor"}) {
    struct stat info {};
    ASSERT_EQ(::stat((m.folder.Path() / name).c_str(), &info), 0);
    // The mask removes the file type bits, leaving the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
}

TEST(Disk, FailuresNameTheFile) {
  Machine m;
  EXPECT_THROW(m.disk.ReadTextLines("MISSING.TXT", kManyBytes), platform::Failure);
  // Without write permission on the folder no new entry can be made in it, so opening a missing
  // file fails with a real error from the system.
  std::filesystem::permissions(m.folder.Path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {  // root may write anyway
    try {
      m.disk.OpenRandom("AGENCY.DAT", {136, kManyRecords});
      // Reached only if nothing was thrown; without it the test would pass silently when the open
      // succeeds.
      ADD_FAILURE() << "opening in a read-only folder succeeded";
    } catch (const platform::Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find("AGENCY.DAT"), std::string::npos);
    }
  }
  // Entries can be removed from a folder only with write permission on it, so the permission is
  // given back at the end.
  std::filesystem::permissions(m.folder.Path(), std::filesystem::perms::owner_all);
}

TEST(Disk, DeleteAllEndingInTakesEveryCase) {
  Machine m;
  // The last name lacks the dot, so it does not end in ".COR" and must survive along with the .dat
  // file.
  for (const char* name : {"A1P.cor", "B2E.COR", "C3i.Cor", "keep.dat", "cor"}) m.WriteFile(name, "x");
  m.disk.DeleteAllEndingIn(".COR");
  EXPECT_FALSE(m.FileExists("A1P.cor"));
  EXPECT_FALSE(m.FileExists("B2E.COR"));
  EXPECT_FALSE(m.FileExists("C3i.Cor"));
  EXPECT_TRUE(m.FileExists("keep.dat"));
  EXPECT_TRUE(m.FileExists("cor"));
}

TEST(Disk, AFullDiskIsAFailureNamingTheFile) {
  Machine m;
  platform::RandomFile file = m.disk.OpenRandom("DISPLAY.TMP", {80, kManyRecords}, platform::OpenMode::kEmptied);
  // The error is armed after the open, so that it meets the record's write and not the opening of
  // the file.
  m.disk.FailCall(testing_support::DiskCall::kWrite, 1, ENOSPC);
  try {
    file.Write(1, "line");
    ADD_FAILURE() << "a write to a full disk succeeded";
  } catch (const platform::Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No space left on device: DISPLAY.TMP");
  }
}

TEST(Disk, ADataFileIsReplacedAtEachWriteAndItsHandleGoesOnWithIt) {
  Machine m;
  m.WriteFile("agency.DAT", std::string(136, 'a') + std::string(136, 'b'));
  platform::RandomFile file = m.disk.OpenRandom("AGENCY.DAT", {136, kManyRecords});
  // Text shorter than the record is filled up with NULs, so none of the old 'a' bytes may remain
  // behind "first".
  file.Write(1, "first");
  file.Write(4, "fourth");
  // The read goes through the handle that did the writing; a handle still tied to the replaced
  // file would return the old record.
  EXPECT_EQ(file.Read(1), Pad("first", 136, '\0'));
  EXPECT_EQ(file.RecordCount(), 4);
  file.Close();
  // The result is four records, 544 bytes: record 2 untouched, record 3 made of NULs because the
  // write to 4 skipped it. The file also keeps its spelling "agency.DAT" although it was opened as
  // "AGENCY.DAT".
  EXPECT_EQ(m.ReadFile("agency.DAT"),
            Pad("first", 136, '\0') + std::string(136, 'b') + std::string(136, '\0') + Pad("fourth", 136, '\0'));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m.folder.Path())) ++files;
  EXPECT_EQ(files, 1) << "a work copy is left behind";
}

TEST(Disk, AFailedTextWriteLeavesTheOldFileWhole) {
  Machine m;
  m.WriteFile("X1R.cor", "old piece\r\n");
  // A file size limit fails the write half-way, for root too.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets the
  // write return an error that can become a Failure.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // The text needs 20 lines of 42 bytes, 840 in all, so a limit of 64 stops it part-way. Only the
  // soft limit is lowered, because an unprivileged process may raise that again.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(m.disk.WriteTextLines("x1r.COR", std::vector<std::string>(20, std::string(40, 'n'))), platform::Failure);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The limit and the handler belong to the whole process, so both are put back before anything
  // else is written or checked.
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(m.ReadFile("X1R.cor"), "old piece\r\n");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m.folder.Path())) ++files;
  EXPECT_EQ(files, 1) << "the unfinished copy is left behind";
  // With the limit gone the same call succeeds, and the file keeps the spelling it had before.
  m.disk.WriteTextLines("x1r.COR", {"new"});
  EXPECT_EQ(m.ReadFile("X1R.cor"), "new\r\n");
}

TEST(Disk, AFailedOpenNamesItsOwnError) {
  // Each case refuses an open with a chosen errno and expects that error's text in the message.
  // For a missing file the reason it could not be created must be named, not merely that it was
  // not found.
  struct Case {
    const char* what;
    const char* refused;  // "*": the whole file system
    int error;
    bool every_open;       // reading opens refused too
    const char* existing;  // a file there before, or ""
    std::function<void(platform::Disk&)> open;
    std::string message;
  };
  const Case cases[] = {
      {"read-only data file", "PERSONAL.DAT", EACCES, false, "PERSONAL.DAT",
       [](platform::Disk& disk) {
         disk.OpenRandom("personal.dat", {209, kManyRecords});
       },
       "Permission denied: personal.dat"},
      {"missing file on a read-only file system", "*", EROFS, false, "",
       [](platform::Disk& disk) {
         disk.OpenRandom("FIRST1y.dat", {1, kManyRecords});
       },
       "Read-only file system: FIRST1y.dat"},
      {"new letter on a read-only file system", "*", EROFS, false, "",
       [](platform::Disk& disk) { disk.WriteTextLines("FIRST1y.dat", {"x"}); }, "Read-only file system: FIRST1y.dat"},
      {"missing file in a read-only folder", "*", EACCES, false, "",
       [](platform::Disk& disk) {
         disk.OpenRandom("AGENCY.DAT", {136, kManyRecords});
       },
       "Permission denied: AGENCY.DAT"},
      {"display file that cannot be emptied", "DISPLAY.TMP", EACCES, false, "DISPLAY.TMP",
       [](platform::Disk& disk) {
         disk.OpenRandom("DISPLAY.TMP", {80, kManyRecords}, platform::OpenMode::kEmptied);
       },
       "Permission denied: DISPLAY.TMP"},
      {"missing reference text in a read-only folder", "*", EACCES, false, "",
       [](platform::Disk& disk) {
         disk.OpenRandom("help.dat", {80, kManyRecords}, platform::OpenMode::kReadOnly);
       },
       "Permission denied: help.dat"},
      {"read-only text file", "CORRECT.TOT", EACCES, false, "CORRECT.TOT",
       [](platform::Disk& disk) { disk.WriteTextLines("correct.tot", {"x"}); }, "Permission denied: correct.tot"},
      {"unreadable text file", "X1P.cor", EACCES, true, "X1P.cor",
       [](platform::Disk& disk) { disk.ReadTextLines("X1P.cor", kManyBytes); }, "Permission denied: X1P.cor"},
  };
  for (const Case& c : cases) {
    Machine m;
    if (*c.existing != '\0') m.WriteFile(c.existing, "data");
    // The refusal is set after the existing file has been written, so it affects only the open
    // under test.
    m.disk.Refuse(c.refused, c.error, c.every_open);
    try {
      c.open(m.disk);
      ADD_FAILURE() << c.what << ": the open succeeded";
    } catch (const platform::Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message) << c.what;
    }
    if (*c.existing != '\0') {
      // A refused open must leave the old contents alone, which matters most for the modes that
      // would empty or replace the file.
      EXPECT_EQ(m.ReadFile(c.existing), "data") << c.what;
    }
  }
}

TEST(Disk, ReferenceTextsOpenReadOnly) {
  Machine m;
  m.WriteFile("help.dat", std::string(80, 'h'));
  // Opens for writing are refused everywhere, so the next open can succeed only if kReadOnly gets
  // by without write access.
  m.disk.Refuse("*", EROFS);
  platform::RandomFile text = m.disk.OpenRandom("HELP.DAT", {80, kManyRecords}, platform::OpenMode::kReadOnly);
  EXPECT_EQ(text.Read(1), std::string(80, 'h'));
  EXPECT_EQ(text.Read(2), std::string(80, '\0'));

  Machine missing;  // a missing one is created empty, as any random file
  missing.disk.OpenRandom("law.dat", {80, kManyRecords}, platform::OpenMode::kReadOnly).Close();
  EXPECT_TRUE(missing.FileExists("law.dat"));
}

TEST(Disk, EmptiedOpenStartsFromNothing) {
  Machine m;
  m.WriteFile("display.tmp", std::string(80 * 30, 'o'));
  platform::RandomFile file = m.disk.OpenRandom("DISPLAY.TMP", {80, kManyRecords}, platform::OpenMode::kEmptied);
  EXPECT_EQ(file.RecordCount(), 0);
  file.Write(1, "new");
  file.Close();
  // The file held 30 records, 2400 bytes. Exactly 80 bytes at the end show that nothing old was
  // left behind the new record.
  EXPECT_EQ(m.ReadFile("display.tmp"), Pad("new", 80, '\0'));
}

TEST(Disk, ARecordOnlyPartlyInTheFileReadsAsNul) {
  Machine m;
  m.WriteFile("AGENCY.DAT", std::string(136, 'a') + "PARTIAL NAME.");
  platform::RandomFile file = m.disk.OpenRandom("AGENCY.DAT", {136, kManyRecords});
  EXPECT_EQ(file.Read(1), std::string(136, 'a'));
  // The file has 136 + 13 bytes, so record 2 is incomplete. It reads as NULs throughout, not as
  // the 13 bytes present with padding behind them, which agrees with the count of 1.
  EXPECT_EQ(file.Read(2), std::string(136, '\0'));
  EXPECT_EQ(file.RecordCount(), 1);
}

TEST(Disk, NamesThatAreNotPrintableAsciiListAsPlainText) {
  Machine m;
  // ESC, a line break, DEL and code page 437 letters would reach the
  // terminal of anyone who lists the folder.
  EXPECT_EQ(m.disk.PathFor("\x1b[2J1y.dat"), m.folder.Path() / "_[2J1y.dat");
  // The literal is split because a hex escape takes in every hex digit that follows: joined, the 3
  // and the d would become part of \x7f.
  EXPECT_EQ(m.disk.PathFor("A\nB\x7f"
                           "3d.dat"),
            m.folder.Path() / "A_B_3d.dat");
  EXPECT_EQ(m.disk.PathFor("\x8e\x99"
                           "dat.dat"),
            m.folder.Path() / "__dat.dat");
  m.disk.WriteTextLines("\x01x1P.cor", {"piece"});
  // Reading as "_X1p.COR" finds the file because both names turn into the same plain text, apart
  // from case.
  EXPECT_EQ(m.disk.ReadTextLines("_X1p.COR", kManyBytes), std::vector<std::string>{"piece"});
  EXPECT_TRUE(std::filesystem::exists(m.folder.Path() / "_x1P.cor"));
}

namespace {

// The failure's line, or "" when the call went through.
std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::Failure& failure) {
    return failure.what();
  }
  return "";
}

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  // lstat looks at the entry itself and does not follow a link. A missing entry gives 0, which
  // S_ISFIFO takes as false.
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

}  // namespace

TEST(Disk, NoOpenWaitsOnAFifoAndOnlyAWorkFileReplacesOne) {
  using platform::OpenMode;
  // Opening one end of a FIFO normally blocks until the other end is opened, so a careless open
  // would hang the program. An empty failure text marks the case that must succeed.
  struct Case {
    const char* what;
    std::function<void(platform::Disk&)> call;
    std::string failure;
  };
  const Case cases[] = {
      {"data file",
       [](platform::Disk& d) {
         d.OpenRandom("fifo", {10, kManyRecords});
       },
       "Not a regular file: fifo"},
      {"reference text",
       [](platform::Disk& d) {
         d.OpenRandom("fifo", {80, kManyRecords}, OpenMode::kReadOnly);
       },
       "Not a regular file: fifo"},
      {"text read", [](platform::Disk& d) { d.ReadTextLines("FIFO", kManyBytes); }, "Not a regular file: FIFO"},
      {"text write", [](platform::Disk& d) { d.WriteTextLines("fifo", {"x"}); }, "Not a regular file: fifo"},
      {"rename", [](platform::Disk& d) { d.Rename("fifo", "AGENCY.DAT"); }, "Not a regular file: fifo"},
      {"work file",
       [](platform::Disk& d) {
         d.OpenRandom("fifo", {80, kManyRecords}, OpenMode::kEmptied).Write(1, "x");
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    const std::filesystem::path fifo = m.folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Set up before the call, since a blocked open would not return to let a later line notice it.
    testing_support::FifoWatchdog watchdog(m.folder.Path(), 3);
    EXPECT_EQ(FailureOf([&] { c.call(m.disk); }), c.failure);
    EXPECT_FALSE(watchdog.Fired()) << "the open waited for the FIFO's other end";
    // The FIFO must still be there exactly when the call failed; the work file's open has put an
    // ordinary file in its place.
    EXPECT_EQ(S_ISFIFO(ModeOf(fifo)), !c.failure.empty());
  }
}

TEST(Disk, AReferenceTextMayBeALinkButNoLinkIsReadOrMadeForTheProgramsOwnFiles) {
  Machine m;
  // This second folder lies outside the machine's own, so the links made below lead out of the
  // program's folder.
  testing_support::TempFolder shared;
  { std::ofstream(shared.Path() / "help.dat", std::ios::binary) << std::string(80, 'h'); }
  std::filesystem::create_symlink(shared.Path() / "help.dat", m.folder.Path() / "help.dat");
  EXPECT_EQ(m.disk.OpenRandom("HELP.DAT", {80, 1}, platform::OpenMode::kReadOnly).Read(1), std::string(80, 'h'));

  std::filesystem::create_symlink(shared.Path() / "help.dat", m.folder.Path() / "X1P.cor");
  // The link's target is a regular file that could be read, so the refusal is due to the link
  // itself.
  EXPECT_EQ(FailureOf([&] { m.disk.ReadTextLines("x1p.cor", kManyBytes); }), "Not a regular file: x1p.cor");
  // Links that lead nowhere: nothing is made at their far end.
  std::filesystem::create_symlink(shared.Path() / "new", m.folder.Path() / "law.dat");
  std::filesystem::create_symlink(shared.Path() / "new", m.folder.Path() / "FIRSTdat.dat");
  EXPECT_EQ(FailureOf([&] {
              // A read-only open creates a missing file, so a link without a target must not be
              // mistaken for a name that is free.
              m.disk.OpenRandom("law.dat", {80, 1}, platform::OpenMode::kReadOnly);
            }),
            "Not a regular file: law.dat");
  EXPECT_EQ(FailureOf([&] { m.disk.OpenRandom("FIRSTdat.dat", {10, 5}); }), "Not a regular file: FIRSTdat.dat");
  EXPECT_EQ(FailureOf([&] { m.disk.WriteTextLines("firstdat.dat", {"x"}); }), "Not a regular file: firstdat.dat");
  // Creating a file through a dangling link would normally make the link's target, which is the
  // trace looked for here.
  EXPECT_FALSE(std::filesystem::exists(shared.Path() / "new"));
}

TEST(Disk, AFileLargerThanItsKindIsAFailureAndNoWriteMakesOne) {
  Machine m;
  // Five records and a partial one fit a kind of five; a sixth does not.
  m.WriteFile("FIRSTdat.dat", std::string(10 * 5 + 9, '1'));
  // 59 bytes are less than six whole records, so the file is within its limit of five and opens.
  platform::RandomFile checklist = m.disk.OpenRandom("firstdat.dat", {10, 5});
  EXPECT_EQ(checklist.Read(5), std::string(10, '1'));
  // Reading beyond the limit gives NULs like any read past the end; only the write of record 6
  // fails, and the 59 bytes stay as they were.
  EXPECT_EQ(checklist.Read(6), std::string(10, '\0'));
  EXPECT_EQ(FailureOf([&] { checklist.Write(6, "06-01-2027"); }), "File too large: firstdat.dat");
  checklist.Close();
  EXPECT_EQ(m.ReadFile("FIRSTdat.dat"), std::string(10 * 5 + 9, '1'));
  m.WriteFile("FIRSTdat.dat", std::string(10 * 6, '1'));
  EXPECT_EQ(FailureOf([&] { m.disk.OpenRandom("FIRSTdat.dat", {10, 5}); }), "File too large: FIRSTdat.dat");

  m.WriteFile("X1R.cor", std::string(100, 'x'));
  EXPECT_EQ(m.disk.ReadTextLines("X1R.cor", 100), std::vector<std::string>{std::string(100, 'x')});
  // The byte limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
  EXPECT_EQ(FailureOf([&] { m.disk.ReadTextLines("X1R.cor", 99); }), "File too large: X1R.cor");

  // A sparse terabyte costs nothing; its count does not wrap.
  m.WriteFile("AGENCY.DAT", "");
  std::filesystem::resize_file(m.folder.Path() / "AGENCY.DAT", std::uintmax_t{1} << 40);
  EXPECT_EQ(FailureOf([&] { m.disk.OpenRandom("AGENCY.DAT", {136, 20}); }), "File too large: AGENCY.DAT");
  // 2^40 / 136 is 8,084,644,321 whole records, more than 32 bits can hold, so the count has to be
  // kept in 64 bits.
  EXPECT_EQ(m.disk.OpenRandom("AGENCY.DAT", {136, std::int64_t{1} << 40}).RecordCount(), (std::int64_t{1} << 40) / 136);
}

TEST(Disk, OnlyTheWorkCopiesOfReplacedFilesAreLeftoversToRemove) {
  Machine m;
  // A work copy's name is a dot, the file's name, and two numbers, each after a dot. Each name in
  // the other list breaks that form: a number missing or not numeric, no leading dot, or no file
  // name.
  const std::vector<std::string> leftovers = {".PERSONAL.DAT.4711.1", ".X1P.cor.12.345"};
  const std::vector<std::string> others = {
      ".PERSONAL.DAT", ".profile", "PERSONAL.DAT.4711.1", ".PERSONAL.DAT.4711.", ".PERSONAL.DAT.x.1", "..1", ".1.2"};
  for (const std::string& name : leftovers) m.WriteFile(name, "copy");
  for (const std::string& name : others) m.WriteFile(name, "mine");
  // This name and the link's fit the pattern, but a directory and a link are not work copies, so
  // the name alone must not decide.
  std::filesystem::create_directory(m.folder.Path() / ".D.1.2");
  std::filesystem::create_symlink("/nowhere", m.folder.Path() / ".L.1.2");
  m.disk.RemoveWorkCopiesLeftBehind();
  for (const std::string& name : leftovers) EXPECT_FALSE(std::filesystem::exists(m.folder.Path() / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(m.folder.Path() / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(m.folder.Path() / ".D.1.2"));
  // is_symlink examines the link itself; exists would follow it to a missing target and report
  // false even with the link in place.
  EXPECT_TRUE(std::filesystem::is_symlink(m.folder.Path() / ".L.1.2"));
}
