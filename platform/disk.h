#pragma once
// The PC's disk as the programs see it: files of the current directory under
// bare 8.3 names, compared without regard to letter case. Random files hold
// fixed-length records numbered from 1; text files hold lines ending in
// CR LF. Every failure throws platform::Failure.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Disk;

// What a random file of one kind holds: its record length and the most
// whole records that a file of the kind has. A file with more is too large
// for its kind, a failed file operation, and so is a write past them.
struct RecordFileKind {
  int record_length;
  std::int64_t max_records;
};

// A random file open on its disk, which must outlive it.
class RandomFile {
 public:
  RandomFile(RandomFile&& other) noexcept;
  RandomFile& operator=(RandomFile&&) = delete;
  RandomFile(const RandomFile&) = delete;
  ~RandomFile();

  int RecordLength() const { return kind_.record_length; }
  std::int64_t Length() const;
  // Whole records only; a trailing partial record does not count.
  std::int64_t RecordCount() const { return Length() / kind_.record_length; }
  // Record n (from 1); past the end, or only partly in the file, it comes
  // back as NUL bytes and nothing is added to the file.
  std::string Read(std::int64_t record) const;
  // Writes all bytes of record n; a shorter value is padded with NUL bytes,
  // a longer one cut. Records skipped past the end read as NUL bytes. A data
  // file is replaced whole, as Disk::WriteTextLines does, so that a failure
  // or a power cut leaves it as it was or with the record in its place; a
  // work file is written in place.
  void Write(std::int64_t record, std::string_view bytes);
  void Close();

 private:
  friend class Disk;
  RandomFile(const Disk& disk, int fd, std::string name, RecordFileKind kind, bool replaced_whole);
  [[noreturn]] void Fail(int error) const;
  // A failure when the file holds more records than its kind.
  void CheckFits() const;
  const Disk* disk_;
  int fd_ = -1;
  std::string name_;
  RecordFileKind kind_;
  bool replaced_whole_;
};

// How a random file is opened. A missing file is created empty in every
// mode; a file that cannot be opened so is a failure naming the open's own
// error, and so is one that is not a regular file ("Not a regular file").
// Nothing is written through a symbolic link, and no open waits for the
// other end of a FIFO.
enum class OpenMode {
  kReadWrite,  // the data files, which the user keeps: replaced at each write;
               // a link in the place of one is refused, reading included
  kEmptied,    // a work file that starts from empty, written in place
               // (DISPLAY.TMP, the work file of a delete): made afresh, for
               // its owner only, whatever was there under its name before
  kReadOnly,   // the shipped reference texts, which may be read-only, and
               // may be links to a copy that several folders share
};

class Disk {
 public:
  explicit Disk(std::filesystem::path directory = ".");
  virtual ~Disk() = default;

  // The path of a bare name: an existing file whose name matches without
  // regard to case, else the name as written. Every byte that is not
  // printable ASCII, and '/', is replaced by '_', so that no name leaves the
  // directory and every name lists as plain text.
  std::filesystem::path PathFor(std::string_view name) const;
  const std::filesystem::path& Directory() const { return directory_; }

  bool Exists(std::string_view name) const;
  std::int64_t Length(std::string_view name) const;  // -1 when missing

  RandomFile OpenRandom(std::string_view name, RecordFileKind kind, OpenMode mode = OpenMode::kReadWrite) const;

  // Reads a text file line by line, without the line ends. A missing file
  // is a failure ("File not found"), and so is one longer than the bytes
  // ("File too large"), a link or anything else that is not a regular file.
  std::vector<std::string> ReadTextLines(std::string_view name, std::int64_t max_bytes) const;
  // Writes a text file from empty: every line followed by CR LF. The file is
  // replaced whole or not at all; an existing file that cannot be written
  // fails as its open would, and so does a link or anything else that is not
  // a regular file.
  void WriteTextLines(std::string_view name, const std::vector<std::string>& lines) const;

  // Deletes a file; a missing one is left alone.
  void Delete(std::string_view name) const;
  // Renames a file, replacing any file of the new name in one step, and
  // makes its content and its new name last: a power cut leaves the old
  // file of the new name or this one, never an empty one.
  void Rename(std::string_view from, std::string_view to) const;
  // Deletes every file whose name ends in the suffix, in any letter case.
  // As the command interpreter's DEL with its messages sent to NUL, a file
  // that cannot be deleted is passed over.
  void DeleteAllEndingIn(std::string_view suffix) const;
  // Removes the work copies that the replacing of a file leaves when its
  // program is killed on the way. Only for a program that knows that no
  // other one writes in the folder now.
  void RemoveWorkCopiesLeftBehind() const;

 protected:
  // The calls through which the disk is opened and changed, as their POSIX
  // namesakes (open(2) with the private file mode, pwrite, fsync, rename,
  // unlink): -1 and errno on a failure. Every open of a file or of the
  // directory and every change goes through them, so that a test can fail
  // any one of them.
  virtual int OpenPath(const std::filesystem::path& path, int flags) const;
  virtual ssize_t WriteAt(int fd, const char* bytes, std::size_t size, off_t offset) const;
  virtual int SyncFile(int fd) const;
  virtual int RenamePath(const std::filesystem::path& from, const std::filesystem::path& to) const;
  virtual int UnlinkPath(const std::filesystem::path& path) const;

 private:
  friend class RandomFile;
  // Writes every byte from the offset: 0, or the error that stopped it.
  int WriteAll(int fd, std::string_view bytes, off_t offset) const;
  // Opens a regular file without waiting on a FIFO or a device; a link is
  // followed only when told. Returns -1 and errno when the open fails;
  // anything that is not a regular file is a failure naming the file.
  int OpenRegular(std::string_view name, const std::filesystem::path& path, int flags, bool follow_link) const;
  void ReplaceWhole(std::string_view name, const std::string& content) const;
  void SyncDirectory(std::string_view name) const;
  std::filesystem::path directory_;
};

// Creates files readable and writable by their owner only.
inline constexpr unsigned kPrivateFileMode = 0600;

}  // namespace platform
