/*
 * Tests both ends of starting another program: RunChildProgram, run on small shell scripts in a
 * TempFolder, and TakeHandOverFromStarter with HandBackKeys, which the started program uses. The
 * two ends meet in environment variables, which carry typed-ahead keys and terminal modes as hex
 * digits, and in a pipe for the keys that come back. The fixture installs the signal handling
 * before a test, since RunChildProgram is given the TerminalSignals to act on an end signal while
 * the child runs.
 */
#include "platform/terminal/child_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/terminal/terminal_signals.h"
#include "support/test_support.h"

using platform::ChildRun;
using platform::RunChildProgram;
using platform::TerminalSignals;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path WriteProgram(const fs::path& folder, const std::string& name, const std::string& text,
                      fs::perms mode = fs::perms::owner_all) {
  const fs::path path = folder / name;
  // The stream is a temporary, so the file is closed again at the end of this statement. That
  // matters because Linux refuses to execute a file that is still open for writing.
  std::ofstream(path) << text;
  fs::permissions(path, mode);
  return path;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class ChildProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { signals.Install(); }

  // The short form for tests without a hand-over: no keys typed ahead and no terminal modes.
  ChildRun Run(const fs::path& program, const std::string& tail = "") {
    return RunChildProgram(program, tail, "", nullptr, signals);
  }

  TempFolder folder;
  TerminalSignals signals;
};

TEST_F(ChildProgramTest, TheProgramIsFoundBesideInAnyLetterCaseOnlyWhenItCanRun) {
  const fs::path program = WriteProgram(folder.Path(), "Subprog1", "#!/bin/sh\n");
  // Two entries that exist but cannot be run: a file without the execute bit and, below, a folder.
  WriteProgram(folder.Path(), "notes", "", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(folder.Path() / "sub");
  EXPECT_EQ(platform::FindProgramBeside(folder.Path(), "SUBPROG1"), program);
  EXPECT_EQ(platform::FindProgramBeside(folder.Path(), "subprog1"), program);
  for (const char* name : {"", "notes", "sub", "missing", "../Subprog1", "sub/Subprog1"})
    EXPECT_TRUE(platform::FindProgramBeside(folder.Path(), name).empty()) << name;
}

TEST_F(ChildProgramTest, TheProgramGetsTheKeysTypedAheadAndHandsBackTheOnesItLeft) {
  // A stale hand-over of our own starter is not passed on.
  ::setenv("CLARIVON_TYPEAHEAD", "7a", 1);
  ::setenv("CLARIVON_SHELL_MODES", "00", 1);
  const fs::path seen = folder.Path() / "seen";
  // The script writes down what it was given: its argument, the nesting mark, the typeahead and,
  // through ${#...}, just the length of the modes. Then it sends q, NUL and P to the descriptor
  // whose number it finds in the environment.
  const fs::path program =
      WriteProgram(folder.Path(), "sub",
                   "#!/bin/sh\n"
                   "echo \"$1|$CLARIVON_NESTED|$CLARIVON_TYPEAHEAD|${#CLARIVON_SHELL_MODES}\" > '" +
                       seen.string() +
                       "'\n"
                       "printf 'q\\000P' >&\"$CLARIVON_TYPEAHEAD_FD\"\n");
  const termios modes{};
  // The explicit length of 3 keeps the NUL and the H after it; a plain literal would end at the
  // NUL.
  const ChildRun run = RunChildProgram(program, "TOKEN", std::string("x\0H", 3), &modes, signals);
  ::unsetenv("CLARIVON_TYPEAHEAD");
  ::unsetenv("CLARIVON_SHELL_MODES");
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.keys_left, std::string("q\0P", 3));
  // x, NUL and H are 78 00 48 in hex, which has replaced the stale 7a; the modes take two digits a
  // byte.
  EXPECT_EQ(ReadText(seen), "TOKEN|1|780048|" + std::to_string(2 * sizeof modes) + "\n");
}

TEST_F(ChildProgramTest, AProgramThatCannotBeExecutedHasNotStarted) {
  // The file has its execute bit, but the interpreter named in its first line does not exist, so
  // the failure comes only at the exec.
  const ChildRun run = Run(WriteProgram(folder.Path(), "broken", "#!/nonexistent/shell\n"));
  EXPECT_FALSE(run.started);
  EXPECT_TRUE(run.keys_left.empty());
}

