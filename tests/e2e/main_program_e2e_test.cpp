// CLARMAIN in a real terminal: started directly, and through CLARGO from
// the welcome screen to the main menu, a help page, and the way out.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

#include "common/launch.h"
#include "main/main_program.h"
#include "support/test_support.h"
#include "support/wav_file.h"
#include "tools/terminal_session.h"

using e2e::Colours;
using e2e::TerminalSession;
using e2e::TermKey;
using testing_support::Machine;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kBinDir = CLARIVON_BIN_DIR;
const fs::path kDataDir = CLARIVON_DATA_DIR;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The screen as the PC would show it: the same procedure run on the
// scripted machine until it waits for a key.
struct ExpectedScreen {
  std::vector<std::string> text;
  std::vector<std::string> colours;
};

ExpectedScreen ScreenOf(const std::function<void(platform::Pc&)>& body, std::vector<platform::Key> keys = {}) {
  Machine m;
  for (const platform::Key& key : keys) m.backend.Press(key);
  m.Run([&] { body(m.pc); });
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  ExpectedScreen screen;
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    std::string text = m.Row(row);
    for (char& c : text)
      if (c == '\0') c = ' ';
    screen.text.push_back(text);
    std::string colours;
    for (int column = 1; column <= platform::kScreenColumns; ++column) {
      const platform::Cell cell = m.pc.screen.At(row, column);
      colours += kDigits[cell.Foreground() + (cell.Blinking() ? 16 : 0)];
      colours += kDigits[cell.Background()];
    }
    screen.colours.push_back(colours);
  }
  return screen;
}

// Every cell, character and colours, as expected.
::testing::AssertionResult Shows(const TerminalSession& session, const ExpectedScreen& expected) {
  for (int row = 1; row <= e2e::kRows; ++row) {
    const std::string text = session.RowText(row);
    if (text != expected.text[static_cast<std::size_t>(row - 1)])
      return ::testing::AssertionFailure() << "row " << row << " shows\n  \"" << text << "\", expected\n  \""
                                           << expected.text[static_cast<std::size_t>(row - 1)] << "\"";
    const std::string colours = session.ColourRow(row);
    if (colours != expected.colours[static_cast<std::size_t>(row - 1)])
      return ::testing::AssertionFailure() << "row " << row << " has colours\n  " << colours << ", expected\n  "
                                           << expected.colours[static_cast<std::size_t>(row - 1)];
  }
  return ::testing::AssertionSuccess();
}

// The text at the row and column, every cell in the colours.
::testing::AssertionResult ShowsAt(const TerminalSession& session, int row, int column, const std::string& text,
                                   int foreground, int background) {
  const std::string shown = session.Text(row, column, static_cast<int>(text.size()));
  if (shown != text)
    return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows \"" << shown
                                         << "\", expected \"" << text << "\"";
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const Colours colours = session.ColoursAt(row, column + i);
    if (colours != Colours{foreground, background})
      return ::testing::AssertionFailure() << "row " << row << " column " << column + i << " is "
                                           << colours.foreground << " on " << colours.background << ", expected "
                                           << foreground << " on " << background;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult LeftTerminalNormal(const TerminalSession& session) {
  if (session.AlternateScreen()) return ::testing::AssertionFailure() << "still on the alternate screen";
  if (!session.CursorVisible()) return ::testing::AssertionFailure() << "cursor left hidden";
  if (!session.TerminalModesSane()) return ::testing::AssertionFailure() << "line modes not restored";
  return ::testing::AssertionSuccess();
}

class ProgramsInATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code error;
    if (fs::exists(kDataDir / "help.dat"))
      fs::copy_file(kDataDir / "help.dat", folder.Path() / "help.dat", error);
  }

  std::unique_ptr<TerminalSession> Start(const std::string& program, std::vector<std::string> arguments = {},
                                         const std::string& sound = "off") {
    e2e::Launch launch;
    launch.program = kBinDir / program;
    launch.arguments = std::move(arguments);
    launch.working_directory = folder.Path();
    launch.environment = {{"CLARIVON_SOUND", sound},
                          {"CLARIVON_DATE", "01-02-2027"},
                          {"CLARIVON_PRINTER", (folder.Path() / "printer.out").string()}};
    return std::make_unique<TerminalSession>(launch);
  }

  // CLARGO up to the main menu.
  std::unique_ptr<TerminalSession> StartAtMainMenu() {
    auto session = Start("clargo");
    EXPECT_TRUE(session->WaitForText(13, 9, "Business and the proper use of this program."));
    session->Type(" ");
    EXPECT_TRUE(session->WaitUntil([&] { return BarOn(*session, 14); }));
    return session;
  }

  static bool BarOn(const TerminalSession& session, int row) {
    return session.ColoursAt(row, 40) == Colours{4, 7};
  }

  TempFolder folder;
};

