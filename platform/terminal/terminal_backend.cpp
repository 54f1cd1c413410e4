#include "platform/terminal/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/terminal/child_program.h"
#include "platform/terminal/terminal_check.h"
#include "platform/terminal/write_all.h"

namespace platform {
namespace {

using Clock = EventWait::Clock;

constexpr double kTicksPerSecond = 18.2;
// The wait of a poll after the screen has changed: the program may be
// drawing an animation between polls. So long too the terminal is left out
// of a wait when it was readable yet gave nothing.
constexpr std::chrono::milliseconds kBriefPoll{15};
constexpr std::chrono::microseconds kFrame{16667};  // 60 a second
constexpr const char* kDateVariable = "CLARIVON_DATE";
// curses keeps the terminal's modes on its output.
constexpr int kModesFd = STDOUT_FILENO;

// A UTF-8 locale shows every PC glyph as itself; a character set that the
// user chose on purpose (ISO-8859-1, say) is kept, the display standing in
// for the glyphs it lacks. Only the character type is taken from the
// environment: number formatting stays that of "C".
void ChooseCharacterLocale() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  const bool named = chosen != nullptr && std::strcmp(chosen, "C") != 0 && std::strcmp(chosen, "POSIX") != 0;
  if (named) return;  // a character set the user chose on purpose
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) != nullptr) return;
}

bool IsDateText(const char* text) {
  if (std::strlen(text) != 10) return false;
  for (int i = 0; i < 10; ++i) {
    const bool dash = i == 2 || i == 5;
    if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

Clock::time_point After(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
}

}  // namespace

TerminalBackend::PollView TerminalBackend::PollView::Of(const TextScreen& screen) {
  return {&screen, screen.Revision(), screen.CursorVisible(), screen.CursorRow(), screen.CursorColumn()};
}

TerminalBackend::TerminalBackend() : input_(STDIN_FILENO) {
  // On a terminal that cannot show the screen the program would run on
  // blind: it ends before it touches anything.
  if (const std::optional<std::string> problem = TerminalCannotShowScreen(program_invocation_short_name)) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    std::exit(1);
  }
  ChooseCharacterLocale();
  termios modes{};
  if (::isatty(kModesFd) && ::tcgetattr(kModesFd, &modes) == 0) shell_modes_ = modes;
  const StarterHandOver hand_over = TakeHandOverFromStarter();
  nested_ = hand_over.nested;
  if (nested_) starter_ = ::getppid();
  if (hand_over.shell_modes) {
    shell_modes_ = hand_over.shell_modes;
    starter_shell_modes_ = true;
  }
  AppendKeysOfBytes(hand_over.typeahead, waiting_);
  hand_back_fd_ = hand_over.hand_back_fd;

  signals_.Install();
  if (!display_.Start(stdout, stdin, nested_)) {
    signals_.Remove();
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "%s: cannot use this terminal (TERM=%s)\n", program_invocation_short_name,
                 term != nullptr ? term : "");
    std::exit(1);
  }
  input_.TakeKeyboard(kModesFd);
  signals_.SetEmergencyRestore(display_.EmergencyRestoreBytes(), shell_modes_ ? &*shell_modes_ : nullptr);
  spooler_.WhileWaiting(wait_, [this] { ServiceSignals(); });
}

TerminalBackend::~TerminalBackend() {
  // The keys this program read but did not use go back to its starter, if
  // it is still there to read them.
  if (hand_back_fd_ >= 0) {
    if (StarterGone()) {
      ::close(hand_back_fd_);
    } else {
      if (display_.Active()) ReadInput(true);
      HandBackKeys(hand_back_fd_, BytesOfKeys(waiting_));
    }
    waiting_.clear();
    hand_back_fd_ = -1;
  }
  GiveTerminalBack();
  WriteAll(STDOUT_FILENO, left_on_screen_);
  signals_.Remove();
}

bool TerminalBackend::StarterGone() const { return nested_ && ::getppid() != starter_; }

void TerminalBackend::GiveTerminalBack() {
  // A nested program leaves the terminal to its starter, which takes it
  // over as it is; without the starter the shell gets it.
  if (StarterGone())
    display_.LeaveForShell(starter_shell_modes_ ? &*shell_modes_ : nullptr);
  else
    display_.Release();
}

std::size_t TerminalBackend::ReadInput(bool whole_keys) {
  const TerminalInput::Burst burst = whole_keys ? input_.ReadWholeKeys() : input_.Read();
  // Keys typed while the screen cannot be shown are not meant for it.
  if (!display_.TooSmall()) waiting_.insert(waiting_.end(), burst.keys.begin(), burst.keys.end());
  return burst.items;
}

void TerminalBackend::WaitUntil(const TextScreen& screen, Clock::time_point deadline,
                                const std::function<bool()>& over) {
  const pollfd terminal_input = input_.Source();
  pollfd terminal = terminal_input;
  Clock::time_point quiet_until{};
  wait_.Until({&terminal, 1}, deadline, [&] {
    const short woke = terminal.revents;
    if ((woke & (POLLERR | POLLNVAL)) != 0) EndAfterSignal(SIGHUP);  // no terminal to read
    // Before the input: a resize decides whether its keys are meant for the
    // screen.
    ServiceSignals();
    display_.Present(screen);
    // Also when poll saw nothing: curses may hold input it read ahead.
    if (ReadInput() == 0) {
      if ((woke & POLLHUP) != 0) EndAfterSignal(SIGHUP);  // the terminal has gone
      // Readable, yet nothing came (the end of a file, or half a
      // character): the terminal is left out a while rather than spin.
      if ((woke & POLLIN) != 0) quiet_until = Clock::now() + kBriefPoll;
    }
    const bool quiet = Clock::now() < quiet_until;
    terminal.fd = quiet ? -1 : terminal_input.fd;
    return EventWait::Step{over(), std::min(input_.RestDeadline(), quiet ? quiet_until : EventWait::kNever)};
  });
}

