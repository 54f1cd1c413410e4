#pragma once
// What the scripted tests share: a machine on a private folder, a way to run
// a procedure until its key script runs out, and screen read-back helpers.

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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

// Keeps a test from hanging in the open of a FIFO: once the seconds have
// passed, every FIFO in the folder is opened for reading and writing and
// closed again, over and over until the watchdog goes, which lets an open
// that waits for the other end go on and a read that follows it end.
class FifoWatchdog {
 public:
  FifoWatchdog(std::filesystem::path folder, double seconds);
  ~FifoWatchdog();
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;
  // True when it had to step in.
  bool Fired() const;

 private:
  void Watch(std::filesystem::path folder, double seconds);
  mutable std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  bool fired_ = false;
  std::thread thread_;
};

// The calls of the disk that a test can fail.
enum class DiskCall { kOpen, kWrite, kSync, kRename, kDelete };
inline constexpr std::array<DiskCall, 5> kDiskCalls{DiskCall::kOpen, DiskCall::kWrite, DiskCall::kSync,
                                                    DiskCall::kRename, DiskCall::kDelete};
const char* DiskCallName(DiskCall call);

// A disk whose opens can be refused as a read-only file, folder or file
// system refuses them (the tests may run as root, whom permissions do not
// stop), and whose calls are counted and can fail one at a time, as a disk
// that fills up or breaks does.
class ScriptedDisk : public platform::Disk {
 public:
  using Disk::Disk;
  // Opens of the named file (any letter case; "*" for every file) that
  // would write to it or create it fail with the error; with every_open,
  // reading ones too.
  void Refuse(std::string name, int error, bool every_open = false);

  // The nth call of the kind from now on fails with the error; a write so
  // failed has put half of its bytes on the disk first.
  void FailCall(DiskCall call, int nth, int error);
  // The calls of the kind made so far.
  int Calls(DiskCall call) const { return calls_[static_cast<std::size_t>(call)]; }
  // Called after every rename and delete that succeeded: the moments at
  // which a file takes its new state.
  std::function<void()> after_change;

  // What a power cut at any moment so far could have lost: a file renamed
  // before its last written bytes were synced, a rename that no sync of
  // the folder followed. Syncs reach no real disk here; they are only
  // counted and kept in their order.
  std::vector<std::string> PowerCutLosses() const;

 protected:
  int OpenPath(const std::filesystem::path& path, int flags) const override;
  ssize_t WriteAt(int fd, const char* bytes, std::size_t size, off_t offset) const override;
  int SyncFile(int fd) const override;
  int RenamePath(const std::filesystem::path& from, const std::filesystem::path& to) const override;
  int UnlinkPath(const std::filesystem::path& path) const override;

 private:
  // True when this call is the one to fail; errno is then set.
  bool Faulted(DiskCall call) const;

  struct Refusal {
    std::string name;
    int error;
    bool every_open;
  };
  std::vector<Refusal> refusals_;
  mutable std::array<int, kDiskCalls.size()> calls_{};
  mutable std::set<std::pair<dev_t, ino_t>> unsynced_files_;  // written since their last sync
  mutable std::vector<std::string> unsynced_renames_;         // since the folder's last sync
  mutable std::vector<std::string> early_renames_;
  DiskCall fault_call_ = DiskCall::kOpen;
  int fault_at_ = 0;  // the count of the failing call; 0 for none
  int fault_error_ = 0;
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

// The screens that a run shows on its way at the back-end's Shows, or at its
// Pauses, for as long as this watches.
class ShownScreens {
 public:
  ShownScreens(platform::ScriptedBackend& backend, platform::ScriptedBackend::ShownAt at);
  ~ShownScreens() { backend_.on_screen = nullptr; }
  ShownScreens(const ShownScreens&) = delete;
  ShownScreens& operator=(const ShownScreens&) = delete;

  std::vector<platform::TextScreen> screens;

 private:
  platform::ScriptedBackend& backend_;
};

// Checks that the text stands at the row and column, every cell of it in the
// given colours (background 0-7).
::testing::AssertionResult ShowsAt(const platform::TextScreen& screen, int row, int column, const std::string& text,
                                   int foreground, int background);
::testing::AssertionResult ShowsAt(const platform::TextScreen& screen, int row, int column, const std::string& text);

// n blanks; n NUL bytes (a field or cell never written).
inline std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
inline std::string Nuls(int n) { return std::string(static_cast<std::size_t>(n), '\0'); }

// Characters as keys, '\n' as Enter; key lists one after another.
std::vector<platform::Key> Typed(std::string_view text);
std::vector<platform::Key> Joined(std::initializer_list<std::vector<platform::Key>> parts);

// A text file's bytes from its lines (each ended by CR LF), and its lines
// from its bytes (a last line without CR LF counts too).
std::string TextFileBytes(const std::vector<std::string>& lines);
std::vector<std::string> TextFileLines(const std::string& bytes);
// DISPLAY.TMP's bytes from the lines: one 80-character record each.
std::string DisplayFileBytes(const std::vector<std::string>& lines);

// A string padded with blanks (or cut) to the width.
std::string Pad(const std::string& text, std::size_t width, char fill = ' ');

}  // namespace testing_support
