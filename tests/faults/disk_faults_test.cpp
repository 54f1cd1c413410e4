// Every letter road run again and again with one disk call failing: the
// first open, write, sync, rename or delete, then the second, and so on to
// the last that the road makes. Each run must end through the failure end,
// and every file that was there before must be left as it was or as the
// road leaves it, never half-written or gone. Every road that prints is run
// once more with a printer that fails as the copy goes out (one that stops
// reading, or whose reader goes away).

#include <gtest/gtest.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/screen_kit.h"
#include "main/main_menu.h"
#include "main/sections.h"
#include "subprograms/subprograms.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::DiskCall;
using testing_support::Machine;
namespace keys = platform::keys;

namespace {

using Files = std::map<std::string, std::string>;

// Files that a failure may leave behind whatever they hold: the display
// file and the delete's work files are started afresh by their next use.
bool IsScratchFile(const std::string& name) {
  return name == "DISPLAY.TMP" || name == "AGENCY.TMP" || name == "bank.tmp";
}

Files FilesIn(const Machine& m) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(m.folder.Path())) {
    const std::string name = entry.path().filename().string();
    files[name] = m.ReadFile(name);
  }
  return files;
}

std::string EarlierCopyRequest() {
  std::string bytes;
  for (int line = 1; line <= 20; ++line) bytes += line == 15 ? "    12-01-2026\r\n" : "earlier line\r\n";
  return bytes;
}

// What every road finds: the person, two agencies, a bank, the first
// agency's checklist and each kind of its letter files and pieces.
void SeedFolder(Machine& m) {
  m.WriteFile("PERSONAL.DAT", testing_support::MakePerson(testing_support::kJohnPublic.person).Bytes());
  m.WriteFile("AGENCY.DAT", testing_support::AgencyFileBytes(
                                {testing_support::MakeAgency({"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX",
                                                              "75013", "0036", "800", "555", "1212", "$8.00"}),
                                 testing_support::MakeAgency({"ALPHA CREDIT", "1 ROAD", "ALLEN", "TX", "75013"})}));
  m.WriteFile("bank.dat", testing_support::AgencyFileBytes(
                              {testing_support::MakeAgency({"SECURE BANK", "2 ROAD", "DOVER", "DE", "19901", "0001",
                                                            "302", "555", "0101", "$200"}),
                               testing_support::MakeAgency({"OTHER BANK", "3 ROAD", "DOVER", "DE", "19901"})}));
  m.WriteFile("FIRSTdat.dat", "12-01-2026" + std::string(30, '\0') + "12-02-2026");
  m.WriteFile("FIRST1y.dat", EarlierCopyRequest());
  m.WriteFile("FIRST1d.dat", "11-30-26\r\n");
  m.WriteFile("FIRST1P.cor", "\r\n    My DATE OF BIRTH is Incorrect.\r\n");
  m.WriteFile("FIRST1E.cor", "\r\n    EMPLOYER LINE\r\n");
  m.WriteFile("FIRST1i.cor", "\r\n    INQUIRY LINE\r\n");
  m.WriteFile("FIRST1R.cor", "\r\n    ACCOUNT LINE\r\n");
  m.WriteFile("CORRECT.TOT", "an earlier draft\r\n");
  m.WriteFile("BANK1.dat", EarlierCopyRequest());
}

struct Road {
  const char* name;
  std::vector<Key> keys;  // from the section's start to its end
  std::function<void(platform::Pc&)> run;
  std::set<std::string> changed;  // the files that the road writes, makes or deletes
};
void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

std::vector<Key> Keys(std::initializer_list<Key> keys) { return keys; }
std::vector<Key> Typed(std::string_view text, std::initializer_list<Key> then) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  keys.insert(keys.end(), then);
  return keys;
}
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A CLARMAIN section as its menu runs it, below the header.
std::function<void(platform::Pc&)> Section(void (*section)(platform::Pc&)) {
  return [section](platform::Pc& pc) {
    common::DrawScreenHeader(pc, common::Variant::kMain);
    section(pc);
  };
}
std::function<void(platform::Pc&)> Subprogram(platform::ProgramEntry entry) {
  return [entry](platform::Pc& pc) { entry(pc, "KESTRON"); };
}

const Key kP = Key::Char('p');
const Key kN = Key::Char('n');
const Key kY = Key::Char('y');
const Key kM = Key::Char('m');

