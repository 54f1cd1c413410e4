#pragma once
// The one bar menu of the system: a list of items one per row, on pages where
// there are more than a page holds, a bar that the arrows move with
// wrap-around, keys that show the item's reference text in the viewer, and
// keys that leave. The main menu, the fix-credit menu and the two reference
// browsers are each a row of this design.

#include <span>
#include <string_view>

#include "common/display_viewer.h"
#include "common/reference_texts.h"
#include "common/screen_kit.h"
#include "platform/key.h"
#include "platform/pc.h"

namespace common {

// What a menu shows of a reference text, and what it draws afterwards.
struct BarMenuText {
  ReferenceText reference;
  platform::Key item_key;    // the bar item's range: H in the menus, Enter in the browsers
  platform::Key all_key{};   // all_range: F1 in the browsers; none elsewhere
  RecordRange all_range{};
  bool with_spinner = false;                      // "PREPARING: " while the text is copied
  void (*after_viewer)(platform::Pc&) = nullptr;  // drawn before the menu again
  bool keeps_bar = false;                         // false: the bar comes back on the first item
};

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
  BarMenuText text;
  int* kept_bar = nullptr;  // set to the bar's item before a text is shown
};

struct BarMenuChoice {
  platform::Key key;  // the leave key, a letter in capitals
  int bar;            // the item under the bar, from 0
};

// Draws the menu with the bar on the item and runs it until a leave key.
BarMenuChoice RunBarMenu(platform::Pc& pc, const BarMenuDesign& design, int bar = 0);

}  // namespace common
