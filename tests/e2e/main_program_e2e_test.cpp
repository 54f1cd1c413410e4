// CLARMAIN in a real terminal: started directly, and through CLARGO from
// the welcome screen to the main menu, a help page, and the way out.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <utility>

#include "common/launch.h"
#include "e2e/e2e_support.h"
#include "main/main_program.h"
#include "support/test_support.h"
#include "support/wav_file.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e::TermKey;
using e2e_support::BarOn;
using e2e_support::ExpectedScreen;
using e2e_support::LeftTerminalNormal;
using e2e_support::ScreenOf;
using e2e_support::Shows;
using e2e_support::ShowsAt;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// How a program started without a terminal on one of its streams ended.
struct StreamlessRun {
  // Both defaults describe a run that gave no exit code. They also hold when a signal ended the
  // program, since only a normal exit sets ended and a real status.
  bool ended = false;
  int status = -1;
  std::string error_output;
  std::string output;  // what reached the standard output
};

// Runs the program in the folder with the standard input from /dev/null or
// the standard output into a pipe; the other stream is a pseudo-terminal.
StreamlessRun RunWithoutTerminalOn(const fs::path& program, const std::string& tail, const fs::path& folder,
                                   bool input_from_null) {
  int master = -1;
  int slave = -1;
  // A pseudo-terminal opened without a size reports 0 rows and 0 columns, so the size is set
  // before the program can ask for it.
  winsize size{};
  size.ws_row = e2e::kRows;
  size.ws_col = e2e::kColumns;
  // Two pipes keep the error line apart from the screen output, so a test can compare the first
  // exactly and demand that the second be empty.
  int output_pipe[2];
  int error_pipe[2];
  // If one of the three calls fails, the default result goes back with ended false, and the
  // caller's assertion stops the test there.
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0 || ::pipe(output_pipe) != 0 || ::pipe(error_pipe) != 0)
    return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The setsid that follows puts the child in a new session without a controlling terminal, so
    // it cannot reach the terminal the tests run in through /dev/tty. What it has are the three
    // streams set up here.
    const int null = ::open("/dev/null", O_RDONLY);
    ::setsid();
    ::dup2(input_from_null ? null : slave, STDIN_FILENO);
    ::dup2(input_from_null ? slave : output_pipe[1], STDOUT_FILENO);
    ::dup2(error_pipe[1], STDERR_FILENO);
    // The exit codes 126 and 127 follow the shell's custom for a command that cannot be run or
    // found. Both differ from the 1 the tests expect, so a failed start is not taken for the
    // program's own refusal.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("CLARIVON_SOUND", "off", 1);
    ::execl(program.c_str(), program.filename().c_str(), tail.empty() ? nullptr : tail.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(slave);
  ::close(output_pipe[1]);
  ::close(error_pipe[1]);
  StreamlessRun run;
  int status = 0;
  const Clock::time_point start = Clock::now();
  // With WNOHANG, waitpid returns 0 as long as the child runs. The loop therefore looks again
  // every 10 ms, with a poll on no descriptors serving as the sleep.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    // A program that does not notice the wrong stream would sit there for a key. The kill makes
    // WIFEXITED false below, so the run comes back with ended false and status -1.
    if (SecondsSince(start) > 5) {  // it would wait for ever
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    ::poll(nullptr, 0, 10);
  }
  run.ended = WIFEXITED(status);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  char buffer[4096];
  // A pipe gives end of file only when every write end is closed. The parent closed its copies
  // right after the fork and the child's went with its exit; one left open would make this read
  // block.
  for (ssize_t n; (n = ::read(error_pipe[0], buffer, sizeof buffer)) > 0;) run.error_output.append(buffer, n);
  for (ssize_t n; (n = ::read(output_pipe[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  // When the input comes from /dev/null, the standard output is the pseudo-terminal, and what was
  // written to it comes out of the master. Non-blocking mode lets this loop end when nothing is
  // left. Both sources go into the same string, since just one of them is the standard output in a
  // run.
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
  ::close(master);
  ::close(output_pipe[0]);
  ::close(error_pipe[0]);
  return run;
}

class ProgramsInATerminal : public ::testing::Test {
 protected:
  // The help text is the one file a test's folder starts with, so tests that list the folder have
  // to expect it or leave it out.
  void SetUp() override { e2e_support::CopyReferenceText(folder.Path(), "help.dat"); }

  // Sound stays off unless a test passes its own setting, and the printer variable names a file
  // inside the temporary folder.
  e2e::Launch LaunchOf(const std::string& program, const std::string& sound = "off") {
    e2e::Launch launch = e2e_support::LaunchIn(folder.Path(), program);
    e2e_support::SetVariable(launch, "CLARIVON_SOUND", sound);
    e2e_support::SetVariable(launch, "CLARIVON_PRINTER", (folder.Path() / "printer.out").string());
    return launch;
  }

  // This returns without waiting for a screen. The caller has to wait for a text before it checks
  // rows or colours.
  std::unique_ptr<TerminalSession> Start(const std::string& program, const std::string& sound = "off") {
    return std::make_unique<TerminalSession>(LaunchOf(program, sound));
  }

  // CLARGO up to the main menu.
  std::unique_ptr<TerminalSession> StartAtMainMenu() { return e2e_support::StartAtMainMenu(LaunchOf("clargo")); }

  // GoogleTest builds a new fixture for each test, so no files pass from one test to the next.
  // Sessions started in a loop inside one test do share the folder.
  TempFolder folder;
};

TEST_F(ProgramsInATerminal, DirectStartShowsTheRefusalAndEndsAfterItsPause) {
  // The same drawing code runs on the scripted machine to give the whole expected screen. The
  // literal checks further down fix the texts and colours on their own, so a change in the drawing
  // code cannot alter both sides at once.
  const ExpectedScreen expected = ScreenOf([](platform::Pc& pc) { common::RefuseDirectStart(pc); });
  for (const bool with_key : {false, true}) {
    SCOPED_TRACE(with_key ? "a key ends the pause" : "the pause runs out");
    auto session = Start("clarmain");
    ASSERT_TRUE(session->WaitForText(14, 22, "TO RUN KESTRON SOFTWARE'S CLARIVON!")) << session->RowText(14);
    // The time counts from the moment the text is seen, not from the start of the process, so a
    // slow start does not lengthen the measured pause.
    const Clock::time_point shown = Clock::now();
    session->WaitForQuiet(0.1);
    EXPECT_TRUE(ShowsAt(*session, 12, 21, "THIS IS NOT A DIRECT EXECUTABLE FILE!!", 4, 7));
    EXPECT_TRUE(ShowsAt(*session, 13, 22, "YOU MUST TYPE <CLARGO> AT THE PROMPT", 4, 7));
    EXPECT_TRUE(ShowsAt(*session, 14, 22, "TO RUN KESTRON SOFTWARE'S CLARIVON!", 4, 7));
    // These are box characters of code page 437: C9 and BB are the top corners, CD the double bar,
    // BA the sides, C8 and BC the bottom corners. With a blank at each end a row is 1 + 1 + 60 + 1
    // + 1 = 64 columns wide, from column 8 to 71.
    EXPECT_TRUE(ShowsAt(*session, 10, 8, " \xC9" + std::string(60, '\xCD') + "\xBB ", 0, 7));
    EXPECT_TRUE(ShowsAt(*session, 11, 8, " \xBA" + std::string(60, ' ') + "\xBA ", 0, 7));
    EXPECT_TRUE(ShowsAt(*session, 16, 8, " \xC8" + std::string(60, '\xCD') + "\xBC ", 0, 7));
    EXPECT_TRUE(Shows(*session, expected));
    // After the tones, the cursor waits where the prompt will come.
    EXPECT_TRUE(session->WaitUntil([&] { return session->CursorVisible(); }, 2));
    EXPECT_EQ(session->CursorPosition(), std::pair(20, 1));

    if (with_key) session->Type("x");
    const e2e::ExitResult result = session->WaitForExit(6);
    const double seconds = SecondsSince(shown);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);
    // The two ranges do not overlap: under 1.5 seconds with a key, between 2.5 and 4.5 without. A
    // key that is ignored and a pause that is skipped both fail.
    if (with_key) {
      EXPECT_LT(seconds, 1.5);
    } else {
      EXPECT_GT(seconds, 2.5);
      EXPECT_LT(seconds, 4.5);
    }
    EXPECT_TRUE(LeftTerminalNormal(*session));
    // The shell's screen is back, with the box and its three lines on it.
    int row = 1;
    while (row <= e2e::kRows && session->Text(row, 21, 38) != "THIS IS NOT A DIRECT EXECUTABLE FILE!!") ++row;
    // The box may stand at another row than on the program's own screen, so the loop above looks
    // for its first line. A search without a find ends at kRows + 1 and fails here. The limit of
    // kRows - 4 keeps the bottom edge, read at row + 4, on the screen.
    ASSERT_LE(row, e2e::kRows - 4) << "the refusal is gone";
    EXPECT_EQ(session->Text(row - 2, 8, 64), " \xC9" + std::string(60, '\xCD') + "\xBB ");
    EXPECT_EQ(session->Text(row + 1, 22, 36), "YOU MUST TYPE <CLARGO> AT THE PROMPT");
    EXPECT_EQ(session->Text(row + 2, 22, 35), "TO RUN KESTRON SOFTWARE'S CLARIVON!");
    EXPECT_EQ(session->Text(row + 4, 9, 1), "\xC8");
    // The prompt comes where the cursor stood, eight rows below that line.
    EXPECT_EQ(session->CursorPosition(), std::pair(row + 8, 1));
  }
}

TEST_F(ProgramsInATerminal, ATerminalThatCannotShowTheScreenIsNamedAndNothingIsTouched) {
  struct Case {
    const char* program;
    const char* term;
    std::string line;
  };
  // The cases cover a known type without cursor addressing, a name the system has no entry for,
  // and an empty TERM, which has to be reported like one that is not set.
  const Case cases[] = {
      {"clargo", "dumb", "clargo: TERM=dumb cannot place the cursor; the screen cannot be shown"},
      {"clarmain", "dumb", "clarmain: TERM=dumb cannot place the cursor; the screen cannot be shown"},
      {"clargo", "no-such-terminal", "clargo: TERM=no-such-terminal is not a terminal type known here"},
      {"subprog3", "", "subprog3: TERM is not set; the screen cannot be shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    e2e::Launch launch = LaunchOf(c.program);
    e2e_support::SetVariable(launch, "TERM", c.term);
    TerminalSession session(launch);
    const e2e::ExitResult result = session.WaitForExit();
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 1);
    // One column more than the message is read, and the blank there shows that nothing follows it.
    // The subprog3 line has 53 characters, so 54 columns are compared.
    EXPECT_EQ(session.Text(1, 1, static_cast<int>(c.line.size()) + 1), c.line + " ");
    EXPECT_EQ(session.Text(2, 1, 10), std::string(10, ' '));
    // The message must stand on the shell's own screen. On the alternate screen it would vanish
    // when the program ends.
    EXPECT_FALSE(session.AlternateScreen());
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
      files.push_back(entry.path().filename().string());
    // The cases share one folder, so a file left behind by one of them would make the later ones
    // fail too.
    EXPECT_EQ(files, std::vector<std::string>{"help.dat"});
  }
}

TEST(ProgramsWithoutATerminal, EachSaysSoInOneLineAndEndsTouchingNothing) {
  // The programs behind clargo get the launch token as their single argument. The empty tail of
  // clargo turns into a null pointer that ends the argument list, so it starts with none.
  const std::string token(common::kLaunchToken);
  const std::pair<const char*, std::string> programs[] = {
      {"clargo", ""},      {"clarmain", token}, {"subprog1", token}, {"subprog2", token},
      {"subprog3", token}, {"subprog4", token}, {"subprog5", token},
  };
  for (const auto& [program, tail] : programs) {
    for (const bool input_from_null : {true, false}) {
      const std::string line = std::string(program) + (input_from_null ? ": the standard input is not a terminal; "
                                                                         "the keys cannot be read\n"
                                                                       : ": the standard output is not a terminal; "
                                                                         "the screen cannot be shown\n");
      SCOPED_TRACE(line);
      // Each run gets its own folder without even the help text, so is_empty at the end shows
      // directly that the program created nothing.
      TempFolder folder;
      const StreamlessRun run =
          RunWithoutTerminalOn(e2e_support::kBinDir / program, tail, folder.Path(), input_from_null);
      ASSERT_TRUE(run.ended);
      EXPECT_EQ(run.status, 1);
      // The whole error output must be this one line with its newline. The other output must be
      // empty down to the last byte, so a control sequence sent before the check of the streams
      // would fail the test.
      EXPECT_EQ(run.error_output, line);
      EXPECT_EQ(run.output, "");
      EXPECT_TRUE(fs::is_empty(folder.Path()));
    }
  }
}

TEST_F(ProgramsInATerminal, RefusalTonesReachTheSoundDevice) {
  const fs::path out = folder.Path() / "tones.wav";
  // The sound setting names a WAV file in place of a device, so the tones can be read back sample
  // by sample.
  auto session = Start("clarmain", "file:'" + out.string() + "',wav");
  ASSERT_TRUE(session->WaitForText(14, 22, "TO RUN KESTRON SOFTWARE'S CLARIVON!"));
  session->Type("x");  // waits until the tones are done, then ends the pause
  const e2e::ExitResult result = session->WaitForExit();
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);

  testing_support::WavFile wav;
  ASSERT_TRUE(testing_support::ReadWav(out, wav));
  // The tick length below is counted in samples at this rate, so any other rate would make the
  // later checks meaningless.
  ASSERT_EQ(wav.rate, 44100);
  // Five tones of one tick (1/18.2 s) each: 564 Hz, silence, 654 Hz,
  // silence, 589 Hz.
  constexpr std::size_t kTick = 2423;
  ASSERT_EQ(wav.samples.size(), 5 * kTick);
  const double tick_seconds = 1 / 18.2;
  // A wave changes its sign twice in each period. At 564 Hz a tick should hold 2 * 564 / 18.2,
  // about 62 changes; 654 Hz gives about 71.9 and 589 Hz about 64.7. The margin of 1.5 allows for
  // periods cut off at the ends of a tick.
  EXPECT_NEAR(testing_support::SignChanges(wav.samples, 0, kTick), 2 * 564 * tick_seconds, 1.5);
  EXPECT_TRUE(testing_support::AllZero(wav.samples, kTick, kTick));
  EXPECT_NEAR(testing_support::SignChanges(wav.samples, 2 * kTick, kTick), 2 * 654 * tick_seconds, 1.5);
  EXPECT_TRUE(testing_support::AllZero(wav.samples, 3 * kTick, kTick));
  EXPECT_NEAR(testing_support::SignChanges(wav.samples, 4 * kTick, kTick), 2 * 589 * tick_seconds, 1.5);
}

TEST_F(ProgramsInATerminal, WelcomeScreenThenTheMainMenuWithItsBar) {
  auto session = Start("clargo");
  const Clock::time_point started = Clock::now();
  ASSERT_TRUE(session->WaitForText(13, 9, "Business and the proper use of this program.")) << session->RowText(13);
  EXPECT_LT(SecondsSince(started), 2.0);
  session->WaitForQuiet(0.1);
  EXPECT_TRUE(ShowsAt(*session, 1, 1, "          KESTRON SOFTWARE'S CLARIVON * WELCOME!", 7, 1));
  EXPECT_TRUE(ShowsAt(*session, 2, 28, "Press <", 15, 1));
  EXPECT_TRUE(ShowsAt(*session, 2, 35, "ANY KEY", 12, 1));
  EXPECT_TRUE(ShowsAt(*session, 4, 4, " \xC9" + std::string(70, '\xC4') + "\xBB ", 0, 3));
  EXPECT_TRUE(ShowsAt(*session, 5, 9, "Welcome  to Kestron Software's CLARIVON!  The", 0, 3));
  // The checks above name single texts with their colours; this one compares the terminal with the
  // welcome screen as the scripted machine draws it.
  EXPECT_TRUE(Shows(*session, ScreenOf([](platform::Pc& pc) { clarmain::ShowWelcomeScreen(pc); })));

  session->Type(" ");
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 14); })) << session->RowText(14);
  session->WaitForQuiet(0.1);
  // The token stands in for a start through clargo, since clarmain started without an argument
  // shows the refusal instead. The keys handed to ScreenOf must be the ones typed into the session
  // so far: first the space that leaves the welcome screen, later the down arrow as well.
  const auto main_program = [](platform::Pc& pc) { clarmain::RunMainProgram(pc, common::kLaunchToken); };
  EXPECT_TRUE(ShowsAt(*session, 14, 24, "ABOUT YOUR CREDIT AND FIXING IT", 4, 7));
  EXPECT_TRUE(ShowsAt(*session, 15, 32, "HOW DO YOU SCORE", 11, 5));
  EXPECT_TRUE(ShowsAt(*session, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
  EXPECT_TRUE(Shows(*session, ScreenOf(main_program, {platform::Key::Char(' ')})));

  session->Press(TermKey::kDown);
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 15); }));
  session->WaitForQuiet(0.1);
  // The two rows have changed colours: row 14 now has the 11 and 5 that row 15 had before, and row
  // 15 the 4 and 7 of the bar.
  EXPECT_TRUE(ShowsAt(*session, 14, 24, "ABOUT YOUR CREDIT AND FIXING IT", 11, 5));
  EXPECT_TRUE(ShowsAt(*session, 15, 32, "HOW DO YOU SCORE", 4, 7));
  EXPECT_TRUE(Shows(*session, ScreenOf(main_program, {platform::Key::Char(' '), platform::keys::kDown})));
}

