#include "platform/terminal/terminal_backend.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/disk.h"
#include "platform/terminal/cp437_unicode.h"
#include "platform/terminal/terminal_check.h"

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTicksPerSecond = 18.2;
constexpr int kIdlePollMilliseconds = 15;
constexpr int kEscapeDelayMilliseconds = 25;
constexpr std::chrono::microseconds kFrame{16667};  // 60 a second
constexpr const char* kNestedVariable = "CLARIVON_NESTED";
// What a program hands the one it starts besides the nesting: the keys typed
// ahead, the descriptor on which it wants the keys left over at the end, and
// the shell's terminal modes (the started program gets ours).
constexpr const char* kTypeaheadVariable = "CLARIVON_TYPEAHEAD";
constexpr const char* kHandBackVariable = "CLARIVON_TYPEAHEAD_FD";
constexpr const char* kShellModesVariable = "CLARIVON_SHELL_MODES";
constexpr std::array<const char*, 4> kHandOverVariables{kNestedVariable, kTypeaheadVariable, kHandBackVariable,
                                                        kShellModesVariable};
// How long a program that was told to end may take before it is killed.
constexpr int kChildEndMilliseconds = 2000;
constexpr const char* kDateVariable = "CLARIVON_DATE";
// curses keeps the terminal's modes on its output.
constexpr int kModesFd = STDOUT_FILENO;
constexpr std::string_view kTooSmallMessage = "Please make the terminal at least 80 columns by 25 rows";

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// the terminal's numbers.
constexpr std::array<short, 8> kTerminalColour{COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Signals are only recorded here; the poll loops act on them, where curses
// is not in the middle of sending anything.
volatile sig_atomic_t g_pending_end = 0;  // the signal that ends the program
volatile sig_atomic_t g_pending_suspend = 0;
volatile sig_atomic_t g_child_running = 0;
int g_wake_pipe[2] = {-1, -1};

// For when the program cannot get to its own restore: a second end signal
// before the first was acted on, or a crash. Only async-signal-safe calls.
char g_restore_bytes[256];
std::size_t g_restore_length = 0;
termios g_shell_modes{};
bool g_have_shell_modes = false;

void WakeUp() {
  if (g_wake_pipe[1] >= 0) {
    const char byte = 1;
    (void)!::write(g_wake_pipe[1], &byte, 1);
  }
}

void RestoreInEmergency() {
  if (g_have_shell_modes) ::tcsetattr(kModesFd, TCSANOW, &g_shell_modes);
  if (g_restore_length > 0) (void)!::write(STDOUT_FILENO, g_restore_bytes, g_restore_length);
}

void OnEndSignal(int signal_number) {
  if (g_pending_end != 0 && g_child_running == 0) {
    RestoreInEmergency();
    ::_exit(128 + signal_number);
  }
  g_pending_end = signal_number;
  WakeUp();
}

void OnSuspendSignal(int) {
  g_pending_suspend = 1;
  WakeUp();
}

void OnCrashSignal(int signal_number) {
  RestoreInEmergency();
  ::signal(signal_number, SIG_DFL);  // returning repeats the fault, now fatal
}

constexpr std::array<int, 4> kEndSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void SetHandler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal must end a wait at once
  ::sigaction(signal_number, &action, nullptr);
}

bool IsDefault(int signal_number) {
  struct sigaction current {};
  return ::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

// Installed before curses starts, so that curses keeps its own handlers for
// these out of the way. Signals that were ignored when we started stay
// ignored; a crash handler already in place (a sanitizer's) stays too.
void InstallSignalHandlers() {
  for (int signal_number : kEndSignals) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
      SetHandler(signal_number, OnEndSignal);
  }
  if (IsDefault(SIGTSTP)) SetHandler(SIGTSTP, OnSuspendSignal);
  for (int signal_number : kCrashSignals)
    if (IsDefault(signal_number)) SetHandler(signal_number, OnCrashSignal);
}

