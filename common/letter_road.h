#pragma once
// The road every letter takes once its lines are composed: written into its
// text file, copied into DISPLAY.TMP, shown in the viewer, and then, as the
// letter's row says, its checklist step stamped after a print and its files
// deleted on Del.

#include <optional>
#include <string>
#include <vector>

#include "common/display_viewer.h"
#include "common/record_files.h"
#include "platform/pc.h"

namespace common {

struct LetterRoad {
  std::string letter_file{};     // where the letter is composed (replaced whole)
  bool skip_first_line = false;  // a hidden first line never shown or printed
  ViewerKind viewer;             // CLARMAIN's or the sub-programs': every caller names it
  // The step that a print stamps in the checklist of the stem; none for a
  // letter outside the repair steps.
  std::optional<ChecklistStep> step{};
  std::string checklist_stem{};
  // What Del in the viewer deletes (nothing for the sub-programs' letters).
  std::vector<std::string> deleted_on_del{};
  // The LetterDateFile, written before the viewer opens so that it keeps
  // the date of this letter however the viewer is left; empty for none.
  std::string letter_date_file{};
  // What its print jobs are called in the spooler's queue: the letter file
  // unless several letters share that file (CORRECT.TOT).
  std::string print_name{};
};

// Takes the composed letter down its road; returns what the user did in
// the viewer.
ViewerResult RunLetterRoad(platform::Pc& pc, const LetterRoad& road, const std::vector<std::string>& lines);

}  // namespace common
