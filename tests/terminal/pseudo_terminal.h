#pragma once
// A pseudo-terminal for the terminal back-end's parts: the part works on the
// terminal's side as on a real one; the test types, resizes and reads what
// was sent on the other side.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_support {

class PseudoTerminal {
 public:
  explicit PseudoTerminal(int rows = 25, int columns = 80, const char* term = "xterm-256color") {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    int terminal = -1;
    if (::openpty(&master_, &terminal, nullptr, nullptr, &size) != 0) throw std::runtime_error("no pty");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    file_ = ::fdopen(terminal, "r+");
    // The terminal the programs are tested on (unless another type is
    // asked for), its size from the terminal itself, and the UTF-8 that
    // ncursesw needs for the PC glyphs.
    ::setenv("TERM", term, 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  ~PseudoTerminal() {
    if (file_ != nullptr) std::fclose(file_);
    CloseOtherSide();
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The terminal's side, for curses.
  std::FILE* File() const { return file_; }
  int Fd() const { return ::fileno(file_); }

  // Everything sent to the terminal since the last call.
  std::string Sent() {
    std::string bytes;
    char buffer[4096];
    for (;;) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 20) <= 0) return bytes;
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) return bytes;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
  }
  void Type(std::string_view bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("typing failed");
  }
  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  // The window is closed.
  void CloseOtherSide() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::FILE* file_ = nullptr;
};

}  // namespace testing_support