void RemoveSignalHandlers() {
  for (int signal_number : kEndSignals) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == OnEndSignal)
      ::signal(signal_number, SIG_DFL);
  }
  ::signal(SIGTSTP, SIG_DFL);
  for (int signal_number : kCrashSignals) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == OnCrashSignal)
      ::signal(signal_number, SIG_DFL);
  }
}

void DrainWakePipe() {
  char bytes[64];
  while (::read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

// ncursesw needs a UTF-8 locale for the PC glyphs. Only the character type
// is taken from the environment: number formatting stays that of "C".
void ChooseCharacterLocale() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  const bool named = chosen != nullptr && std::strcmp(chosen, "C") != 0 && std::strcmp(chosen, "POSIX") != 0;
  if (named) return;  // a character set the user chose on purpose
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) != nullptr) return;
}

// A terminfo string without its padding marks ($<5>): it is written
// directly, not through curses.
std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    text.push_back(*p);
  }
  return text;
}

void WriteToTerminal(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

// The message's words in lines of at most the width.
std::vector<std::string> WrapWords(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = std::min(text.find(' ', i), text.size());
    std::string word(text.substr(i, end - i));
    i = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    while (static_cast<int>(line.size()) > width && width > 0) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool IsDateText(const char* text) {
  if (std::strlen(text) != 10) return false;
  for (int i = 0; i < 10; ++i) {
    const bool dash = i == 2 || i == 5;
    if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

std::string HexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// The bytes of the hex text; nothing when it is not hex.
std::string BytesOfHex(std::string_view hex) {
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string bytes;
  if (hex.size() % 2 != 0) return {};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return {};
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// Keys as the PC's keyboard buffer holds them: a character, or NUL and the
// scan code.
std::string BytesOfKeys(const std::deque<Key>& keys) {
  std::string bytes;
  for (const Key& key : keys) bytes += key.Bytes();
  return bytes;
}

void AppendKeysOfBytes(std::string_view bytes, std::deque<Key>& keys) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\0') {
      keys.push_back(Key::Char(static_cast<std::uint8_t>(bytes[i])));
    } else if (i + 1 < bytes.size()) {
      keys.push_back(Key::Extended(static_cast<std::uint8_t>(bytes[++i])));
    }
  }
}

// Everything the descriptor holds now, without waiting.
std::string ReadAllWaiting(int fd) {
  std::string bytes;
  char buffer[256];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>((left + 999) / 1000, 1000));
}

}  // namespace

struct TerminalBackend::CellLook {
  attr_t attributes;
  short pair;
};

TerminalBackend::TerminalBackend() {
  // On a terminal that cannot show the screen the program would run on
  // blind: it ends before it touches anything.
  if (const std::optional<std::string> problem = TerminalCannotShowScreen(program_invocation_short_name)) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    std::exit(1);
  }
  const char* nested = std::getenv(kNestedVariable);
  nested_ = nested != nullptr && std::strcmp(nested, "1") == 0;
  ChooseCharacterLocale();
  if (::isatty(kModesFd) && ::tcgetattr(kModesFd, &g_shell_modes) == 0) g_have_shell_modes = true;
  if (nested_) TakeOverFromStarter();
  if (::pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_wake_pipe[0] = g_wake_pipe[1] = -1;
  InstallSignalHandlers();
  SetUpCurses();
}

// A program started by another one of the system gets the terminal in the
// starter's modes (so that nothing typed meanwhile is echoed or edited by the
// line discipline), the keys typed ahead, and a descriptor for the keys that
// are left when it ends.
void TerminalBackend::TakeOverFromStarter() {
  if (const char* modes = std::getenv(kShellModesVariable)) {
    const std::string bytes = BytesOfHex(modes);
    if (bytes.size() == sizeof g_shell_modes) {
      std::memcpy(&g_shell_modes, bytes.data(), sizeof g_shell_modes);
      g_have_shell_modes = true;
      have_starter_shell_modes_ = true;
    }
  }
  if (const char* typeahead = std::getenv(kTypeaheadVariable)) AppendKeysOfBytes(BytesOfHex(typeahead), waiting_);
  if (const char* fd = std::getenv(kHandBackVariable)) {
    char* end = nullptr;
    const long number = std::strtol(fd, &end, 10);
    if (end != fd && *end == '\0' && number > STDERR_FILENO && number < 1024 && ::fcntl(number, F_GETFD) >= 0) {
      hand_back_fd_ = static_cast<int>(number);
      ::fcntl(hand_back_fd_, F_SETFD, FD_CLOEXEC);
    }
  }
  for (const char* name : {kTypeaheadVariable, kHandBackVariable, kShellModesVariable}) ::unsetenv(name);
}

