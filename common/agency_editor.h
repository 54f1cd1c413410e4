#pragma once
// The editor of AGENCY.DAT: add, edit and delete up to ten credit agencies.
// It is a row of the record list editor, as the bank list is.

#include <array>

#include "common/field_form.h"
#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

// Returns the number of the record just stored, or agency_number unchanged
// when the user left without saving.
int EditAgencyList(platform::Pc& pc, int agency_number, Variant variant);

// The labels in the agency form's box; the bank list's form changes two.
inline constexpr std::array<FormLabel, 11> kAgencyFormLabels{{
    {14, 10, "AGENCY NAME"},
    {16, 15, "STREET"},
    {18, 17, "CITY"},
    {18, 44, "ST"},
    {18, 51, "ZIP"},
    {18, 60, "-"},
    {20, 16, "PHONE"},
    {20, 22, "("},
    {20, 26, ")"},
    {20, 31, "-"},
    {20, 44, "Report Fee"},
}};

}  // namespace common
