#include "platform/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ascii.h"
#include "platform/failure.h"

namespace platform {
namespace {

std::string SafeName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte >= 127 || c == '/') c = '_';
  }
  if (safe.empty() || safe == "." || safe == "..") safe.insert(0, "_");
  return safe;
}

[[noreturn]] void FailOn(std::string_view name, int error) {
  throw Failure(std::string(std::strerror(error)) + ": " + std::string(name));
}

[[noreturn]] void FailNotRegular(std::string_view name) { throw Failure("Not a regular file: " + std::string(name)); }

bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit); }

// The work copy of a file that is being replaced: "." + its name + "." + the
// process's number + "." + a count.
std::string WorkCopyName(const std::string& safe_name, unsigned count) {
  return "." + safe_name + "." + std::to_string(::getpid()) + "." + std::to_string(count);
}

bool IsWorkCopyName(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return false;
  const std::size_t count_dot = name.rfind('.');
  if (count_dot == 0 || !AllDigits(name.substr(count_dot + 1))) return false;
  const std::size_t pid_dot = name.rfind('.', count_dot - 1);
  return pid_dot != std::string_view::npos && pid_dot > 1 &&
         AllDigits(name.substr(pid_dot + 1, count_dot - pid_dot - 1));
}

// Reads from the offset until the bytes are filled or the file ends: how
// many were read, or -1 and errno.
ssize_t ReadAll(int fd, char* bytes, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// A record's stored bytes: the value padded with NUL bytes or cut.
std::string RecordBytes(std::string_view value, int record_length) {
  std::string bytes(static_cast<std::size_t>(record_length), '\0');
  std::copy_n(value.begin(), std::min(value.size(), bytes.size()), bytes.begin());
  return bytes;
}

}  // namespace

RandomFile::RandomFile(const Disk& disk, int fd, std::string name, RecordFileKind kind, bool replaced_whole)
    : disk_(&disk), fd_(fd), name_(std::move(name)), kind_(kind), replaced_whole_(replaced_whole) {}

RandomFile::RandomFile(RandomFile&& other) noexcept
    : disk_(other.disk_), fd_(other.fd_), name_(std::move(other.name_)), kind_(other.kind_),
      replaced_whole_(other.replaced_whole_) {
  other.fd_ = -1;
}

RandomFile::~RandomFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RandomFile::Fail(int error) const { FailOn(name_, error); }

void RandomFile::CheckFits() const {
  if (RecordCount() > kind_.max_records) Fail(EFBIG);
}

std::int64_t RandomFile::Length() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail(errno);
  return info.st_size;
}

std::string RandomFile::Read(std::int64_t record) const {
  std::string bytes(static_cast<std::size_t>(kind_.record_length), '\0');
  // Past the records of its kind the file holds at most a partial one.
  if (record < 1 || record > kind_.max_records) return bytes;
  const off_t offset = static_cast<off_t>(record - 1) * kind_.record_length;
  const ssize_t got = ReadAll(fd_, bytes.data(), bytes.size(), offset);
  if (got < 0) Fail(errno);
  // Past the end: a record only partly in the file is no record either.
  if (static_cast<std::size_t>(got) < bytes.size()) return std::string(bytes.size(), '\0');
  return bytes;
}

void RandomFile::Write(std::int64_t record, std::string_view value) {
  if (record < 1) throw Failure("Bad record number: " + name_);
  if (record > kind_.max_records) Fail(EFBIG);
  const std::string bytes = RecordBytes(value, kind_.record_length);
  const std::size_t offset = static_cast<std::size_t>(record - 1) * bytes.size();
  if (!replaced_whole_) {
    if (const int error = disk_->WriteAll(fd_, bytes, static_cast<off_t>(offset)); error != 0) Fail(error);
    return;
  }
  // The data files are a few records each: the whole file is read, changed
  // and written anew under a work name that then takes its place.
  CheckFits();
  std::string content(static_cast<std::size_t>(Length()), '\0');
  const ssize_t got = ReadAll(fd_, content.data(), content.size(), 0);
  if (got < 0) Fail(errno);
  const auto done = static_cast<std::size_t>(got);
  content.resize(std::max(done, offset + bytes.size()), '\0');
  content.replace(offset, bytes.size(), bytes);
  disk_->ReplaceWhole(name_, content);
  // This handle goes on with the new file.
  const int fd = disk_->OpenRegular(name_, disk_->PathFor(name_), O_RDWR, false);
  if (fd < 0) Fail(errno);
  ::close(fd_);
  fd_ = fd;
}

void RandomFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) Fail(errno);
}

Disk::Disk(std::filesystem::path directory) : directory_(std::move(directory)) {}

int Disk::OpenPath(const std::filesystem::path& path, int flags) const {
  return ::open(path.c_str(), flags | O_CLOEXEC, kPrivateFileMode);
}

ssize_t Disk::WriteAt(int fd, const char* bytes, std::size_t size, off_t offset) const {
  return ::pwrite(fd, bytes, size, offset);
}

int Disk::SyncFile(int fd) const { return ::fsync(fd); }

int Disk::RenamePath(const std::filesystem::path& from, const std::filesystem::path& to) const {
  return ::rename(from.c_str(), to.c_str());
}

int Disk::UnlinkPath(const std::filesystem::path& path) const { return ::unlink(path.c_str()); }

int Disk::OpenRegular(std::string_view name, const std::filesystem::path& path, int flags, bool follow_link) const {
  const int fd = OpenPath(path, flags | O_NONBLOCK | (follow_link ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    // A link where none is followed, a FIFO without a reader, a device
    // without its hardware: none is a file of the system's.
    if ((errno == ELOOP && !follow_link) || errno == ENXIO) FailNotRegular(name);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    FailOn(name, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    // A folder says so, as its open for writing does.
    if (S_ISDIR(info.st_mode)) FailOn(name, EISDIR);
    FailNotRegular(name);
  }
  // Only the open was not to wait; reads and writes of a regular file do
  // anyway.
  if (const int status = ::fcntl(fd, F_GETFL); status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

int Disk::WriteAll(int fd, std::string_view bytes, off_t offset) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = WriteAt(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

std::filesystem::path Disk::PathFor(std::string_view name) const {
  const std::string safe = SafeName(name);
  std::error_code error;
  std::filesystem::path found;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    const std::string entry_name = entry.path().filename().string();
    if (entry_name == safe) return entry.path();
    if (found.empty() && SameIgnoringAsciiCase(entry_name, safe)) found = entry.path();
  }
  return found.empty() ? directory_ / safe : found;
}

bool Disk::Exists(std::string_view name) const {
  std::error_code error;
  return std::filesystem::exists(PathFor(name), error);
}

std::int64_t Disk::Length(std::string_view name) const {
  struct stat info {};
  if (::stat(PathFor(name).c_str(), &info) != 0) return -1;
  return info.st_size;
}

RandomFile Disk::OpenRandom(std::string_view name, RecordFileKind kind, OpenMode mode) const {
  const std::filesystem::path path = PathFor(name);
  int fd = -1;
  switch (mode) {
    case OpenMode::kReadWrite:
      fd = OpenRegular(name, path, O_RDWR | O_CREAT, false);
      break;
    case OpenMode::kEmptied:
      // Made afresh: whatever holds the name (a copy a killed program left,
      // a link to a file elsewhere) goes first, so that nothing is written
      // through it and what the file holds is for its owner only.
      fd = OpenRegular(name, path, O_RDWR | O_CREAT | O_EXCL, false);
      if (fd < 0 && errno == EEXIST) {
        if (UnlinkPath(path) != 0 && errno != ENOENT) FailOn(name, errno);
        fd = OpenRegular(name, path, O_RDWR | O_CREAT | O_EXCL, false);
      }
      break;
    case OpenMode::kReadOnly:
      fd = OpenRegular(name, path, O_RDONLY, true);
      // A missing text is created empty, as any random file, but never at
      // the far end of a link.
      if (fd < 0 && errno == ENOENT) fd = OpenRegular(name, path, O_RDONLY | O_CREAT, false);
      break;
  }
  if (fd < 0) FailOn(name, errno);
  RandomFile file(*this, fd, std::string(name), kind, mode == OpenMode::kReadWrite);
  file.CheckFits();
  return file;
}

std::vector<std::string> Disk::ReadTextLines(std::string_view name, std::int64_t max_bytes) const {
  const int fd = OpenRegular(name, PathFor(name), O_RDONLY, false);
  if (fd < 0) {
    if (errno == ENOENT) throw Failure("File not found: " + std::string(name));
    FailOn(name, errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size > max_bytes) {
    const int error = info.st_size > max_bytes ? EFBIG : errno;
    ::close(fd);
    FailOn(name, error);
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ReadAll(fd, buffer, sizeof buffer, static_cast<off_t>(content.size()));
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      FailOn(name, error);
    }
    content.append(buffer, static_cast<std::size_t>(got));
    // It may have grown since it was opened.
    if (static_cast<std::int64_t>(content.size()) > max_bytes) {
      ::close(fd);
      FailOn(name, EFBIG);
    }
    if (static_cast<std::size_t>(got) < sizeof buffer) break;
  }
  ::close(fd);
  // Lines end in CR LF; a lone LF ends a line too, and a last line without
  // an end still counts.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(content.substr(start));
      break;
    }
    std::size_t stop = end;
    if (stop > start && content[stop - 1] == '\r') --stop;
    lines.push_back(content.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

void Disk::WriteTextLines(std::string_view name, const std::vector<std::string>& lines) const {
  // The file is replaced rather than written in place, yet one that cannot
  // be written stays refused with its own error, as its open would be.
  if (const int fd = OpenRegular(name, PathFor(name), O_WRONLY, false); fd >= 0)
    ::close(fd);
  else if (errno != ENOENT)
    FailOn(name, errno);
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += "\r\n";
  }
  ReplaceWhole(name, content);
}

void Disk::ReplaceWhole(std::string_view name, const std::string& content) const {
  // The new content goes to a private file beside the old one, reaches the
  // disk, and then takes the old one's place in one rename: a failure or a
  // power cut leaves the old file or the new one, never half of either.
  const std::filesystem::path target = PathFor(name);
  std::filesystem::path work;
  int fd = -1;
  // A name of its own: this process's number and a count (a copy left by a
  // crash of an earlier process of that number is stepped over).
  static unsigned work_count = 0;
  for (int attempt = 0; fd < 0; ++attempt) {
    work = directory_ / WorkCopyName(SafeName(name), ++work_count);
    fd = OpenPath(work, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) FailOn(name, errno);
  }
  auto fail = [&](int error) {
    ::close(fd);
    UnlinkPath(work);
    FailOn(name, error);
  };
  if (const int error = WriteAll(fd, content, 0); error != 0) fail(error);
  if (SyncFile(fd) != 0) fail(errno);
  if (::close(fd) != 0 && errno != EINTR) {
    const int error = errno;
    UnlinkPath(work);
    FailOn(name, error);
  }
  if (RenamePath(work, target) != 0) {
    const int error = errno;
    UnlinkPath(work);
    FailOn(name, error);
  }
  SyncDirectory(name);
}

void Disk::SyncDirectory(std::string_view name) const {
  const int fd = OpenPath(directory_, O_RDONLY | O_DIRECTORY);
  if (fd < 0) FailOn(name, errno);
  // Some file systems cannot sync a directory; their renames are as safe as
  // they get.
  const bool synced = SyncFile(fd) == 0 || errno == EINVAL;
  const int error = errno;
  ::close(fd);
  if (!synced) FailOn(name, error);
}

void Disk::Delete(std::string_view name) const {
  if (UnlinkPath(PathFor(name)) != 0 && errno != ENOENT) FailOn(name, errno);
}

void Disk::Rename(std::string_view from, std::string_view to) const {
  const std::filesystem::path source = PathFor(from);
  const std::filesystem::path target = PathFor(to);
  // The content reaches the disk before the name does: a power cut after
  // the rename must not leave an empty file under the new name.
  const int fd = OpenRegular(from, source, O_RDONLY, false);
  if (fd < 0) FailOn(from, errno);
  const bool synced = SyncFile(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) FailOn(from, error);
  if (RenamePath(source, target) != 0) FailOn(from, errno);
  SyncDirectory(to);
}

void Disk::DeleteAllEndingIn(std::string_view suffix) const {
  std::error_code error;
  std::vector<std::filesystem::path> doomed;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    const std::string entry_name = entry.path().filename().string();
    if (entry_name.size() >= suffix.size() &&
        SameIgnoringAsciiCase(std::string_view(entry_name).substr(entry_name.size() - suffix.size()), suffix) &&
        entry.is_regular_file(error))
      doomed.push_back(entry.path());
  }
  for (const auto& path : doomed) UnlinkPath(path);
}

void Disk::RemoveWorkCopiesLeftBehind() const {
  std::error_code error;
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error))
    if (IsWorkCopyName(entry.path().filename().string()) &&
        entry.symlink_status(error).type() == std::filesystem::file_type::regular)
      left.push_back(entry.path());
  // As the clean-up at exit: what cannot go is passed over.
  for (const auto& path : left) UnlinkPath(path);
}

}  // namespace platform
