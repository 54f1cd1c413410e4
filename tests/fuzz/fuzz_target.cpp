// The key-stream fuzzer over the whole system (libFuzzer). Every input is a
// key stream (fuzz/key_stream.h tells its bytes): CLARMAIN runs from its
// welcome screen on those keys, in a work folder laid afresh from the seed
// folder that the first byte picks, with the sub-programs started as
// in-process programs of their own. A crash, a sanitizer report, a leak or
// a run past the time limit is libFuzzer's finding; a broken rule of the
// folder (a file outside it, a data file of part records, more than ten
// agencies or banks, a file that others may read) ends the process here so
// that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_run.h"

namespace {

struct FuzzState {
  std::vector<fuzzing::SeedFolder> seeds = fuzzing::MakeSeedFolders(CLARIVON_DATA_DIR);
  fuzzing::FuzzFolder folder;
};

FuzzState* state = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Made before the first input, so that its memory is no leak of an input;
  // its folder goes at the exit.
  static FuzzState made;
  state = &made;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::KeyStream stream = fuzzing::DecodeKeyStream({data, size}, static_cast<int>(state->seeds.size()));
  const fuzzing::RunResult result = fuzzing::RunKeyStream(state->folder, state->seeds, stream);
  if (result.violations.empty()) return 0;
  for (const std::string& violation : result.violations) std::fprintf(stderr, "RULE BROKEN: %s\n", violation.c_str());
  std::abort();
}
