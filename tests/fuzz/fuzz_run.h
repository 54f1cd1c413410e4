#pragma once
// One run of the system on a key stream: CLARMAIN's main level from the
// welcome screen on the scripted machine, its sub-programs started through
// the command interpreter as in-process programs of their own, in a work
// folder laid afresh from a seed folder; then the checks that every run
// must pass, whatever the keys and whatever the files held.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/key_stream.h"
#include "platform/pc.h"

namespace fuzzing {

enum class SeedKind {
  kPlain,  // a file of the bytes
  kLink,   // a symbolic link to the bytes as a path
  kFifo,
  kSparse,  // a file of the length that the bytes give in decimal, all NUL bytes
};

struct SeedFile {
  std::string name;  // in the work folder; "../NAME" beside it, outside
  std::string bytes;
  unsigned mode = 0600;
  SeedKind kind = SeedKind::kPlain;
};
using SeedFolder = std::vector<SeedFile>;

// The seed folders a stream starts from: a new installation, a kept one, a
// full one (ten agencies, ten banks), damaged ones (odd lengths, NUL and
// random bytes, more than ten records, a trailing partial record, missing
// or cut reference texts; links to files outside the folder and to none,
// FIFOs, files of a terabyte). The reference texts come from the build's
// data folder.
std::vector<SeedFolder> MakeSeedFolders(const std::filesystem::path& data_dir);

// A private folder for the runs with the work folder inside it, removed
// with everything in it at the end.
class FuzzFolder {
 public:
  FuzzFolder();
  ~FuzzFolder();
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::filesystem::path& Parent() const { return parent_; }
  const std::filesystem::path& Work() const { return work_; }

  // Empties the work folder and lays the seed's files in it. A file of the
  // same seed that no run has touched since it was laid stays as it is.
  void Lay(const SeedFolder& seed);
  // What breaks the rules now, one line each: a file outside the work
  // folder, or one there of the seed's that changed, something in it that
  // the run made and is no plain file, a data file of part records, more
  // than ten agencies or banks, a file that the run created readable by
  // others.
  std::vector<std::string> Violations() const;

 private:
  struct Seeded {
    const SeedFile* file;
    std::uintmax_t inode;
    std::intmax_t size;
    std::int64_t modified_ns;
  };
  bool Untouched(const Seeded& laid) const;
  const Seeded* SeededAs(const std::string& name) const;

  std::filesystem::path parent_;
  std::filesystem::path work_;
  const SeedFolder* laid_seed_ = nullptr;
  std::vector<Seeded> seeded_;
};

// How many steps a run may take at most (polls, pauses, tones, ...), and
// how many empty polls end it once its keys have run out (two seconds).
inline constexpr long kStepBudget = 200000;
inline constexpr int kIdlePolls = 200;

struct RunResult {
  bool ended = false;                    // the program ended before its keys ran out
  std::vector<std::string> violations;   // as FuzzFolder::Violations gives them
  std::vector<std::string> last_screen;  // the rows it waited on when the keys ran out
  std::vector<std::string> programs;     // the programs it started, in order
  std::size_t print_jobs = 0;
};

// Lays the stream's seed folder, runs the program's main level (CLARMAIN's
// unless told) with the launch token on the stream's keys until it ends,
// its keys run out or its step budget does, then checks the folder. The run
// has the private folder as its current directory, so that a file that
// leaves the work folder shows.
RunResult RunKeyStream(FuzzFolder& folder, const std::vector<SeedFolder>& seeds, const KeyStream& stream,
                       platform::ProgramEntry entry = nullptr);

}  // namespace fuzzing