// The keys this program read but did not use go back to its starter, which
// reads next.
void TerminalBackend::HandBackTypeahead() {
  if (hand_back_fd_ < 0) return;
  if (screen_ != nullptr && !isendwin()) ReadInput();
  const std::string bytes = BytesOfKeys(waiting_);
  waiting_.clear();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(hand_back_fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  ::close(hand_back_fd_);
  hand_back_fd_ = -1;
}

void TerminalBackend::SetUpCurses() {
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    RemoveSignalHandlers();
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "%s: cannot use this terminal (TERM=%s)\n", program_invocation_short_name,
                 term != nullptr ? term : "");
    std::exit(1);
  }
  set_term(screen_);
  if (nested_) KeepAlternateScreen();
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  typeahead(-1);  // an update is never cut short, so the shadow copy stays true
  set_escdelay(kEscapeDelayMilliseconds);

  // cbreak keeps Ctrl-C and Ctrl-Z as signals; flow control (Ctrl-S would
  // freeze the screen) and the extended input characters go.
  termios modes{};
  if (::tcgetattr(kModesFd, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    ::tcsetattr(kModesFd, TCSANOW, &modes);
  }
  def_prog_mode();

  if (has_colors()) {
    start_color();
    depth_ = COLORS >= 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
  }
  leaveok(stdscr, TRUE);
  curs_set(0);
  cursor_state_ = 0;
  UpdateSize();
  PrepareEmergencyRestore();
}

// A nested program's curses must never leave the alternate screen: it is the
// screen of the program that started it, which draws again the moment this
// one ends. (Entering it again at the start changes nothing that shows.)
// The strings are blanked where curses itself keeps them.
void TerminalBackend::KeepAlternateScreen() {
  enter_alternate_ = TerminfoString("smcup");
  leave_alternate_ = TerminfoString("rmcup");
  for (const char* name : {"smcup", "rmcup"}) {
    char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) value[0] = '\0';
  }
}

void TerminalBackend::PrepareEmergencyRestore() {
  std::string bytes;
  if (!nested_) bytes += TerminfoString("rmcup");
  bytes += TerminfoString("sgr0");
  bytes += TerminfoString("cnorm");
  bytes += TerminfoString("rmkx");
  if (bytes.size() > sizeof g_restore_bytes) bytes.resize(sizeof g_restore_bytes);
  std::memcpy(g_restore_bytes, bytes.data(), bytes.size());
  g_restore_length = bytes.size();
}

TerminalBackend::~TerminalBackend() {
  HandBackTypeahead();
  ReleaseTerminal();
  WriteToTerminal(left_on_screen_);
  if (screen_ != nullptr) delscreen(screen_);
  screen_ = nullptr;
  g_restore_length = 0;
  g_have_shell_modes = false;
  RemoveSignalHandlers();
  for (int& fd : g_wake_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

// Leaves the terminal as the shell had it: modes, cursor and, unless nested,
// the normal screen.
void TerminalBackend::ReleaseTerminal() {
  if (screen_ == nullptr || isendwin()) return;
  curs_set(1);
  endwin();
  // Leaving the alternate screen restores the cursor saved on entering it,
  // and a sub-program's start saved it again where we had it hidden: a
  // terminal that keeps the cursor's visibility with it would leave the
  // shell without one.
  if (!nested_) WriteToTerminal(TerminfoString("cnorm"));
}

void TerminalBackend::UpdateSize() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  too_small_ = rows < kScreenRows || columns < kScreenColumns;
  message_shown_ = false;
}

// Next presentation sends every cell afresh.
void TerminalBackend::RedrawEverything() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      is_term_resized(size.ws_row, size.ws_col))
    resizeterm(size.ws_row, size.ws_col);
  UpdateSize();
  werase(stdscr);
  clearok(curscr, TRUE);
  shown_valid_ = false;
}

