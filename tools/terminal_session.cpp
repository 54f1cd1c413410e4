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
#include <unordered_map>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Code page 437 as the terminal shows it: 1-31 and 127 as the PC's glyphs,
// 0 as a blank, 255 as a no-break space.
constexpr std::array<std::uint16_t, 256> kCp437Unicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

const std::unordered_map<std::uint32_t, std::uint8_t>& ReverseTable() {
  static const std::unordered_map<std::uint32_t, std::uint8_t> table = [] {
    std::unordered_map<std::uint32_t, std::uint8_t> t;
    for (int code = 255; code >= 1; --code) t[kCp437Unicode[static_cast<std::size_t>(code)]] = static_cast<std::uint8_t>(code);
    t[0x0020] = 0x20;
    // Glyphs that other tables give for the same PC characters.
    t.emplace(0x03B2, 0xE1);  // beta for sharp s
    t.emplace(0x2208, 0xEE);  // element of, for epsilon
    t.emplace(0x03D5, 0xED);  // phi symbol
    t.emplace(0x2205, 0xED);  // empty set
    return t;
  }();
  return table;
}

// Terminal colour order (black red green yellow blue magenta cyan white)
// to the PC's (black blue green cyan red magenta brown grey).
constexpr std::array<int, 8> kPcFromTerminal = {0, 4, 2, 6, 1, 5, 3, 7};

// A colour the program set, as a PC colour number (-1 when it is none of
// the 16).
int PcColour(VTerm* vt, VTermColor colour) {
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int index = colour.indexed.idx;
    return index < 16 ? kPcFromTerminal[static_cast<std::size_t>(index & 7)] + (index & 8) : -1;
  }
  VTermState* state = vterm_obtain_state(vt);
  for (int index = 0; index < 16; ++index) {
    VTermColor entry;
    vterm_state_get_palette_color(state, index, &entry);
    vterm_state_convert_color_to_rgb(state, &entry);
    if (entry.rgb.red == colour.rgb.red && entry.rgb.green == colour.rgb.green && entry.rgb.blue == colour.rgb.blue)
      return kPcFromTerminal[static_cast<std::size_t>(index & 7)] + (index & 8);
  }
  return -1;
}

std::vector<std::string> ChildEnvironment(const Launch& launch) {
  static const char* const kRemoved[] = {"CLARIVON_", "CUPS_SERVER=", "PRINTER=", "LPDEST=", "LINES=",
                                         "COLUMNS=", "LC_", "LANG=", "LANGUAGE=", "TERM=", "TERMINFO"};
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    bool removed = false;
    for (const char* prefix : kRemoved) removed = removed || text.rfind(prefix, 0) == 0;
    if (!removed) env.push_back(text);
  }
  env.push_back("TERM=xterm-256color");
  env.push_back("LANG=C.UTF-8");
  for (const auto& [name, value] : launch.environment) {
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
    env.push_back(name + "=" + value);
  }
  return env;
}

VTermKey VTermKeyFor(TermKey key) {
  switch (key) {
    case TermKey::kEnter: return VTERM_KEY_ENTER;
    case TermKey::kEscape: return VTERM_KEY_ESCAPE;
    case TermKey::kTab: return VTERM_KEY_TAB;
    case TermKey::kBackspace: return VTERM_KEY_BACKSPACE;
    case TermKey::kUp: return VTERM_KEY_UP;
    case TermKey::kDown: return VTERM_KEY_DOWN;
    case TermKey::kLeft: return VTERM_KEY_LEFT;
    case TermKey::kRight: return VTERM_KEY_RIGHT;
    case TermKey::kHome: return VTERM_KEY_HOME;
    case TermKey::kEnd: return VTERM_KEY_END;
    case TermKey::kPgUp: return VTERM_KEY_PAGEUP;
    case TermKey::kPgDn: return VTERM_KEY_PAGEDOWN;
    case TermKey::kIns: return VTERM_KEY_INS;
    case TermKey::kDel: return VTERM_KEY_DEL;
    default: break;
  }
  return static_cast<VTermKey>(VTERM_KEY_FUNCTION(static_cast<int>(key) - static_cast<int>(TermKey::kF1) + 1));
}

}  // namespace

std::uint8_t Cp437FromUnicode(std::uint32_t code_point) {
  const auto& table = ReverseTable();
  const auto found = table.find(code_point);
  return found == table.end() ? static_cast<std::uint8_t>('?') : found->second;
}

