/*
 * Ties a bar menu to one reference text: a key copies a range of records to the display file,
 * opens the viewer on it and hands back the item where the bar goes next.
 */
#include "common/reference_menu.h"

#include <vector>

#include "common/display_viewer.h"
#include "common/screen_kit.h"

namespace common {

using platform::Pc;

BarMenuChoice RunReferenceMenu(Pc& pc, const BarMenuDesign& design, const ReferenceMenuText& text, int bar) {
  // Its turns go on over every text shown in one run.
  Spinner spinner = MakePreparingSpinner();
  const auto show = [&](Pc& on, int item, RecordRange range) {
    if (text.kept_bar != nullptr) *text.kept_bar = item;
    CopyRecordRangeToDisplayFile(on, text.reference, range, text.with_spinner ? &spinner : nullptr);
    ViewDisplayFile(on, ViewerKind::kReference);
    if (text.after_viewer != nullptr) text.after_viewer(on);
    return text.keeps_bar ? item : 0;
  };
  const auto show_item = [&](Pc& on, int item) {
    return show(on, item, design.items[static_cast<std::size_t>(item)].range);
  };
  // The actions refer to locals of this call, so they must not be kept beyond it.
  std::vector<BarMenuAction> actions{{text.item_key, show_item}};
  // A default key is none, leaving the menu with one action.
  if (!text.all_key.IsNone())
    actions.push_back({text.all_key, [&](Pc& on, int item) { return show(on, item, text.all_range); }});
  return RunBarMenu(pc, design, bar, actions);
}

}  // namespace common
