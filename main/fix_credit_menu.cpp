// FIXING YOUR CREDIT REPORT: the nine steps of a repair, each behind a
// warning screen but the last, run inside CLARMAIN or as a sub-program.

#include "main/fix_credit_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "common/bar_menu.h"
#include "common/launch.h"
#include "common/reference_menu.h"
#include "common/reference_ranges.h"
#include "common/screen_kit.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;

// What the items on rows 14-22 run, in the order of kFixMenuHelpTable.
struct FixMenuStep {
  char gate;                 // 0: none
  void (*step)(Pc&);         // a step of CLARMAIN, or
  std::string_view program;  // a sub-program started through the command interpreter
};

constexpr std::array<FixMenuStep, 9> kFixMenuSteps{{
    {'A', CorrectPersonalInfo, ""},
    {'A', nullptr, "SUBPROG1"},
    {'A', nullptr, "SUBPROG2"},
    {'A', EditRemovalList, ""},
    {'A', nullptr, "SUBPROG5"},
    {'B', EditDisputeForm, ""},
    {'C', nullptr, "SUBPROG4"},
    {'D', nullptr, "SUBPROG3"},
    {0, ViewCorrectionLetter, ""},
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

// The item under the bar when a step or help was last started, from the
// first; it lasts as long as CLARMAIN runs.
int fix_menu_bar = 0;

void DrawFixMenuFrame(Pc& pc) {
  common::DrawScreenHeader(pc, common::Variant::kMain);
  common::DrawKeyHelpLine(pc, "<ARROWS> Move * <ENTER> Select * <M>ain Menu", {.clear_work_area = false});
  common::SetColour(pc, common::kPanelColour);
  common::DrawDoubleLineBox(pc, 13, 23, 21, 34);
  pc.screen.SetColour(4, 7);
  common::PrintCentred(pc, 24, "Press <H>elp for Help on the Highlighted Item");
}

constexpr std::array<Key, 2> kLeaveKeys{Key::Char('M'), keys::kEnter};

constexpr common::BarMenuDesign kFixMenu{
    .items = common::kFixMenuHelpTable,
    .first_row = 14,
    .rows_per_page = 9,
    .item_colour = common::kPanelColour,
    .bar_colour = {15, 4},
    .draw_frame = DrawFixMenuFrame,
    .leave_keys = kLeaveKeys,
};
constexpr common::ReferenceMenuText kFixMenuHelp{
    .reference = common::kHelpText, .item_key = Key::Char('H'), .keeps_bar = true, .kept_bar = &fix_menu_bar};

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

void RunStep(Pc& pc, const FixMenuStep& item) {
  if (item.step != nullptr)
    item.step(pc);
  else
    pc.RunCommand(std::string(item.program) + " " + std::string(common::kLaunchToken));
}

}  // namespace

void ResetFixMenuPosition() { fix_menu_bar = 0; }

void GateChime(Pc& pc) {
  pc.Tone(2452, 1);
  pc.Tone(0, 1);
  pc.Tone(1995, 1);
  pc.Tone(1599, 1);
}

void RunFixCreditMenu(Pc& pc) {
  for (;;) {  // every step and sub-program ends in a fresh drawing
    const common::BarMenuChoice choice = common::RunReferenceMenu(pc, kFixMenu, kFixMenuHelp, fix_menu_bar);
    if (choice.key.IsLetter('M')) return;
    const FixMenuStep& step = kFixMenuSteps[static_cast<std::size_t>(choice.bar)];
    if (step.gate != 0 && !PassGate(pc, step.gate)) return;
    fix_menu_bar = choice.bar;
    RunStep(pc, step);
  }
}

}  // namespace clarmain
