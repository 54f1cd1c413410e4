// Writes the fuzzer's seed corpus, one file per key script:
//   write_fuzz_corpus DIR      (tests/fuzz/corpus in the tree)
// or shows where a script ends: the screen, the programs it started and
// any rule it broke:
//   write_fuzz_corpus --show NAME

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_run.h"
#include "fuzz/key_scripts.h"
#include "platform/disk.h"

int main(int argc, char** argv) {
  using namespace fuzzing;
  if (argc == 3 && std::string(argv[1]) == "--show") {
    const std::vector<SeedFolder> seeds = MakeSeedFolders(CLARIVON_DATA_DIR);
    for (const KeyScript& script : KeyScripts()) {
      if (script.name != argv[2]) continue;
      FuzzFolder folder;
      const RunResult result = RunKeyStream(folder, seeds, script.stream);
      for (std::string row : result.last_screen) {
        for (char& c : row) {  // box characters and the like as '#'
          const auto byte = static_cast<unsigned char>(c);
          c = byte == 0 ? ' ' : (byte < 32 || byte > 126) ? '#' : c;
        }
        std::cout << '|' << row << "|\n";
      }
      std::cout << (result.ended ? "ended" : "waiting") << '\n';
      for (const std::string& program : result.programs) std::cout << "started " << program << '\n';
      std::cout << result.print_jobs << " print jobs; files:";
      for (const auto& entry : std::filesystem::directory_iterator(folder.Work()))
        std::cout << ' ' << entry.path().filename().string();
      std::cout << '\n';
      if (!script.file.empty()) {
        std::ifstream in(platform::Disk(folder.Work()).PathFor(script.file), std::ios::binary);
        std::cout << script.file << ": " << std::string(std::istreambuf_iterator<char>(in), {}) << '\n';
      }
      for (const std::string& violation : result.violations) std::cout << "VIOLATION " << violation << '\n';
      return 0;
    }
    std::cerr << "no script " << argv[2] << '\n';
    return 1;
  }
  if (argc != 2) {
    std::cerr << "usage: write_fuzz_corpus DIR | --show NAME\n";
    return 2;
  }
  for (const KeyScript& script : KeyScripts()) {
    std::ofstream out(std::string(argv[1]) + "/" + script.name, std::ios::binary | std::ios::trunc);
    out << EncodeKeyStream(script.stream);
    if (!out) {
      std::cerr << "cannot write " << script.name << '\n';
      return 1;
    }
  }
  return 0;
}
