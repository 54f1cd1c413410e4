#include "platform/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

using platform::ChildSignals;
using platform::TerminalSignals;

namespace {

constexpr std::string_view kRestore = "<restored>";

struct ChildEnd {
  int status = 0;       // as waitpid gives it
  std::string written;  // what it wrote to its standard output
};

// Runs the body in a process of its own, in a process group of its own (a
// stop signal is not discarded there), with its standard output on a pipe;
// the body's result is its exit status. `stopped` runs when it stops.
ChildEnd InChild(const std::function<int()>& body, const std::function<void(pid_t)>& stopped = {}) {
  int output[2];
  if (::pipe(output) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    // As a program starts: curses, started by other tests, leaves handlers.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH, SIGABRT})
      ::signal(signal_number, SIG_DFL);
    ::setpgid(0, 0);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::dup2(output[1], STDOUT_FILENO);
    ::close(output[0]);
    ::_exit(body());
  }
  ::close(output[1]);
  ChildEnd end;
  for (;;) {
    ::waitpid(child, &end.status, WUNTRACED);
    if (!WIFSTOPPED(end.status)) break;
    if (stopped) stopped(child);
  }
  char buffer[256];
  for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
    end.written.append(buffer, static_cast<std::size_t>(got));
  ::close(output[0]);
  return end;
}

bool Readable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return ::poll(&ready, 1, 0) == 1;
}

void (*HandlerOf(int signal_number))(int) {
  struct sigaction current {};
  ::sigaction(signal_number, nullptr, &current);
  return current.sa_handler;
}

}  // namespace

TEST(TerminalSignals, ACrashRestoresTheTerminalAndStillEndsByItsSignal) {
  const ChildEnd end = InChild([] {
    TerminalSignals signals;
    signals.Install();
    signals.SetEmergencyRestore(kRestore, nullptr);
    std::abort();
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status;
  EXPECT_EQ(WTERMSIG(end.status), SIGABRT);
  EXPECT_EQ(end.written, kRestore);
}

TEST(TerminalSignals, AnEndSignalWaitsForThePollAndASecondOneEndsAtOnce) {
  const ChildEnd end = InChild([] {
    TerminalSignals signals;
    signals.Install();
    signals.SetEmergencyRestore(kRestore, nullptr);
    ::raise(SIGTERM);
    if (signals.PendingEnd() != SIGTERM) return 10;
    if (!Readable(signals.WakeFd())) return 11;
    signals.DrainWake();
    if (Readable(signals.WakeFd())) return 12;
    if (signals.PendingEnd() != SIGTERM) return 13;  // it stays until acted on
    ::raise(SIGHUP);
    return 14;
  });
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 128 + SIGHUP);
  EXPECT_EQ(end.written, kRestore);
}

TEST(TerminalSignals, WhileAChildRunsASecondEndSignalWaitsAndCtrlCIsTheChilds) {
  const ChildEnd end = InChild([] {
    TerminalSignals signals;
    signals.Install();
    ::raise(SIGTERM);
    signals.DrainWake();
    {
      const ChildSignals child_running;
      if (HandlerOf(SIGINT) != SIG_IGN || HandlerOf(SIGQUIT) != SIG_IGN) return 10;
      // Ctrl-Z is recorded for the wait to hand on; a child's stop or end
      // wakes the wait.
      ::raise(SIGTSTP);
      if (!signals.TakeSuspend()) return 11;
      signals.DrainWake();
      ::raise(SIGCHLD);
      if (!Readable(signals.WakeFd())) return 14;
      ::raise(SIGHUP);
    }
    if (HandlerOf(SIGINT) == SIG_IGN || HandlerOf(SIGCHLD) != SIG_DFL) return 12;
    return signals.PendingEnd() == SIGHUP ? 0 : 13;
  });
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
}

TEST(TerminalSignals, ResizeAndCtrlZAreRecordedOnceIgnoredSignalsStayIgnored) {
  const ChildEnd end = InChild([] {
    ::signal(SIGHUP, SIG_IGN);
    TerminalSignals signals;
    signals.Install();
    if (HandlerOf(SIGHUP) != SIG_IGN) return 10;
    ::raise(SIGWINCH);
    if (!Readable(signals.WakeFd())) return 11;
    if (!signals.TakeResize() || signals.TakeResize()) return 12;
    ::raise(SIGTSTP);
    if (!signals.TakeSuspend() || signals.TakeSuspend()) return 13;
    if (signals.PendingEnd() != 0) return 14;
    signals.Remove();
    for (const int signal_number : {SIGINT, SIGTERM, SIGTSTP, SIGWINCH, SIGABRT})
      if (HandlerOf(signal_number) != SIG_DFL) return 20 + signal_number;
    return HandlerOf(SIGHUP) == SIG_IGN ? 0 : 15;
  });
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
}

TEST(TerminalSignals, CtrlZStopsTheProgramUntilItIsResumed) {
  bool stopped = false;
  const ChildEnd end = InChild(
      [] {
        TerminalSignals signals;
        signals.Install();
        ::raise(SIGTSTP);  // one that came on the way to the stop
        signals.StopUntilResumed();
        if (signals.TakeSuspend()) return 11;
        // Resumed, with the handler back for the next Ctrl-Z.
        ::raise(SIGTSTP);
        return signals.TakeSuspend() ? 0 : 10;
      },
      [&](pid_t child) {
        stopped = true;
        ::kill(child, SIGCONT);
      });
  EXPECT_TRUE(stopped);
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
}
