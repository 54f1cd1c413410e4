#pragma once
// What the end-to-end tests share: where the programs and the reference
// texts are, starting a program in a test's folder with the settings every
// test gives it, and reading its terminal back against what the scripted
// machine shows.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key.h"
#include "platform/pc.h"
#include "support/private_cups.h"
#include "tools/terminal_session.h"

namespace e2e_support {

inline const std::filesystem::path kBinDir = CLARIVON_BIN_DIR;
inline const std::filesystem::path kDataDir = CLARIVON_DATA_DIR;
// The programs' today, never the real date.
inline constexpr const char* kToday = "01-02-2027";

// The file's bytes; empty when it is missing.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// Whether the running process has the shared library of that file name
// ("libcups.so.2") mapped.
bool MapsLibrary(pid_t pid, std::string_view file_name);

// The built reference text (help.dat, ...) copied into the folder, as the
// work folder holds it.
void CopyReferenceText(const std::filesystem::path& folder, const std::string& name);
// PERSONAL.DAT of JOHN Q. PUBLIC and AGENCY.DAT of the one agency FIRST
// NATIONAL BUREAU, written into the folder.
void WritePersonAndAgency(const std::filesystem::path& folder);

// The program in the folder with no sound and today's date.
e2e::Launch LaunchIn(const std::filesystem::path& folder, const std::string& program = "clargo");
// Sets the variable in the launch's environment, in place of any earlier value.
void SetVariable(e2e::Launch& launch, const std::string& name, const std::string& value);

// CLARGO's main menu: its first item under the bar.
bool MainMenuShown(const e2e::TerminalSession& session);
// The main menu's bar (red on grey) on the row.
bool BarOn(const e2e::TerminalSession& session, int row);
// The program started and taken past the welcome screen to the main menu.
std::unique_ptr<e2e::TerminalSession> StartAtMainMenu(const e2e::Launch& launch);

// How often the process (the session's program unless another is named)
// went to sleep and woke again in the seconds, once the screen was quiet;
// -1 when it could not be told.
long WakeUpsWhileWaiting(e2e::TerminalSession& session, double seconds, pid_t pid = 0);

// Types the texts into a form's fields in turn; a text that fills its field
// moves on by itself, a shorter one with Enter.
void FillFields(e2e::TerminalSession& session, const std::vector<std::pair<std::string, int>>& fields);

// From the main menu: the personal data of JOHN Q. PUBLIC, JR (12 MAIN ST,
// SPRINGFIELD, IL 62701) on its form, then the agency FIRST NATIONAL BUREAU
// (PO BOX 2002, ALLEN, TX 75013-0036, fee $8.00) added to the empty list;
// back at the main menu.
::testing::AssertionResult EnterPersonAndAgency(e2e::TerminalSession& session);

// A private scheduler whose default queue "clarivon" the launch prints to:
// a raw queue, or one with the driver (a PPD file).
struct PrivatePrinter {
  std::unique_ptr<testing_support::PrivateCups> cups;
  std::string failure;  // why the scheduler did not start
};
PrivatePrinter StartPrivatePrinter(e2e::Launch& launch, const std::string& driver = "");
inline constexpr const char* kPrintQueue = "clarivon";

// From the main menu: the copy request (G) for the first agency on the
// list, which the line names, as a first request without a denial, up to
// the letter in the viewer.
::testing::AssertionResult RequestFirstCopy(e2e::TerminalSession& session, const std::string& agency_line);

// The print job that the scripted machine makes of the same files: the
// section run after the header on copies of the files, dated today, with the
// keys; empty when it printed nothing.
std::string ScriptedPrintJob(const std::filesystem::path& folder, const std::vector<std::string>& files,
                             const std::vector<platform::Key>& keys, void (*section)(platform::Pc&));

// The text at the row and column, every cell in the colours.
::testing::AssertionResult ShowsAt(const e2e::TerminalSession& session, int row, int column, const std::string& text,
                                   int foreground, int background);

// The screen as the PC would show it: the same procedure run on the
// scripted machine until it waits for a key, with the sub-programs there to
// be started when asked for.
struct ExpectedScreen {
  std::vector<std::string> text;     // NUL cells as blanks
  std::vector<std::string> colours;  // as TerminalSession::ColourRow gives them
  bool cursor_visible = false;
  std::pair<int, int> cursor;  // row and column, shown or not
};
ExpectedScreen ScreenOf(const std::function<void(platform::Pc&)>& body, const std::vector<platform::Key>& keys = {},
                        bool with_subprograms = false);
// Every cell, character and colours, as expected.
::testing::AssertionResult Shows(const e2e::TerminalSession& session, const ExpectedScreen& expected);

// From the main menu: Q, a key on the exit screen, and the program's end
// with status 0.
::testing::AssertionResult QuitFromMainMenu(e2e::TerminalSession& session);

// After the program ended: the normal screen, the cursor shown, the line
// modes a shell expects.
::testing::AssertionResult LeftTerminalNormal(const e2e::TerminalSession& session);

}  // namespace e2e_support