// curses believes its own record of the cursor, which a sub-program or the
// shell may have changed: the next SetCursor says it again.
void TerminalBackend::ForgetCursorState() {
  curs_set(1);
  cursor_state_ = 1;
}

void TerminalBackend::SetCursor(bool visible) {
  const int state = visible ? 1 : 0;
  if (state == cursor_state_) return;
  curs_set(state);
  cursor_state_ = state;
}

short TerminalBackend::PairFor(int foreground, int background) {
  short& pair = pairs_[foreground * 8 + background];
  if (pair == 0 && next_pair_ < COLOR_PAIRS) {
    const short terminal_foreground =
        static_cast<short>(kTerminalColour[foreground & 7] + (foreground >= 8 ? 8 : 0));
    if (init_pair(next_pair_, terminal_foreground, kTerminalColour[background]) == OK) pair = next_pair_++;
  }
  return pair;
}

TerminalBackend::CellLook TerminalBackend::LookOf(std::uint8_t attribute) {
  const Cell cell{' ', attribute};
  const int foreground = cell.Foreground();
  const int background = cell.Background();
  CellLook look{cell.Blinking() ? A_BLINK : A_NORMAL, 0};
  switch (depth_) {
    case ColourDepth::kSixteen:
      look.pair = PairFor(foreground, background);
      break;
    case ColourDepth::kEight:
      look.pair = PairFor(foreground & 7, background);
      if (foreground >= 8) look.attributes |= A_BOLD;
      break;
    case ColourDepth::kNone:
      if (foreground >= 8) look.attributes |= A_BOLD;
      if (background != 0) look.attributes |= A_REVERSE;
      break;
  }
  return look;
}

void TerminalBackend::DrawCell(int row, int column, Cell cell) {
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  const CellLook look = LookOf(cell.attr);
  cchar_t shown{};
  setcchar(&shown, text, look.attributes, look.pair, nullptr);
  // No cursor movement and no wrapping: the bottom right cell is safe too.
  mvwadd_wchnstr(stdscr, row - 1, column - 1, &shown, 1);
}

void TerminalBackend::ShowTooSmallMessage() {
  werase(stdscr);
  clearok(curscr, TRUE);
  wattrset(stdscr, A_NORMAL);
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  int row = 0;
  for (const std::string& line : WrapWords(kTooSmallMessage, columns)) {
    if (row >= rows) break;
    mvwaddnstr(stdscr, row++, 0, line.c_str(), columns);
  }
  SetCursor(false);
  wnoutrefresh(stdscr);
  doupdate();
  message_shown_ = true;
  shown_valid_ = false;
}

void TerminalBackend::Present(const TextScreen& screen) {
  if (resized_) {
    resized_ = false;
    RedrawEverything();
  }
  if (too_small_) {
    if (!message_shown_) ShowTooSmallMessage();
    return;
  }
  const bool cursor_visible = screen.CursorVisible();
  const bool same_cells = shown_valid_ && &screen == shown_screen_ && screen.Revision() == shown_revision_;
  const bool same_cursor = cursor_state_ == (cursor_visible ? 1 : 0) &&
                           (!cursor_visible || (screen.CursorRow() == shown_cursor_row_ &&
                                                screen.CursorColumn() == shown_cursor_column_));
  if (same_cells && same_cursor) return;
  if (!same_cells) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell cell = screen.At(row, column);
        Cell& shown = shown_[(row - 1) * kScreenColumns + (column - 1)];
        if (shown_valid_ && cell == shown) continue;
        DrawCell(row, column, cell);
        shown = cell;
      }
    }
    shown_valid_ = true;
    shown_screen_ = &screen;
    shown_revision_ = screen.Revision();
  }
  leaveok(stdscr, cursor_visible ? FALSE : TRUE);
  if (cursor_visible) wmove(stdscr, screen.CursorRow() - 1, screen.CursorColumn() - 1);
  shown_cursor_row_ = screen.CursorRow();
  shown_cursor_column_ = screen.CursorColumn();
  SetCursor(cursor_visible);
  wnoutrefresh(stdscr);
  doupdate();
}

