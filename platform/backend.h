#pragma once
// What a back-end gives the emulated PC: the real terminal, sound, printer
// and processes (platform/terminal), or a script, a virtual clock and
// recordings for tests (platform/scripted).

#include <functional>
#include <string>
#include <string_view>

#include "platform/key.h"
#include "platform/text_screen.h"

namespace platform {

class Disk;

// What came of handing a program to the back-end.
enum class ProgramStart {
  kRan,       // it ran and has ended
  kNotFound,  // no such program, or it could not be started
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows what changed on the screen, then returns the next waiting key.
  // With none waiting, a poll of the same screen as the last poll (cells and
  // cursor unchanged) means the program only waits: the poll may block until
  // a key comes, serving resizes and signals meanwhile, so that waiting costs
  // nothing. After a change it waits briefly and may return none, so that a
  // loop that draws between polls (an animation) keeps going; such a loop
  // must change the screen on every pass.
  virtual Key PollKey(const TextScreen& screen) = 0;
  // Shows the screen and waits the seconds, or less when a key arrives; the
  // key stays waiting for the next poll.
  virtual void Pause(const TextScreen& screen, double seconds) = 0;
  // Shows the screen, then a tone of the frequency (0 is silence) for ticks
  // of 18.2 a second. It lasts its duration whether or not sound can be
  // played.
  virtual void Tone(const TextScreen& screen, int hertz, double ticks) = 0;
  // Shows the screen and lets the seconds pass; a key does not end the wait
  // and stays waiting for the next poll. It paces an animation (the score
  // gauge) the same on every machine.
  virtual void Wait(const TextScreen& screen, double seconds) = 0;
  // Shows what changed on the screen, at most once a frame (about 60 a
  // second): an animation drawn between polls (a spinner) is seen without
  // slowing the work that it shows.
  virtual void Show(const TextScreen& screen) = 0;

  // One printed copy: BeginPrintCopy fails early when there is no printer;
  // EndPrintCopy shows the screen, then sends the bytes of the copy as one
  // job under the title, which names it in the spooler's queue.
  virtual void BeginPrintCopy() = 0;
  virtual void EndPrintCopy(const TextScreen& screen, std::string_view bytes, const std::string& title) = 0;

  // Runs the program of the name (any letter case) with its command tail on
  // the disk's folder and waits for its end. The program owns the terminal
  // meanwhile and takes over the keys typed before it; the caller's screen is
  // shown afresh at its next poll.
  virtual ProgramStart RunProgram(std::string_view name, const std::string& tail, const TextScreen& screen,
                                  Disk& disk) = 0;

  // Today as MM-DD-YYYY.
  virtual std::string DateText() = 0;

  // The rows as the screen shows them now stay to be read once the program
  // has ended (the PC left its screen under the prompt): they are written
  // on the terminal's own screen when the terminal is given back.
  virtual void LeaveOnScreen(const TextScreen& screen, int first_row, int last_row) = 0;

  // Run when a signal (Ctrl-C, SIGTERM, SIGHUP, the terminal gone) ends the
  // program, before it ends.
  std::function<void()> at_signal_end;
};

}  // namespace platform
