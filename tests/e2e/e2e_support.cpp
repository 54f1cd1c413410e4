/*
 * Drives a real program in a terminal session for the end-to-end tests: it prepares the working
 * folder and the environment, types into the forms and waits for known texts on the screen. It can
 * also run program code directly on a scripted machine, whose print job or screen is then the
 * expected result for the real program. Everything set in the Launch must be there before
 * StartAtMainMenu builds the session from it. The steps that type hand over through the screen:
 * one ends when its closing screen has appeared, so that the next can type at once.
 */
#include "e2e/e2e_support.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "common/screen_kit.h"
#include "subprograms/subprograms.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

namespace e2e_support {

namespace fs = std::filesystem;
using e2e::Colours;
using e2e::TerminalSession;

// A file that cannot be opened reads as an empty string, just like an empty file, so a test that
// must tell the two apart has to check for existence itself.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Old content is dropped, and the stream closes on return, so a program started afterwards reads
// the whole file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Puts the records on disk without going through the forms. Unlike the agency typed in
// EnterPersonAndAgency, this one is given no telephone number and no $8.00.
void WritePersonAndAgency(const fs::path& folder) {
  WriteBytes(folder / "PERSONAL.DAT", testing_support::MakePerson(testing_support::kJohnPublic.person).Bytes());
  WriteBytes(folder / "AGENCY.DAT", testing_support::AgencyFileBytes({testing_support::MakeAgency(
                                        {"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX", "75013", "0036"})}));
}

bool MapsLibrary(pid_t pid, std::string_view file_name) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  // The path ends its line in maps, so the end of the line is compared. The slash makes the whole
  // file name count: "/libcups.so.2" does not match a library called "xlibcups.so.2".
  const std::string ending = "/" + std::string(file_name);
  for (std::string line; std::getline(maps, line);)
    if (line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
      return true;
  return false;
}

void CopyReferenceText(const fs::path& folder, const std::string& name) {
  // A missing text shows in the test that needs it.
  std::error_code error;
  // With an error code the copy does not throw. A file already in the folder is left as it is,
  // because copying does not overwrite by default.
  fs::copy_file(kDataDir / name, folder / name, error);
}

e2e::Launch LaunchIn(const fs::path& folder, const std::string& program) {
  e2e::Launch launch;
  launch.program = kBinDir / program;
  launch.working_directory = folder;
  // The fixed date lets tests compare printed letters and date files with kToday. These entries
  // are defaults that SetVariable can replace.
  launch.environment = {{"CLARIVON_SOUND", "off"}, {"CLARIVON_DATE", kToday}};
  return launch;
}

// Keeps one entry per name: setting CLARIVON_SOUND after LaunchIn replaces "off" instead of adding
// a second value.
void SetVariable(e2e::Launch& launch, const std::string& name, const std::string& value) {
  for (auto& [set_name, set_value] : launch.environment)
    if (set_name == name) {
      set_value = value;
      return;
    }
  launch.environment.emplace_back(name, value);
}

// The text alone would not tell whether the menu's bar is on this line, so the colours must match
// too. The 31 characters cover columns 24 to 54.
bool MainMenuShown(const TerminalSession& session) {
  return session.Text(14, 24, 31) == "ABOUT YOUR CREDIT AND FIXING IT" && BarOn(session, 14);
}

// One cell, column 40, stands for the whole row.
bool BarOn(const TerminalSession& session, int row) { return session.ColoursAt(row, 40) == Colours{4, 7}; }

// Field `name:` of the process's status, or nothing.
std::optional<long> StatusField(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  // The name must start the line and be followed by the colon, so "nonvoluntary_ctxt_switches" is
  // not taken for "voluntary_ctxt_switches". The number follows a tab, which stol skips.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  return std::nullopt;
}

// A process that blocks to wait gives up the processor voluntarily, so the growth of that counter
// tells how often it woke and slept again. The quiet time first keeps earlier drawing out of the
// count. A pid of 0 means the session's own program, and -1 means the counter could not be read.
long WakeUpsWhileWaiting(TerminalSession& session, double seconds, pid_t pid) {
  if (pid == 0) pid = session.Pid();
  session.WaitForQuiet(0.1);
  const std::optional<long> before = StatusField(pid, "voluntary_ctxt_switches");
  session.Pump(seconds);
  const std::optional<long> after = StatusField(pid, "voluntary_ctxt_switches");
  return before && after ? *after - *before : -1;
}

// Failures here are recorded without stopping the test, and the session is returned even then. A
// caller that cannot go on without the menu must assert MainMenuShown itself.
std::unique_ptr<TerminalSession> StartAtMainMenu(const e2e::Launch& launch) {
  auto session = std::make_unique<TerminalSession>(launch);
  EXPECT_TRUE(session->WaitForText(13, 9, "Business and the proper use of this program.")) << session->RowText(13);
  session->Type(" ");
  EXPECT_TRUE(session->WaitUntil([&] { return MainMenuShown(*session); })) << session->RowText(14);
  return session;
}

void FillFields(TerminalSession& session, const std::vector<std::pair<std::string, int>>& fields) {
  for (const auto& [text, width] : fields) {
    session.Type(text);
    // Enter is sent only when the text is shorter than its field: "JR" in 4 columns gets one, "IL"
    // in 2 does not, since a full field is left without it. A wrong width would therefore put the
    // following texts into the wrong fields.
    if (static_cast<int>(text.size()) < width) session.Press(e2e::TermKey::kEnter);
  }
}

::testing::AssertionResult EnterPersonAndAgency(TerminalSession& session) {
  // Expects the main menu on the screen, and ends there again after both forms.
  session.Type("y");
  if (!session.WaitForText(13, 21, " USE KEYBOARD TO CHANGE THE RED FIELD "))
    return ::testing::AssertionFailure() << "no personal-data form; row 13: " << session.RowText(13);
  FillFields(session, {{"JOHN", 15},
                       {"Q", 1},
                       {"PUBLIC", 20},
                       {"JR", 4},
                       {"07", 2},
                       {"04", 2},
                       {"61", 2},
                       {"123", 3},
                       {"45", 2},
                       {"6789", 4},
                       {"12 MAIN ST", 40},
                       {"SPRINGFIELD", 30},
                       {"IL", 2},
                       {"62701", 5},
                       {"9 ELM RD", 40},
                       {"DECATUR", 30},
                       {"IL", 2},
                       {"62521", 5}});
  session.Press(e2e::TermKey::kF1);
  // The next letter is a menu choice, so it must wait until the form has closed.
  if (!session.WaitUntil([&] { return MainMenuShown(session); }))
    return ::testing::AssertionFailure() << "not back at the main menu; row 14: " << session.RowText(14);

  session.Type("c");
  if (!session.WaitForText(16, 16, "<A>dd an Agency"))
    return ::testing::AssertionFailure() << "no agency menu; row 16: " << session.RowText(16);
  session.Type("a");
  if (!session.WaitForText(14, 10, "AGENCY NAME"))
    return ::testing::AssertionFailure() << "no agency form; row 14: " << session.RowText(14);
  FillFields(session, {{"FIRST NATIONAL BUREAU", 40},
                       {"PO BOX 2002", 40},
                       {"ALLEN", 20},
                       {"TX", 2},
                       {"75013", 5},
                       {"0036", 4},
                       {"800", 3},
                       {"555", 3},
                       {"1212", 4},
                       {"$8.00", 6}});
  session.Press(e2e::TermKey::kF1);
  if (!session.WaitUntil([&] { return MainMenuShown(session); }))
    return ::testing::AssertionFailure() << "not back at the main menu; row 14: " << session.RowText(14);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult QuitFromMainMenu(TerminalSession& session) {
  session.Type("q");
  if (!session.WaitForText(16, 6, "THANK YOU FOR USING KESTRON SOFTWARE'S"))
    return ::testing::AssertionFailure() << "no exit screen; row 16: " << session.RowText(16);
  session.Type("x");
  const e2e::ExitResult result = session.WaitForExit();
  // The status means something only once the program has ended, so this is checked first.
  if (!result.ended) return ::testing::AssertionFailure() << "the program did not end";
  if (result.status != 0) return ::testing::AssertionFailure() << "exit status " << result.status;
  return ::testing::AssertionSuccess();
}

// Call this before the session starts, because the program learns of the queue only through the
// launch's environment. The result owns the scheduler and must live until the jobs have been read.
PrivatePrinter StartPrivatePrinter(e2e::Launch& launch, const std::string& driver) {
  PrivatePrinter printer;
  try {
    printer.cups = std::make_unique<testing_support::PrivateCups>();
  } catch (const std::exception& failure) {
    // The launch is still unchanged here and cups stays null, so callers must check it before use;
    // the reason is kept for their message.
    printer.failure = failure.what();
    return printer;
  }
  printer.cups->AddQueue(kPrintQueue, true, driver);
  SetVariable(launch, "CUPS_SERVER", printer.cups->Server());
  SetVariable(launch, "PRINTER", kPrintQueue);
  return printer;
}

::testing::AssertionResult RequestFirstCopy(TerminalSession& session, const std::string& agency_line) {
  // Starts at the main menu and stops in the viewer with nothing printed yet; the caller types "p"
  // for that. Enter takes the line on row 14, which must read as agency_line, number included.
  session.Type("g");
  if (!session.WaitForText(14, 18, agency_line))
    return ::testing::AssertionFailure() << "no agency list; row 14: " << session.RowText(14);
  session.Press(e2e::TermKey::kEnter);
  if (!session.WaitForText(16, 11, "Have You Been Denied Credit in the Last 30 Days? <"))
    return ::testing::AssertionFailure() << "no denial question; row 16: " << session.RowText(16);
  session.Type("n");
  if (!session.WaitForText(1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT"))
    return ::testing::AssertionFailure() << "no viewer; row 1: " << session.RowText(1);
  return ::testing::AssertionSuccess();
}

std::string ScriptedPrintJob(const fs::path& folder, const std::vector<std::string>& files,
                             const std::vector<platform::Key>& keys, void (*section)(platform::Pc&)) {
  testing_support::Machine m;
  for (const std::string& name : files) m.WriteFile(name, ReadBytes(folder / name));
  m.backend.SetDate(kToday);
  // The keys are queued before the run, so the list must hold every key the section will ask for,
  // in order.
  for (const platform::Key& key : keys) m.backend.Press(key);
  m.Run([&] {
    // The section is called directly and not through the main menu, so the header is drawn here
    // first.
    common::DrawScreenHeader(m.pc, common::Variant::kMain);
    section(m.pc);
  });
  // Only the first job is returned. Without one the result is empty, so a comparison with a real
  // job fails with a message.
  return m.backend.PrintJobs().empty() ? std::string() : m.backend.PrintJobs()[0];
}

::testing::AssertionResult ShowsAt(const TerminalSession& session, int row, int column, const std::string& text,
                                   int foreground, int background) {
  // The words are compared before the colours, so a wrong text is reported as such. Each character
  // is then checked in its own cell, and the first wrong one is named.
  const std::string shown = session.Text(row, column, static_cast<int>(text.size()));
  if (shown != text)
    return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows \"" << shown
                                         << "\", expected \"" << text << "\"";
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const Colours colours = session.ColoursAt(row, column + i);
    if (colours != Colours{foreground, background})
      return ::testing::AssertionFailure()
             << "row " << row << " column " << column + i << " is " << colours.foreground << " on "
             << colours.background << ", expected " << foreground << " on " << background;
  }
  return ::testing::AssertionSuccess();
}

ExpectedScreen ScreenOf(const std::function<void(platform::Pc&)>& body, const std::vector<platform::Key>& keys,
                        bool with_subprograms) {
  testing_support::Machine m;
  if (with_subprograms)
    for (const subprograms::Subprogram& subprogram : subprograms::kSubprograms)
      m.backend.RegisterProgram(subprogram.name, subprogram.entry);
  for (const platform::Key& key : keys) m.backend.Press(key);
  m.Run([&] { body(m.pc); });
  // A cell becomes two digits, foreground then background, with 16 added to a blinking foreground:
  // 14 on 4 gives "e4", blinking "u4". Shows compares these strings with ColourRow, so both must
  // use the same form.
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
  // Shows compares only text and colours; a test that cares about the cursor must check these
  // itself.
  screen.cursor_visible = m.pc.screen.CursorVisible();
  screen.cursor = {m.pc.screen.CursorRow(), m.pc.screen.CursorColumn()};
  return screen;
}

::testing::AssertionResult Shows(const TerminalSession& session, const ExpectedScreen& expected) {
  // Looks at the screen once without waiting, so let the session go quiet first. Rows count from
  // 1, the expected vectors from 0.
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

::testing::AssertionResult LeftTerminalNormal(const TerminalSession& session) {
  // The first thing not put back decides the message, so a later one may be hidden behind it.
  if (session.AlternateScreen()) return ::testing::AssertionFailure() << "still on the alternate screen";
  if (!session.CursorVisible()) return ::testing::AssertionFailure() << "cursor left hidden";
  if (!session.TerminalModesSane()) return ::testing::AssertionFailure() << "line modes not restored";
  return ::testing::AssertionSuccess();
}

}  // namespace e2e_support
