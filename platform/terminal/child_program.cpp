#include "platform/terminal/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/disk.h"
#include "platform/terminal/event_wait.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/write_all.h"

extern char** environ;

namespace platform {
namespace {

using Clock = EventWait::Clock;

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
constexpr std::chrono::milliseconds kChildEnd{2000};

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

bool IsHandOverSetting(const char* entry) {
  for (const char* variable : kHandOverVariables) {
    const std::size_t length = std::strlen(variable);
    if (std::strncmp(entry, variable, length) == 0 && entry[length] == '=') return true;
  }
  return false;
}

// The signal that ends a started program when its starter has gone: one
// that it catches to restore the terminal, unless the user has it ignored.
int StarterGoneSignal() {
  for (const int signal_number : {SIGHUP, SIGTERM}) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) return signal_number;
  }
  return SIGKILL;
}

// Waits for the child's end. An end signal for us ends the child first; we
// follow once it has, and a child that does not end in time is killed. A
// Ctrl-Z for us goes to the child, which gives the shell the terminal; once
// the child has stopped (by our Ctrl-Z or one of its own) we stop too, and
// once we are resumed it goes on as well: the shell sees the two stop and
// continue together. The wait sleeps on the child's end, its stops and the
// signals together, so that an end signal that comes just as the child
// starts is passed on too.
void WaitForChild(pid_t child, TerminalSignals& signals) {
  // Its end makes its descriptor readable; its stops, and its end on a
  // kernel without such descriptors, come as SIGCHLD on the wake-up pipe.
  pollfd child_end{static_cast<int>(::syscall(SYS_pidfd_open, child, 0)), POLLIN, 0};
  bool passed_on = false;
  Clock::time_point kill_at = EventWait::kNever;
  EventWait(signals).Until({&child_end, 1}, EventWait::kNever, [&] {
    for (;;) {
      if (signals.PendingEnd() != 0 && !passed_on) {
        ::kill(child, signals.PendingEnd());
        ::kill(child, SIGCONT);  // a stopped child could not end
        passed_on = true;
        kill_at = Clock::now() + kChildEnd;
      }
      if (signals.TakeSuspend() && !passed_on) ::kill(child, SIGTSTP);
      int status = 0;
      const pid_t changed = ::waitpid(child, &status, WUNTRACED | WNOHANG);
      if (changed == child && WIFSTOPPED(status)) {
        if (!passed_on) signals.StopUntilResumed();
        ::kill(child, SIGCONT);
        continue;
      }
      if (changed < 0 && errno == EINTR) continue;
      if (changed != 0) return EventWait::Step{true};  // it has ended (or is no child of ours)
      if (Clock::now() >= kill_at) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return EventWait::Step{true};
      }
      return EventWait::Step{false, kill_at};
    }
  });
  if (child_end.fd >= 0) ::close(child_end.fd);
}

}  // namespace

std::filesystem::path FindProgramBeside(const std::filesystem::path& directory, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  const std::filesystem::path program = Disk(directory).PathFor(name);
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0111) == 0) return {};
  return program;
}

std::filesystem::path RunningProgramDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : self.parent_path();
}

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

