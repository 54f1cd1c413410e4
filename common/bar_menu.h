#pragma once
// The one bar menu of the system: a list of items one per row, on pages where
// there are more than a page holds, a bar that the arrows move with
// wrap-around, keys that act on the item under the bar and come back, and
// keys that leave. The main menu, the fix-credit menu and the two reference
// browsers are each a row of this design (common/reference_menu.h gives
// them the keys that show their reference texts).

#include <functional>
#include <span>
#include <string_view>

#include "common/record_range.h"
#include "common/screen_kit.h"
#include "platform/key.h"
#include "platform/pc.h"

namespace common {

struct BarMenuDesign {
  std::span<const ReferenceSection> items;  // the texts in list order, each with its range
  int first_row;
  int rows_per_page;  // with more items, PgDn and PgUp turn pages, and so do the arrows at a page's ends
  int column = 0;     // 0: every item centred; else printed from this column
  Colour item_colour;
  Colour bar_colour;
  void (*draw_frame)(platform::Pc&);           // everything around the items
  void (*draw_page)(platform::Pc&) = nullptr;  // before a page's items
  std::span<const platform::Key> leave_keys;   // letters in capitals
};

// A key that acts on the item under the bar and comes back to the menu,
// which is then drawn afresh with the bar on the item the action returns.
struct BarMenuAction {
  platform::Key key;
  std::function<int(platform::Pc&, int bar)> act;
};

struct BarMenuChoice {
  platform::Key key;  // the leave key, a letter in capitals
  int bar;            // the item under the bar, from 0
};

// Draws the menu with the bar on the item and runs it until a leave key.
BarMenuChoice RunBarMenu(platform::Pc& pc, const BarMenuDesign& design, int bar = 0,
                         std::span<const BarMenuAction> actions = {});

}  // namespace common
