#pragma once
// The back-end for tests: keys come from a script, time is a virtual clock
// (no test sleeps through a pause), tones, pauses, printouts and started
// programs are recorded, and the date is fixed.

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform {

// Thrown by a poll once the script has run out and the program keeps
// waiting for keys: it ends the run under test where it stands.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("key script exhausted") {}

 protected:
  explicit ScriptExhausted(const char* what) : std::runtime_error(what) {}
};

// Thrown once a run has taken more steps (polls, pauses, tones, waits,
// shows) than its budget allows, keys left or not: no key stream can keep a
// run going for ever. It ends the run as a used-up script does.
class StepBudgetExhausted : public ScriptExhausted {
 public:
  StepBudgetExhausted() : ScriptExhausted("step budget exhausted") {}
};

struct ToneRecord {
  int hertz;
  double ticks;
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

struct ProgramRun {
  std::string program;  // the name as the command line gave it
  std::string tail;
};

class Pc;

// A program that the command interpreter can start: it runs in-process on a
// machine of its own (a fresh screen, the same keyboard, clock and disk).
using ScriptedProgram = std::function<void(Pc& pc, std::string_view command_tail)>;

class ScriptedBackend : public Backend {
 public:
  // Keys, in order; each becomes available once the virtual clock has
  // passed the delay given with it (measured from the previous key).
  void Press(Key key, double after_seconds = 0);
  void Type(std::string_view characters);

  double Now() const { return now_; }
  std::size_t KeysLeft() const { return keys_.size(); }

  const std::vector<ToneRecord>& Tones() const { return tones_; }
  const std::vector<double>& Pauses() const { return pauses_; }
  const std::vector<double>& Waits() const { return waits_; }
  int Shows() const { return shows_; }
  const std::vector<std::string>& PrintJobs() const { return print_jobs_; }
  const std::vector<std::string>& PrintJobTitles() const { return print_job_titles_; }
  const std::vector<ProgramRun>& ProgramRuns() const { return program_runs_; }

  void SetDate(std::string date) { date_ = std::move(date); }
  void SetPrinterMissing(bool missing) { printer_missing_ = missing; }
  // The printer fails as the copy of that number (from 1, 0 for none) goes
  // out, with the failure's line.
  void SetPrinterFailsAtCopy(int copy, std::string failure) {
    failing_copy_ = copy;
    printer_failure_ = std::move(failure);
  }
  // The program that a command line naming it (in any letter case) runs.
  void RegisterProgram(std::string_view name, ScriptedProgram program);
  // Empty polls allowed once the script is used up.
  int idle_poll_limit = 2000;
  // Steps allowed in all (0: no limit).
  long step_limit = 0;
  // Where a run shows its screen between polls: at a Show (an animation's
  // steps) or at a Pause (a timed message, gone again before a test could
  // look at it).
  enum class ShownAt { kShow, kPause };
  // Called with the screen each time a run shows it on its way.
  std::function<void(const TextScreen&, ShownAt)> on_screen;

  Key PollKey(const TextScreen& screen) override;
  void Pause(const TextScreen& screen, double seconds) override;
  void Tone(const TextScreen& screen, int hertz, double ticks) override;
  void Wait(const TextScreen& screen, double seconds) override;
  void Show(const TextScreen&) override;
  void BeginPrintCopy() override;
  void EndPrintCopy(const TextScreen& screen, std::string_view bytes, const std::string& title) override;
  ProgramStart RunProgram(std::string_view name, const std::string& tail, const TextScreen& screen,
                          Disk& disk) override;
  std::string DateText() override { return date_; }
  void LeaveOnScreen(const TextScreen& screen, int first_row, int last_row) override;
  // The rows left to be read after the end, as their text.
  const std::vector<std::string>& LeftOnScreen() const { return left_on_screen_; }

 private:
  struct ScriptedKey {
    Key key;
    double delay;
  };
  double NextKeyTime() const;
  void CountStep();

  std::deque<ScriptedKey> keys_;
  double last_key_time_ = 0;  // when the previous key was taken
  double now_ = 0;
  int idle_polls_ = 0;
  long steps_ = 0;
  std::vector<ToneRecord> tones_;
  int shows_ = 0;
  std::vector<std::string> left_on_screen_;
  std::vector<double> pauses_;
  std::vector<double> waits_;
  std::vector<std::string> print_jobs_;
  std::vector<std::string> print_job_titles_;
  std::vector<ProgramRun> program_runs_;
  std::string date_ = "01-02-2027";
  bool printer_missing_ = false;
  int failing_copy_ = 0;
  std::string printer_failure_;
  std::map<std::string, ScriptedProgram> programs_;  // by upper-case name
};

}  // namespace platform
