#include "main/main_menu.h"

#include <array>
#include <string_view>

#include "common/display_viewer.h"
#include "common/screen_kit.h"

namespace clarmain {
namespace {

using common::CentredColumn;
using platform::Pc;
namespace keys = platform::keys;

struct MainMenuItem {
  int row;
  std::string_view text;
  char hot_key;  // 0: none
  common::RecordRange help;
};

constexpr int kFirstRow = 14;
constexpr int kLastRow = 22;

constexpr std::array<MainMenuItem, 9> kMainMenuItems{{
    {14, "ABOUT YOUR CREDIT AND FIXING IT", 'B', {1, 12}},
    {15, "HOW DO YOU SCORE", 'S', {14, 30}},
    {16, "WHAT DO I DO NEXT * CHECKLIST", 'W', {32, 43}},
    {17, "YOUR PERSONAL INFORMATION * EDIT/ENTER", 'Y', {45, 54}},
    {18, "CREDIT BUREAU ADDRESSES * EDIT/ENTER", 'C', {56, 68}},
    {19, "GETTING A COPY OF YOUR CREDIT REPORT", 'G', {70, 99}},
    {20, "FIXING YOUR CREDIT REPORT", 'F', {101, 111}},
    {21, "APPLYING FOR A SECURED CREDIT CARD", 'A', {113, 127}},
    {22, "THE FAIR CREDIT REPORTING ACT", 0, {129, 135}},
}};

// The bar's row and the row it last left; 0 means the start position.
struct MainMenuPosition {
  int row = 0;
  int previous_row = 0;
};
MainMenuPosition main_menu_position;

const MainMenuItem& ItemOnRow(int row) { return kMainMenuItems[static_cast<std::size_t>(row - kFirstRow)]; }

void PrintItem(Pc& pc, int row, int foreground, int background) {
  pc.screen.SetColour(foreground, background);
  common::PrintCentred(pc, row, ItemOnRow(row).text);
}

void DrawMainMenu(Pc& pc) {
  platform::TextScreen& screen = pc.screen;
  common::SetColour(pc, common::kPanelColour);
  screen.SetWindow(11, 12);
  common::PrintCentred(pc, 11, "* Press <H>elp for Help on the Highlighted Item * <Q> to Quit Program *");
  screen.SetWindow(12, 25);
  screen.SetColour(13, 5);
  common::DrawDoubleLineBox(pc, 13, 23, 18, 40);
  for (const MainMenuItem& item : kMainMenuItems) PrintItem(pc, item.row, 11, 5);
  screen.SetColour(11, 9);
  common::PrintCentred(pc, 23, " Use Arrow Keys To Move Bar ");
}

void ShowItemHelp(Pc& pc, int bar_row, int previous_row) {
  common::CopyRecordRangeToDisplayFile(pc, "help.dat", ItemOnRow(bar_row).help, false);
  main_menu_position = {bar_row, previous_row};
  common::ViewDisplayFile(pc, common::ViewerKind::kReference);
  common::DrawScreenHeader(pc);
}

}  // namespace

void ResetMainMenuPosition() { main_menu_position = {}; }

int RunMainMenu(Pc& pc) {
  DrawMainMenu(pc);
  int bar_row = main_menu_position.row == 0 ? kFirstRow : main_menu_position.row;
  int previous_row = main_menu_position.previous_row == 0 ? kFirstRow + 1 : main_menu_position.previous_row;
  int choice = 0;
  while (choice == 0) {
    const platform::Key key = pc.PollKey();
    PrintItem(pc, bar_row, 4, 7);
    PrintItem(pc, previous_row, 11, 5);
    if (key == keys::kDown) {
      previous_row = bar_row;
      bar_row = bar_row == kLastRow ? kFirstRow : bar_row + 1;
    } else if (key == keys::kUp) {
      previous_row = bar_row;
      bar_row = bar_row == kFirstRow ? kLastRow : bar_row - 1;
    } else if (key == keys::kEnter) {
      choice = bar_row;
    } else if (key.IsLetter('Q')) {
      choice = kMenuQuit;
    } else if (key.IsLetter('H')) {
      ShowItemHelp(pc, bar_row, previous_row);
      DrawMainMenu(pc);
    } else if (key.IsChar()) {
      for (const MainMenuItem& item : kMainMenuItems)
        if (item.hot_key != 0 && key.IsLetter(item.hot_key)) choice = item.row;
    }
  }
  common::SetColour(pc, common::kPanelColour);
  pc.screen.SetWindow(11, 12);
  pc.screen.PrintAt(11, 1, std::string(80, ' '));
  pc.screen.SetWindow(12, 24);
  main_menu_position = {bar_row, previous_row};
  return choice;
}

}  // namespace clarmain
