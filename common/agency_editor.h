#pragma once
// The editor of AGENCY.DAT: add, edit and delete up to ten credit agencies.

#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

// Returns the number of the record just stored, or agency_number unchanged
// when the user left without saving.
int EditAgencyList(platform::Pc& pc, int agency_number, Variant variant = Variant::kMain);

}  // namespace common