const Road kRoads[] = {
    {"CopyRequestPrinted",
     Keys({keys::kEnter, kY, kP, kN}),
     Section(clarmain::RequestReportCopy),
     {"FIRST1y.dat", "FIRSTdat.dat"}},
    {"CopyRequestDeleted", Keys({keys::kEnter, kY, keys::kDel}), Section(clarmain::RequestReportCopy), {"FIRST1y.dat"}},
    {"CorrectionLetterPrinted",
     Keys({keys::kEnter, kP, kN}),
     Section(clarmain::ViewCorrectionLetter),
     {"CORRECT.TOT", "FIRST1d.dat", "FIRSTdat.dat"}},
    {"CorrectionLetterDeleted",
     Keys({keys::kEnter, keys::kDel}),
     Section(clarmain::ViewCorrectionLetter),
     {"CORRECT.TOT", "FIRST1d.dat", "FIRST1P.cor", "FIRST1E.cor", "FIRST1i.cor", "FIRST1R.cor"}},
    {"DisputeLetterPrinted",
     Keys({keys::kEnter, Key::Char('c')}) + Typed("acme", {keys::kF1, kP, kN}),
     Section(clarmain::EditDisputeForm),
     {"FIRST1D.cor", "FIRSTdat.dat"}},
    {"RemovalListSaved",
     Keys({keys::kEnter}) + Typed("first bank", {keys::kF1}),
     Section(clarmain::EditRemovalList),
     {"FIRST1R.cor"}},
    {"PersonalCorrectionsSaved",
     Keys({keys::kEnter, Key::Char('x'), keys::kF1, keys::kF1}),
     Section(clarmain::CorrectPersonalInfo),
     {"FIRST1P.cor"}},
    {"RemovalFollowUpPrinted",
     Keys({keys::kEnter, kP, kN}),
     Subprogram(subprograms::RunSubprog4),
     {"CORRECT.TOT", "FIRSTdat.dat"}},
    {"CreditorFollowUpPrinted",
     Typed("ACME", {keys::kF1, keys::kEnter, kP, kN}),
     Subprogram(subprograms::RunSubprog3),
     {"CORRECT.TOT", "FIRSTdat.dat"}},
    {"BankRequestPrinted", Keys({kP, keys::kEnter, kY, kP, kN}), Section(clarmain::RunSecuredCardMenu), {"BANK1.dat"}},
    {"AgencyDeleted", Keys({Key::Char('e'), keys::kDel, kM}), Section(clarmain::EditAgencyListSection), {"AGENCY.DAT"}},
    {"AgencyDeletedFromTheChooser", Keys({keys::kDel, kM}), Section(clarmain::RequestReportCopy), {"AGENCY.DAT"}},
    {"BankDeleted", Keys({kP, keys::kDown, keys::kDel, kM}), Section(clarmain::RunSecuredCardMenu), {"bank.dat"}},
    // The first and the last field changed: a write torn half-way shows.
    {"AgencyEdited",
     Keys({Key::Char('e'), keys::kEnter}) + Typed("NEW NAME", {keys::kEnter, keys::kUp, keys::kUp}) +
         Typed("$9.99", {keys::kEnter, keys::kF1}),
     Section(clarmain::EditAgencyListSection),
     {"AGENCY.DAT"}},
    {"PersonalFormSaved",
     Typed("JANE", {keys::kEnter, keys::kUp, keys::kUp}) + Typed("99999", {keys::kF1}),
     Section(clarmain::EditPersonalInfo),
     {"PERSONAL.DAT"}},
};

struct Outcome {
  bool ended = false;  // the run returned, neither hanging on keys nor thrown
  int status = -1;
  Files files;
};

// Runs the road on a fresh seeded folder; the fault, when given, is set
// once the folder is seeded. One more key waits for the failure end.
Outcome RunRoad(const Road& road, Machine& m, DiskCall call = DiskCall::kOpen, int nth = 0, int error = 0) {
  SeedFolder(m);
  for (Key key : road.keys) m.backend.Press(key);
  m.backend.Press(Key::Char('x'));
  if (nth > 0) m.disk.FailCall(call, nth, error);
  Outcome outcome;
  outcome.ended = m.Run([&] { outcome.status = platform::RunWithFailureEnd(m.pc, [&] { road.run(m.pc); }); });
  outcome.files = FilesIn(m);
  return outcome;
}

// Every state that each file takes in a run without faults: as it was, as
// each rename or delete leaves it, and at the end.
struct FileStates {
  std::map<std::string, std::set<std::string>> contents;
  std::set<std::string> may_be_missing;

