#include "support/test_support.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "clarivon-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

void ScriptedDisk::Refuse(std::string name, int error, bool every_open) {
  refusals_.push_back({std::move(name), error, every_open});
}

int ScriptedDisk::OpenPath(const std::filesystem::path& path, int flags) const {
  const std::string name = path.filename().string();
  const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0 ||
                      ((flags & O_CREAT) != 0 && !std::filesystem::exists(path));
  for (const Refusal& refusal : refusals_) {
    const bool named = refusal.name == "*" || ::strcasecmp(refusal.name.c_str(), name.c_str()) == 0;
    if (named && (writes || refusal.every_open)) {
      errno = refusal.error;
      return -1;
    }
  }
  return Disk::OpenPath(path, flags);
}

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

::testing::AssertionResult ShowsAt(const platform::TextScreen& screen, int row, int column, const std::string& text,
                                   int foreground, int background) {
  const std::string shown = screen.RowText(row, column, static_cast<int>(text.size()));
  if (shown != text)
    return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows \"" << shown
                                         << "\", expected \"" << text << "\"";
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const platform::Cell cell = screen.At(row, column + i);
    const int fg = cell.Foreground() + (cell.Blinking() ? 16 : 0);
    if (fg != foreground || cell.Background() != (background & 7))
      return ::testing::AssertionFailure() << "row " << row << " column " << column + i << " is " << fg << " on "
                                           << cell.Background() << ", expected " << foreground << " on "
                                           << (background & 7);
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

std::string DisplayFileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Pad(line, 80);
  return bytes;
}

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

std::string Pad(const std::string& text, std::size_t width, char fill) {
  std::string padded = text.substr(0, width);
  padded.resize(width, fill);
  return padded;
}

}  // namespace testing_support
