#pragma once
// The emulated PC on a real terminal: the screen (TerminalDisplay), the
// keyboard (TerminalInput), the signals (TerminalSignals), sub-programs that
// take over the terminal while they run (RunChildProgram), the clock, the
// speaker (ALSA) and the printer (CUPS).

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/terminal/alsa_speaker.h"
#include "platform/terminal/event_wait.h"
#include "platform/terminal/print_spooler.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_signals.h"

namespace platform {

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

  // Blocks in the terminal's input while the screen is the one of the last
  // poll: a program that is only waiting for a key costs nothing.
  Key PollKey(const TextScreen& screen) override;
  void Pause(const TextScreen& screen, double seconds) override;
  void Tone(const TextScreen& screen, int hertz, double ticks) override;
  void Wait(const TextScreen& screen, double seconds) override;
  void Show(const TextScreen& screen) override;
  void BeginPrintCopy() override;
  // A printer that keeps the copy waiting still answers an end signal, a
  // resize and Ctrl-Z.
  void EndPrintCopy(const TextScreen& screen, std::string_view bytes, const std::string& title) override;
  // Runs the executable found beside this one.
  ProgramStart RunProgram(std::string_view name, const std::string& tail, const TextScreen& screen,
                          Disk& disk) override;
  // CLARIVON_DATE (MM-DD-YYYY), when set, stands for today.
  std::string DateText() override;
  // Unless nested: a nested program's terminal screen is its caller's.
  void LeaveOnScreen(const TextScreen& screen, int first_row, int last_row) override;

 private:
  // What a poll saw, to tell a program that only waits from one that
  // changes its screen between polls (an animation must not freeze).
  struct PollView {
    const TextScreen* screen = nullptr;
    std::uint64_t revision = 0;
    bool cursor_visible = false;
    int cursor_row = 0;
    int cursor_column = 0;
    static PollView Of(const TextScreen& screen);
    friend bool operator==(const PollView&, const PollView&) = default;
  };

  // The one wait of every poll, pause and tone: the signals acted on, the
  // screen shown and the keys read into the queue, until the rule says the
  // wait is over or the deadline has passed; in between it sleeps on the
  // terminal and the signals.
  void WaitUntil(const TextScreen& screen, EventWait::Clock::time_point deadline, const std::function<bool()>& over);
  // Shows the screen, runs meanwhile, and reads keys into the queue until
  // the seconds have passed.
  void LetTimePass(const TextScreen& screen, double seconds, const std::function<void()>& meanwhile);
  // Moves all input that curses holds into the queue; returns how many
  // items it read. With whole keys, a key sequence that has begun is waited
  // for to its end: the queue goes on to another program.
  std::size_t ReadInput(bool whole_keys = false);
  void ServiceSignals();
  void Suspend();
  [[noreturn]] void EndAfterSignal(int signal_number);
  // A nested program whose starter has gone (killed): nobody takes the
  // terminal over from it.
  bool StarterGone() const;
  // The terminal to the starter as it is, or, when there is none, to the
  // shell as the shell had it.
  void GiveTerminalBack();

  bool nested_ = false;
  pid_t starter_ = 0;                   // a nested program's starter
  std::optional<termios> shell_modes_;  // the shell's, for the emergency restore and a sub-program
  bool starter_shell_modes_ = false;    // shell_modes_ came from the starter
  int hand_back_fd_ = -1;               // where the keys left at the end go; -1 for none

  TerminalSignals signals_;
  EventWait wait_{signals_};
  TerminalDisplay display_;
  TerminalInput input_;
  // The screen of the last poll or pause: a tone shows it too, since the
  // score gauge draws between tones without polling.
  const TextScreen* last_screen_ = nullptr;
  PollView last_poll_;
  // The last Show that went out; reset by each poll and pause, so that
  // only the Shows of one run of work are held to a frame.
  std::chrono::steady_clock::time_point last_frame_{};

  std::string left_on_screen_;  // UTF-8 lines, written after the restore

  std::deque<Key> waiting_;

  AlsaSpeaker speaker_;
  PrintSpooler spooler_;
};

}  // namespace platform
