#include "platform/scripted/scripted_backend.h"

#include "platform/ascii.h"
#include "platform/failure.h"
#include "platform/pc.h"

namespace platform {
namespace {
constexpr double kPollSeconds = 0.01;
constexpr double kTicksPerSecond = 18.2;
}  // namespace

void ScriptedBackend::Press(Key key, double after_seconds) { keys_.push_back({key, after_seconds}); }

void ScriptedBackend::Type(std::string_view characters) {
  for (char c : characters) Press(Key::Char(static_cast<std::uint8_t>(c)));
}

double ScriptedBackend::NextKeyTime() const { return last_key_time_ + keys_.front().delay; }

void ScriptedBackend::CountStep() {
  if (step_limit > 0 && ++steps_ > step_limit) throw StepBudgetExhausted();
}

Key ScriptedBackend::PollKey(const TextScreen&) {
  CountStep();
  if (!keys_.empty() && NextKeyTime() <= now_ + 1e-9) {
    Key key = keys_.front().key;
    keys_.pop_front();
    last_key_time_ = now_;
    idle_polls_ = 0;
    return key;
  }
  if (keys_.empty() && ++idle_polls_ > idle_poll_limit) throw ScriptExhausted();
  now_ += kPollSeconds;
  return Key{};
}

void ScriptedBackend::Pause(const TextScreen& screen, double seconds) {
  CountStep();
  pauses_.push_back(seconds);
  if (on_screen) on_screen(screen, ShownAt::kPause);
  if (!keys_.empty() && NextKeyTime() <= now_ + seconds) {
    if (NextKeyTime() > now_) now_ = NextKeyTime();
    return;
  }
  now_ += seconds;
}

void ScriptedBackend::Tone(const TextScreen&, int hertz, double ticks) {
  CountStep();
  tones_.push_back({hertz, ticks});
  now_ += ticks / kTicksPerSecond;
}

void ScriptedBackend::Wait(const TextScreen&, double seconds) {
  CountStep();
  waits_.push_back(seconds);
  now_ += seconds;
}

void ScriptedBackend::Show(const TextScreen& screen) {
  CountStep();
  ++shows_;
  if (on_screen) on_screen(screen, ShownAt::kShow);
}

void ScriptedBackend::LeaveOnScreen(const TextScreen& screen, int first_row, int last_row) {
  left_on_screen_.clear();
  for (int row = first_row; row <= last_row; ++row) left_on_screen_.push_back(screen.RowText(row));
}

void ScriptedBackend::BeginPrintCopy() {
  if (printer_missing_) throw Failure("No printer is configured");
}

void ScriptedBackend::EndPrintCopy(const TextScreen&, std::string_view bytes, const std::string& title) {
  if (failing_copy_ > 0 && static_cast<int>(print_jobs_.size()) + 1 == failing_copy_) throw Failure(printer_failure_);
  print_jobs_.emplace_back(bytes);
  print_job_titles_.push_back(title);
}

void ScriptedBackend::RegisterProgram(std::string_view name, ScriptedProgram program) {
  programs_[AsciiUpper(name)] = std::move(program);
}

ProgramStart ScriptedBackend::RunProgram(std::string_view name, const std::string& tail, const TextScreen&,
                                         Disk& disk) {
  const auto found = programs_.find(AsciiUpper(name));
  if (found == programs_.end()) return ProgramStart::kNotFound;
  program_runs_.push_back({std::string(name), tail});
  // A copy: the program may register others while it runs.
  const ScriptedProgram program = found->second;
  Pc machine(*this, disk);
  RunWithFailureEnd(machine, [&] { program(machine, tail); });
  return ProgramStart::kRan;
}

}  // namespace platform
