#include "fuzz/fuzz_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>

#include "common/display_viewer.h"
#include "common/launch.h"
#include "common/record_files.h"
#include "main/main_program.h"
#include "platform/ascii.h"
#include "platform/scripted/scripted_backend.h"
#include "subprograms/subprograms.h"
#include "support/record_fixtures.h"

namespace fuzzing {
namespace {

namespace fs = std::filesystem;
using common::AgencyRecord;
using testing_support::AgencyFileBytes;
using testing_support::MakeAgency;
using testing_support::MakePerson;

constexpr unsigned kReadOnlyMode = 0444;  // the reference texts as make run lays them

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same bytes on every run.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::minstd_rand generator(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) (bytes += line) += "\r\n";
  return bytes;
}

std::string Person() { return MakePerson(testing_support::kJohnPublic.person).Bytes(); }

AgencyRecord Agency(std::string_view name) {
  return MakeAgency({name, "PO BOX 2002", "ALLEN", "TX", "75013", "0036", "800", "555", "1212", "$8.00"});
}

AgencyRecord Bank(std::string_view name) {
  return MakeAgency({name, "1 BANK PLAZA", "CHICAGO", "IL", "60601", "1234", "312", "555", "0100", "$300"});
}

// Ten records: names with and without blanks, one whose first word makes
// a path, one in small letters.
std::string TenRecords(AgencyRecord (*make)(std::string_view)) {
  std::string bytes;
  for (std::string_view name : {"FIRST NATIONAL BUREAU", "TRANSUNION", "EQUIFAX INFORMATION SERVICES", "A/B CREDIT",
                                "experian", "CBI", "TRW CREDIT DATA", "CHILTON CORP", "CSC CREDIT", "NCAC"})
    bytes += make(name).Bytes();
  return bytes;
}

// Files the letters of the first agency of the kept folder left behind.
SeedFolder FirstAgencyFiles() {
  return {
      {"FIRSTdat.dat", std::string("11-02-2026") + std::string(10, '\0') + "12-01-2026"},
      {"FIRST1d.dat", Lines({"12-01-26"})},
      {"FIRST1P.cor", Lines({"", "     My name is JOHN Q. PUBLIC JR, not JON PUBLIK."})},
      {"FIRST1E.cor",
       Lines({"", "     EMPLOYER                     CITY                 ST", "     ACME CORP BOSTON MA"})},
      {"FIRST1i.cor", Lines({"", "     INQUIRY FROM SEARS 03-04-26"})},
      {"FIRST1R.cor", Lines({"", "     ACCOUNT 1234 WITH CITIBANK IS NOT MINE"})},
      {"FIRST1y.dat", Lines({"JOHN Q. PUBLIC JR", "12 MAIN ST"})},
  };
}

SeedFolder Join(SeedFolder folder, const SeedFolder& more) {
  folder.insert(folder.end(), more.begin(), more.end());
  return folder;
}

}  // namespace