TEST_F(ProgramsInATerminal, DirectStartShowsTheRefusalAndEndsAfterItsPause) {
  const ExpectedScreen expected = ScreenOf([](platform::Pc& pc) { common::RefuseDirectStart(pc); });
  for (const bool with_key : {false, true}) {
    SCOPED_TRACE(with_key ? "a key ends the pause" : "the pause runs out");
    auto session = Start("clarmain");
    ASSERT_TRUE(session->WaitForText(14, 22, "TO RUN KESTRON SOFTWARE'S CLARIVON!")) << session->RowText(14);
    const Clock::time_point shown = Clock::now();
    session->WaitForQuiet(0.1);
    EXPECT_TRUE(ShowsAt(*session, 12, 21, "THIS IS NOT A DIRECT EXECUTABLE FILE!!", 4, 7));
    EXPECT_TRUE(ShowsAt(*session, 13, 22, "YOU MUST TYPE <CLARGO> AT THE PROMPT", 4, 7));
    EXPECT_TRUE(ShowsAt(*session, 14, 22, "TO RUN KESTRON SOFTWARE'S CLARIVON!", 4, 7));
    EXPECT_TRUE(ShowsAt(*session, 10, 8, " \xC9" + std::string(60, '\xCD') + "\xBB ", 0, 7));
    EXPECT_TRUE(ShowsAt(*session, 11, 8, " \xBA" + std::string(60, ' ') + "\xBA ", 0, 7));
    EXPECT_TRUE(ShowsAt(*session, 16, 8, " \xC8" + std::string(60, '\xCD') + "\xBC ", 0, 7));
    EXPECT_TRUE(Shows(*session, expected));

    if (with_key) session->Type("x");
    const e2e::ExitResult result = session->WaitForExit(6);
    const double seconds = SecondsSince(shown);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);
    if (with_key) {
      EXPECT_LT(seconds, 1.5);
    } else {
      EXPECT_GT(seconds, 2.5);
      EXPECT_LT(seconds, 4.5);
    }
    EXPECT_TRUE(LeftTerminalNormal(*session));
  }
}

TEST_F(ProgramsInATerminal, RefusalTonesReachTheSoundDevice) {
  const fs::path out = folder.Path() / "tones.wav";
  auto session = Start("clarmain", {}, "file:'" + out.string() + "',wav");
  ASSERT_TRUE(session->WaitForText(14, 22, "TO RUN KESTRON SOFTWARE'S CLARIVON!"));
  session->Type("x");  // waits until the tones are done, then ends the pause
  const e2e::ExitResult result = session->WaitForExit();
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);

  testing_support::WavFile wav;
  ASSERT_TRUE(testing_support::ReadWav(out, wav));
  ASSERT_EQ(wav.rate, 44100);
  // Five tones of one tick (1/18.2 s) each: 564 Hz, silence, 654 Hz,
  // silence, 589 Hz.
  constexpr std::size_t kTick = 2423;
  ASSERT_EQ(wav.samples.size(), 5 * kTick);
  const double tick_seconds = 1 / 18.2;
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
  EXPECT_TRUE(Shows(*session, ScreenOf([](platform::Pc& pc) { clarmain::ShowWelcomeScreen(pc); })));

  session->Type(" ");
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 14); })) << session->RowText(14);
  session->WaitForQuiet(0.1);
  const auto main_program = [](platform::Pc& pc) { clarmain::RunMainProgram(pc, common::kLaunchToken); };
  EXPECT_TRUE(ShowsAt(*session, 14, 24, "ABOUT YOUR CREDIT AND FIXING IT", 4, 7));
  EXPECT_TRUE(ShowsAt(*session, 15, 32, "HOW DO YOU SCORE", 11, 5));
  EXPECT_TRUE(ShowsAt(*session, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
  EXPECT_TRUE(Shows(*session, ScreenOf(main_program, {platform::Key::Char(' ')})));

  session->Press(TermKey::kDown);
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 15); }));
  session->WaitForQuiet(0.1);
  EXPECT_TRUE(ShowsAt(*session, 14, 24, "ABOUT YOUR CREDIT AND FIXING IT", 11, 5));
  EXPECT_TRUE(ShowsAt(*session, 15, 32, "HOW DO YOU SCORE", 4, 7));
  EXPECT_TRUE(Shows(*session, ScreenOf(main_program, {platform::Key::Char(' '), platform::keys::kDown})));
}

TEST_F(ProgramsInATerminal, HelpPageInTheViewerAndBackToTheMenu) {
  auto session = StartAtMainMenu();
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

TEST_F(ProgramsInATerminal, QuitThanksTheUserDeletesCorrectionFilesAndEnds) {
  for (const char* name : {"FIRST3P.COR", "second.cor", "Third.Cor", "keep.txt", "CORE.DAT"}) {
    std::ofstream(folder.Path() / name) << "x";
  }
  auto session = StartAtMainMenu();
  session->Type("q");
  ASSERT_TRUE(session->WaitForText(16, 6, "THANK YOU FOR USING KESTRON SOFTWARE'S * CLARIVON *")) << session->RowText(16);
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
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"CORE.DAT", "keep.txt"}));
}

TEST_F(ProgramsInATerminal, CtrlCAtTheMenuEndsTheProgramWithTheTerminalRestored) {
  auto session = StartAtMainMenu();
  session->PressCtrl('c');
  const e2e::ExitResult result = session->WaitForExit();
  ASSERT_TRUE(result.ended);
  EXPECT_TRUE(result.status != 0 || result.signal == SIGINT) << "status " << result.status;
  EXPECT_TRUE(LeftTerminalNormal(*session));
}

}  // namespace
