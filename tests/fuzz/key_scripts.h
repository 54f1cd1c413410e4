#pragma once
// The fuzzer's seed corpus: key streams that take CLARMAIN along the main
// roads of every section, each from the seed folder it needs. The corpus
// files in tests/fuzz/corpus are these scripts as write_fuzz_corpus writes
// them.

#include <string>
#include <string_view>
#include <vector>

#include "fuzz/key_stream.h"

namespace fuzzing {

// The seed folders, in the order MakeSeedFolders gives them.
enum SeedFolderIndex { kNew, kKept, kFull, kDamaged, kForeign, kSeedFolderCount };

// What a script's run must come to, so that a change in the programs that
// leaves the script short of its section shows.
struct KeyScript {
  std::string name;  // the corpus file's name
  KeyStream stream;
  bool ends = false;       // the program ends before its keys run out
  std::string shows;       // a text on the screen it waits on when its keys run out
  std::string file;        // a file that the run leaves ...
  std::string file_holds;  // ... holding this text
  std::size_t print_jobs = 0;
};

const std::vector<KeyScript>& KeyScripts();

}  // namespace fuzzing
