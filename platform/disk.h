#pragma once
// The PC's disk as the programs see it: files of the current directory under
// bare 8.3 names, compared without regard to letter case. Random files hold
// fixed-length records numbered from 1; text files hold lines ending in
// CR LF. Every failure throws platform::Failure.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RandomFile {
 public:
  RandomFile(RandomFile&& other) noexcept;
  RandomFile& operator=(RandomFile&&) = delete;
  RandomFile(const RandomFile&) = delete;
  ~RandomFile();

  int RecordLength() const { return record_length_; }
  std::int64_t Length() const;
  // Whole records only; a trailing partial record does not count.
  int RecordCount() const { return static_cast<int>(Length() / record_length_); }
  // Record n (from 1); past the end, or only partly in the file, it comes
  // back as NUL bytes and nothing is added to the file.
  std::string Read(int record) const;
  // Writes all bytes of record n; a shorter value is padded with NUL bytes,
  // a longer one cut. Records skipped past the end read as NUL bytes.
  void Write(int record, std::string_view bytes);
  void Close();

 private:
  friend class Disk;
  RandomFile(int fd, std::string name, int record_length);
  [[noreturn]] void Fail(int error) const;
  int fd_ = -1;
  std::string name_;
  int record_length_;
};

// How a random file is opened. A missing file is created empty in every
// mode; a file that cannot be opened so is a failure naming the open's own
// error.
enum class OpenMode {
  kReadWrite,  // the data files
  kEmptied,    // a file that starts from empty (DISPLAY.TMP)
  kReadOnly,   // the shipped reference texts, which may be read-only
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

  RandomFile OpenRandom(std::string_view name, int record_length, OpenMode mode = OpenMode::kReadWrite) const;

  // Reads a text file line by line, without the line ends. A missing file
  // is a failure ("File not found").
  std::vector<std::string> ReadTextLines(std::string_view name) const;
  // Writes a text file from empty: every line followed by CR LF. The file is
  // replaced whole or not at all.
  void WriteTextLines(std::string_view name, const std::vector<std::string>& lines) const;

  // Deletes a file; a missing one is left alone.
  void Delete(std::string_view name) const;
  // Renames a file, replacing any file of the new name in one step, and
  // makes the new name last.
  void Rename(std::string_view from, std::string_view to) const;
  // Deletes every file whose name ends in the suffix, in any letter case.
  void DeleteAllEndingIn(std::string_view suffix) const;

 protected:
  // Every open of a file or of the directory goes through here, as open(2)
  // with the private file mode: -1 and errno on a failure.
  virtual int OpenPath(const std::filesystem::path& path, int flags) const;

 private:
  void SyncDirectory(std::string_view name) const;
  std::filesystem::path directory_;
};

// Creates files readable and writable by their owner only.
inline constexpr unsigned kPrivateFileMode = 0600;

}  // namespace platform