ChildRun RunChildProgram(const std::filesystem::path& program, const std::string& tail, std::string_view typeahead,
                         const termios* shell_modes, TerminalSignals& signals) {
  // Everything the child needs is made before the fork.
  int hand_back[2] = {-1, -1};    // the child's unused keys come back here
  int exec_failed[2] = {-1, -1};  // the child's errno when exec fails; closed by a successful exec
  if (::pipe2(hand_back, O_CLOEXEC | O_NONBLOCK) != 0) hand_back[0] = hand_back[1] = -1;
  if (::pipe2(exec_failed, O_CLOEXEC) != 0) exec_failed[0] = exec_failed[1] = -1;
  const std::string path = program.string();
  const std::string program_name = program.filename().string();
  std::vector<char*> arguments{const_cast<char*>(program_name.c_str())};
  if (!tail.empty()) arguments.push_back(const_cast<char*>(tail.c_str()));
  arguments.push_back(nullptr);
  std::vector<std::string> settings{std::string(kNestedVariable) + "=1",
                                    std::string(kTypeaheadVariable) + "=" + HexOf(typeahead)};
  if (hand_back[1] >= 0) settings.push_back(std::string(kHandBackVariable) + "=" + std::to_string(hand_back[1]));
  if (shell_modes != nullptr)
    settings.push_back(std::string(kShellModesVariable) + "=" +
                       HexOf(std::string_view(reinterpret_cast<const char*>(shell_modes), sizeof *shell_modes)));
  std::vector<char*> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    if (!IsHandOverSetting(*entry)) environment.push_back(*entry);
  for (std::string& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);

  ChildRun run;
  {
    // The terminal stays in our modes and on the alternate screen: the child
    // draws over our screen, with nothing in between, and keys typed while
    // it starts are neither echoed nor edited.
    const pid_t starter = ::getpid();
    const int starter_gone_signal = StarterGoneSignal();
    const ChildSignals child_signals;
    const pid_t child = ::fork();
    if (child == 0) {
      child_signals.RestoreInChild();
      // It never outlives us: told when we are gone, also if we went before
      // it was set up to be told. Until the exec our handler would take the
      // signal for nothing.
      if (starter_gone_signal != SIGKILL) ::signal(starter_gone_signal, SIG_DFL);
      ::prctl(PR_SET_PDEATHSIG, starter_gone_signal);
      if (::getppid() != starter) ::_exit(127);
      if (hand_back[1] >= 0) ::fcntl(hand_back[1], F_SETFD, 0);
      ::execve(path.c_str(), arguments.data(), environment.data());
      const int error = errno;
      if (exec_failed[1] >= 0) (void)!::write(exec_failed[1], &error, sizeof error);
      ::_exit(127);
    }
    if (hand_back[1] >= 0) ::close(hand_back[1]);
    if (exec_failed[1] >= 0) ::close(exec_failed[1]);
    run.started = child > 0;
    if (child > 0) {
      if (exec_failed[0] >= 0) {
        int error = 0;
        ssize_t got = 0;
        do got = ::read(exec_failed[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
        if (got > 0) run.started = false;
      }
      WaitForChild(child, signals);
    }
    if (exec_failed[0] >= 0) ::close(exec_failed[0]);
    if (hand_back[0] >= 0) {
      run.keys_left = ReadAllWaiting(hand_back[0]);
      ::close(hand_back[0]);
    }
  }
  return run;
}

StarterHandOver TakeHandOverFromStarter() {
  StarterHandOver hand_over;
  const char* nested = std::getenv(kNestedVariable);
  hand_over.nested = nested != nullptr && std::strcmp(nested, "1") == 0;
  if (!hand_over.nested) return hand_over;
  if (const char* modes = std::getenv(kShellModesVariable)) {
    const std::string bytes = BytesOfHex(modes);
    termios shell_modes{};
    if (bytes.size() == sizeof shell_modes) {
      std::memcpy(&shell_modes, bytes.data(), sizeof shell_modes);
      hand_over.shell_modes = shell_modes;
    }
  }
  if (const char* typeahead = std::getenv(kTypeaheadVariable)) hand_over.typeahead = BytesOfHex(typeahead);
  if (const char* fd = std::getenv(kHandBackVariable)) {
    char* end = nullptr;
    const long number = std::strtol(fd, &end, 10);
    if (end != fd && *end == '\0' && number > STDERR_FILENO && number < 1024 &&
        ::fcntl(static_cast<int>(number), F_GETFD) >= 0) {
      hand_over.hand_back_fd = static_cast<int>(number);
      ::fcntl(hand_over.hand_back_fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (const char* name : {kTypeaheadVariable, kHandBackVariable, kShellModesVariable}) ::unsetenv(name);
  return hand_over;
}

void HandBackKeys(int fd, std::string_view bytes) {
  if (fd < 0) return;
  WriteAll(fd, bytes);
  ::close(fd);
}

}  // namespace platform