std::size_t TerminalBackend::ReadInput() {
  burst_.clear();
  // Bytes, not curses' wide characters: curses swallows the keys that follow
  // a byte that is not UTF-8, the decoder drops only that byte.
  for (int waits = 0;;) {
    for (;;) {
      const int value = wgetch(stdscr);
      if (value == ERR) break;
      if (value == KEY_RESIZE) {
        resized_ = true;
        continue;
      }
      burst_.push_back({value >= KEY_MIN, static_cast<std::uint32_t>(value)});
    }
    // A character split between two reads: its rest follows at once.
    if (PartialCharacterAtEnd(burst_) == 0 || ++waits > 3) break;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, kEscapeDelayMilliseconds) <= 0) break;
  }
  if (resized_) UpdateSize();
  // Keys typed while the screen cannot be shown are not meant for it.
  if (!too_small_)
    for (const Key& key : DecodeInput(burst_)) waiting_.push_back(key);
  return burst_.size();
}

void TerminalBackend::WaitAndRead(int milliseconds) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
  const int ready = ::poll(watched, 2, milliseconds);
  if (ready > 0 && (watched[1].revents & POLLIN) != 0) DrainWakePipe();
  const short input = ready > 0 ? watched[0].revents : 0;
  if ((input & (POLLERR | POLLNVAL)) != 0) EndAfterSignal(SIGHUP);  // no terminal to read
  // Also when poll saw nothing: curses may hold input it read ahead.
  const std::size_t read = ReadInput();
  if (read > 0 || resized_) return;
  if ((input & POLLHUP) != 0) EndAfterSignal(SIGHUP);  // the terminal has gone
  if ((input & POLLIN) != 0) {
    // Readable, yet nothing came (the end of a file, or half a character):
    // wait a little rather than spin.
    pollfd wake{g_wake_pipe[0], POLLIN, 0};
    if (::poll(&wake, 1, std::min(milliseconds, kIdlePollMilliseconds)) > 0) DrainWakePipe();
  }
}

void TerminalBackend::ServiceSignals() {
  if (g_pending_end != 0) EndAfterSignal(g_pending_end);
  if (g_pending_suspend != 0) {
    g_pending_suspend = 0;
    Suspend();
  }
}

void TerminalBackend::EndAfterSignal(int signal_number) {
  if (at_signal_end) at_signal_end();
  ReleaseTerminal();
  ::_exit(128 + signal_number);
}

// Ctrl-Z: the shell gets the terminal as it was, and the whole screen comes
// back after the resume.
void TerminalBackend::Suspend() {
  if (nested_) {
    curs_set(1);
    // Our curses took the starter's modes for the shell's; the shell gets
    // its own.
    if (have_starter_shell_modes_)
      ::tcsetattr(kModesFd, TCSADRAIN, &g_shell_modes);
    else
      reset_shell_mode();
    WriteToTerminal(leave_alternate_);
  } else {
    ReleaseTerminal();
  }
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  // Resumed.
  SetHandler(SIGTSTP, OnSuspendSignal);
  if (nested_) WriteToTerminal(enter_alternate_);
  reset_prog_mode();
  ForgetCursorState();
  RedrawEverything();
  if (last_screen_ != nullptr) Present(*last_screen_);
}

Key TerminalBackend::PollKey(const TextScreen& screen) {
  last_screen_ = &screen;
  ServiceSignals();
  Present(screen);
  if (waiting_.empty()) ReadInput();
  if (waiting_.empty()) {
    WaitAndRead(kIdlePollMilliseconds);
    ServiceSignals();
  }
  if (waiting_.empty()) return Key{};
  const Key key = waiting_.front();
  waiting_.pop_front();
  return key;
}