TEST_F(ProgramsInATerminal, HelpPageInTheViewerAndBackToTheMenu) {
  auto session = StartAtMainMenu();
  // The bar is moved off its first row before the help page opens. Otherwise a menu that starts
  // afresh at row 14 would look the same as one that kept its place.
  session->Press(TermKey::kDown);
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 15); }));
  session->Type("h");
  ASSERT_TRUE(session->WaitForText(1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT")) << session->RowText(1);
  ASSERT_TRUE(session->WaitForText(2, 18, "<ARROWS>")) << session->RowText(2);
  session->WaitForQuiet(0.1);
  EXPECT_TRUE(ShowsAt(*session, 1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT", 7, 1));
  EXPECT_TRUE(ShowsAt(*session, 2, 19, "ARROWS", 12, 1));
  session->Type("m");
  ASSERT_TRUE(session->WaitForText(14, 24, "ABOUT YOUR CREDIT AND FIXING IT"));
  // The menu comes back with the bar where it was.
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 15); })) << session->ColourRow(15);
  session->WaitForQuiet(0.1);
  EXPECT_TRUE(ShowsAt(*session, 14, 24, "ABOUT YOUR CREDIT AND FIXING IT", 11, 5));
}

TEST_F(ProgramsInATerminal, ASignalInTheViewerRemovesTheDisplayFile) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    auto session = StartAtMainMenu();
    session->Type("h");
    ASSERT_TRUE(session->WaitForText(2, 18, "<ARROWS>")) << session->RowText(2);
    // The file has to exist while the viewer is open, or its absence after the signal would prove
    // nothing.
    ASSERT_TRUE(fs::exists(folder.Path() / "DISPLAY.TMP"));
    // SIGINT comes as a typed Ctrl-C and so takes the way through the terminal; the other two go
    // straight to the process.
    if (signal_number == SIGINT)
      session->PressCtrl('c');
    else
      ::kill(session->Pid(), signal_number);
    const e2e::ExitResult result = session->WaitForExit();
    ASSERT_TRUE(result.ended);
    // The program ends by an exit of its own with 128 plus the signal number, as shells report it:
    // 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
    EXPECT_EQ(result.status, 128 + signal_number);
    EXPECT_FALSE(fs::exists(folder.Path() / "DISPLAY.TMP"));
    EXPECT_TRUE(LeftTerminalNormal(*session));
  }
}

