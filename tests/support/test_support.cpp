/*
 * Gives tests a temporary folder, a disk that fails on request, a scripted machine and helpers for
 * screens, keys and file bytes. ScriptedDisk passes its calls on to Disk, except where Refuse or
 * FailCall asks for an error or a sync is only recorded. Along the way it notes which content and
 * renames have not been synced, and PowerCutLosses reports them. FifoWatchdog runs a thread that
 * frees a test stuck on a FIFO, with its flags guarded by one mutex.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "clarivon-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error code keeps remove_all from throwing, which a destructor must not do.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

// The thread starts at once and uses the mutex, the condition variable and the flags, so those
// members have to be constructed before thread_.
FifoWatchdog::FifoWatchdog(std::filesystem::path folder, double seconds)
    : thread_([this, folder = std::move(folder), seconds] { Watch(folder, seconds); }) {}

FifoWatchdog::~FifoWatchdog() {
  {
    // Setting the flag under the lock means Watch cannot miss it between testing the flag and
    // going to sleep. The lock is released before join, because Watch needs the mutex to wake and
    // return.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  thread_.join();
}

bool FifoWatchdog::Fired() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fired_;
}

// Sleeps for the given time and returns if the destructor comes first. After that it opens each
// FIFO in the folder for reading and writing, which gives a process blocked in open its other end,
// and closes it again shortly after. The rounds repeat until the destructor runs, so a FIFO that
// is opened later is freed too.
void FifoWatchdog::Watch(std::filesystem::path folder, double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stop_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; })) return;
  fired_ = true;
  while (!stopping_) {
    std::vector<int> ends;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      struct stat info {};
      // lstat does not follow links, and anything that is not a FIFO is left unopened.
      if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) continue;
      if (const int fd = ::open(entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC); fd >= 0) ends.push_back(fd);
    }
    // The wait gives up the mutex while it sleeps, so Fired and the destructor can get in between.
    stop_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopping_; });
    // With this end closed, a reader that has no other writer gets the end of the file instead of
    // waiting on.
    for (const int fd : ends) ::close(fd);
    stop_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopping_; });
  }
}

void ScriptedDisk::Refuse(std::string name, int error, bool every_open) {
  refusals_.push_back({std::move(name), error, every_open});
}

const char* DiskCallName(DiskCall call) {
  switch (call) {
    case DiskCall::kOpen:
      return "open";
    case DiskCall::kWrite:
      return "write";
    case DiskCall::kSync:
      return "sync";
    case DiskCall::kRename:
      return "rename";
    case DiskCall::kDelete:
      return "delete";
  }
  return "?";
}

void ScriptedDisk::FailCall(DiskCall call, int nth, int error) {
  fault_call_ = call;
  // The count starts from now: after 3 writes, nth = 2 makes the fifth write fail.
  fault_at_ = Calls(call) + nth;
  fault_error_ = error;
}

// Counts the call whether or not it fails, so each operation must ask exactly once. The count has
// to equal fault_at_, so a fault strikes a single call and later ones go through. A fault_at_ of 0
// means that none is set.
bool ScriptedDisk::Faulted(DiskCall call) const {
  const int count = ++calls_[static_cast<std::size_t>(call)];
  if (fault_at_ == 0 || call != fault_call_ || count != fault_at_) return false;
  errno = fault_error_;
  return true;
}

namespace {

// The file an open descriptor or a path names, as the disk knows it.
std::optional<std::pair<dev_t, ino_t>> FileOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  // Device and inode number stay the same through a rename, so content marked under its old name
  // is still recognised under the new one.
  return std::pair{info.st_dev, info.st_ino};
}
std::optional<std::pair<dev_t, ino_t>> FileAt(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair{info.st_dev, info.st_ino};
}

}  // namespace

ssize_t ScriptedDisk::WriteAt(int fd, const char* bytes, std::size_t size, off_t offset) const {
  // Marked before the fault is considered, since a failed write may leave bytes behind too.
  if (const auto file = FileOf(fd)) unsynced_files_.insert(*file);
  if (Faulted(DiskCall::kWrite)) {
    // A failing write still stores the first half, as a disk that fills up may do: of 100 bytes,
    // 50 arrive. The real write can change errno, so the scripted error is put back afterwards.
    const int error = errno;
    Disk::WriteAt(fd, bytes, size / 2, offset);
    errno = error;
    return -1;
  }
  return Disk::WriteAt(fd, bytes, size, offset);
}

int ScriptedDisk::SyncFile(int fd) const {
  if (Faulted(DiskCall::kSync)) return -1;
  // No real disk is waited for: a test's folder need not outlive a power
  // cut, and thousands of runs would wait seconds for it.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return -1;
  // Syncing a folder settles all renames noted so far, while syncing a file settles only its own
  // content.
  if (S_ISDIR(info.st_mode))
    unsynced_renames_.clear();
  else
    unsynced_files_.erase({info.st_dev, info.st_ino});
  return 0;
}

int ScriptedDisk::RenamePath(const std::filesystem::path& from, const std::filesystem::path& to) const {
  if (Faulted(DiskCall::kRename)) return -1;
  // Looked up before the rename, because afterwards the old path no longer leads to the file.
  const auto file = FileAt(from);
  const int result = Disk::RenamePath(from, to);
  if (result != 0) return result;
  const std::string what = from.filename().string() + " to " + to.filename().string();
  // This entry stays even if the file is synced later: the new name was already in place while its
  // content could still be lost.
  if (file && unsynced_files_.count(*file) == 1) early_renames_.push_back(what);
  unsynced_renames_.push_back(what);
  if (after_change) after_change();
  return result;
}

int ScriptedDisk::UnlinkPath(const std::filesystem::path& path) const {
  if (Faulted(DiskCall::kDelete)) return -1;
  const auto file = FileAt(path);
  const int result = Disk::UnlinkPath(path);
  if (result != 0) return result;
  // The disk may give the inode number to a new file, which would otherwise count as unsynced from
  // the start.
  if (file) unsynced_files_.erase(*file);
  if (after_change) after_change();
  return result;
}

std::vector<std::string> ScriptedDisk::PowerCutLosses() const {
  std::vector<std::string> losses;
  for (const std::string& rename : early_renames_) losses.push_back("renamed before its content was synced: " + rename);
  for (const std::string& rename : unsynced_renames_) losses.push_back("renamed without a folder sync: " + rename);
  return losses;
}

int ScriptedDisk::OpenPath(const std::filesystem::path& path, int flags) const {
  if (Faulted(DiskCall::kOpen)) return -1;
  const std::string name = path.filename().string();
  // An open counts as writing if it asks for write access, truncates, or would create a file that
  // is not there. O_CREAT on an existing file opened only for reading does not count.
  const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0 ||
                      ((flags & O_CREAT) != 0 && !std::filesystem::exists(path));
  for (const Refusal& refusal : refusals_) {
    // Names are compared without regard to case, so agency.dat matches AGENCY.DAT, and "*" matches
    // every file. The first refusal that applies decides the error.
    const bool named = refusal.name == "*" || ::strcasecmp(refusal.name.c_str(), name.c_str()) == 0;
    if (named && (writes || refusal.every_open)) {
      errno = refusal.error;
      return -1;
    }
  }
  return Disk::OpenPath(path, flags);
}

// False means that the script ran out of input before the body was done. Other exceptions pass
// through to the test.
bool Machine::Run(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const platform::ScriptExhausted&) {
    return false;
  }
}

std::vector<std::string> Machine::Screen() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= platform::kScreenRows; ++row) rows.push_back(Row(row));
  return rows;
}

std::string Machine::ReadFile(const std::string& name) const {
  std::ifstream in(disk.PathFor(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Machine::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(folder.Path() / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool Machine::FileExists(const std::string& name) const { return disk.Exists(name); }

ShownScreens::ShownScreens(platform::ScriptedBackend& backend, platform::ScriptedBackend::ShownAt at)
    : backend_(backend) {
  // The hook captures this, so it may run only while the object is alive and at the same address.
  backend_.on_screen = [this, at](const platform::TextScreen& screen, platform::ScriptedBackend::ShownAt shown_at) {
    if (shown_at == at) screens.push_back(screen);
  };
}

::testing::AssertionResult ShowsAt(const platform::TextScreen& screen, int row, int column, const std::string& text,
                                   int foreground, int background) {
  const std::string shown = screen.RowText(row, column, static_cast<int>(text.size()));
  if (shown != text)
    return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows \"" << shown
                                         << "\", expected \"" << text << "\"";
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const platform::Cell cell = screen.At(row, column + i);
    // Blinking adds 16 to the expected foreground, so a blinking 14 is asked for as 30. Of the
    // background only the low three bits count: 9 is compared as 1.
    const int fg = cell.Foreground() + (cell.Blinking() ? 16 : 0);
    if (fg != foreground || cell.Background() != (background & 7))
      return ::testing::AssertionFailure()
             << "row " << row << " column " << column + i << " is " << fg << " on " << cell.Background()
             << ", expected " << foreground << " on " << (background & 7);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsAt(const platform::TextScreen& screen, int row, int column, const std::string& text) {
  const std::string shown = screen.RowText(row, column, static_cast<int>(text.size()));
  if (shown != text)
    return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows \"" << shown
                                         << "\", expected \"" << text << "\"";
  return ::testing::AssertionSuccess();
}

std::string TextFileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Rows of exactly 80 characters without line ends: shorter lines are filled up and longer ones are
// cut.
std::string DisplayFileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Pad(line, 80);
  return bytes;
}

// The reverse of TextFileBytes. A line end at the very end adds no empty line, and a last line
// without one is still returned: both "A\r\nB" and "A\r\nB\r\n" give A and B.
std::vector<std::string> TextFileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

// Cuts as well as fills: "ABC" at width 5 gains two fill characters, and at width 2 it becomes
// "AB".
std::string Pad(const std::string& text, std::size_t width, char fill) {
  std::string padded = text.substr(0, width);
  padded.resize(width, fill);
  return padded;
}

std::vector<platform::Key> Typed(std::string_view text) {
  std::vector<platform::Key> keys;
  // A newline stands for the Enter key. The cast keeps bytes above 127 in the range 128 to 255
  // where char is signed.
  for (char c : text)
    keys.push_back(c == '\n' ? platform::keys::kEnter : platform::Key::Char(static_cast<std::uint8_t>(c)));
  return keys;
}

std::vector<platform::Key> Joined(std::initializer_list<std::vector<platform::Key>> parts) {
  std::vector<platform::Key> joined;
  for (const std::vector<platform::Key>& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

}  // namespace testing_support
