#pragma once
// The two ways of choosing one agency of AGENCY.DAT: the picker, which gives
// a number, and the chooser with delete, which gives the record too. Both
// send the user to the agency list editor while the file is empty.

#include <optional>
#include <string_view>

#include "common/record_files.h"
#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

// The agency picker: the chosen agency's number, or 0 when none was chosen.
// The sub-programs' copy draws the header first and has no Del in its legend.
int PickAgency(platform::Pc& pc, Variant variant);

// How one caller's agency chooser looks and acts; each caller holds its own.
struct AgencyChooserDesign {
  bool clears_window_first;
  std::string_view legend;
  bool deletes;  // false: Del is ignored, whatever the legend says
  bool blanks_row_11_before_legend;
  bool clears_row_11_after_choice;
  Variant editor;  // the agency editor's copy that an empty AGENCY.DAT opens
};

inline constexpr std::string_view kChooserMainMenuLegend =
    "<ARROWS> Move * <ENTER> Select * <DEL> Delete * <M>ain Menu";
inline constexpr std::string_view kChooserPreviousMenuLegend =
    "<ARROWS> Move * <ENTER> Select * <DEL> Delete * Previous <M>enu";

struct AgencyChoice {
  int number;
  AgencyRecord agency;
};

// The picker, then the chosen agency's record as AGENCY.DAT holds it;
// nothing when none was chosen.
std::optional<AgencyChoice> PickAgencyRecord(platform::Pc& pc, Variant variant);

// The agency chooser with delete; nothing when the user left.
std::optional<AgencyChoice> ChooseAgency(platform::Pc& pc, const AgencyChooserDesign& design);

}  // namespace common
