#pragma once
// The two ways of choosing one agency of AGENCY.DAT: the picker, which gives
// a number, and the chooser with delete, which gives the record too. Both
// send the user to the agency list editor while the file is empty.

#include <optional>

#include "common/record_files.h"
#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

// The agency picker: the chosen agency's number, or 0 when none was chosen.
// The sub-programs' copy draws the header first and has no Del in its legend.
int PickAgency(platform::Pc& pc, Variant variant);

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

// The picker, then the chosen agency's record as AGENCY.DAT holds it;
// nothing when none was chosen.
std::optional<AgencyChoice> PickAgencyRecord(platform::Pc& pc, Variant variant);

// The agency chooser with delete; nothing when the user left.
std::optional<AgencyChoice> ChooseAgency(platform::Pc& pc, ChooserCaller caller);

}  // namespace common