void TerminalBackend::ServiceSignals() {
  if (signals_.PendingEnd() != 0) EndAfterSignal(signals_.PendingEnd());
  if (signals_.TakeResize()) display_.FollowSize();
  if (signals_.TakeSuspend()) Suspend();
}

void TerminalBackend::EndAfterSignal(int signal_number) {
  if (at_signal_end) at_signal_end();
  GiveTerminalBack();
  ::_exit(128 + signal_number);
}

// Ctrl-Z: the shell gets the terminal as it was, and the whole screen comes
// back after the resume.
void TerminalBackend::Suspend() {
  display_.LeaveForShell(starter_shell_modes_ ? &*shell_modes_ : nullptr);
  signals_.StopUntilResumed();
  display_.ReturnFromShell();
  display_.Reclaim();
  if (last_screen_ != nullptr) display_.Present(*last_screen_);
}

Key TerminalBackend::PollKey(const TextScreen& screen) {
  last_screen_ = &screen;
  // What the program shows after this (a banner, a spinner's first turn)
  // goes out at its first Show, however soon the last animation was.
  last_frame_ = {};
  const PollView view = PollView::Of(screen);
  // The same screen as at the last poll: nothing to do until a key, a
  // resize or a signal comes.
  const bool only_waiting = view == last_poll_;
  last_poll_ = view;
  WaitUntil(screen, only_waiting ? EventWait::kNever : Clock::now() + kBriefPoll, [this] { return !waiting_.empty(); });
  if (waiting_.empty()) return Key{};
  const Key key = waiting_.front();
  waiting_.pop_front();
  return key;
}

void TerminalBackend::Pause(const TextScreen& screen, double seconds) {
  last_screen_ = &screen;
  last_frame_ = {};
  WaitUntil(screen, After(seconds), [this] { return !waiting_.empty(); });
}

void TerminalBackend::Tone(const TextScreen& screen, int hertz, double ticks) {
  const double seconds = std::max(0.0, ticks / kTicksPerSecond);
  LetTimePass(screen, seconds, [&] {
    if (seconds > 0) speaker_.Play(hertz, seconds);
  });
}

void TerminalBackend::Wait(const TextScreen& screen, double seconds) {
  LetTimePass(screen, seconds, [] {});
}

void TerminalBackend::LetTimePass(const TextScreen& screen, double seconds, const std::function<void()>& meanwhile) {
  last_screen_ = &screen;
  const Clock::time_point end = After(seconds);
  ServiceSignals();
  display_.Present(screen);
  meanwhile();
  // Keys typed meanwhile wait in the queue.
  WaitUntil(screen, end, [] { return false; });
}

void TerminalBackend::Show(const TextScreen& screen) {
  last_screen_ = &screen;
  const Clock::time_point now = Clock::now();
  if (now - last_frame_ < kFrame) return;
  last_frame_ = now;
  ServiceSignals();
  display_.Present(screen);
}

void TerminalBackend::BeginPrintCopy() { spooler_.CheckDestination(); }

void TerminalBackend::EndPrintCopy(const TextScreen& screen, std::string_view bytes, const std::string& title) {
  last_screen_ = &screen;
  ServiceSignals();
  display_.Present(screen);
  spooler_.SubmitJob(bytes, title);
}

ProgramStart TerminalBackend::RunProgram(std::string_view name, const std::string& tail, const TextScreen& screen,
                                         Disk&) {
  const std::filesystem::path program = FindProgramBeside(RunningProgramDirectory(), name);
  if (program.empty()) return ProgramStart::kNotFound;
  last_screen_ = &screen;
  ServiceSignals();
  display_.Present(screen);
  display_.LeavePlain();
  // Keys typed ahead belong to the program that reads next: the one started.
  ReadInput(true);
  const std::string typeahead = BytesOfKeys(waiting_);
  waiting_.clear();
  const ChildRun run = RunChildProgram(program, tail, typeahead, shell_modes_ ? &*shell_modes_ : nullptr, signals_);
  std::deque<Key> left;
  AppendKeysOfBytes(run.keys_left, left);
  waiting_.insert(waiting_.begin(), left.begin(), left.end());
  // Whatever the child left (its screen, its modes, a hidden cursor, or
  // nothing restored at all when it was killed), our screen comes back whole
  // at the next poll.
  display_.Reclaim();
  ServiceSignals();
  return run.started ? ProgramStart::kRan : ProgramStart::kNotFound;
}

void TerminalBackend::LeaveOnScreen(const TextScreen& screen, int first_row, int last_row) {
  left_on_screen_.clear();
  if (nested_) return;
  for (int row = first_row; row <= last_row; ++row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
    left_on_screen_ += display_.ShellText(text) + "\n";
  }
}

std::string TerminalBackend::DateText() {
  const char* forced = std::getenv(kDateVariable);
  if (forced != nullptr && IsDateText(forced)) return forced;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

}  // namespace platform
