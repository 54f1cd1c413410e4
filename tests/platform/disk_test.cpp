#include "platform/disk.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "platform/failure.h"
#include "support/test_support.h"

using testing_support::Machine;

TEST(Disk, RandomFileReadsNulPastTheEndWithoutGrowing) {
  Machine m;
  {
    platform::RandomFile file = m.disk.OpenRandom("PERSONAL.DAT", 209);
    EXPECT_EQ(file.RecordCount(), 0);
    EXPECT_EQ(file.Read(1), std::string(209, '\0'));
  }
  EXPECT_EQ(m.ReadFile("PERSONAL.DAT"), "");
}

TEST(Disk, WritingPastTheEndLeavesNulRecordsBetween) {
  Machine m;
  platform::RandomFile file = m.disk.OpenRandom("FIRSTdat.dat", 10);
  file.Write(3, "12-05-1995");
  file.Close();
  const std::string bytes = m.ReadFile("FIRSTdat.dat");
  EXPECT_EQ(bytes, std::string(20, '\0') + "12-05-1995");
}

TEST(Disk, RecordCountDropsATrailingPartialRecord) {
  Machine m;
  m.WriteFile("AGENCY.DAT", std::string(136 * 2 + 7, 'x'));
  EXPECT_EQ(m.disk.OpenRandom("AGENCY.DAT", 136).RecordCount(), 2);
}

TEST(Disk, NamesMatchWithoutRegardToCase) {
  Machine m;
  m.WriteFile("R.cor", "piece");
  EXPECT_TRUE(m.disk.Exists("r.cor"));
  EXPECT_EQ(m.disk.ReadTextLines("r.COR"), std::vector<std::string>{"piece"});
  m.disk.Rename("r.cor", "agency.TMP");
  EXPECT_TRUE(std::filesystem::exists(m.folder.Path() / "agency.TMP"));
  m.disk.Delete("AGENCY.tmp");
  EXPECT_FALSE(m.disk.Exists("agency.tmp"));
}

TEST(Disk, NameWithSlashStaysInTheFolder) {
  Machine m;
  EXPECT_EQ(m.disk.PathFor("A/B3y.dat"), m.folder.Path() / "A_B3y.dat");
  EXPECT_EQ(m.disk.PathFor("../x"), m.folder.Path() / ".._x");
  m.disk.WriteTextLines("../x", {"line"});
  EXPECT_TRUE(std::filesystem::exists(m.folder.Path() / ".._x"));
}

TEST(Disk, TextFilesEndLinesInCrLf) {
  Machine m;
  m.disk.WriteTextLines("CORRECT.TOT", {"one", "", "three"});
  EXPECT_EQ(m.ReadFile("CORRECT.TOT"), "one\r\n\r\nthree\r\n");
  EXPECT_EQ(m.disk.ReadTextLines("correct.tot"), (std::vector<std::string>{"one", "", "three"}));
}

TEST(Disk, CreatedFilesAreForTheirOwnerOnly) {
  Machine m;
  m.disk.OpenRandom("PERSONAL.DAT", 209).Close();
  m.disk.WriteTextLines("X.cor", {"a"});
  for (const char* name : {"PERSONAL.DAT", "X.cor"}) {
    struct stat info {};
    ASSERT_EQ(::stat((m.folder.Path() / name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
}

TEST(Disk, FailuresNameTheFile) {
  Machine m;
  EXPECT_THROW(m.disk.ReadTextLines("MISSING.TXT"), platform::Failure);
  std::filesystem::permissions(m.folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {  // root may write anyway
    try {
      m.disk.OpenRandom("AGENCY.DAT", 136);
      ADD_FAILURE() << "opening in a read-only folder succeeded";
    } catch (const platform::Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find("AGENCY.DAT"), std::string::npos);
    }
  }
  std::filesystem::permissions(m.folder.Path(), std::filesystem::perms::owner_all);
}

TEST(Disk, DeleteAllEndingInTakesEveryCase) {
  Machine m;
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
  std::filesystem::create_symlink("/dev/full", m.folder.Path() / "AGENCY.DAT");
  platform::RandomFile file = m.disk.OpenRandom("AGENCY.DAT", 136);
  try {
    file.Write(1, "record");
    ADD_FAILURE() << "a write to a full disk succeeded";
  } catch (const platform::Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No space left on device: AGENCY.DAT");
  }
}

TEST(Disk, AFailedTextWriteLeavesTheOldFileWhole) {
  Machine m;
  m.WriteFile("X1R.cor", "old piece\r\n");
  // A file size limit fails the write half-way, for root too.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(m.disk.WriteTextLines("x1r.COR", std::vector<std::string>(20, std::string(40, 'n'))),
               platform::Failure);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(m.ReadFile("X1R.cor"), "old piece\r\n");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m.folder.Path())) ++files;
  EXPECT_EQ(files, 1) << "the unfinished copy is left behind";
  m.disk.WriteTextLines("x1r.COR", {"new"});
  EXPECT_EQ(m.ReadFile("X1R.cor"), "new\r\n");
}
