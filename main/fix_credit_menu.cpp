// FIXING YOUR CREDIT REPORT: the nine steps of a repair, each behind a
// warning screen but the last, run inside CLARMAIN or as a sub-program.

#include "main/fix_credit_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "common/bar_menu.h"
#include "common/launch.h"
#include "common/reference_menu.h"
#include "common/screen_kit.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;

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

constexpr std::array<common::ReferenceSection, kFixMenuSteps.size()> kItems = common::ItemsOfRows(kFixMenuSteps);
static_assert(common::EveryItemIsWhole(kItems));

constexpr std::array<Key, 2> kLeaveKeys{Key::Char('M'), keys::kEnter};

constexpr common::BarMenuDesign kFixMenu{
    .items = kItems,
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
bool PassGate(Pc& pc, const GateScreen& screen) {
  GateChime(pc);
  common::BlankKeyHelpRow(pc, common::kLegendColour);
  pc.screen.SetWindow(12, 25);
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  pc.screen.SetColour(7, 4);
  common::DrawDoubleLineBox(pc, 15, screen.bottom_row, screen.left_column, screen.inner_width);
  pc.screen.SetColour(15, 4);
  int row = 16;
  for (std::string_view line : screen.lines)
    if (!line.empty()) common::PrintCentred(pc, row++, line);
  for (;;) {
    const platform::Key key = pc.PollKey();
    if (key.IsLetter('M')) return false;
    if (key == keys::kEnter) break;
  }
  common::SetColour(pc, common::kNormalColour);
  return true;
}

void RunStep(Pc& pc, const FixMenuStep& step) {
  if (const auto* run = std::get_if<void (*)(Pc&)>(&step.action))
    (*run)(pc);
  else
    pc.RunCommand(std::string(std::get<std::string_view>(step.action)) + " " + std::string(common::kLaunchToken));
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
    if (step.gate != nullptr && !PassGate(pc, *step.gate)) return;
    fix_menu_bar = choice.bar;
    RunStep(pc, step);
  }
}

}  // namespace clarmain
