#include "main/main_menu.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/bar_menu.h"
#include "common/reference_menu.h"
#include "common/screen_kit.h"

namespace clarmain {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;

constexpr char kQuitKey = 'Q';
constexpr char kHelpKey = 'H';

// A hot key is a capital that no other item, quit or help takes.
constexpr bool HotKeysAreDistinct() {
  for (std::size_t i = 0; i < kMainMenuItems.size(); ++i) {
    const char hot_key = kMainMenuItems[i].hot_key;
    if (hot_key == 0) continue;
    if (hot_key < 'A' || hot_key > 'Z' || hot_key == kQuitKey || hot_key == kHelpKey) return false;
    for (std::size_t j = i + 1; j < kMainMenuItems.size(); ++j)
      if (kMainMenuItems[j].hot_key == hot_key) return false;
  }
  return true;
}
static_assert(HotKeysAreDistinct());

constexpr std::size_t kHotKeyCount = static_cast<std::size_t>(
    std::count_if(kMainMenuItems.begin(), kMainMenuItems.end(), [](const MainMenuItem& i) { return i.hot_key != 0; }));

// Enter, quit and the items' hot keys.
constexpr std::array<Key, 2 + kHotKeyCount> kLeaveKeys = [] {
  std::array<Key, 2 + kHotKeyCount> leave{keys::kEnter, Key::Char(kQuitKey)};
  std::size_t next = 2;
  for (const MainMenuItem& item : kMainMenuItems)
    if (item.hot_key != 0) leave[next++] = Key::Char(static_cast<std::uint8_t>(item.hot_key));
  return leave;
}();

constexpr std::array<common::ReferenceSection, kMainMenuItems.size()> kItems = common::ItemsOfRows(kMainMenuItems);
static_assert(common::EveryItemIsWhole(kItems));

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
    .items = kItems,
    .first_row = 14,
    .rows_per_page = 9,
    .item_colour = {11, 5},
    .bar_colour = {4, 7},
    .draw_frame = DrawMainMenuFrame,
    .leave_keys = kLeaveKeys,
};
constexpr common::ReferenceMenuText kMainMenuHelp{
    .reference = common::kHelpText,
    .item_key = Key::Char(kHelpKey),
    .after_viewer = [](Pc& pc) { common::DrawScreenHeader(pc, common::Variant::kMain); },
    .keeps_bar = true,
    .kept_bar = &main_menu_bar,
};

}  // namespace

void ResetMainMenuPosition() { main_menu_bar = 0; }

const MainMenuItem* RunMainMenu(Pc& pc) {
  const common::BarMenuChoice choice = common::RunReferenceMenu(pc, kMainMenu, kMainMenuHelp, main_menu_bar);
  main_menu_bar = choice.bar;
  common::BlankKeyHelpRow(pc, common::kPanelColour);
  pc.screen.SetWindow(12, 24);
  if (choice.key == keys::kEnter) return &kMainMenuItems[static_cast<std::size_t>(choice.bar)];
  if (choice.key.IsLetter(kQuitKey)) return nullptr;
  // A hot key chooses its item; the bar stays where it was.
  for (const MainMenuItem& item : kMainMenuItems)
    if (item.hot_key != 0 && choice.key.IsLetter(item.hot_key)) return &item;
  return nullptr;  // never: the menu leaves on Enter, quit and the hot keys alone
}

}  // namespace clarmain
