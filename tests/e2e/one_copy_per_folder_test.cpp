// One copy of the system in a folder: a second one started there while the
// first runs, its sub-programs included, says so and ends before it touches
// anything; the first one's start clears what killed programs left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e::TermKey;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

// Sets compare equal whatever order the directory is listed in. They hold names only, so a
// comparison tells of files added or removed, not of changed contents.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

class OneCopyPerFolder : public ::testing::Test {
 protected:
  void SetUp() override { e2e_support::CopyReferenceText(folder.Path(), "help.dat"); }

  // The arguments replace whatever LaunchIn put there, so a program named without any is started
  // with an empty list.
  e2e::Launch LaunchOf(const std::string& program, const std::vector<std::string>& arguments = {}) {
    e2e::Launch launch = e2e_support::LaunchIn(folder.Path(), program);
    launch.arguments = arguments;
    e2e_support::SetVariable(launch, "CLARIVON_PRINTER", (folder.Path() / "printer.out").string());
    return launch;
  }

  // Every second copy is turned away in one line with status 1, the folder
  // as it was.
  void ExpectSecondCopiesRefused() {
    struct Case {
      const char* program;
      std::vector<std::string> arguments;
    };
    const Case cases[] = {{"clargo", {}}, {"clarmain", {"KESTRON"}}, {"subprog1", {"KESTRON"}}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.program);
      // The listing is taken anew just before each start. Files the first copy has made by then
      // count as part of the folder that must stay unchanged.
      const std::set<std::string> files = FilesIn(folder.Path());
      TerminalSession second(LaunchOf(c.program, c.arguments));
      const e2e::ExitResult result = second.WaitForExit();
      // A failed assertion leaves only this helper, and the test that called it goes on with its
      // next step.
      ASSERT_TRUE(result.ended);
      EXPECT_EQ(result.status, 1);
      const std::string line = std::string(c.program) + ": CLARIVON is already running in this folder";
      EXPECT_EQ(second.Text(1, 1, static_cast<int>(line.size()) + 1), line + " ");
      EXPECT_EQ(second.Text(2, 1, 10), std::string(10, ' '));
      EXPECT_FALSE(second.AlternateScreen());
      EXPECT_EQ(FilesIn(folder.Path()), files);
    }
  }

  TempFolder folder;
};

TEST_F(OneCopyPerFolder, ASecondCopyIsTurnedAwayWhileTheFirstOrItsSubprogramRuns) {
  // With one agency on file, the list shown later has a line to wait for, which tells that the
  // sub-program is up before the second round of refusals.
  e2e_support::WriteBytes(folder.Path() / "AGENCY.DAT",
                          testing_support::AgencyFileBytes({testing_support::MakeAgency({"FIRST NATIONAL BUREAU"})}));
  auto first = e2e_support::StartAtMainMenu(LaunchOf("clargo"));
  ExpectSecondCopiesRefused();

  // The sub-program shares its starter's lock and holds it for the folder.
  first->Type("f");
  ASSERT_TRUE(first->WaitUntil([&] { return first->ColoursAt(14, 40) == e2e::Colours{15, 4}; }));
  first->Press(TermKey::kDown);
  first->Press(TermKey::kEnter);
  ASSERT_TRUE(first->WaitForText(16, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...")) << first->RowText(16);
  first->Press(TermKey::kEnter);
  ASSERT_TRUE(first->WaitForText(14, 18, " 1 FIRST NATIONAL BUREAU")) << first->RowText(14);
  ExpectSecondCopiesRefused();
  first->Type("m");
  // The bar was moved down one row before Enter, so the menu is awaited with its bar on row 15,
  // not on 14 as when it first opened.
  ASSERT_TRUE(first->WaitUntil([&] { return first->ColoursAt(15, 40) == e2e::Colours{15, 4}; }));

  first.reset();  // killed: the folder is free again at once
  // Reaching the main menu shows that the lock went with its holder: nothing had to be cleaned up
  // by hand after the kill.
  auto next = e2e_support::StartAtMainMenu(LaunchOf("clargo"));
  EXPECT_TRUE(e2e_support::QuitFromMainMenu(*next));
}

TEST_F(OneCopyPerFolder, TheStartRemovesWhatKilledProgramsLeftAndKeepsWhatLasts) {
  // The names to be removed are dot files that end in two numbers, and TMP files in either case.
  const std::vector<std::string> left = {".PERSONAL.DAT.4000001.1", ".FIRST1y.dat.77.3", "DISPLAY.TMP", "AGENCY.TMP",
                                         "bank.tmp"};
  // These are near misses that must survive: .PERSONAL.DAT.notes begins like a leftover but has no
  // numbers at its end, and .profile is just another dot file.
  const std::vector<std::string> lasting = {"CORRECT.TOT", "FIRST1P.cor", ".PERSONAL.DAT.notes", ".profile"};
  for (const std::string& name : left) e2e_support::WriteBytes(folder.Path() / name, "left behind");
  for (const std::string& name : lasting) e2e_support::WriteBytes(folder.Path() / name, "kept");
  auto session = e2e_support::StartAtMainMenu(LaunchOf("clargo"));
  // The folder is listed while the program still runs. Quitting from the main menu deletes
  // correction files, so a listing taken after it would miss FIRST1P.cor even if the start had
  // kept it.
  const std::set<std::string> files = FilesIn(folder.Path());
  for (const std::string& name : left) EXPECT_EQ(files.count(name), 0u) << name;
  for (const std::string& name : lasting) EXPECT_EQ(files.count(name), 1u) << name;
  EXPECT_TRUE(e2e_support::QuitFromMainMenu(*session));
}

}  // namespace
