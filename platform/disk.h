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
  RandomFile(const std::filesystem::path& path, std::string name, int record_length);
  RandomFile(RandomFile&& other) noexcept;
  RandomFile& operator=(RandomFile&&) = delete;
  RandomFile(const RandomFile&) = delete;
  ~RandomFile();

  int RecordLength() const { return record_length_; }
  std::int64_t Length() const;
  // Whole records only; a trailing partial record does not count.
  int RecordCount() const { return static_cast<int>(Length() / record_length_); }
  // Record n (from 1); past the end it comes back as NUL bytes and nothing
  // is added to the file.
  std::string Read(int record) const;
  // Writes all bytes of record n; a shorter value is padded with NUL bytes,
  // a longer one cut. Records skipped past the end read as NUL bytes.
  void Write(int record, std::string_view bytes);
  void Close();

 private:
  [[noreturn]] void Fail(int error) const;
  int fd_ = -1;
  std::string name_;
  int record_length_;
};

class Disk {
 public:
  explicit Disk(std::filesystem::path directory = ".");

  // The path of a bare name: an existing file whose name matches without
  // regard to case, else the name as written. Characters that would make a
  // path ('/' and NUL) are replaced by '_', so no name leaves the directory.
  std::filesystem::path PathFor(std::string_view name) const;
  const std::filesystem::path& Directory() const { return directory_; }

  bool Exists(std::string_view name) const;
  std::int64_t Length(std::string_view name) const;  // -1 when missing

  // Opens (creating it empty when missing) a random file.
  RandomFile OpenRandom(std::string_view name, int record_length) const;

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

 private:
  void SyncDirectory(std::string_view name) const;
  std::filesystem::path directory_;
};

// Creates files readable and writable by their owner only.
inline constexpr unsigned kPrivateFileMode = 0600;

}  // namespace platform
