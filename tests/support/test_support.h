#pragma once
// What the scripted tests share: a machine on a private folder, a way to run
// a procedure until its key script runs out, and screen read-back helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/pc.h"
#include "platform/scripted/scripted_backend.h"

namespace testing_support {

// A fresh, empty folder that is removed again at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A disk whose opens can be refused as a read-only file, folder or file
// system refuses them (the tests may run as root, whom permissions do not
// stop).
class ScriptedDisk : public platform::Disk {
 public:
  using Disk::Disk;
  // Opens of the named file (any letter case; "*" for every file) that
  // would write to it or create it fail with the error; with every_open,
  // reading ones too.
  void Refuse(std::string name, int error, bool every_open = false);

 protected:
  int OpenPath(const std::filesystem::path& path, int flags) const override;

 private:
  struct Refusal {
    std::string name;
    int error;
    bool every_open;
  };
  std::vector<Refusal> refusals_;
};

// The machine a test runs a procedure on.
class Machine {
 public:
  Machine() : disk(folder.Path()), pc(backend, disk) {}

  TempFolder folder;
  platform::ScriptedBackend backend;
  ScriptedDisk disk;
  platform::Pc pc;

  // Runs the body; true when it returned, false when it was still waiting
  // for keys after the script ran out.
  bool Run(const std::function<void()>& body);

  // Screen read-back.
  std::string Row(int row) const { return pc.screen.RowText(row); }
  std::string Text(int row, int column, int length) const { return pc.screen.RowText(row, column, length); }
  std::vector<std::string> Screen() const;

  // File helpers.
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool FileExists(const std::string& name) const;
};

// Checks that the text stands at the row and column, every cell of it in the
// given colours (background 0-7).
::testing::AssertionResult ShowsAt(const platform::TextScreen& screen, int row, int column, const std::string& text,
                                   int foreground, int background);
::testing::AssertionResult ShowsAt(const platform::TextScreen& screen, int row, int column, const std::string& text);

// n blanks.
inline std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A text file's bytes from its lines (each ended by CR LF), and its lines
// from its bytes (a last line without CR LF counts too).
std::string TextFileBytes(const std::vector<std::string>& lines);
std::vector<std::string> TextFileLines(const std::string& bytes);
// DISPLAY.TMP's bytes from the lines: one 80-character record each.
std::string DisplayFileBytes(const std::vector<std::string>& lines);

// A string padded with blanks (or cut) to the width.
std::string Pad(const std::string& text, std::size_t width, char fill = ' ');

}  // namespace testing_support
