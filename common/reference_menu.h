#pragma once
// The bar menus that show reference texts: the main menu's and the
// fix-credit menu's help, the Act and the instruction browsers. A key shows
// the range of the item under the bar, or a whole range, in the reference
// viewer, and the menu comes back.

#include "common/bar_menu.h"
#include "common/record_range.h"
#include "platform/key.h"
#include "platform/pc.h"

namespace common {

// What a menu shows of a reference text, and what it draws afterwards.
struct ReferenceMenuText {
  ReferenceText reference;
  platform::Key item_key;   // the bar item's range: H in the menus, Enter in the browsers
  platform::Key all_key{};  // all_range: F1 in the browsers; none elsewhere
  RecordRange all_range{};
  bool with_spinner = false;                      // "PREPARING: " while the text is copied
  void (*after_viewer)(platform::Pc&) = nullptr;  // drawn before the menu again
  bool keeps_bar = false;                         // false: the bar comes back on the first item
  int* kept_bar = nullptr;                        // set to the bar's item before a text is shown
};

// Runs the menu until a leave key, showing the texts on their keys.
BarMenuChoice RunReferenceMenu(platform::Pc& pc, const BarMenuDesign& design, const ReferenceMenuText& text,
                               int bar = 0);

}  // namespace common