void TerminalBackend::Pause(const TextScreen& screen, double seconds) {
  last_screen_ = &screen;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(std::max(0.0, seconds)));
  for (;;) {
    ServiceSignals();
    Present(screen);
    if (waiting_.empty()) ReadInput();
    if (!waiting_.empty()) return;
    const int left = MillisecondsUntil(deadline);
    if (left == 0) return;
    WaitAndRead(left);
  }
}

void TerminalBackend::Tone(const TextScreen& screen, int hertz, double ticks) {
  const double seconds = std::max(0.0, ticks / kTicksPerSecond);
  LetTimePass(screen, seconds, [&] {
    if (seconds > 0) speaker_.Play(hertz, seconds);
  });
}

void TerminalBackend::Wait(const TextScreen& screen, double seconds) { LetTimePass(screen, seconds, [] {}); }

void TerminalBackend::LetTimePass(const TextScreen& screen, double seconds, const std::function<void()>& meanwhile) {
  last_screen_ = &screen;
  const auto end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
  ServiceSignals();
  Present(screen);
  meanwhile();
  // Keys typed meanwhile wait in the queue.
  for (int left = MillisecondsUntil(end); left > 0; left = MillisecondsUntil(end)) {
    WaitAndRead(left);
    ServiceSignals();
  }
}

void TerminalBackend::Show(const TextScreen& screen) {
  last_screen_ = &screen;
  const Clock::time_point now = Clock::now();
  if (now - last_frame_ < kFrame) return;
  last_frame_ = now;
  ServiceSignals();
  Present(screen);
}

void TerminalBackend::BeginPrintCopy() { spooler_.CheckDestination(); }

void TerminalBackend::EndPrintCopy(const TextScreen& screen, std::string_view bytes) {
  last_screen_ = &screen;
  ServiceSignals();
  Present(screen);
  spooler_.SubmitJob(bytes);
}

std::filesystem::path FindProgramBeside(const std::filesystem::path& directory, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  const std::filesystem::path program = Disk(directory).PathFor(name);
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0111) == 0) return {};
  return program;
}