  void Add(const Files& files) {
    for (const auto& [name, bytes] : files) contents[name].insert(bytes);
    for (const auto& [name, seen] : contents)
      if (files.count(name) == 0) may_be_missing.insert(name);
  }
};

class DiskFaults : public ::testing::TestWithParam<Road> {};

TEST_P(DiskFaults, EveryFailingCallEndsTheRoadAndKeepsEveryFileWhole) {
  const Road& road = GetParam();
  Machine clean;
  SeedFolder(clean);
  const Files before = FilesIn(clean);
  FileStates states;
  states.Add(before);
  clean.disk.after_change = [&] { states.Add(FilesIn(clean)); };
  const Outcome done = RunRoad(road, clean);
  clean.disk.after_change = nullptr;
  ASSERT_TRUE(done.ended && done.status == 0) << "the road does not end by itself";
  ASSERT_EQ(clean.backend.KeysLeft(), 1u) << "the road's keys are not all taken";
  states.Add(done.files);
  std::set<std::string> changed;
  for (const auto& [name, bytes] : done.files)
    if (!IsScratchFile(name) && (before.count(name) == 0 || before.at(name) != bytes)) changed.insert(name);
  for (const auto& [name, bytes] : before)
    if (done.files.count(name) == 0) changed.insert(name);
  ASSERT_EQ(changed, road.changed) << "the road does not reach its writes";
  for (const std::string& loss : clean.disk.PowerCutLosses()) ADD_FAILURE() << "a power cut would lose data: " << loss;

  int runs = 0;
  for (DiskCall call : testing_support::kDiskCalls) {
    const int calls = clean.disk.Calls(call);
    for (int nth = 1; nth <= calls; ++nth) {
      for (int error : {ENOSPC, EIO, EACCES}) {
        SCOPED_TRACE(std::string(DiskCallName(call)) + " " + std::to_string(nth) + " of " + std::to_string(calls) +
                     " fails with " + std::strerror(error));
        Machine m;
        const Outcome faulted = RunRoad(road, m, call, nth, error);
        ++runs;
        ASSERT_TRUE(faulted.ended) << "the run went on waiting for keys";
        EXPECT_EQ(faulted.status, 1) << "the failure did not end the program";
        EXPECT_EQ(m.Text(24, 1, static_cast<int>(std::strlen(std::strerror(error)))), std::strerror(error));
        EXPECT_EQ(m.Text(25, 1, 31), "Hit any key to return to system");
        for (const auto& [name, bytes] : faulted.files) {
          if (IsScratchFile(name)) continue;
          const auto seen = states.contents.find(name);
          if (seen == states.contents.end()) {
            ADD_FAILURE() << name << " is left behind";
            continue;
          }
          // A file that a read creates may stay empty.
          const bool new_and_empty = bytes.empty() && before.count(name) == 0;
          EXPECT_TRUE(new_and_empty || seen->second.count(bytes) == 1) << name << " is left half-written";
        }
        for (const auto& [name, bytes] : before)
          EXPECT_TRUE(faulted.files.count(name) == 1 || states.may_be_missing.count(name) == 1) << name << " is lost";
      }
    }
  }
  RecordProperty("fault_runs", runs);
}

INSTANTIATE_TEST_SUITE_P(LetterRoads, DiskFaults, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& road) { return std::string(road.param.name); });

std::vector<Road> PrintingRoads() {
  std::vector<Road> roads;
  for (const Road& road : kRoads)
    if (std::string_view(road.name).ends_with("Printed")) roads.push_back(road);
  return roads;
}

// The failure end, with the checklist step not stamped: the letter was not
// printed. The display file stays, as after any failure.
class PrinterFaults : public ::testing::TestWithParam<Road> {};

TEST_P(PrinterFaults, APrinterThatFailsAsTheCopyGoesOutEndsTheRoadWithoutAStamp) {
  const Road& road = GetParam();
  constexpr std::string_view kFailure = "Printer error: printer.fifo: Broken pipe";
  Machine clean;
  SeedFolder(clean);
  const Files before = FilesIn(clean);
  FileStates states;
  states.Add(before);
  clean.disk.after_change = [&] { states.Add(FilesIn(clean)); };
  RunRoad(road, clean);
  clean.disk.after_change = nullptr;

  Machine m;
  m.backend.SetPrinterFailsAtCopy(1, std::string(kFailure));
  const Outcome faulted = RunRoad(road, m);
  ASSERT_TRUE(faulted.ended) << "the run went on waiting for keys";
  EXPECT_EQ(faulted.status, 1);
  EXPECT_TRUE(m.backend.PrintJobs().empty());
  EXPECT_EQ(m.Text(24, 1, static_cast<int>(kFailure.size())), kFailure);
  EXPECT_EQ(m.Text(25, 1, 31), "Hit any key to return to system");
  EXPECT_EQ(faulted.files.at("FIRSTdat.dat"), before.at("FIRSTdat.dat")) << "stamped as printed";
  EXPECT_EQ(faulted.files.count("DISPLAY.TMP"), 1u);
  for (const auto& [name, bytes] : faulted.files) {
    const auto seen = states.contents.find(name);
    if (IsScratchFile(name) || seen == states.contents.end()) continue;
    EXPECT_EQ(seen->second.count(bytes), 1u) << name << " is left half-written";
  }
  for (const auto& [name, bytes] : before) EXPECT_EQ(faulted.files.count(name), 1u) << name << " is lost";
}

