#pragma once
// The emulated PC that every procedure runs on: the text screen, the
// keyboard, timed pauses, the speaker, the printer, the disk, the command
// interpreter and the date.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/disk.h"
#include "platform/key.h"
#include "platform/text_screen.h"

namespace platform {

class Pc {
 public:
  Pc(Backend& backend, Disk& drive);
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  TextScreen screen;
  Disk& disk;

  // A non-blocking poll: none, one character, or an extended key.
  Key PollKey() { return backend_.PollKey(screen); }
  // Polls until a key arrives.
  Key WaitKey();
  // Waits the seconds; a key ends the wait early and stays waiting.
  void Pause(double seconds) { backend_.Pause(screen, seconds); }
  void Tone(int hertz, double ticks) { backend_.Tone(screen, hertz, ticks); }
  // Waits the seconds whatever is typed; keys stay waiting.
  void Wait(double seconds) { backend_.Wait(screen, seconds); }
  // Shows the screen between polls, at most once a frame.
  void Show() { backend_.Show(screen); }

  // The printer: the bytes of one copy, sent as one job under the title
  // when it ends.
  void BeginPrintCopy(std::string_view title);
  void PrintBytes(std::string_view bytes) { print_copy_.append(bytes); }
  void EndPrintCopy();

  // Runs a command line through the command interpreter and waits for it.
  void RunCommand(std::string_view line);

  // Today as MM-DD-YYYY.
  std::string DateText() { return backend_.DateText(); }

  // The rows stay to be read after the program has ended.
  void LeaveOnScreen(int first_row, int last_row) { backend_.LeaveOnScreen(screen, first_row, last_row); }

  // A scratch file that must not outlive a program that a signal ends.
  void RemoveAtSignalEnd(std::string_view name);

 private:
  void RemoveScratchFiles();

  Backend& backend_;
  std::function<void()> callers_signal_end_;  // the hook of the machine that started this one
  std::string print_copy_;
  std::string print_title_;
  std::vector<std::string> scratch_files_;
};

// Runs a program's body; a failed file, disk or printer operation ends it
// with a line naming the failure and "Hit any key to return to system".
// Returns the exit status.
int RunWithFailureEnd(Pc& pc, const std::function<void()>& body);

// A program's main level: what runs on its machine with its command tail.
using ProgramEntry = void (*)(Pc& pc, std::string_view command_tail);

// The command tail of a program as the PC gives it: the arguments joined by
// blanks, leading blanks removed, trailing blanks kept.
std::string CommandTail(int argc, char** argv);

}  // namespace platform