std::vector<SeedFolder> MakeSeedFolders(const fs::path& data_dir) {
  SeedFolder texts;
  for (const char* name : {"help.dat", "law.dat", "instruct.dat"})
    texts.push_back({name, ReadBytes(data_dir / name), kReadOnlyMode});

  const SeedFolder kept =
      Join(texts, Join(
                      {
                          {"PERSONAL.DAT", Person()},
                          {"AGENCY.DAT", AgencyFileBytes({Agency("FIRST NATIONAL BUREAU"), Agency("TRANSUNION"),
                                                          Agency("EQUIFAX INFORMATION SERVICES")})},
                          {"bank.dat", AgencyFileBytes({Bank("FIRST SECURED BANK"), Bank("KEY BANK OF OHIO")})},
                      },
                      FirstAgencyFiles()));

  const SeedFolder full = Join(texts, {
                                          {"PERSONAL.DAT", Person()},
                                          {"AGENCY.DAT", TenRecords(Agency)},
                                          {"bank.dat", TenRecords(Bank)},
                                      });

  // Records cut short, NUL and random bytes, more than ten records, the
  // scratch files of a run that was cut off (readable by all; links to a
  // file outside the folder), which CLARMAIN's start must remove without
  // touching what they lead to; and what another user of the folder may
  // plant: a link to a file that is not there in place of a checklist,
  // FIFOs in place of a reference text, a piece and a checklist, files of a
  // terabyte. The Act is a link to a copy outside the folder, as an
  // installation may share one.
  constexpr std::size_t kRecord = AgencyRecord::kRecordLength;
  std::string agencies = TenRecords(Agency);
  agencies.replace(3 * kRecord, kRecord, RandomBytes(kRecord, 1));
  agencies.replace(5 * kRecord, kRecord, std::string(kRecord, '\0'));
  agencies += Agency("ELEVENTH BUREAU").Bytes() + Agency(" BLANK FIRST").Bytes() + RandomBytes(50, 2);
  const std::string terabyte = std::to_string(std::uint64_t{1} << 40);
  const SeedFolder damaged = {
      {"help.dat", ReadBytes(data_dir / "help.dat"), kReadOnlyMode},
      {"../shared-law.dat", ReadBytes(data_dir / "law.dat"), kReadOnlyMode},
      {"law.dat", "../shared-law.dat", 0, SeedKind::kLink},
      {"instruct.dat", "", kReadOnlyMode, SeedKind::kFifo},
      {"PERSONAL.DAT", RandomBytes(150, 3)},
      {"AGENCY.DAT", agencies},
      {"bank.dat", TenRecords(Bank) + Bank("ELEVENTH BANK").Bytes() + RandomBytes(7, 4)},
      {"FIRSTdat.dat", RandomBytes(23, 5)},
      {"FIRST1d.dat", std::string("\0\x7F\xFF", 3)},
      {"FIRST1P.cor", std::string("NO LINE END\0\0\0", 14)},
      {"FIRST1R.cor", RandomBytes(300, 6)},
      {"FIRST1y.dat", terabyte, 0600, SeedKind::kSparse},
      {"TRAN2E.cor", std::string(500, '\n')},
      {"TRANSdat.dat", "../planted", 0, SeedKind::kLink},
      {"EQUIF3i.cor", "", 0600, SeedKind::kFifo},
      {"experdat.dat", terabyte, 0600, SeedKind::kSparse},
      {"CHILTdat.dat", "", 0600, SeedKind::kFifo},
      {"../outside", "another user's file\r\n", 0644},
      {"DISPLAY.TMP", "../outside", 0, SeedKind::kLink},
      {"CORRECT.TOT", RandomBytes(90, 8)},
      {"AGENCY.TMP", "../outside", 0, SeedKind::kLink},
      {"bank.tmp", RandomBytes(2 * kRecord + 1, 9), 0644},
  };

  // Reference texts cut short, missing or empty; data files under names in
  // other letter cases, readable by all, as another system left them; a
  // bank file of a terabyte.
  const SeedFolder foreign = {
      {"help.dat", ReadBytes(data_dir / "help.dat").substr(0, 1017), kReadOnlyMode},
      {"INSTRUCT.DAT", "", kReadOnlyMode},
      {"personal.dat", "", 0644},
      {"agency.dat", std::string(1, '\0') + RandomBytes(kRecord - 1, 10) + Agency(" LEADING BLANK").Bytes(), 0644},
      {"Bank.Dat", std::to_string(std::uint64_t{1} << 40), 0644, SeedKind::kSparse},
  };

  return {texts, kept, full, damaged, foreign};
}

