/*
 * Turns signals into flags that the program reads when it is ready to act. The handlers for end
 * signals, Ctrl-Z and resizes set a flag first and then write a byte to a pipe, so whoever wakes
 * on WakeFd finds the flag already set. Two cases bypass the flags: a crash, and a second end
 * signal while no child runs, which restore the terminal from what SetEmergencyRestore stored. The
 * state is global because a handler receives nothing but the signal's number. ChildSignals changes
 * the rules for as long as one of its objects lives.
 */
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace platform {
namespace {

// The terminal's modes are kept on its output, where curses keeps them.
constexpr int kModesFd = STDOUT_FILENO;

volatile sig_atomic_t g_pending_end = 0;  // the signal that ends the program
volatile sig_atomic_t g_pending_suspend = 0;
volatile sig_atomic_t g_pending_resize = 0;
volatile sig_atomic_t g_child_running = 0;
// Both ends are -1 without a pipe: WakeUp and DrainWake then do nothing, and the flags alone carry
// the signals.
int g_wake_pipe[2] = {-1, -1};

// Only async-signal-safe calls use these.
char g_restore_bytes[256];
std::size_t g_restore_length = 0;
termios g_shell_modes{};
bool g_have_shell_modes = false;

constexpr std::array<int, 4> kEndSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The pipe does not block. When it is full the byte is lost, but the pipe is readable then anyway.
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

// The first end signal is only recorded. Another one while that is pending ends the program here:
// SIGTERM (15) gives exit status 143. While a child runs, it just replaces the recorded number.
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

void OnResizeSignal(int) {
  g_pending_resize = 1;
  WakeUp();
}

void OnChildSignal(int) { WakeUp(); }

void OnCrashSignal(int signal_number) {
  RestoreInEmergency();
  ::signal(signal_number, SIG_DFL);  // returning repeats the fault, now fatal
}

void SetHandler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal must end a wait at once
  ::sigaction(signal_number, &action, nullptr);
}

// Given no new action, sigaction only reports the current one.
bool HandlerIs(int signal_number, void (*handler)(int)) {
  struct sigaction current {};
  return ::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == handler;
}

// A handler that other code has put in place since Install is left alone.
void ResetIfOurs(int signal_number, void (*handler)(int)) {
  if (HandlerIs(signal_number, handler)) ::signal(signal_number, SIG_DFL);
}

}  // namespace

void TerminalSignals::Install() {
  if (::pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_wake_pipe[0] = g_wake_pipe[1] = -1;
  g_pending_end = 0;
  g_pending_suspend = 0;
  g_pending_resize = 0;
  for (int signal_number : kEndSignals)
    if (!HandlerIs(signal_number, SIG_IGN)) SetHandler(signal_number, OnEndSignal);
  if (HandlerIs(SIGTSTP, SIG_DFL)) SetHandler(SIGTSTP, OnSuspendSignal);
  // Ours rather than curses': a resize then ends the sleep of a wait.
  if (HandlerIs(SIGWINCH, SIG_DFL)) SetHandler(SIGWINCH, OnResizeSignal);
  for (int signal_number : kCrashSignals)
    if (HandlerIs(signal_number, SIG_DFL)) SetHandler(signal_number, OnCrashSignal);
  installed_ = true;
}

void TerminalSignals::Remove() {
  if (!installed_) return;
  installed_ = false;
  g_restore_length = 0;
  g_have_shell_modes = false;
  // The handlers go before the pipe is closed, or one of them could write to a descriptor number
  // that is already in use for something else.
  for (int signal_number : kEndSignals) ResetIfOurs(signal_number, OnEndSignal);
  ResetIfOurs(SIGTSTP, OnSuspendSignal);
  ResetIfOurs(SIGWINCH, OnResizeSignal);
  for (int signal_number : kCrashSignals) ResetIfOurs(signal_number, OnCrashSignal);
  for (int& fd : g_wake_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

// The bytes and modes are copied, so the caller's need not outlive the call. Bytes beyond the
// buffer's 256 are cut off.
void TerminalSignals::SetEmergencyRestore(std::string_view bytes, const termios* shell_modes) {
  if (bytes.size() > sizeof g_restore_bytes) bytes = bytes.substr(0, sizeof g_restore_bytes);
  // Never half-written under a signal: the length goes last.
  g_restore_length = 0;
  std::memcpy(g_restore_bytes, bytes.data(), bytes.size());
  if (shell_modes != nullptr) g_shell_modes = *shell_modes;
  g_have_shell_modes = shell_modes != nullptr;
  g_restore_length = bytes.size();
}

int TerminalSignals::WakeFd() const { return g_wake_pipe[0]; }

void TerminalSignals::DrainWake() {
  if (g_wake_pipe[0] < 0) return;
  char bytes[64];
  // Ends when the read fails on the empty pipe; on a blocking pipe it would hang here.
  while (::read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

int TerminalSignals::PendingEnd() const { return g_pending_end; }

// Several Ctrl-Z before this call count as one.
bool TerminalSignals::TakeSuspend() {
  if (g_pending_suspend == 0) return false;
  g_pending_suspend = 0;
  return true;
}

bool TerminalSignals::TakeResize() {
  if (g_pending_resize == 0) return false;
  g_pending_resize = 0;
  return true;
}

void TerminalSignals::StopUntilResumed() {
  // With OnSuspendSignal in place the raised signal would only be recorded, so the default action
  // stands in for the stop. The raise returns once the program is continued, and the old action
  // goes back.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction old {};
  ::sigaction(SIGTSTP, &stop, &old);
  // Where Ctrl-Z is ignored no shell could resume us.
  if (old.sa_handler != SIG_IGN) ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &old, nullptr);
  // A Ctrl-Z that came on the way to the stop was this one.
  g_pending_suspend = 0;
}

// Only SIGINT and SIGQUIT are ignored; SIGTERM and SIGHUP keep the action they had.
ChildSignals::ChildSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &old_interrupt_);
  ::sigaction(SIGQUIT, &ignore, &old_quit_);
  // The child's stops and ends wake the wait.
  struct sigaction child_changed {};
  child_changed.sa_handler = OnChildSignal;
  sigemptyset(&child_changed.sa_mask);
  ::sigaction(SIGCHLD, &child_changed, &old_child_);
  g_child_running = 1;
}

// An ignored signal stays ignored across an exec, while a caught one falls back to its default.
// With the old actions back, Ctrl-C reaches the new program unless it was ignored before.
void ChildSignals::RestoreInChild() const {
  ::sigaction(SIGINT, &old_interrupt_, nullptr);
  ::sigaction(SIGQUIT, &old_quit_, nullptr);
  ::sigaction(SIGCHLD, &old_child_, nullptr);
}

ChildSignals::~ChildSignals() {
  g_child_running = 0;
  RestoreInChild();
}

}  // namespace platform
