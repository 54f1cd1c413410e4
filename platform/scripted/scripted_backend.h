#pragma once
// The back-end for tests: keys come from a script, time is a virtual clock
// (no test sleeps through a pause), tones, pauses, printouts and started
// programs are recorded, and the date is fixed.

#include <deque>
#include <filesystem>
#include <functional>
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
};

struct ToneRecord {
  int hertz;
  double ticks;
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

struct ProgramRun {
  std::filesystem::path program;
  std::string tail;
};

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
  const std::vector<std::string>& PrintJobs() const { return print_jobs_; }
  const std::vector<ProgramRun>& ProgramRuns() const { return program_runs_; }

  void SetDate(std::string date) { date_ = std::move(date); }
  void SetPrinterMissing(bool missing) { printer_missing_ = missing; }
  void SetProgramDirectory(std::filesystem::path directory) { program_directory_ = std::move(directory); }
  // Called for each program run, in place of the program.
  std::function<void(const ProgramRun&)> on_program_run;
  // Empty polls allowed once the script is used up.
  int idle_poll_limit = 2000;

  Key PollKey(const TextScreen& screen) override;
  void Pause(const TextScreen& screen, double seconds) override;
  void Tone(const TextScreen& screen, int hertz, double ticks) override;
  void BeginPrintCopy() override;
  void EndPrintCopy(std::string_view bytes) override;
  void RunProgram(const std::filesystem::path& program, const std::string& tail, const TextScreen& screen) override;
  std::filesystem::path ProgramDirectory() const override { return program_directory_; }
  std::string DateText() override { return date_; }

 private:
  struct ScriptedKey {
    Key key;
    double delay;
  };
  double NextKeyTime() const;

  std::deque<ScriptedKey> keys_;
  double last_key_time_ = 0;  // when the previous key was taken
  double now_ = 0;
  int idle_polls_ = 0;
  std::vector<ToneRecord> tones_;
  std::vector<double> pauses_;
  std::vector<std::string> print_jobs_;
  std::vector<ProgramRun> program_runs_;
  std::string date_ = "01-02-2027";
  bool printer_missing_ = false;
  std::filesystem::path program_directory_ = ".";
};

}  // namespace platform
