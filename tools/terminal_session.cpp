/*
 * Runs a program on a pseudo-terminal and feeds what it prints to a libvterm emulator, whose
 * screen is then read back as CP437 bytes and PC colours. ReadOutput is the one place where
 * program output enters, and the waiting methods are loops around it; no thread works in the
 * background, so the screen, the cursor state and the exit result stand still between calls. In
 * the other direction, key presses and the emulator's replies to queries reach the program through
 * WriteToProgram. Callers therefore wait or pump first and then look at the screen.
 */
#include "tools/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "platform/cp437_unicode.h"

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Glyphs that other tables give for the same PC characters, besides the
// PC's own.
constexpr std::array<std::pair<std::uint32_t, std::uint8_t>, 5> kOtherGlyphs{{
    {0x03B2, 0xE1},  // beta for sharp s
    {0x2208, 0xEE},  // element of, for epsilon
    {0x03D5, 0xED},  // phi symbol
    {0x2205, 0xED},  // empty set
    {0x25C6, 0xFE},  // the line-drawing set's diamond, which stands in for the small square
}};

// Latin-1 bytes as the UTF-8 that the emulator is set to read.
std::string Latin1ToUtf8(const char* bytes, std::size_t length) {
  std::string utf8;
  // Bytes below 0x80 pass unchanged, so escape sequences survive. The others become two bytes:
  // 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      utf8 += static_cast<char>(byte);
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

// Terminal colour order (black red green yellow blue magenta cyan white)
// to the PC's (black blue green cyan red magenta brown grey).
constexpr std::array<int, 8> kPcFromTerminal = {0, 4, 2, 6, 1, 5, 3, 7};

// A colour the program set, as a PC colour number (-1 when it is none of
// the 16).
int PcColour(VTerm* vt, VTermColor colour) {
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int index = colour.indexed.idx;
    // The low three bits pick the hue and bit 3 marks the bright half, which both orders share:
    // index 9, bright red, gives 4 + 8 = 12. Indexes from 16 up have no PC number.
    return index < 16 ? kPcFromTerminal[static_cast<std::size_t>(index & 7)] + (index & 8) : -1;
  }
  VTermState* state = vterm_obtain_state(vt);
  // A direct RGB colour counts only when it equals a palette entry exactly; the lowest matching
  // index wins.
  for (int index = 0; index < 16; ++index) {
    VTermColor entry;
    vterm_state_get_palette_color(state, index, &entry);
    vterm_state_convert_color_to_rgb(state, &entry);
    if (entry.rgb.red == colour.rgb.red && entry.rgb.green == colour.rgb.green && entry.rgb.blue == colour.rgb.blue)
      return kPcFromTerminal[static_cast<std::size_t>(index & 7)] + (index & 8);
  }
  return -1;
}

// Builds the child's whole environment as NAME=value strings: the inherited entries less the
// removed ones, then fixed terminal and locale values, then the launch's own, which come last so
// that they can override even TERM and LANG.
std::vector<std::string> ChildEnvironment(const Launch& launch) {
  static const char* const kRemoved[] = {"CLARIVON_", "CUPS_SERVER=", "PRINTER=",  "LPDEST=", "LINES=",  "COLUMNS=",
                                         "LC_",       "LANG=",        "LANGUAGE=", "TERM=",   "TERMINFO"};
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    bool removed = false;
    // Matches at the start of the entry. A prefix without "=" removes a whole family of names, so
    // "LC_" takes LC_ALL and LC_CTYPE alike.
    for (const char* prefix : kRemoved) removed = removed || text.rfind(prefix, 0) == 0;
    if (!removed) env.push_back(text);
  }
  env.push_back("TERM=xterm-256color");
  env.push_back("LANG=C.UTF-8");
  for (const auto& [name, value] : launch.environment) {
    const std::string prefix = name + "=";
    // Drops an earlier entry of the same name, so each name from the launch appears once and the
    // last of several duplicates wins.
    std::erase_if(env, [&prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    env.push_back(prefix + value);
  }
  return env;
}

VTermKey VTermKeyFor(TermKey key) {
  switch (key) {
    case TermKey::kEnter:
      return VTERM_KEY_ENTER;
    case TermKey::kEscape:
      return VTERM_KEY_ESCAPE;
    case TermKey::kTab:
      return VTERM_KEY_TAB;
    case TermKey::kBackspace:
      return VTERM_KEY_BACKSPACE;
    case TermKey::kUp:
      return VTERM_KEY_UP;
    case TermKey::kDown:
      return VTERM_KEY_DOWN;
    case TermKey::kLeft:
      return VTERM_KEY_LEFT;
    case TermKey::kRight:
      return VTERM_KEY_RIGHT;
    case TermKey::kHome:
      return VTERM_KEY_HOME;
    case TermKey::kEnd:
      return VTERM_KEY_END;
    case TermKey::kPgUp:
      return VTERM_KEY_PAGEUP;
    case TermKey::kPgDn:
      return VTERM_KEY_PAGEDOWN;
    case TermKey::kIns:
      return VTERM_KEY_INS;
    case TermKey::kDel:
      return VTERM_KEY_DEL;
    default:
      break;
  }
  // The function keys are what the switch leaves over. Their numbers come from the distance to kF1
  // (kF1 gives 1, kF10 gives 10), so kF1 to kF10 must stay consecutive, and a new key of another
  // kind needs its own case above.
  return static_cast<VTermKey>(VTERM_KEY_FUNCTION(static_cast<int>(key) - static_cast<int>(TermKey::kF1) + 1));
}

}  // namespace