namespace {

// A folder in memory where there is one: the programs flush what they
// replace to the disk, which on a real disk costs more than the run itself.
fs::path TemporaryRoot() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

std::int64_t ModifiedNs(const struct stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

}  // namespace

FuzzFolder::FuzzFolder() {
  std::string pattern = (TemporaryRoot() / "clarivon-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  parent_ = pattern;
  work_ = parent_ / "work";
  fs::create_directory(work_);
}

FuzzFolder::~FuzzFolder() {
  std::error_code error;
  fs::remove_all(parent_, error);
}

bool FuzzFolder::Untouched(const Seeded& laid) const {
  struct stat info {};
  // A link's own mode is no seed's.
  return ::lstat((work_ / laid.file->name).c_str(), &info) == 0 && laid.inode == info.st_ino &&
         laid.size == info.st_size && laid.modified_ns == ModifiedNs(info) &&
         (S_ISLNK(info.st_mode) || (info.st_mode & 07777) == laid.file->mode);
}

void FuzzFolder::Lay(const SeedFolder& seed) {
  for (const fs::directory_entry& entry : fs::directory_iterator(parent_))
    if (entry.path() != work_) fs::remove_all(entry.path());
  std::vector<Seeded> kept;
  if (&seed == laid_seed_)
    for (const Seeded& laid : seeded_)
      if (Untouched(laid)) kept.push_back(laid);
  for (const fs::directory_entry& entry : fs::directory_iterator(work_)) {
    const std::string name = entry.path().filename().string();
    if (std::none_of(kept.begin(), kept.end(), [&](const Seeded& laid) { return laid.file->name == name; }))
      fs::remove_all(entry.path());
  }
  seeded_ = std::move(kept);
  laid_seed_ = &seed;
  for (const SeedFile& file : seed) {
    if (std::any_of(seeded_.begin(), seeded_.end(), [&](const Seeded& laid) { return laid.file == &file; })) continue;
    const fs::path path = work_ / file.name;
    switch (file.kind) {
      case SeedKind::kPlain: {
        std::ofstream out(path, std::ios::binary);
        out << file.bytes;
        break;
      }
      case SeedKind::kLink:
        fs::create_symlink(file.bytes, path);
        break;
      case SeedKind::kFifo:
        if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot lay " + file.name);
        break;
      case SeedKind::kSparse:
        std::ofstream(path, std::ios::binary).close();
        fs::resize_file(path, std::stoull(file.bytes));
        break;
    }
    if (file.kind != SeedKind::kLink) fs::permissions(path, static_cast<fs::perms>(file.mode));
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) throw std::runtime_error("cannot lay " + file.name);
    seeded_.push_back({&file, info.st_ino, static_cast<std::intmax_t>(info.st_size), ModifiedNs(info)});
  }
}

const FuzzFolder::Seeded* FuzzFolder::SeededAs(const std::string& name) const {
  for (const Seeded& laid : seeded_)
    if (laid.file->name == name) return &laid;
  return nullptr;
}

namespace {

// bank.dat and its work file, of the agency file's layout.
using common::kBankFile;
using common::kBankWorkFile;

bool Named(std::string_view name, std::string_view file) { return platform::SameIgnoringAsciiCase(name, file); }

bool HoldsAgencies(std::string_view name) { return Named(name, common::kAgencyFile) || Named(name, kBankFile); }

// The record length of a random data file of the name; 0 for other files.
int RecordLengthOf(std::string_view name) {
  if (Named(name, common::kPersonalFile)) return common::PersonalRecord::kRecordLength;
  if (HoldsAgencies(name) || Named(name, common::kAgencyWorkFile) || Named(name, kBankWorkFile))
    return AgencyRecord::kRecordLength;
  if (Named(name, common::kDisplayFile)) return common::kDisplayLineLength;
  const std::string_view checklist = common::agency_files::kChecklist;
  if (name.size() >= checklist.size() && Named(name.substr(name.size() - checklist.size()), checklist))
    return common::kChecklistRecordLength;
  return 0;
}

std::string Octal(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

}  // namespace

std::vector<std::string> FuzzFolder::Violations() const {
  std::vector<std::string> violations;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent_)) {
    if (entry.path() == work_) continue;
    const std::string name = entry.path().filename().string();
    const Seeded* seed = SeededAs("../" + name);
    if (seed == nullptr)
      violations.push_back("outside the work folder: " + name);
    else if (!Untouched(*seed))
      violations.push_back("changed outside the work folder: " + name);
  }