TEST_F(ChildProgramTest, AnEndSignalEndsTheChildFirstAndOneThatStaysIsKilled) {
  struct Case {
    const char* script;
    bool signal_before_start;
    double at_least_seconds;
  };
  // $PPID is the test's own process, so these scripts signal their starter at a moment when the
  // child surely runs. The exec puts sleep in the shell's place, where a signal to the child
  // reaches it directly, and a signal ignored by trap stays ignored across the exec.
  const Case cases[] = {
      {"#!/bin/sh\nkill -TERM $PPID\nexec sleep 30\n", false, 0},
      {"#!/bin/sh\nexec sleep 30\n", true, 0},                                     // the signal came as it started
      {"#!/bin/sh\ntrap '' TERM\nkill -TERM $PPID\nexec sleep 30\n", false, 1.9},  // killed when its time is up
  };
  for (const Case& c : cases) {
    // Installed anew for each round, so that the SIGTERM of the round before does not count in
    // this one.
    signals.Remove();
    signals.Install();
    // Install has to come first: by default SIGTERM would end the test process here.
    if (c.signal_before_start) ::raise(SIGTERM);
    const Clock::time_point start = Clock::now();
    const ChildRun run = Run(WriteProgram(folder.Path(), "stays", c.script));
    const double seconds = SecondsSince(start);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(signals.PendingEnd(), SIGTERM) << "we end after it";
    EXPECT_GE(seconds, c.at_least_seconds) << c.script;
    // Far below the 30 s of the sleep, so the child was ended and did not run out by itself.
    EXPECT_LT(seconds, 5) << c.script;
  }
}

TEST(HandOverFromStarter, TheStartedProgramTakesWhatItWasHandedAndGivesTheKeysBack) {
  int hand_back[2];
  ASSERT_EQ(::pipe(hand_back), 0);
  termios modes{};
  modes.c_lflag = ECHO | ICANON;
  std::string modes_hex;
  for (std::size_t i = 0; i < sizeof modes; ++i) {
    // Two digits and the terminating NUL. Reading the modes as unsigned char keeps a byte such as
    // 0xFF at two digits.
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02x", reinterpret_cast<const unsigned char*>(&modes)[i]);
    modes_hex += byte;
  }
  ::setenv("CLARIVON_NESTED", "1", 1);
  ::setenv("CLARIVON_TYPEAHEAD", "610048", 1);
  ::setenv("CLARIVON_TYPEAHEAD_FD", std::to_string(hand_back[1]).c_str(), 1);
  ::setenv("CLARIVON_SHELL_MODES", modes_hex.c_str(), 1);
  const platform::StarterHandOver hand_over = platform::TakeHandOverFromStarter();
  EXPECT_TRUE(hand_over.nested);
  EXPECT_EQ(hand_over.typeahead, std::string("a\0H", 3));
  EXPECT_EQ(hand_over.hand_back_fd, hand_back[1]);
  ASSERT_TRUE(hand_over.shell_modes.has_value());
  EXPECT_EQ(hand_over.shell_modes->c_lflag, modes.c_lflag);
  // Only the nesting stays for the programs this one starts.
  EXPECT_NE(std::getenv("CLARIVON_NESTED"), nullptr);
  // Left in place, these would be inherited by the next program and taken for its own hand-over.
  for (const char* name : {"CLARIVON_TYPEAHEAD", "CLARIVON_TYPEAHEAD_FD", "CLARIVON_SHELL_MODES"})
    EXPECT_EQ(std::getenv(name), nullptr) << name;

  platform::HandBackKeys(hand_over.hand_back_fd, std::string("\0Pz", 3));
  char bytes[8];
  EXPECT_EQ(::read(hand_back[0], bytes, sizeof bytes), 3);
  EXPECT_EQ(std::string(bytes, 3), std::string("\0Pz", 3));
  // A pipe reads as ended only when its last write descriptor is closed; with one still open this
  // read would block.
  EXPECT_EQ(::read(hand_back[0], bytes, sizeof bytes), 0) << "the descriptor is closed";
  ::close(hand_back[0]);

  // Damaged settings are not taken; without the nesting nothing is.
  ::setenv("CLARIVON_TYPEAHEAD", "6", 1);
  ::setenv("CLARIVON_TYPEAHEAD_FD", "1", 1);
  ::setenv("CLARIVON_SHELL_MODES", "00", 1);
  // The nesting mark is still set, so the values themselves are refused: "6" lacks its second
  // digit, "00" is one byte where a whole termios is needed, and 1 is standard output.
  const platform::StarterHandOver damaged = platform::TakeHandOverFromStarter();
  EXPECT_TRUE(damaged.typeahead.empty());
  EXPECT_EQ(damaged.hand_back_fd, -1);
  EXPECT_FALSE(damaged.shell_modes.has_value());
  ::unsetenv("CLARIVON_NESTED");
  ::setenv("CLARIVON_TYPEAHEAD", "61", 1);
  // The typeahead "61" is well formed this time, so its absence from the result is due to the
  // missing nesting mark alone.
  EXPECT_FALSE(platform::TakeHandOverFromStarter().nested);
  EXPECT_TRUE(platform::TakeHandOverFromStarter().typeahead.empty());
  ::unsetenv("CLARIVON_TYPEAHEAD");
}

}  // namespace
