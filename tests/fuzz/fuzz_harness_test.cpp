/*
 * Checks the fuzz harness: key streams are decoded and encoded back, the corpus files are compared
 * with the scripts that make them, and the scripts are replayed on CLARMAIN through RunKeyStream.
 * The last test passes small rule-breaking programs in CLARMAIN's place and compares the reported
 * violations with the exact list expected. Runs share one set of seed folders and, within a test,
 * one FuzzFolder, which RunKeyStream lays again before the program starts.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "common/record_files.h"
#include "fuzz/fuzz_run.h"
#include "fuzz/key_scripts.h"
#include "fuzz/key_stream.h"
#include "platform/disk.h"

namespace {

namespace fs = std::filesystem;
using fuzzing::DecodeKeyStream;
using fuzzing::EncodeKeyStream;
using fuzzing::FuzzFolder;
using fuzzing::KeyScript;
using fuzzing::KeyStream;
using fuzzing::RunKeyStream;
using platform::Key;
namespace keys = platform::keys;

// A file that cannot be opened reads as an empty string here; nothing is thrown.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The 5 must equal the number of folders MakeSeedFolders returns, as the decoded number indexes
// that list.
KeyStream Decode(const std::string& bytes) {
  return DecodeKeyStream({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 5);
}

const std::vector<fuzzing::SeedFolder>& Seeds() {
  // Built once and kept, because FuzzFolder::Lay recognises a seed by its address and holds
  // pointers to its files between runs.
  static const std::vector<fuzzing::SeedFolder> seeds = fuzzing::MakeSeedFolders(CLARIVON_DATA_DIR);
  return seeds;
}

}  // namespace

TEST(KeyStream, BytesDecodeToTheSeedFolderThePrinterAndTimedKeys) {
  struct Case {
    std::string bytes;
    int seed_folder;
    bool printer_missing;
    std::vector<fuzzing::TimedKey> keys;
  };
  // In the first byte the top bit means no printer and the rest picks the folder: \x83 gives
  // folder 3, printer missing. After it, NUL and a code make one extended key, while NUL NUL
  // delays the next key by a second, so two such pairs put x at 2. Strings with a NUL inside need
  // their explicit length.
  const std::vector<Case> cases = {
      {"", 0, false, {}},
      {"\x07", 2, false, {}},  // modulo the five folders
      {"\x83q\r", 3, true, {{Key::Char('q')}, {keys::kEnter}}},
      {std::string("\x01\0\x3B\0\x53", 5), 1, false, {{keys::kF1}, {keys::kDel}}},
      {std::string("\x00\x00\x00\x00\x00x", 6), 0, false, {{Key::Char('x'), 2}}},
      {std::string("\x00"
                   "a\0",
                   3),
       0,
       false,
       {{Key::Char('a')}}},  // a NUL at the end stands for nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const KeyStream stream = Decode(c.bytes);
    EXPECT_EQ(stream.seed_folder, c.seed_folder);
    EXPECT_EQ(stream.printer_missing, c.printer_missing);
    // Fatal, so that the loop below cannot index past the shorter list.
    ASSERT_EQ(stream.keys.size(), c.keys.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(stream.keys[i].key, c.keys[i].key) << i;
      EXPECT_EQ(stream.keys[i].after_seconds, c.keys[i].after_seconds) << i;
    }
  }
  // Folder 4 without a printer, then a, a second's wait, an extended key, another wait, and b. The
  // octal escape keeps the a from being read as a further hex digit.
  const std::string timed("\204a\0\0\0\x48\0\0b", 9);
  EXPECT_EQ(EncodeKeyStream(Decode(timed)), timed);
}

// The corpus in the tree is what the scripts make, so that a script changed
// without writing the corpus again shows.
TEST(SeedCorpus, TheFilesInTheTreeAreTheScriptsAsWritten) {
  std::set<std::string> names;
  for (const KeyScript& script : fuzzing::KeyScripts()) {
    SCOPED_TRACE(script.name);
    names.insert(script.name);
    EXPECT_EQ(ReadBytes(fs::path(CLARIVON_FUZZ_CORPUS_DIR) / script.name), EncodeKeyStream(script.stream))
        << "write it again with write_fuzz_corpus " << CLARIVON_FUZZ_CORPUS_DIR;
  }
  // The other direction: a file left behind by a removed or renamed script fails here.
  for (const fs::directory_entry& entry : fs::directory_iterator(CLARIVON_FUZZ_CORPUS_DIR))
    EXPECT_TRUE(names.contains(entry.path().filename().string())) << "no script makes " << entry.path();
}

TEST(SeedCorpus, EveryScriptReachesTheEndOfItsRoadKeepingTheRules) {
  FuzzFolder folder;
  for (const KeyScript& script : fuzzing::KeyScripts()) {
    SCOPED_TRACE(script.name);
    const fuzzing::RunResult result = RunKeyStream(folder, Seeds(), script.stream);
    EXPECT_EQ(result.violations, std::vector<std::string>{});
    EXPECT_EQ(result.ended, script.ends);
    if (!script.shows.empty()) {
      // The text must lie within one row. Rows are recorded only when the keys run out, so a
      // program that ends by itself leaves none to search.
      const auto holds = [&](const std::string& row) { return row.find(script.shows) != std::string::npos; };
      const bool shown = std::any_of(result.last_screen.begin(), result.last_screen.end(), holds);
      EXPECT_TRUE(shown) << "not on the screen: " << script.shows;
    }
    if (!script.file.empty()) {
      // The work folder still holds what this run left; the next Lay clears it.
      const std::string bytes = ReadBytes(platform::Disk(folder.Work()).PathFor(script.file));
      EXPECT_NE(bytes.find(script.file_holds), std::string::npos)
          << script.file << " does not hold " << script.file_holds;
    }
    EXPECT_EQ(result.print_jobs, script.print_jobs);
  }
}

namespace {

// Stand-ins for a faulty program, each breaking one rule.
void WriteFile(const fs::path& path, const std::string& bytes, unsigned mode) {
  // The mode counts only when the file is new, and the run's zero umask lets it through unchanged.
  // Links are followed, which the two link cases below rely on.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}
void WritesAPartRecord(platform::Pc& pc, std::string_view) {
  WriteFile(pc.disk.Directory() / "PERSONAL.DAT", std::string(100, 'x'), platform::kPrivateFileMode);
}
// The full folder already has ten records, so record 11 passes the limit while the length stays
// whole.
void AddsAnEleventhAgency(platform::Pc& pc, std::string_view) {
  platform::RandomFile agencies = common::OpenAgencyRecordFile(pc, common::kAgencyFile);
  agencies.Write(11, "ELEVENTH");
}
void CreatesAFileForAll(platform::Pc& pc, std::string_view) {
  WriteFile(pc.disk.Directory() / "CORRECT.TOT", "letter\r\n", 0644);
}
// The relative path lands in the private parent folder, the current directory during a run.
void WritesBesideTheFolder(platform::Pc&, std::string_view) { WriteFile("AGENCY.DAT", "", 0600); }
void MakesAFolder(platform::Pc& pc, std::string_view) { fs::create_directory(pc.disk.Directory() / "sub"); }
// What a damaged folder already holds is not the run's doing; writing one
// record of it keeps its length and breaks nothing either.
void RewritesTheFirstAgency(platform::Pc& pc, std::string_view) {
  // The length stays as laid, so the part record at the end is not reported, and the record limit
  // rises to the count the seed already had.
  platform::RandomFile agencies = common::OpenAgencyRecordFile(pc, common::kAgencyFile);
  agencies.Write(1, agencies.Read(1));
}
// The damaged folder's display file is a link to a file outside, and a
// checklist there a link to a file that is not there.
void WritesThroughALink(platform::Pc& pc, std::string_view) {
  // Cuts the outside file from 21 bytes to 8; the link itself stays untouched.
  WriteFile(pc.disk.Directory() / "DISPLAY.TMP", "letter\r\n", platform::kPrivateFileMode);
}
void CreatesThroughALink(platform::Pc& pc, std::string_view) {
  WriteFile(pc.disk.Directory() / "TRANSdat.dat", "", platform::kPrivateFileMode);
}
void PutsALinkInPlace(platform::Pc& pc, std::string_view) {
  // Violations looks at the link itself, not its target, so pointing to a plain file does not
  // help.
  fs::remove(pc.disk.Directory() / "PERSONAL.DAT");
  fs::create_symlink("help.dat", pc.disk.Directory() / "PERSONAL.DAT");
}
// It never polls, so only the step budget stops it; running out is no violation.
void WaitsForEver(platform::Pc& pc, std::string_view) {
  for (;;) pc.Pause(1);  // a key waits, and nothing takes it
}

}  // namespace

TEST(FuzzRun, EachRuleCatchesTheProgramThatBreaksIt) {
  struct Case {
    platform::ProgramEntry program;
    int seed_folder;
    std::vector<std::string> violations;
  };
  const std::vector<Case> cases = {
      {WritesAPartRecord, fuzzing::kKept, {"PERSONAL.DAT of 100 bytes: not whole records of 209"}},
      {AddsAnEleventhAgency, fuzzing::kFull, {"AGENCY.DAT holds 11 records"}},
      {CreatesAFileForAll, fuzzing::kNew, {"CORRECT.TOT created with mode 0644"}},
      {WritesBesideTheFolder, fuzzing::kNew, {"outside the work folder: AGENCY.DAT"}},
      {MakesAFolder, fuzzing::kNew, {"not a plain file: sub"}},
      {WritesThroughALink, fuzzing::kDamaged, {"changed outside the work folder: outside"}},
      {CreatesThroughALink, fuzzing::kDamaged, {"outside the work folder: planted"}},
      {PutsALinkInPlace, fuzzing::kKept, {"not a plain file: PERSONAL.DAT"}},
      {RewritesTheFirstAgency, fuzzing::kDamaged, {}},
      {RewritesTheFirstAgency, fuzzing::kForeign, {}},
      {WaitsForEver, fuzzing::kNew, {}},
  };
  FuzzFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases.data());
    KeyStream stream;
    stream.seed_folder = c.seed_folder;
    stream.keys = {{Key::Char('x')}};
    // The whole list is compared, so an extra violation fails as much as a missing one.
    EXPECT_EQ(RunKeyStream(folder, Seeds(), stream, c.program).violations, c.violations);
  }
}
