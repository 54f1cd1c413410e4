#include "main/main_menu.h"

#include <array>
#include <string_view>

#include "common/bar_menu.h"
#include "common/reference_menu.h"
#include "common/reference_ranges.h"
#include "common/screen_kit.h"

namespace clarmain {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;

constexpr int kFirstRow = 14;
// The hot keys of the items on rows 14-21; the last item has none.
constexpr std::string_view kHotKeys = "BSWYCGFA";
constexpr std::array<Key, 10> kLeaveKeys{keys::kEnter,   Key::Char('Q'), Key::Char('B'), Key::Char('S'),
                                         Key::Char('W'), Key::Char('Y'), Key::Char('C'), Key::Char('G'),
                                         Key::Char('F'), Key::Char('A')};

// The item under the bar, from the first; it lasts as long as CLARMAIN runs.
int main_menu_bar = 0;

void DrawMainMenuFrame(Pc& pc) {
  platform::TextScreen& screen = pc.screen;
  common::SetColour(pc, common::kPanelColour);
  screen.SetWindow(11, 12);
  common::PrintCentred(pc, 11, "* Press <H>elp for Help on the Highlighted Item * <Q> to Quit Program *");
  screen.SetWindow(12, 25);
  screen.SetColour(13, 5);
  common::DrawDoubleLineBox(pc, 13, 23, 18, 40);
  screen.SetColour(11, 9);
  common::PrintCentred(pc, 23, " Use Arrow Keys To Move Bar ");
}

constexpr common::BarMenuDesign kMainMenu{
    .items = common::kMainMenuHelpTable,
    .first_row = kFirstRow,
    .rows_per_page = 9,
    .item_colour = {11, 5},
    .bar_colour = {4, 7},
    .draw_frame = DrawMainMenuFrame,
    .leave_keys = kLeaveKeys,
};
constexpr common::ReferenceMenuText kMainMenuHelp{
    .reference = common::kHelpText,
    .item_key = Key::Char('H'),
    .after_viewer = [](Pc& pc) { common::DrawScreenHeader(pc, common::Variant::kMain); },
    .keeps_bar = true,
    .kept_bar = &main_menu_bar,
};

}  // namespace

void ResetMainMenuPosition() { main_menu_bar = 0; }

int RunMainMenu(Pc& pc) {
  const common::BarMenuChoice choice = common::RunReferenceMenu(pc, kMainMenu, kMainMenuHelp, main_menu_bar);
  main_menu_bar = choice.bar;
  common::BlankKeyHelpRow(pc, common::kPanelColour);
  pc.screen.SetWindow(12, 24);
  if (choice.key == keys::kEnter) return kFirstRow + choice.bar;
  if (choice.key.IsLetter('Q')) return kMenuQuit;
  // A hot key chooses its item; the bar stays where it was.
  return kFirstRow + static_cast<int>(kHotKeys.find(static_cast<char>(choice.key.Character())));
}

}  // namespace clarmain