struct SessionCallbacks {
  // What the terminal answers (key presses, replies to queries) goes to
  // the program.
  static void WriteToProgram(const char* bytes, std::size_t length, void* user) {
    auto* session = static_cast<TerminalSession*>(user);
    while (length > 0) {
      const ssize_t written = ::write(session->master_, bytes, length);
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
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, SessionCallbacks::SetTermProp, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

TerminalSession::TerminalSession(const Launch& launch) {
  std::vector<std::string> args{launch.program.filename().string()};
  args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> env = ChildEnvironment(launch);
  std::vector<char*> arg_pointers, env_pointers;
  for (std::string& a : args) arg_pointers.push_back(a.data());
  arg_pointers.push_back(nullptr);
  for (std::string& e : env) env_pointers.push_back(e.data());
  env_pointers.push_back(nullptr);
  const std::string program = launch.program.string();
  const std::string directory = launch.working_directory.string();

  rows_ = launch.rows;
  columns_ = launch.columns;
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, SessionCallbacks::WriteToProgram, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    vterm_free(vt_);
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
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
  if (!exit_.ended && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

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
    bytes_received_ += static_cast<std::uint64_t>(n);
    vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
  }
  vterm_screen_flush_damage(screen_);
  CheckExited();
  if (!got && exit_.ended) ::poll(nullptr, 0, wait_ms);  // a hung-up pty polls ready at once
  return got;
}

void TerminalSession::CheckExited() {
  if (exit_.ended) return;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return;
  exit_.ended = true;
  if (WIFEXITED(status)) exit_.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit_.signal = WTERMSIG(status);
}

void TerminalSession::Pump(double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    ReadOutput(static_cast<int>(std::max<long long>(1, std::min<long long>(left, 20))));
  }
}

bool TerminalSession::WaitUntil(const std::function<bool()>& condition, double timeout_seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_seconds));
  ReadOutput(0);
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    ReadOutput(10);
  }
  return true;
}

bool TerminalSession::WaitForText(int row, int column, std::string_view text, double timeout_seconds) {
  return WaitUntil([&] { return Text(row, column, static_cast<int>(text.size())) == text; }, timeout_seconds);
}

void TerminalSession::WaitForQuiet(double quiet_seconds, double timeout_seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_seconds));
  const auto quiet = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(quiet_seconds));
  auto last = Clock::now();
  while (Clock::now() - last < quiet && Clock::now() < deadline)
    if (ReadOutput(5)) last = Clock::now();
}

std::string TerminalSession::Text(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length && c <= columns_; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c - 1}, &cell);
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
  int foreground = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? 7 : PcColour(vt_, cell.fg);
  int background = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 0 : PcColour(vt_, cell.bg);
  if (cell.attrs.reverse) std::swap(foreground, background);
  // An 8-colour terminal shows the bright foregrounds in bold.
  if (cell.attrs.bold && foreground >= 0 && foreground < 8) foreground += 8;
  if (cell.attrs.blink && foreground >= 0) foreground += 16;
  return {foreground, background};
}

std::string TerminalSession::ColourRow(int row) const {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string grid;
  for (int column = 1; column <= columns_; ++column) {
    const Colours colours = ColoursAt(row, column);
    grid += colours.foreground >= 0 && colours.foreground < 32 ? kDigits[colours.foreground] : '?';
    grid += colours.background >= 0 && colours.background < 16 ? kDigits[colours.background] : '?';
  }
  return grid;
}

void TerminalSession::Press(TermKey key) { vterm_keyboard_key(vt_, VTermKeyFor(key), VTERM_MOD_NONE); }

void TerminalSession::Type(std::string_view text) {
  for (char c : text) vterm_keyboard_unichar(vt_, static_cast<unsigned char>(c), VTERM_MOD_NONE);
}

void TerminalSession::PressCtrl(char letter) {
  vterm_keyboard_unichar(vt_, static_cast<unsigned char>(letter), VTERM_MOD_CTRL);
}

void TerminalSession::SendRaw(std::string_view bytes) { SessionCallbacks::WriteToProgram(bytes.data(), bytes.size(), this); }

void TerminalSession::Resize(int rows, int columns) {
  // What the program sent for the old size is read at the old size.
  ReadOutput(0);
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

ExitResult TerminalSession::WaitForExit(double timeout_seconds) {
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
  if (::tcgetattr(master_, &modes) != 0) return false;
  const bool input = (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG) &&
                     (modes.c_iflag & ICRNL);
  const bool output = (modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR);
  return input && output;
}

}  // namespace e2e