// The platform's table is asked first, and kOtherGlyphs only for what it lacks. A '?' in the
// result can be a real question mark or a character without a PC code.
std::uint8_t Cp437FromUnicode(std::uint32_t code_point) {
  if (const auto code = platform::UnicodeToCp437(static_cast<char32_t>(code_point))) return *code;
  for (const auto& [glyph, code] : kOtherGlyphs)
    if (glyph == code_point) return code;
  return static_cast<std::uint8_t>('?');
}

// Plain functions that libvterm can call, with the session passed back as the user pointer. A
// friend of TerminalSession, so that they reach its private state.
struct SessionCallbacks {
  // What the terminal answers (key presses, replies to queries) goes to
  // the program.
  static void WriteToProgram(const char* bytes, std::size_t length, void* user) {
    auto* session = static_cast<TerminalSession*>(user);
    // While KeyBytes has set this pointer, the bytes are collected there and nothing reaches the
    // program.
    if (session->captured_keys_ != nullptr) {
      session->captured_keys_->append(bytes, length);
      return;
    }
    while (length > 0) {
      const ssize_t written = ::write(session->master_, bytes, length);
      // The master is non-blocking, so a full input queue shows as EAGAIN: sleep a millisecond and
      // try the rest again. Any other error, as when the program has gone, drops what is left.
      if (written < 0 && (errno == EINTR || errno == EAGAIN)) {
        ::poll(nullptr, 0, 1);
        continue;
      }
      if (written <= 0) return;
      bytes += written;
      length -= static_cast<std::size_t>(written);
    }
  }
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<TerminalSession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) session->cursor_visible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) session->alternate_screen_ = value->boolean != 0;
    return 1;
  }
};

