// FIXING YOUR CREDIT REPORT: the nine steps of a repair, each behind a
// warning screen but the last, run inside CLARMAIN or as a sub-program.

#include "main/fix_credit_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "common/display_viewer.h"
#include "common/launch.h"
#include "common/screen_kit.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using common::CentredColumn;
using platform::Pc;
namespace keys = platform::keys;

constexpr int kFirstRow = 14;
constexpr int kLastRow = 22;

struct FixMenuItem {
  int row;
  std::string_view text;
  char gate;                  // 0: none
  void (*step)(Pc&);          // a step of CLARMAIN, or
  std::string_view program;   // a sub-program started through the command interpreter
  common::RecordRange help;   // in help.dat
};

constexpr std::array<FixMenuItem, 9> kFixMenuItems{{
    {14, "CORRECT PERSONAL INFORMATION", 'A', CorrectPersonalInfo, "", {137, 152}},
    {15, "CORRECT PRIOR EMPLOYMENT", 'A', nullptr, "SUBPROG1", {154, 172}},
    {16, "CORRECT PRIOR ADDRESSES", 'A', nullptr, "SUBPROG2", {174, 192}},
    {17, "REMOVE CREDIT ACCOUNTS", 'A', EditRemovalList, "", {194, 209}},
    {18, "REMOVE INQUIRES/MISC INFORMATION", 'A', nullptr, "SUBPROG5", {212, 230}},
    {19, "DISPUTE FORM", 'B', EditDisputeForm, "", {232, 256}},
    {20, "REMOVAL FOLLOW-UP LETTER", 'C', nullptr, "SUBPROG4", {258, 280}},
    {21, "DISPUTE FOLLOW-UP LETTER", 'D', nullptr, "SUBPROG3", {282, 302}},
    {22, "VIEW/PRINT CORRECT/REMOVE LETTER", 0, ViewCorrectionLetter, "", {304, 315}},
}};

struct GateScreen {
  char gate;
  int bottom_row;  // the box starts on row 15
  int left_column;
  int inner_width;
  std::array<std::string_view, 4> lines;  // centred from row 16 down; empty ones are not printed
};

constexpr std::array<GateScreen, 4> kGateScreens{{
    {'A', 19, 8, 60,
     {"BEFORE YOU CAN PROCEED WITH THIS SECTION...", "YOU *MUST* HAVE A CURRENT COPY OF YOUR CREDIT REPORT!",
      "IF YOU DO NOT...PRESS <M> NOW! <ENTER> CONTINUES", ""}},
    {'B', 20, 8, 60,
     {"BEFORE YOU CAN PROCEED WITH THIS SECTION... YOU *MUST*", "HAVE COMPLETED THE CORRECT & REMOVAL SECTIONS *AND*",
      "AND RECEIVED A REPORT BACK FROM THE CREDIT AGENCY", "IF YOU HAVE NOT...PRESS <M> NOW! <ENTER> CONTINUES"}},
    {'C', 20, 8, 60,
     {"THIS SECTION IS FOR YOU TO FOLLOW UP ON YOUR REMOVAL",
      "LETTER TO THE CREDIT AGENCY IF THEY HAVE *NOT* SENT YOU", "THEIR REPORT WITHIN 90 DAYS.",
      "IF THIS IS NOT THE CASE...PRESS <M> NOW! <ENTER> CONTINUES"}},
    {'D', 20, 7, 62,
     {"THIS SECTION IS USED TO CONTACT THE INDIVIDUALS THAT ARE",
      "ERRONEOUSLY REPORTING INFORMATION ABOUT YOU. YOU NEED TO HAVE",
      "RECEIVED THE CREDIT AGENCY'S REPORT TO COMPLETE THIS SECTION.",
      "IF YOU HAVE NOT...PRESS <M> NOW! <ENTER> CONTINUES"}},
}};

// The bar's row and the column of its text; 0 means the first item.
struct FixMenuPosition {
  int row = 0;
  int column = 0;
};
FixMenuPosition fix_menu_position;

const FixMenuItem& ItemOnRow(int row) { return kFixMenuItems[static_cast<std::size_t>(row - kFirstRow)]; }

