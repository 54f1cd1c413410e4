#pragma once
// The boxed, numbered list with a bar from which the user picks one agency
// or bank, and the delete through the work file.

#include <string_view>

#include "platform/pc.h"

namespace common {

enum class ListKey { kEnter, kMenu, kDelete };

struct ListChoice {
  ListKey key;
  int record;  // the record number under the bar (0 on an empty list)
  int bar_row;
};

// The list's frame: edges at columns 17 and 61 with a blank column outside
// each (the base), or the same edges with no blank outside them (the bank
// list of the secured-card request).
enum class ListFrame { kBlankColumns, kNoBlankColumns };

struct ListOptions {
  bool ends_on_delete = true;  // a list without delete ignores Del
  ListFrame frame = ListFrame::kBlankColumns;
};

// Shows the records of the file as a list titled on row 12 and lets the user
// move the bar; ends on Enter, M or Del. The caller has drawn the legend.
ListChoice PickRecordFromList(platform::Pc& pc, std::string_view file, std::string_view title,
                              ListOptions options = {});

// Marks the bar's line as being deleted.
void ShowDeletingBanner(platform::Pc& pc, int bar_row);

// Rebuilds the main file without the record, through the work file, which
// then replaces the main file in one step.
void DeleteRecordViaTempFile(platform::Pc& pc, std::string_view main_file, std::string_view work_file, int record,
                             int bar_row);

}  // namespace common