INSTANTIATE_TEST_SUITE_P(LetterRoads, PrinterFaults, ::testing::ValuesIn(PrintingRoads()),
                         [](const ::testing::TestParamInfo<Road>& road) { return std::string(road.param.name); });

}  // namespace

namespace {

// What another user of the folder, or a disk gone wrong, may have put in
// place of one of the road's files.
enum class Plant {
  kLinkOutside,   // a link to a file of another folder
  kDanglingLink,  // a link to a file of another folder that is not there
  kOpenToAll,     // a plain file that others may read (mode 0644)
  kFifo,
  kTerabyte,  // a sparse file of 1 TB, which costs no space
};

struct HostileFile {
  const char* road;
  const char* name;  // replaces the seeded file of that name in any letter case
  Plant plant;
  const char* failure;  // the road's failure line; nullptr when it ends normally
};
void PrintTo(const HostileFile& c, std::ostream* out) { *out << c.road << " with " << c.name; }

// Help on the main menu's first item.
const Road kMainMenuHelp{"MainMenuHelp",
                         Keys({Key::Char('h'), kM}),
                         [](platform::Pc& pc) {
                           common::DrawScreenHeader(pc, common::Variant::kMain);
                           clarmain::RunMainMenu(pc);
                         },
                         {}};

const Road& RoadNamed(const std::string& name) {
  for (const Road& road : kRoads)
    if (road.name == name) return road;
  return kMainMenuHelp;
}

const HostileFile kHostileFiles[] = {
    {"CopyRequestPrinted", "DISPLAY.TMP", Plant::kLinkOutside, nullptr},
    {"AgencyDeleted", "AGENCY.TMP", Plant::kLinkOutside, nullptr},
    {"BankDeleted", "bank.tmp", Plant::kLinkOutside, nullptr},
    {"AgencyDeleted", "agency.tmp", Plant::kOpenToAll, nullptr},
    {"BankDeleted", "BANK.TMP", Plant::kOpenToAll, nullptr},
    {"CopyRequestPrinted", "firstdat.dat", Plant::kDanglingLink, "Not a regular file: FIRSTdat.dat"},
    {"PersonalFormSaved", "PERSONAL.DAT", Plant::kLinkOutside, "Not a regular file: PERSONAL.DAT"},
    {"RemovalListSaved", "FIRST1R.cor", Plant::kLinkOutside, "Not a regular file: FIRST1R.cor"},
    {"CorrectionLetterPrinted", "CORRECT.TOT", Plant::kFifo, "Not a regular file: CORRECT.TOT"},
    {"CorrectionLetterPrinted", "FIRST1i.cor", Plant::kFifo, "Not a regular file: FIRST1i.cor"},
    {"RemovalListSaved", "FIRST1R.cor", Plant::kFifo, "Not a regular file: FIRST1R.cor"},
    {"CopyRequestPrinted", "FIRSTdat.dat", Plant::kFifo, "Not a regular file: FIRSTdat.dat"},
    {"MainMenuHelp", "help.dat", Plant::kFifo, "Not a regular file: help.dat"},
    {"PersonalFormSaved", "PERSONAL.DAT", Plant::kTerabyte, "File too large: PERSONAL.DAT"},
    {"AgencyEdited", "AGENCY.DAT", Plant::kTerabyte, "File too large: AGENCY.DAT"},
    {"CopyRequestDeleted", "FIRST1y.dat", Plant::kTerabyte, "File too large: FIRST1y.dat"},
};

struct Entry {
  unsigned type;  // S_IFREG, S_IFLNK, ...
  ino_t inode;
  unsigned mode;
  std::string bytes;  // of a plain file
};
using Entries = std::map<std::string, Entry>;

Entries EntriesIn(const std::filesystem::path& folder) {
  Entries entries;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    struct stat info {};
    if (::lstat(item.path().c_str(), &info) != 0) continue;
    Entry entry{info.st_mode & S_IFMT, info.st_ino, info.st_mode & 07777, ""};
    if (S_ISREG(info.st_mode) && info.st_size < (1 << 20)) {
      std::ifstream in(item.path(), std::ios::binary);
      entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    entries[item.path().filename().string()] = entry;
  }
  return entries;
}

class HostileFiles : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFiles, NothingIsWrittenThroughThemAndWhatCannotBeUsedEndsTheRoadNamingIt) {
  const HostileFile& c = GetParam();
  const Road& road = RoadNamed(c.road);
  Machine m;
  testing_support::TempFolder outside;
  const std::filesystem::path secret = outside.Path() / "secret";
  {
    std::ofstream(secret, std::ios::binary) << "another user's file\r\n";
    std::filesystem::permissions(secret, static_cast<std::filesystem::perms>(0644));
  }
  SeedFolder(m);
  m.WriteFile("help.dat", std::string(80 * 315, 'h'));
  for (const auto& item : std::filesystem::directory_iterator(m.folder.Path()))
    if (::strcasecmp(item.path().filename().c_str(), c.name) == 0) std::filesystem::remove(item.path());
  const std::filesystem::path planted = m.folder.Path() / c.name;
  switch (c.plant) {
    case Plant::kLinkOutside:
      std::filesystem::create_symlink(secret, planted);
      break;
    case Plant::kDanglingLink:
      std::filesystem::create_symlink(outside.Path() / "new", planted);
      break;
    case Plant::kOpenToAll:
      m.WriteFile(c.name, std::string(136 * 3, 'x'));
      std::filesystem::permissions(planted, static_cast<std::filesystem::perms>(0644));
      break;
    case Plant::kFifo:
      ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
      break;
    case Plant::kTerabyte:
      m.WriteFile(c.name, "");
      std::filesystem::resize_file(planted, std::uintmax_t{1} << 40);
      break;
  }
  const Entries outside_before = EntriesIn(outside.Path());
  const Entries before = EntriesIn(m.folder.Path());

