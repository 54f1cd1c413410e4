#pragma once
// Programs of the system started by one another on the same terminal. The
// starter hands the started program the terminal as it is (its modes, its
// alternate screen), the keys typed ahead, a descriptor for the keys that
// are left over when it ends, and the shell's terminal modes; the started
// program takes them over and hands the keys it did not use back.

#include <termios.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key.h"

namespace platform {

class TerminalSignals;

// The executable of the name beside the running program, found without
// regard to letter case; empty when there is none.
std::filesystem::path FindProgramBeside(const std::filesystem::path& directory, std::string_view name);
// The folder of the running program's executable.
std::filesystem::path RunningProgramDirectory();

// Keys as the PC's keyboard buffer holds them: a character, or NUL and the
// scan code.
std::string BytesOfKeys(const std::deque<Key>& keys);
void AppendKeysOfBytes(std::string_view bytes, std::deque<Key>& keys);

struct ChildRun {
  bool started = false;   // false when the program could not be executed
  std::string keys_left;  // the keys it handed back, as keyboard buffer bytes
};

// Runs the program with the command tail (one argument, when there is one)
// and waits for its end, handing it the keys typed ahead (keyboard buffer
// bytes) and the shell's modes. An end signal for us ends the child first;
// we follow once it has, and a child that does not end in time is killed.
// The two stop and continue together, whichever of them was stopped, and
// the child is ended (SIGHUP) when we are gone.
ChildRun RunChildProgram(const std::filesystem::path& program, const std::string& tail, std::string_view typeahead,
                         const termios* shell_modes, TerminalSignals& signals);

// What a program started by another one of the system was handed.
struct StarterHandOver {
  bool nested = false;                 // started by another program of the system
  std::optional<termios> shell_modes;  // the shell's modes, as the starter had them
  std::string typeahead;               // keyboard buffer bytes
  int hand_back_fd = -1;               // where the keys left at the end go; -1 for none
};
// Takes the hand-over from the environment; what only this program was
// meant to have is removed from it.
StarterHandOver TakeHandOverFromStarter();
// The keys this program read but did not use go back to its starter, which
// reads next; the descriptor is closed.
void HandBackKeys(int fd, std::string_view bytes);

}  // namespace platform
