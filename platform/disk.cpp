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

// A record's stored bytes: the value padded with NUL bytes or cut.
std::string RecordBytes(std::string_view value, int record_length) {
  std::string bytes(static_cast<std::size_t>(record_length), '\0');
  std::copy_n(value.begin(), std::min(value.size(), bytes.size()), bytes.begin());
  return bytes;
}

}  // namespace

RandomFile::RandomFile(const Disk& disk, int fd, std::string name, int record_length, bool replaced_whole)
    : disk_(&disk), fd_(fd), name_(std::move(name)), record_length_(record_length), replaced_whole_(replaced_whole) {}

RandomFile::RandomFile(RandomFile&& other) noexcept
    : disk_(other.disk_),
      fd_(other.fd_),
      name_(std::move(other.name_)),
      record_length_(other.record_length_),
      replaced_whole_(other.replaced_whole_) {
  other.fd_ = -1;
}

RandomFile::~RandomFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RandomFile::Fail(int error) const { FailOn(name_, error); }

std::int64_t RandomFile::Length() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail(errno);
  return info.st_size;
}

std::string RandomFile::Read(int record) const {
  std::string bytes(static_cast<std::size_t>(record_length_), '\0');
  if (record < 1) return bytes;
  const off_t offset = static_cast<off_t>(record - 1) * record_length_;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    // Past the end: a record only partly in the file is no record either.
    if (got == 0) return std::string(bytes.size(), '\0');
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

void RandomFile::Write(int record, std::string_view value) {
  if (record < 1) throw Failure("Bad record number: " + name_);
  const std::string bytes = RecordBytes(value, record_length_);
  const std::size_t offset = static_cast<std::size_t>(record - 1) * bytes.size();
  if (!replaced_whole_) {
    if (const int error = disk_->WriteAll(fd_, bytes, static_cast<off_t>(offset)); error != 0) Fail(error);
    return;
  }
  // The data files are a few records each: the whole file is read, changed
  // and written anew under a work name that then takes its place.
  std::string content(static_cast<std::size_t>(Length()), '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t got = ::pread(fd_, content.data() + done, content.size() - done, static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  content.resize(std::max(done, offset + bytes.size()), '\0');
  content.replace(offset, bytes.size(), bytes);
  disk_->ReplaceWhole(name_, content);
  // This handle goes on with the new file.
  const int fd = disk_->OpenPath(disk_->PathFor(name_), O_RDWR);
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

RandomFile Disk::OpenRandom(std::string_view name, int record_length, OpenMode mode) const {
  int flags = O_RDWR | O_CREAT;
  if (mode == OpenMode::kEmptied) flags |= O_TRUNC;
  if (mode == OpenMode::kReadOnly) flags = O_RDONLY | O_CREAT;
  const int fd = OpenPath(PathFor(name), flags);
  if (fd < 0) FailOn(name, errno);
  return RandomFile(*this, fd, std::string(name), record_length, mode == OpenMode::kReadWrite);
}

std::vector<std::string> Disk::ReadTextLines(std::string_view name) const {
  const int fd = OpenPath(PathFor(name), O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) throw Failure("File not found: " + std::string(name));
    FailOn(name, errno);
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      FailOn(name, error);
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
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
  if (const int fd = OpenPath(PathFor(name), O_WRONLY); fd >= 0)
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
    work = directory_ / ("." + SafeName(name) + "." + std::to_string(::getpid()) + "." + std::to_string(++work_count));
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
  const int fd = OpenPath(source, O_RDONLY);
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

}  // namespace platform
