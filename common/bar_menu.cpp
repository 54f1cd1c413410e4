/*
 * Runs a menu whose highlighted bar moves over a list split into pages. One loop reads a key, and
 * the key moves the bar, runs an action on the item under it, or ends the menu. The bar is a
 * single index into the whole list, from which page and row are worked out. Moves within a page
 * repaint two items; a page turn repaints the page, and an action the whole screen.
 */
#include "common/bar_menu.h"

#include <algorithm>

namespace common {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;

// Keeps references to the design and the actions, so both must outlive the run. The list needs at
// least one item, because the wrap-around divides by the count. The count, pages and bar are
// initialised in that order, each from the ones before: 25 items at 10 a page give (25 + 9) / 10 =
// 3 pages.
class BarMenu {
 public:
  BarMenu(Pc& pc, const BarMenuDesign& design, int bar, std::span<const BarMenuAction> actions)
      : pc_(pc), design_(design), actions_(actions), count_(static_cast<int>(design.items.size())),
        pages_((count_ + design.rows_per_page - 1) / design.rows_per_page), bar_(ClampedBar(bar)) {}

  BarMenuChoice Run();

 private:
  int PageOf(int item) const { return item / design_.rows_per_page; }
  int FirstOf(int page) const { return page * design_.rows_per_page; }
  int LastOf(int page) const { return std::min(FirstOf(page + 1), count_) - 1; }
  int ClampedBar(int bar) const { return std::clamp(bar, 0, count_ - 1); }
  void DrawItem(int item, Colour colour);
  void DrawPage(int page);
  void DrawAll();
  void MoveTo(int item);
  const BarMenuAction* ActionOf(Key key) const;

  Pc& pc_;
  const BarMenuDesign& design_;
  std::span<const BarMenuAction> actions_;
  const int count_;
  const int pages_;
  int bar_;
};

void BarMenu::DrawItem(int item, Colour colour) {
  const std::string_view text = design_.items[static_cast<std::size_t>(item)].title;
  const int row = design_.first_row + item % design_.rows_per_page;
  const int column = design_.column > 0 ? design_.column : CentredColumn(static_cast<int>(text.size()));
  SetColour(pc_, colour);
  pc_.screen.PrintAt(row, column, text);
}

// Titles are printed over whatever is there, so clearing a longer page's leftovers is up to
// draw_page.
void BarMenu::DrawPage(int page) {
  if (design_.draw_page != nullptr) design_.draw_page(pc_);
  for (int item = FirstOf(page); item <= LastOf(page); ++item) DrawItem(item, design_.item_colour);
  DrawItem(bar_, design_.bar_colour);
}

void BarMenu::DrawAll() {
  design_.draw_frame(pc_);
  DrawPage(PageOf(bar_));
}

void BarMenu::MoveTo(int item) {
  if (item == bar_) return;
  if (PageOf(item) != PageOf(bar_)) {
    bar_ = item;
    DrawPage(PageOf(bar_));
    return;
  }
  DrawItem(bar_, design_.item_colour);
  bar_ = item;
  DrawItem(bar_, design_.bar_colour);
}

const BarMenuAction* BarMenu::ActionOf(Key key) const {
  for (const BarMenuAction& action : actions_)
    if (action.key == key) return &action;
  return nullptr;
}

BarMenuChoice BarMenu::Run() {
  const bool paged = pages_ > 1;
  DrawAll();
  for (;;) {
    const Key key = pc_.WaitKey().UpperCased();
    if (key == keys::kDown) {
      MoveTo((bar_ + 1) % count_);
    } else if (key == keys::kUp) {
      // Adding count_ - 1 steps back without a negative remainder: with 5 items, bar 0 goes to 4.
      MoveTo((bar_ + count_ - 1) % count_);
    } else if (paged && key == keys::kPgDn) {
      MoveTo(FirstOf((PageOf(bar_) + 1) % pages_));
    } else if (paged && key == keys::kPgUp) {
      // PgUp lands on the last item of the page before: with 25 items at 10 a page, page 0 wraps
      // to page 2 and item 24.
      MoveTo(LastOf((PageOf(bar_) + pages_ - 1) % pages_));
    } else if (const BarMenuAction* action = ActionOf(key); action != nullptr) {
      // The action may have changed the screen and may return any index, hence the clamp and the
      // full redraw.
      bar_ = ClampedBar(action->act(pc_, bar_));
      DrawAll();
    } else if (std::find(design_.leave_keys.begin(), design_.leave_keys.end(), key) != design_.leave_keys.end()) {
      return {key, bar_};
    }
  }
}

}  // namespace

BarMenuChoice RunBarMenu(Pc& pc, const BarMenuDesign& design, int bar, std::span<const BarMenuAction> actions) {
  BarMenu menu(pc, design, bar, actions);
  return menu.Run();
}

}  // namespace common