namespace {
// The entries go by position: SetTermProp must stay in the fourth place, the one for terminal
// property changes.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, SessionCallbacks::SetTermProp, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

TerminalSession::TerminalSession(const Launch& launch) {
  std::vector<std::string> args{launch.program.filename().string()};
  args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> env = ChildEnvironment(launch);
  // These pointers lead into the strings of args and env, which must not change from here to
  // execve. All of it is built before the fork, so the child has only system calls left to make.
  std::vector<char*> arg_pointers, env_pointers;
  for (std::string& a : args) arg_pointers.push_back(a.data());
  arg_pointers.push_back(nullptr);
  for (std::string& e : env) env_pointers.push_back(e.data());
  env_pointers.push_back(nullptr);
  const std::string program = launch.program.string();
  const std::string directory = launch.working_directory.string();

  rows_ = launch.rows;
  columns_ = launch.columns;
  keep_output_ = launch.keep_output;
  latin1_ = launch.latin1;
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, SessionCallbacks::WriteToProgram, this);
  screen_ = vterm_obtain_screen(vt_);
  // Set before the reset below, so that the properties the reset announces already reach the
  // session.
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // Without this the emulator has no second buffer to switch to, and a program's change to the
  // alternate screen would not be reported.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    // The destructor does not run for a constructor that throws, so the emulator is freed here.
    vterm_free(vt_);
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
    // The directory changes before execve, so a relative program path is resolved from the working
    // directory. Failures in the child show up as exit status 126 (no directory) or 127 (program
    // not started).
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(program.c_str(), arg_pointers.data(), env_pointers.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
}

TerminalSession::~TerminalSession() {
  // Once the end has been recorded the child is already reaped and its pid may belong to another
  // process, so it must not be signalled again. Otherwise the kill is followed by a blocking wait,
  // which leaves no zombie.
  if (!exit_.ended && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

// Waits up to wait_ms for output, then takes everything that is ready and passes it to the
// emulator. Each path also checks for the program's end, which is how exit_ gets set during any
// wait.
bool TerminalSession::ReadOutput(int wait_ms) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, wait_ms) <= 0) {
    CheckExited();
    return false;
  }
  bool got = false;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN, or EIO once the program and its children have gone
    got = true;
    // Counts the bytes as the program sent them, before a Latin-1 conversion makes them longer.
    bytes_received_ += static_cast<std::uint64_t>(n);
    if (keep_output_) output_.append(buffer, static_cast<std::size_t>(n));
    if (latin1_) {
      const std::string utf8 = Latin1ToUtf8(buffer, static_cast<std::size_t>(n));
      vterm_input_write(vt_, utf8.data(), utf8.size());
    } else {
      vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
    }
  }
  vterm_screen_flush_damage(screen_);
  CheckExited();
  if (!got && exit_.ended) ::poll(nullptr, 0, wait_ms);  // a hung-up pty polls ready at once
  return got;
}

void TerminalSession::CheckExited() {
  if (exit_.ended) return;
  int status = 0;
  // WNOHANG makes this return 0 while the program runs. A success reaps the child, which can
  // happen only once, hence the check of ended above.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return;
  exit_.ended = true;
  if (WIFEXITED(status)) exit_.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit_.signal = WTERMSIG(status);
}

void TerminalSession::Pump(double seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Slices of at most 20 ms: 0.05 seconds is read in waits of about 20, 20 and 10. The lower
    // bound of 1 matters because a negative wait would make poll block without limit and 0 would
    // spin through the last fraction of a millisecond.
    ReadOutput(static_cast<int>(std::max<long long>(1, std::min<long long>(left, 20))));
  }
}

bool TerminalSession::WaitUntil(const std::function<bool()>& condition, double timeout_seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_seconds));
  // One read comes before the first test, so even a zero timeout sees output that is already
  // waiting. The condition is tested between reads only; a screen that is drawn and replaced
  // within one read goes unnoticed.
  ReadOutput(0);
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    ReadOutput(10);
  }
  return true;
}

bool TerminalSession::WaitForText(int row, int column, std::string_view text, double timeout_seconds) {
  // Text stops at the right edge, so a text that would run past it never matches and the wait ends
  // by timeout.
  return WaitUntil([&] { return Text(row, column, static_cast<int>(text.size())) == text; }, timeout_seconds);
}

void TerminalSession::WaitForQuiet(double quiet_seconds, double timeout_seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_seconds));
  const auto quiet = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(quiet_seconds));
  auto last = Clock::now();
  // The quiet time starts at the call and again after each read that brought something. Reaching
  // the timeout looks the same to the caller as real quiet.
  while (Clock::now() - last < quiet && Clock::now() < deadline)
    if (ReadOutput(5)) last = Clock::now();
}

std::string TerminalSession::Text(int row, int column, int length) const {
  std::string text;
  // Cut off at the last column: 5 characters from column 78 of 80 give 3. Positions are 1-based
  // here and 0-based in the emulator.
  for (int c = column; c < column + length && c <= columns_; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c - 1}, &cell);
    // An untouched cell holds 0 and reads as a space. Only the first code point of a cell counts;
    // combining marks are left out.
    text += cell.chars[0] == 0 ? ' ' : static_cast<char>(Cp437FromUnicode(cell.chars[0]));
  }
  return text;
}

