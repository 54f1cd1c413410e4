// The main menu's "CREDIT BUREAU ADDRESSES * EDIT/ENTER".

#include "common/agency_editor.h"
#include "main/sections.h"

namespace clarmain {

void EditAgencyListSection(platform::Pc& pc) { common::EditAgencyList(pc, 0, common::Variant::kMain); }

}  // namespace clarmain
