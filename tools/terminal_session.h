#pragma once
// A program of the system running in a pseudo-terminal (80x25 unless the
// launch asks for another size), its output read into a terminal emulator
// (libvterm), so that its screen can be read back cell by cell as CP437
// bytes and PC colour numbers. The end-to-end tests and the benchmark drive
// the real programs through it.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr double kDefaultTimeout = 5;

struct Launch {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::filesystem::path working_directory;
  // Set in the program's environment on top of ours, from which the
  // system's own settings (CLARIVON_*, printer and locale variables) are
  // removed first.
  std::vector<std::pair<std::string, std::string>> environment;
  // The terminal's size at the start.
  int rows = kRows;
  int columns = kColumns;
  // Keep every byte the program sends, for a test that must see a screen
  // that is replaced before it could be read.
  bool keep_output = false;
  // The terminal's character set is ISO-8859-1 rather than UTF-8: every
  // byte the program sends is one character; its line-drawing set is still
  // there (ESC ( 0 ... ESC ( B). Type such a terminal's own characters with
  // SendRaw.
  bool latin1 = false;
};

enum class TermKey {
  kEnter,
  kEscape,
  kTab,
  kBackspace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10
};

struct Colours {
  int foreground;  // 0-15, +16 blinking
  int background;  // 0-7
  friend bool operator==(const Colours&, const Colours&) = default;
};

// How the program ended: exited with a status, or killed by a signal.
struct ExitResult {
  bool ended = false;
  int status = -1;  // exit status, or -1
  int signal = 0;   // terminating signal, or 0
};

class TerminalSession {
 public:
  explicit TerminalSession(const Launch& launch);
  ~TerminalSession();  // kills the program if it still runs
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  pid_t Pid() const { return pid_; }

  // Reads the program's output for the seconds.
  void Pump(double seconds);
  // Reads output until the condition holds or the timeout passes; true
  // when it holds.
  bool WaitUntil(const std::function<bool()>& condition, double timeout_seconds = kDefaultTimeout);
  // Until the CP437 text stands at the row and column (1-based).
  bool WaitForText(int row, int column, std::string_view text, double timeout_seconds = kDefaultTimeout);
  // Until the output has been quiet for the seconds.
  void WaitForQuiet(double quiet_seconds = 0.1, double timeout_seconds = kDefaultTimeout);

  // The screen read back: CP437 bytes and PC colours.
  std::string Text(int row, int column, int length) const;
  std::string RowText(int row) const { return Text(row, 1, columns_); }
  std::vector<std::string> ScreenText() const;
  Colours ColoursAt(int row, int column) const;
  // A row's colours as one hexadecimal digit pair per cell ("47" is 4 on
  // 7; blinking foregrounds 16-31 show as g-v), for whole-screen grids.
  std::string ColourRow(int row) const;
  bool CursorVisible() const { return cursor_visible_; }
  // Where the cursor stands (1-based), shown or not.
  std::pair<int, int> CursorPosition() const;
  bool AlternateScreen() const { return alternate_screen_; }
  // Everything the program has sent to the terminal so far.
  std::uint64_t BytesReceived() const { return bytes_received_; }
  // Those bytes themselves, when the launch asked to keep them.
  const std::string& Output() const { return output_; }

  // Keys as the terminal sends them in its current keypad mode.
  void Press(TermKey key);
  void Type(std::string_view text);  // plain characters
  void PressCtrl(char letter);       // Ctrl-C and the like
  void SendRaw(std::string_view bytes);
  // What the terminal would send for the key now, without sending it: its
  // keypad mode shows in it (ESC O A for Up in keypad-transmit mode, ESC [ A
  // in the normal one).
  std::string KeyBytes(TermKey key);
  // The window changes size, as when the user drags it: the program is told
  // by SIGWINCH.
  void Resize(int rows, int columns);

  // Reads output until the program ends (or the timeout passes).
  ExitResult WaitForExit(double timeout_seconds = kDefaultTimeout);
  // The line settings a shell expects: canonical input, echo, signals,
  // output processing. Only meaningful after the program has ended.
  bool TerminalModesSane() const;

 private:
  bool ReadOutput(int wait_ms);  // true when something arrived
  void CheckExited();
  friend struct SessionCallbacks;

  pid_t pid_ = -1;
  int master_ = -1;
  int rows_ = kRows;
  int columns_ = kColumns;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  ExitResult exit_;
  bool cursor_visible_ = true;
  bool alternate_screen_ = false;
  std::uint64_t bytes_received_ = 0;
  std::string* captured_keys_ = nullptr;  // while KeyBytes asks the terminal
  bool keep_output_ = false;
  bool latin1_ = false;
  std::string output_;
};

// The PC code for a character the terminal shows ('?' when none has it).
std::uint8_t Cp437FromUnicode(std::uint32_t code_point);

}  // namespace e2e
