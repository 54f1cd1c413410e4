#include "platform/pc.h"

#include <utility>

#include "platform/ascii.h"
#include "platform/failure.h"

namespace platform {
namespace {

constexpr double kInterpreterMessageSeconds = 2;

std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// "IF EXIST *.EXT DEL *.EXT [>NUL]": deletes every file ending in .EXT.
bool RunCleanupLine(Disk& disk, std::string_view line) {
  const std::vector<std::string> words = Words(AsciiUpper(line));
  if (words.size() < 5 || words[0] != "IF" || words[1] != "EXIST" || words[3] != "DEL") return false;
  if (words.size() > 6 || (words.size() == 6 && words[5] != ">NUL")) return false;
  const std::string& pattern = words[2];
  if (pattern != words[4] || pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return false;
  disk.DeleteAllEndingIn(pattern.substr(1));
  return true;
}

}  // namespace

// A machine started in-process by another one shares its back-end: a signal
// that ends it ends its caller too, and once it has ended the caller's hook
// is the back-end's again.
Pc::Pc(Backend& backend, Disk& drive) : disk(drive), backend_(backend) {
  callers_signal_end_ = std::exchange(backend_.at_signal_end, [this] {
    RemoveScratchFiles();
    if (callers_signal_end_) callers_signal_end_();
  });
}

Pc::~Pc() { backend_.at_signal_end = std::move(callers_signal_end_); }

void Pc::RemoveAtSignalEnd(std::string_view name) {
  for (const std::string& known : scratch_files_)
    if (known == name) return;
  scratch_files_.emplace_back(name);
}

void Pc::RemoveScratchFiles() {
  for (const std::string& name : scratch_files_) {
    try {
      disk.Delete(name);
    } catch (const Failure&) {
      // The program ends anyway; what could not go stays.
    }
  }
}

Key Pc::WaitKey() {
  for (;;) {
    Key key = PollKey();
    if (!key.IsNone()) return key;
  }
}

void Pc::BeginPrintCopy(std::string_view title) {
  print_copy_.clear();
  print_title_ = title;
  backend_.BeginPrintCopy();
}

void Pc::EndPrintCopy() {
  std::string copy;
  copy.swap(print_copy_);
  backend_.EndPrintCopy(screen, copy, print_title_);
}

void Pc::RunCommand(std::string_view line) {
  const std::string_view command = TrimLeadingBlanks(line);
  if (command.find_first_not_of(' ') == std::string_view::npos || RunCleanupLine(disk, command)) return;
  const std::size_t blank = command.find(' ');
  const std::string name(command.substr(0, blank));
  std::string tail;
  if (blank != std::string_view::npos) {
    tail = TrimLeadingBlanks(command.substr(blank));
  }
  if (backend_.RunProgram(name, tail, screen, disk) == ProgramStart::kNotFound) {
    // The message would be gone before the terminal shows it when the caller
    // redraws at once: give it a moment that a key cuts short.
    screen.Print("Bad command or file name");
    Pause(kInterpreterMessageSeconds);
  }
}

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return std::string(TrimLeadingBlanks(tail));
}

int RunWithFailureEnd(Pc& pc, const std::function<void()>& body) {
  try {
    body();
    return 0;
  } catch (const Failure& failure) {
    TextScreen& screen = pc.screen;
    screen.SetWindow(1, kScreenRows);
    screen.SetColour(7, 0);
    screen.Locate(24, 1);
    screen.Print(std::string(kScreenColumns, ' '), false);
    screen.Locate(24, 1);
    screen.Print(std::string(failure.what()).substr(0, kScreenColumns), false);
    screen.Locate(25, 1);
    screen.Print(std::string(kScreenColumns, ' '), false);
    screen.Locate(25, 1);
    screen.Print("Hit any key to return to system", false);
    pc.WaitKey();
    return 1;
  }
}

}  // namespace platform
