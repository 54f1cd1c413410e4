#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// The descriptor of the lock that the starter holds and hands down.
constexpr const char* kLockVariable = "CLARIVON_FOLDER_LOCK";

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The starter's descriptor of this folder, when the environment names one.
int StartersDescriptor(const struct stat& folder) {
  const char* value = std::getenv(kLockVariable);
  if (value == nullptr) return -1;
  char* end = nullptr;
  const long number = std::strtol(value, &end, 10);
  if (end == value || *end != '\0' || number <= STDERR_FILENO || number >= 1024) return -1;
  const int fd = static_cast<int>(number);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || !SameFile(info, folder)) return -1;
  return fd;
}

}  // namespace

FolderLock HoldFolderLock(const std::filesystem::path& folder) {
  struct stat here {};
  if (::stat(folder.c_str(), &here) != 0) return FolderLock::kNotLockable;
  // The starter's lock is this one's: taking it again on the same open
  // folder succeeds at once. Another copy's never does.
  int fd = StartersDescriptor(here);
  const bool from_starter = fd >= 0;
  // Not closed at exec: the programs this one starts share the lock.
  if (!from_starter) fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return FolderLock::kNotLockable;
  int locked;
  do locked = ::flock(fd, LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool taken = errno == EWOULDBLOCK;
    if (!from_starter) ::close(fd);
    return taken ? FolderLock::kHeldByAnother : FolderLock::kNotLockable;
  }
  if (!from_starter) ::setenv(kLockVariable, std::to_string(fd).c_str(), 1);
  return FolderLock::kHeld;
}

std::string AnotherCopyRunsLine(const std::string& program) {
  return program + ": CLARIVON is already running in this folder";
}

}  // namespace platform