TEST_F(ProgramsInATerminal, QuitThanksTheUserDeletesCorrectionFilesAndEnds) {
  // The three correction files differ in the case of their names and must all go. CORE.DAT shares
  // the letters but not the extension, and must stay like keep.txt.
  for (const char* name : {"FIRST3P.COR", "second.cor", "Third.Cor", "keep.txt", "CORE.DAT"}) {
    std::ofstream(folder.Path() / name) << "x";
  }
  auto session = StartAtMainMenu();
  session->Type("q");
  ASSERT_TRUE(session->WaitForText(16, 6, "THANK YOU FOR USING KESTRON SOFTWARE'S * CLARIVON *"))
      << session->RowText(16);
  session->WaitForQuiet(0.1);
  EXPECT_TRUE(ShowsAt(*session, 16, 6, "THANK YOU FOR USING KESTRON SOFTWARE'S ", 15, 7));
  EXPECT_TRUE(ShowsAt(*session, 16, 45, "*", 0, 7));
  EXPECT_TRUE(ShowsAt(*session, 16, 46, " CLARIVON ", 5, 7));
  const Clock::time_point shown = Clock::now();
  session->Type("x");
  const e2e::ExitResult result = session->WaitForExit();
  ASSERT_TRUE(result.ended);
  EXPECT_LT(SecondsSince(shown), 2.0);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(LeftTerminalNormal(*session));
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
    if (entry.path().filename() != "help.dat") left.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted. Upper case comes before
  // lower case in byte order, which puts CORE.DAT first.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"CORE.DAT", "keep.txt"}));
}

TEST_F(ProgramsInATerminal, CtrlCAtTheMenuEndsTheProgramWithTheTerminalRestored) {
  auto session = StartAtMainMenu();
  session->PressCtrl('c');
  const e2e::ExitResult result = session->WaitForExit();
  ASSERT_TRUE(result.ended);
  // Both a nonzero exit status and an end by SIGINT itself count here. What matters is that the
  // end is not reported as a normal quit and that the terminal is restored.
  EXPECT_TRUE(result.status != 0 || result.signal == SIGINT) << "status " << result.status;
  EXPECT_TRUE(LeftTerminalNormal(*session));
}

}  // namespace