  for (const fs::directory_entry& entry : fs::directory_iterator(work_)) {
    const std::string name = entry.path().filename().string();
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0) continue;
    const Seeded* seed = SeededAs(name);
    if (!S_ISREG(info.st_mode)) {
      if (seed == nullptr || !Untouched(*seed)) violations.push_back("not a plain file: " + name);
      continue;
    }
    const unsigned mode = info.st_mode & 07777;
    const bool created = seed == nullptr || seed->inode != info.st_ino;
    if (created && (mode & 077) != 0) violations.push_back(name + " created with mode " + Octal(mode));

    const std::intmax_t size = info.st_size;
    const int length = RecordLengthOf(name);
    const bool resized = seed == nullptr || seed->size != size;
    if (length > 0 && resized && size % length != 0)
      violations.push_back(name + " of " + std::to_string(size) + " bytes: not whole records of " +
                           std::to_string(length));
    if (HoldsAgencies(name)) {
      const std::intmax_t before = seed == nullptr ? 0 : seed->size / AgencyRecord::kRecordLength;
      const std::intmax_t now = size / AgencyRecord::kRecordLength;
      if (now > std::max<std::intmax_t>(common::kMaxAgencies, before))
        violations.push_back(name + " holds " + std::to_string(now) + " records");
    }
  }
  return violations;
}

namespace {

// The scripted machine that keeps the screen it waited on when the keys ran
// out, whichever program's screen that was.
class RecordingBackend : public platform::ScriptedBackend {
 public:
  platform::Key PollKey(const platform::TextScreen& screen) override {
    try {
      return ScriptedBackend::PollKey(screen);
    } catch (const platform::ScriptExhausted&) {
      last_screen.clear();
      for (int row = 1; row <= platform::kScreenRows; ++row) last_screen.push_back(screen.RowText(row));
      throw;
    }
  }
  std::vector<std::string> last_screen;
};

}  // namespace

RunResult RunKeyStream(FuzzFolder& folder, const std::vector<SeedFolder>& seeds, const KeyStream& stream,
                       platform::ProgramEntry entry) {
  folder.Lay(seeds.at(static_cast<std::size_t>(stream.seed_folder)));
  RecordingBackend backend;
  backend.step_limit = kStepBudget;
  backend.idle_poll_limit = kIdlePolls;
  backend.SetPrinterMissing(stream.printer_missing);
  for (const subprograms::Subprogram& program : subprograms::kSubprograms)
    backend.RegisterProgram(program.name, program.entry);
  for (const TimedKey& timed : stream.keys) backend.Press(timed.key, timed.after_seconds);

  platform::Disk disk(folder.Work());
  RunResult result;
  // No mask: a file shows the mode that the program created it with. The
  // private folder is the current one: a file made there left the work folder.
  const mode_t mask = ::umask(0);
  const fs::path directory = fs::current_path();
  fs::current_path(folder.Parent());
  {
    platform::Pc pc(backend, disk);
    try {
      const platform::ProgramEntry program = entry != nullptr ? entry : clarmain::RunMainProgram;
      platform::RunWithFailureEnd(pc, [&] { program(pc, common::kLaunchToken); });
      result.ended = true;
    } catch (const platform::ScriptExhausted&) {
    }
  }
  fs::current_path(directory);
  ::umask(mask);
  result.violations = folder.Violations();
  result.last_screen = std::move(backend.last_screen);
  for (const platform::ProgramRun& run : backend.ProgramRuns()) result.programs.push_back(run.program);
  result.print_jobs = backend.PrintJobs().size();
  return result;
}

}  // namespace fuzzing
