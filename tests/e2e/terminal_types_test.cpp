// What the programs show is the same on every common terminal type, and in
// a Latin-1 locale: each screen of a road through CLARMAIN and a
// sub-program, read back cell by cell, is the scripted machine's, whether
// the whole screen went out, or the few cells of a bar move or a typed
// letter after another update, or the screen again after a smaller terminal
// and after a sub-program had the terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/launch.h"
#include "e2e/e2e_support.h"
#include "main/main_program.h"
#include "subprograms/subprograms.h"
#include "support/latin1_locale.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::TerminalSession;
using e2e::TermKey;
using e2e_support::ExpectedScreen;
using platform::Key;
using testing_support::TempFolder;
namespace keys = platform::keys;

namespace {

namespace fs = std::filesystem;

struct TerminalType {
  const char* term;
  bool latin1 = false;
  int rows = e2e::kRows;
  int columns = e2e::kColumns;
};

void PrintTo(const TerminalType& type, std::ostream* out) {
  *out << "TERM=" << type.term << (type.latin1 ? " in ISO-8859-1" : "") << " " << type.rows << "x" << type.columns;
}

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";

// The colours as a terminal without any shows them (TerminalSession's
// reading of bold and reverse): a bright foreground bold, a background
// other than black in reverse, blinking as it blinks.
std::string Monochrome(const std::string& colours) {
  std::string shown;
  for (std::size_t i = 0; i + 1 < colours.size(); i += 2) {
    const auto foreground = static_cast<int>(std::string_view(kDigits).find(colours[i]));
    const bool reverse = colours[i + 1] != '0';
    shown += kDigits[(reverse ? 0 : 7) + (foreground % 16 >= 8 ? 8 : 0) + (foreground >= 16 ? 16 : 0)];
    shown += reverse ? '7' : '0';
  }
  return shown;
}

// The screen as the terminal of the type shows it: in Latin-1 only the
// plain ASCII characters are themselves (the rest are the terminal's
// stand-ins, which the Latin-1 tests check), on a terminal without colours
// the colours are bold and reverse; the cursor where the PC has it; on a
// larger terminal nothing beside and below the screen.
::testing::AssertionResult ShowsOn(const TerminalSession& session, const ExpectedScreen& expected,
                                   const TerminalType& type) {
  const bool monochrome = std::string_view(type.term) == "vt220";
  for (int row = 1; row <= type.rows; ++row) {
    const std::string whole_row = session.RowText(row);
    const std::string whole_colours = session.ColourRow(row);
    // Beside the screen on its rows, and all of a row below it: blanks in
    // the terminal's plain colours.
    for (std::size_t column = row <= e2e::kRows ? e2e::kColumns : 0; column < whole_row.size(); ++column)
      if (whole_row[column] != ' ' || whole_colours.compare(2 * column, 2, "70") != 0)
        return ::testing::AssertionFailure()
               << "row " << row << " column " << column + 1 << " shows beside or below the screen\n  \"" << whole_row
               << "\"\n  " << whole_colours;
    if (row > e2e::kRows) continue;
    std::string text = whole_row.substr(0, e2e::kColumns);
    std::string wanted_text = expected.text[static_cast<std::size_t>(row - 1)];
    if (type.latin1) {
      for (std::size_t i = 0; i < wanted_text.size(); ++i)
        if (wanted_text[i] < ' ' || wanted_text[i] > '~') wanted_text[i] = text[i] = '?';
    }
    if (text != wanted_text)
      return ::testing::AssertionFailure()
             << "row " << row << " shows\n  \"" << text << "\", expected\n  \"" << wanted_text << "\"";
    const std::string colours = session.ColourRow(row).substr(0, 2 * e2e::kColumns);
    const std::string& exact = expected.colours[static_cast<std::size_t>(row - 1)];
    const std::string wanted_colours = monochrome ? Monochrome(exact) : exact;
    if (colours != wanted_colours)
      return ::testing::AssertionFailure()
             << "row " << row << " has colours\n  " << colours << ", expected\n  " << wanted_colours;
  }
  if (session.CursorVisible() != expected.cursor_visible)
    return ::testing::AssertionFailure() << "the cursor is " << (session.CursorVisible() ? "shown" : "hidden");
  if (expected.cursor_visible && session.CursorPosition() != expected.cursor)
    return ::testing::AssertionFailure() << "the cursor stands at " << session.CursorPosition().first << ","
                                         << session.CursorPosition().second;
  return ::testing::AssertionSuccess();
}

class ScreensOnATerminal : public ::testing::TestWithParam<TerminalType> {
 protected:
  void SetUp() override {
    e2e_support::WritePersonAndAgency(folder.Path());
    launch = e2e_support::LaunchIn(folder.Path());
    launch.rows = GetParam().rows;
    launch.columns = GetParam().columns;
    e2e_support::SetVariable(launch, "TERM", GetParam().term);
    if (GetParam().latin1) {
      const testing_support::Latin1Locale& locale = testing_support::MakeLatin1Locale();
      ASSERT_TRUE(locale.made) << locale.failure;
      for (const auto& [name, value] : locale.Environment()) e2e_support::SetVariable(launch, name, value);
      launch.latin1 = true;
    }
  }

