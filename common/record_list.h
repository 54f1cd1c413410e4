#pragma once
// The boxed, numbered list with a bar from which the user picks one agency
// or bank, the delete through the work file, and the two agency pickers.

#include <optional>
#include <string_view>

#include "common/record_files.h"
#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

enum class ListKey { kEnter, kMenu, kDelete };

struct ListChoice {
  ListKey key;
  int record;  // the record number under the bar (0 on an empty list)
  int bar_row;
};

// Shows the records of the file as a list titled on row 12 and lets the user
// move the bar; ends on Enter, M or Del. The caller has drawn the legend.
ListChoice PickRecordFromList(platform::Pc& pc, std::string_view file, std::string_view title);

// Marks the bar's line as being deleted.
void ShowDeletingBanner(platform::Pc& pc, int bar_row);

// Rebuilds the main file without the record, through the work file, which
// then replaces the main file in one step.
void DeleteRecordViaTempFile(platform::Pc& pc, std::string_view main_file, std::string_view work_file, int record,
                             int bar_row);

// The agency picker: the chosen agency's number, or 0 when none was chosen.
int PickAgency(platform::Pc& pc, Variant variant = Variant::kMain);

// Who opens the agency chooser; its screens vary a little between them.
enum class ChooserCaller {
  kCopyRequest,
  kCorrectionLetter,
  kPersonalCorrections,
  kCreditorDispute,
  kRemovalFollowUp,
};

struct AgencyChoice {
  int number;
  AgencyRecord agency;
};

// The agency chooser with delete; nothing when the user left.
std::optional<AgencyChoice> ChooseAgency(platform::Pc& pc, ChooserCaller caller);

}  // namespace common
