#pragma once
// The emulated PC on a real terminal: the screen through ncursesw (only what
// changed is sent), the keyboard translated into the PC's keys, the clock,
// the speaker (ALSA), the printer (CUPS) and sub-programs that take over the
// terminal while they run.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/terminal/alsa_speaker.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/print_spooler.h"

#include <sys/types.h>

struct screen;  // curses' SCREEN

namespace platform {

// The executable of the name beside the running program, found without
// regard to letter case; empty when there is none.
std::filesystem::path FindProgramBeside(const std::filesystem::path& directory, std::string_view name);

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal. A program started by another one of the system
  // (CLARIVON_NESTED=1) shares its alternate screen and never leaves it, so
  // the shell's screen does not show in between, and it takes over the keys
  // typed ahead and hands back the ones it leaves.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  Key PollKey(const TextScreen& screen) override;
  void Pause(const TextScreen& screen, double seconds) override;
  void Tone(const TextScreen& screen, int hertz, double ticks) override;
  void Wait(const TextScreen& screen, double seconds) override;
  void Show(const TextScreen& screen) override;
  void BeginPrintCopy() override;
  void EndPrintCopy(const TextScreen& screen, std::string_view bytes) override;
  // Runs the executable found beside this one.
  ProgramStart RunProgram(std::string_view name, const std::string& tail, const TextScreen& screen,
                          Disk& disk) override;
  // CLARIVON_DATE (MM-DD-YYYY), when set, stands for today.
  std::string DateText() override;
  // Unless nested: a nested program's terminal screen is its caller's.
  void LeaveOnScreen(const TextScreen& screen, int first_row, int last_row) override;

 private:
  enum class ColourDepth { kNone, kEight, kSixteen };
  struct CellLook;

  void TakeOverFromStarter();
  void HandBackTypeahead();
  void SetUpCurses();
  void KeepAlternateScreen();
  void PrepareEmergencyRestore();

  void Present(const TextScreen& screen);
  void DrawCell(int row, int column, Cell cell);
  CellLook LookOf(std::uint8_t attribute);
  short PairFor(int foreground, int background);
  void ShowTooSmallMessage();
  void SetCursor(bool visible);
  void ForgetCursorState();
  void UpdateSize();
  void RedrawEverything();

  // Waits up to the milliseconds for input or a signal, then takes in
  // whatever input is waiting.
  void WaitAndRead(int milliseconds);
  // Shows the screen, runs meanwhile, and reads keys into the queue until
  // the seconds have passed.
  void LetTimePass(const TextScreen& screen, double seconds, const std::function<void()>& meanwhile);
  // Moves all input that curses holds into the queue; returns how many
  // items it read.
  std::size_t ReadInput();
  void ServiceSignals();
  void Suspend();
  [[noreturn]] void EndAfterSignal(int signal_number);
  void ReleaseTerminal();
  void WaitForChild(pid_t child);
  std::filesystem::path ProgramDirectory() const;

  ::screen* screen_ = nullptr;
  bool nested_ = false;
  bool have_starter_shell_modes_ = false;
  int hand_back_fd_ = -1;  // where the keys left at the end go; -1 for none
  std::string enter_alternate_;  // the terminal's own smcup and rmcup, kept
  std::string leave_alternate_;  // for a nested program's suspend

  ColourDepth depth_ = ColourDepth::kNone;
  std::array<short, 16 * 8> pairs_{};  // curses pair per PC colour pair; 0 = not yet made
  short next_pair_ = 1;

  // What the terminal shows, so that only changed cells are sent.
  std::array<Cell, kScreenRows * kScreenColumns> shown_{};
  bool shown_valid_ = false;
  const TextScreen* shown_screen_ = nullptr;
  std::uint64_t shown_revision_ = 0;
  int shown_cursor_row_ = 0;
  int shown_cursor_column_ = 0;
  int cursor_state_ = -1;  // as last told to curses
  bool resized_ = false;
  bool too_small_ = false;
  bool message_shown_ = false;
  // The screen of the last poll or pause: a tone shows it too, since the
  // score gauge draws between tones without polling.
  const TextScreen* last_screen_ = nullptr;
  std::chrono::steady_clock::time_point last_frame_{};

  std::string left_on_screen_;  // UTF-8 lines, written after the restore

  std::deque<Key> waiting_;
  std::vector<InputEvent> burst_;

  AlsaSpeaker speaker_;
  PrintSpooler spooler_;
};

}  // namespace platform
