#pragma once
// The editor of AGENCY.DAT: add, edit and delete up to ten credit agencies.

#include <array>
#include <span>
#include <string_view>

#include "common/field_form.h"
#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

// Returns the number of the record just stored, or agency_number unchanged
// when the user left without saving.
int EditAgencyList(platform::Pc& pc, int agency_number, Variant variant);

// The editor is one design on a file of 136-byte records; the bank list is
// the same design with these parts changed.
// The labels in the agency form's box.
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

struct RecordListEditorDesign {
  std::string_view main_file;
  std::string_view work_file;
  std::string_view list_title;
  // The first prompt on row 16, centred by the length of its centring text.
  std::span<const Piece> prompt;
  int prompt_centring_length;
  bool menu_key_at_prompt;  // M leaves at the first prompt
  Variant header;
  bool clears_after_header;  // the work area is cleared once more
  std::span<const FormLabel> labels;
  const FormRules* rules;
};

int EditRecordList(platform::Pc& pc, const RecordListEditorDesign& design, int record_number);

}  // namespace common