ProgramStart TerminalBackend::RunProgram(std::string_view name, const std::string& tail, const TextScreen& screen,
                                         Disk&) {
  const std::filesystem::path program = FindProgramBeside(ProgramDirectory(), name);
  if (program.empty()) return ProgramStart::kNotFound;
  last_screen_ = &screen;
  ServiceSignals();
  Present(screen);
  // Keys typed ahead belong to the program that reads next: the one started.
  ReadInput();
  const std::string typeahead = HexOf(BytesOfKeys(waiting_));
  waiting_.clear();

  // Everything the child needs is made before the fork.
  int hand_back[2] = {-1, -1};  // the child's unused keys come back here
  int exec_failed[2] = {-1, -1};  // the child's errno when exec fails; closed by a successful exec
  if (::pipe2(hand_back, O_CLOEXEC | O_NONBLOCK) != 0) hand_back[0] = hand_back[1] = -1;
  if (::pipe2(exec_failed, O_CLOEXEC) != 0) exec_failed[0] = exec_failed[1] = -1;
  const std::string path = program.string();
  const std::string program_name = program.filename().string();
  std::vector<char*> arguments{const_cast<char*>(program_name.c_str())};
  if (!tail.empty()) arguments.push_back(const_cast<char*>(tail.c_str()));
  arguments.push_back(nullptr);
  std::vector<std::string> settings{std::string(kNestedVariable) + "=1",
                                    std::string(kTypeaheadVariable) + "=" + typeahead};
  if (hand_back[1] >= 0) settings.push_back(std::string(kHandBackVariable) + "=" + std::to_string(hand_back[1]));
  if (g_have_shell_modes)
    settings.push_back(std::string(kShellModesVariable) + "=" +
                       HexOf(std::string_view(reinterpret_cast<const char*>(&g_shell_modes), sizeof g_shell_modes)));
  std::vector<char*> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    bool ours = false;
    for (const char* variable : kHandOverVariables) {
      const std::size_t length = std::strlen(variable);
      if (std::strncmp(*entry, variable, length) == 0 && (*entry)[length] == '=') ours = true;
    }
    if (!ours) environment.push_back(*entry);
  }
  for (std::string& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);

  // The terminal stays in our modes and on the alternate screen: the child
  // draws over our screen, with nothing in between, and keys typed while it
  // starts are neither echoed nor edited.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction old_interrupt {}, old_quit {}, old_suspend {};
  ::sigaction(SIGINT, &ignore, &old_interrupt);
  ::sigaction(SIGQUIT, &ignore, &old_quit);
  // A Ctrl-Z stops us along with the child, which restores the terminal.
  ::sigaction(SIGTSTP, nullptr, &old_suspend);
  if (old_suspend.sa_handler == OnSuspendSignal) ::sigaction(SIGTSTP, &stop, nullptr);
  g_child_running = 1;

  const pid_t child = ::fork();
  if (child == 0) {
    // Our handlers go with the exec; what we ignore only for the wait must
    // not stay ignored in the child.
    ::sigaction(SIGINT, &old_interrupt, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    ::sigaction(SIGTSTP, &old_suspend, nullptr);
    if (hand_back[1] >= 0) ::fcntl(hand_back[1], F_SETFD, 0);
    ::execve(path.c_str(), arguments.data(), environment.data());
    const int error = errno;
    if (exec_failed[1] >= 0) (void)!::write(exec_failed[1], &error, sizeof error);
    ::_exit(127);
  }
  if (hand_back[1] >= 0) ::close(hand_back[1]);
  if (exec_failed[1] >= 0) ::close(exec_failed[1]);
  bool started = child > 0;
  if (child > 0) {
    if (exec_failed[0] >= 0) {
      int error = 0;
      ssize_t got = 0;
      do got = ::read(exec_failed[0], &error, sizeof error);
      while (got < 0 && errno == EINTR);
      if (got > 0) started = false;
    }
    WaitForChild(child);
  }
  if (exec_failed[0] >= 0) ::close(exec_failed[0]);
  if (hand_back[0] >= 0) {
    std::deque<Key> left;
    AppendKeysOfBytes(ReadAllWaiting(hand_back[0]), left);
    waiting_.insert(waiting_.begin(), left.begin(), left.end());
    ::close(hand_back[0]);
  }

  g_child_running = 0;
  ::sigaction(SIGINT, &old_interrupt, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  ::sigaction(SIGTSTP, &old_suspend, nullptr);
  // Whatever the child left (its screen, its modes, a hidden cursor, or
  // nothing restored at all when it was killed), our screen comes back whole
  // at the next poll.
  reset_prog_mode();
  ForgetCursorState();
  RedrawEverything();
  ServiceSignals();
  return started ? ProgramStart::kRan : ProgramStart::kNotFound;
}

// Waits for the child's end. An end signal for us ends the child first; we
// follow once it has, and a child that does not end in time is killed.
void TerminalBackend::WaitForChild(pid_t child) {
  bool passed_on = false;
  Clock::time_point kill_at{};
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, passed_on ? WNOHANG : 0);
    if (ended == child || (ended < 0 && errno != EINTR)) return;
    if (g_pending_end != 0 && !passed_on) {
      ::kill(child, g_pending_end);
      passed_on = true;
      kill_at = Clock::now() + std::chrono::milliseconds(kChildEndMilliseconds);
    }
    if (passed_on) {
      if (Clock::now() >= kill_at) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return;
      }
      pollfd wake{g_wake_pipe[0], POLLIN, 0};
      if (::poll(&wake, 1, 10) > 0) DrainWakePipe();
    }
  }
}

void TerminalBackend::LeaveOnScreen(const TextScreen& screen, int first_row, int last_row) {
  left_on_screen_.clear();
  if (nested_) return;
  for (int row = first_row; row <= last_row; ++row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
    left_on_screen_ += Cp437ToUtf8(text) + "\n";
  }
}

std::filesystem::path TerminalBackend::ProgramDirectory() const {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : self.parent_path();
}

std::string TerminalBackend::DateText() {
  const char* forced = std::getenv(kDateVariable);
  if (forced != nullptr && IsDateText(forced)) return forced;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

}  // namespace platform