  for (Key key : road.keys) m.backend.Press(key);
  m.backend.Press(Key::Char('x'));
  int status = -1;
  bool ended = false;
  {
    testing_support::FifoWatchdog watchdog(m.folder.Path(), 3);
    try {
      ended = m.Run([&] { status = platform::RunWithFailureEnd(m.pc, [&] { road.run(m.pc); }); });
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the road threw: " << error.what();
    }
    EXPECT_FALSE(watchdog.Fired()) << "the road hung in the open of a FIFO";
  }
  if (c.failure != nullptr) {
    EXPECT_TRUE(ended);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(m.Row(24).substr(0, std::strlen(c.failure) + 1), std::string(c.failure) + " ");
  } else {
    EXPECT_TRUE(ended && status == 0) << "the road did not end by itself: " << m.Row(24);
  }

  EXPECT_EQ(EntriesIn(outside.Path()).size(), outside_before.size()) << "a file was made in the other folder";
  EXPECT_EQ(EntriesIn(outside.Path()).at("secret").bytes, outside_before.at("secret").bytes);
  EXPECT_EQ(EntriesIn(outside.Path()).at("secret").mode, 0644u);
  for (const auto& [name, entry] : EntriesIn(m.folder.Path())) {
    const auto was = before.find(name);
    const bool same = was != before.end() && was->second.inode == entry.inode;
    if (entry.type != S_IFREG) {
      EXPECT_TRUE(same) << name << " is no plain file";
    } else if (!same) {
      EXPECT_EQ(entry.mode, 0600u) << name << " is readable by others";
    }
  }
  if (c.plant == Plant::kTerabyte) {
    EXPECT_EQ(std::filesystem::file_size(planted), std::uintmax_t{1} << 40);
  }
}

std::string CaseName(const ::testing::TestParamInfo<HostileFile>& c) {
  static const char* const kPlants[] = {"LinkOutside", "DanglingLink", "OpenToAll", "Fifo", "Terabyte"};
  std::string name = std::string(c.param.road) + "With" + kPlants[static_cast<int>(c.param.plant)];
  for (const char ch : std::string(c.param.name))
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  return name;
}

INSTANTIATE_TEST_SUITE_P(InTheFolder, HostileFiles, ::testing::ValuesIn(kHostileFiles), CaseName);

}  // namespace
