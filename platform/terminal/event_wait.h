#pragma once
// The one wait of a program on the terminal. Whatever it waits for (a key,
// the end of a pause, a sub-program's end, a printer that takes bytes
// again), it sleeps in one poll on its sources and the signals' wake-up
// pipe until one of them is ready or its time is up: a waiting program uses
// no CPU, and a signal ends every sleep at once.

#include <poll.h>

#include <chrono>
#include <functional>
#include <span>

namespace platform {

class TerminalSignals;

class EventWait {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::time_point kNever = Clock::time_point::max();

  // What the step of a wait says after each turn.
  struct Step {
    bool over = false;                   // the wait has what it waited for
    Clock::time_point wake_by = kNever;  // the next sleep ends by then at the latest
  };

  // Without the signals: a sleep ends at its sources and its time alone
  // (the short waits within reading a key).
  EventWait() = default;
  // A signal ends every sleep; the signals themselves are acted on by the
  // step, which knows what they mean there.
  explicit EventWait(TerminalSignals& signals) : signals_(&signals) {}

  // One sleep, until a source is ready (its revents say how), a signal
  // arrives or the time has come. A source whose descriptor is negative is
  // left out.
  void Sleep(std::span<pollfd> sources, Clock::time_point until) const;

  // Runs the step, then, until the step says the wait is over or the
  // deadline has passed, sleeps and runs it again. Each source's revents
  // tell the step what ended the sleep (nothing at the first turn, nor when
  // the time ended it).
  void Until(std::span<pollfd> sources, Clock::time_point deadline, const std::function<Step()>& step) const;

 private:
  TerminalSignals* signals_ = nullptr;
};

}  // namespace platform