std::vector<std::string> TerminalSession::ScreenText() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= rows_; ++row) rows.push_back(RowText(row));
  return rows;
}

Colours TerminalSession::ColoursAt(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  // Defaults become grey on black before the swap, so reversed default text reads as 0 on 7. Bold
  // comes after the swap and brightens the colour actually shown as foreground; one that is
  // already bright stays. Bold blinking red goes 4, 12, 28.
  int foreground = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? 7 : PcColour(vt_, cell.fg);
  int background = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 0 : PcColour(vt_, cell.bg);
  if (cell.attrs.reverse) std::swap(foreground, background);
  // An 8-colour terminal shows the bright foregrounds in bold.
  if (cell.attrs.bold && foreground >= 0 && foreground < 8) foreground += 8;
  if (cell.attrs.blink && foreground >= 0) foreground += 16;
  return {foreground, background};
}

std::pair<int, int> TerminalSession::CursorPosition() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return {position.row + 1, position.col + 1};
}

std::string TerminalSession::ColourRow(int row) const {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string grid;
  for (int column = 1; column <= columns_; ++column) {
    const Colours colours = ColoursAt(row, column);
    // Each cell takes two characters, so a column's pair starts at index 2 * (column - 1).
    // Foreground 28 shows as 's', and a colour without a PC number as '?'.
    grid += colours.foreground >= 0 && colours.foreground < 32 ? kDigits[colours.foreground] : '?';
    grid += colours.background >= 0 && colours.background < 16 ? kDigits[colours.background] : '?';
  }
  return grid;
}

void TerminalSession::Press(TermKey key) { vterm_keyboard_key(vt_, VTermKeyFor(key), VTERM_MOD_NONE); }

std::string TerminalSession::KeyBytes(TermKey key) {
  // Applies pending output first, so that a keypad mode the program has just set counts, and so
  // that replies to its queries go to the program and not into the captured bytes.
  ReadOutput(0);
  std::string bytes;
  captured_keys_ = &bytes;
  Press(key);
  // The pointer leads to a local string and must be cleared before the return.
  captured_keys_ = nullptr;
  return bytes;
}

void TerminalSession::Type(std::string_view text) {
  // Each byte is taken as a code point of its own; the cast keeps those from 0x80 up from turning
  // negative. The emulator sends such characters as UTF-8, two bytes each.
  for (char c : text) vterm_keyboard_unichar(vt_, static_cast<unsigned char>(c), VTERM_MOD_NONE);
}

void TerminalSession::PressCtrl(char letter) {
  // The emulator makes the control code: 'c' goes out as 0x03, which the line turns into SIGINT
  // while ISIG is set.
  vterm_keyboard_unichar(vt_, static_cast<unsigned char>(letter), VTERM_MOD_CTRL);
}

void TerminalSession::SendRaw(std::string_view bytes) {
  // Goes past the emulator's key translation but shares its write loop, with the same retries.
  SessionCallbacks::WriteToProgram(bytes.data(), bytes.size(), this);
}

void TerminalSession::Resize(int rows, int columns) {
  // What the program sent for the old size is read at the old size.
  ReadOutput(0);
  rows_ = rows;
  columns_ = columns;
  // The emulator changes size before the program is told, so the redraw that follows SIGWINCH
  // meets a screen of the new size.
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

ExitResult TerminalSession::WaitForExit(double timeout_seconds) {
  // ReadOutput updates ended between the tests. After a timeout the program is left running and
  // the result has ended still false.
  WaitUntil([&] { return exit_.ended; }, timeout_seconds);
  if (exit_.ended) {
    // What the program wrote last (restoring the terminal) may still wait.
    while (ReadOutput(0)) {
    }
  }
  return exit_;
}

bool TerminalSession::TerminalModesSane() const {
  termios modes{};
  // Asked through the master, which gives the settings of the pair's line, so it still works when
  // the program has closed its side. A failed query counts as not sane.
  if (::tcgetattr(master_, &modes) != 0) return false;
  const bool input =
      (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG) && (modes.c_iflag & ICRNL);
  const bool output = (modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR);
  return input && output;
}

}  // namespace e2e