void StorePosition(int bar_row) {
  fix_menu_position = {bar_row, CentredColumn(static_cast<int>(ItemOnRow(bar_row).text.size()))};
}

void PrintItem(Pc& pc, int row, int foreground, int background) {
  pc.screen.SetColour(foreground, background);
  common::PrintCentred(pc, row, ItemOnRow(row).text);
}

void DrawFixMenu(Pc& pc) {
  common::DrawScreenHeader(pc);
  common::DrawKeyHelpLine(pc, "<ARROWS> Move * <ENTER> Select * <M>ain Menu", {.clear_work_area = false});
  common::SetColour(pc, common::kPanelColour);
  common::DrawDoubleLineBox(pc, 13, 23, 21, 34);
  for (const FixMenuItem& item : kFixMenuItems) PrintItem(pc, item.row, 7, 1);
  pc.screen.SetColour(4, 7);
  common::PrintCentred(pc, 24, "Press <H>elp for Help on the Highlighted Item");
}

void ShowItemHelp(Pc& pc, int bar_row) {
  StorePosition(bar_row);
  common::CopyRecordRangeToDisplayFile(pc, "help.dat", ItemOnRow(bar_row).help, false);
  common::ViewDisplayFile(pc, common::ViewerKind::kReference);
}

// The warning before a step; false when the user leaves with M.
bool PassGate(Pc& pc, char gate) {
  const GateScreen* screen = &kGateScreens[0];
  for (const GateScreen& candidate : kGateScreens)
    if (candidate.gate == gate) screen = &candidate;
  GateChime(pc);
  common::BlankKeyHelpRow(pc, common::kLegendColour);
  pc.screen.SetWindow(12, 25);
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  pc.screen.SetColour(7, 4);
  common::DrawDoubleLineBox(pc, 15, screen->bottom_row, screen->left_column, screen->inner_width);
  pc.screen.SetColour(15, 4);
  int row = 16;
  for (std::string_view line : screen->lines)
    if (!line.empty()) common::PrintCentred(pc, row++, line);
  for (;;) {
    const platform::Key key = pc.PollKey();
    if (key.IsLetter('M')) return false;
    if (key == keys::kEnter) break;
  }
  common::SetColour(pc, common::kNormalColour);
  return true;
}

void RunStep(Pc& pc, const FixMenuItem& item) {
  if (item.step != nullptr)
    item.step(pc);
  else
    pc.RunCommand(std::string(item.program) + " " + std::string(common::kLaunchToken));
}

}  // namespace

void ResetFixMenuPosition() { fix_menu_position = {}; }

void GateChime(Pc& pc) {
  pc.Tone(2452, 1);
  pc.Tone(0, 1);
  pc.Tone(1995, 1);
  pc.Tone(1599, 1);
}

void RunFixCreditMenu(Pc& pc) {
  for (;;) {  // every step, sub-program and help ends in a fresh drawing
    int bar_row = fix_menu_position.row > 0 ? fix_menu_position.row : kFirstRow;
    DrawFixMenu(pc);
    for (bool redraw = false; !redraw;) {
      const platform::Key key = pc.PollKey();
      PrintItem(pc, bar_row, 15, 4);
      if (key.IsLetter('M')) return;
      if (key.IsLetter('H')) {
        ShowItemHelp(pc, bar_row);
        redraw = true;
      } else if (key == keys::kDown || key == keys::kUp) {
        PrintItem(pc, bar_row, 7, 1);
        if (key == keys::kDown)
          bar_row = bar_row == kLastRow ? kFirstRow : bar_row + 1;
        else
          bar_row = bar_row == kFirstRow ? kLastRow : bar_row - 1;
        PrintItem(pc, bar_row, 15, 4);
      } else if (key == keys::kEnter) {
        const FixMenuItem& item = ItemOnRow(bar_row);
        if (item.gate != 0 && !PassGate(pc, item.gate)) return;
        StorePosition(bar_row);
        RunStep(pc, item);
        redraw = true;
      }
    }
  }
}

}  // namespace clarmain
