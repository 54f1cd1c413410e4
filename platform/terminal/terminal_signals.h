#pragma once
// The signals of a program on the terminal. The handlers only record what
// came and end the sleep of the one wait (EventWait) through a pipe; what
// the wait runs acts on it, where curses is not in the middle of sending
// anything. For the cases where
// the program cannot get to its own restore (a second end signal before the
// first was acted on, a crash), the handlers themselves put the shell's
// terminal modes back and write the restore bytes, then end the program.

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace platform {

class TerminalSignals {
 public:
  TerminalSignals() = default;
  ~TerminalSignals() { Remove(); }
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Catches Ctrl-C, SIGTERM, SIGHUP and SIGQUIT (the end signals), Ctrl-Z,
  // window size changes and crashes. Signals that were ignored when the
  // program started stay ignored; a crash handler already in place (a
  // sanitizer's) stays too. Installed before curses starts, so that curses
  // keeps its own handlers out of the way. One set at a time per process.
  void Install();
  // The default actions again, and no emergency restore.
  void Remove();

  // What a crash or a second end signal writes to the terminal, and the
  // modes it gives the terminal back (none: the modes stay).
  void SetEmergencyRestore(std::string_view bytes, const termios* shell_modes);

  // Readable from the moment a signal arrives until DrainWake.
  int WakeFd() const;
  void DrainWake();

  // The end signal that arrived (0 for none); it stays pending.
  int PendingEnd() const;
  // Whether Ctrl-Z (a window size change) arrived since the last call.
  bool TakeSuspend();
  bool TakeResize();
  // Ctrl-Z's own action: the program stops; it returns once resumed, with
  // the handler in place again and no Ctrl-Z pending. Where Ctrl-Z is
  // ignored it returns at once.
  void StopUntilResumed();

 private:
  bool installed_ = false;
};

// While a program started by this one runs: Ctrl-C and Ctrl-\ are for it
// alone, a second end signal does not end us before it has ended, and its
// stops and its end wake the wait (SIGCHLD on the wake-up pipe). Ctrl-Z is
// recorded as ever: the wait hands it to the child, which restores the
// terminal, and stops us once the child has stopped.
class ChildSignals {
 public:
  ChildSignals();
  ~ChildSignals();
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;

  // In the forked child before its exec: what was ignored only for the
  // wait must not stay ignored in the child.
  void RestoreInChild() const;

 private:
  struct sigaction old_interrupt_ {};
  struct sigaction old_quit_ {};
  struct sigaction old_child_ {};
};

}  // namespace platform