  // Until the terminal shows the screen (or the time is up), and whether it
  // does.
  ::testing::AssertionResult Shows(TerminalSession& session, const ExpectedScreen& expected) {
    session.WaitUntil([&] { return static_cast<bool>(ShowsOn(session, expected, GetParam())); });
    session.WaitForQuiet(0.05);
    return ShowsOn(session, expected, GetParam());
  }

  TempFolder folder;
  e2e::Launch launch;
};

TEST_P(ScreensOnATerminal, EveryScreenOfARoadIsThePcs) {
  TerminalSession session(launch);
  // The scripted machine on copies of the same files.
  const auto on_the_files = [&](void (*program)(platform::Pc&, std::string_view)) {
    return [this, program](platform::Pc& pc) {
      for (const char* name : {"PERSONAL.DAT", "AGENCY.DAT"})
        fs::copy_file(folder.Path() / name, pc.disk.Directory() / name);
      program(pc, common::kLaunchToken);
    };
  };
  const auto clarmain = on_the_files(clarmain::RunMainProgram);
  std::vector<Key> typed;
  const auto press = [&](TermKey key, Key pc_key) {
    session.Press(key);
    typed.push_back(pc_key);
  };
  const auto type = [&](const std::string& text) {
    session.Type(text);
    for (const char c : text) typed.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  };

  EXPECT_TRUE(Shows(session, e2e_support::ScreenOf(clarmain))) << "the welcome screen";
  type(" ");
  const ExpectedScreen main_menu = e2e_support::ScreenOf(clarmain, typed);
  EXPECT_TRUE(Shows(session, main_menu)) << "the main menu";
  press(TermKey::kDown, keys::kDown);
  press(TermKey::kDown, keys::kDown);
  press(TermKey::kUp, keys::kUp);
  EXPECT_TRUE(Shows(session, e2e_support::ScreenOf(clarmain, typed))) << "the bar moved";

  session.Resize(24, 80);
  ASSERT_TRUE(session.WaitForText(1, 1, "Please make the terminal")) << session.RowText(1);
  session.Resize(GetParam().rows, GetParam().columns);
  EXPECT_TRUE(Shows(session, e2e_support::ScreenOf(clarmain, typed)))
      << "the whole screen once the terminal is large enough";

  type("f");
  press(TermKey::kDown, keys::kDown);
  const ExpectedScreen fix_credit_menu = e2e_support::ScreenOf(clarmain, typed);
  EXPECT_TRUE(Shows(session, fix_credit_menu)) << "the fix-credit menu";
  press(TermKey::kEnter, keys::kEnter);
  ASSERT_TRUE(session.WaitForText(16, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...")) << session.RowText(16);
  press(TermKey::kEnter, keys::kEnter);
  EXPECT_TRUE(Shows(session, e2e_support::ScreenOf(on_the_files(subprograms::RunSubprog1)))) << "SUBPROG1's list";
  type("m");
  EXPECT_TRUE(Shows(session, e2e_support::ScreenOf(clarmain, typed, true))) << "the fix-credit menu after SUBPROG1";

  // The personal form with a letter typed: the cursor stands after it.
  type("myQ");
  EXPECT_TRUE(Shows(session, e2e_support::ScreenOf(clarmain, typed, true))) << "a letter typed in a form";
}

INSTANTIATE_TEST_SUITE_P(CommonTypes, ScreensOnATerminal,
                         ::testing::Values(TerminalType{"xterm"}, TerminalType{"xterm-256color"},
                                           TerminalType{"screen"}, TerminalType{"tmux-256color"}, TerminalType{"linux"},
                                           TerminalType{"rxvt-unicode"}, TerminalType{"vt220"}, TerminalType{"putty"},
                                           TerminalType{"xterm-256color", true}, TerminalType{"screen", true},
                                           TerminalType{"xterm-256color", false, 30, 100},
                                           TerminalType{"linux", false, 30, 100}),
                         [](const ::testing::TestParamInfo<TerminalType>& info) {
                           std::string name = info.param.term;
                           std::erase(name, '-');
                           if (info.param.latin1) name += "InLatin1";
                           if (info.param.columns != e2e::kColumns) name += "Larger";
                           return name;
                         });

}  // namespace
