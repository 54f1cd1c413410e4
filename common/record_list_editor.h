#pragma once
// The editor of a file of up to ten agency-sized records: add a record, edit
// one chosen from the list, or delete one there. AGENCY.DAT's editor and the
// bank list's are each a row of this design.

#include <span>
#include <string_view>

#include "common/field_form.h"
#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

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

// Returns the number of the record just stored, or record_number unchanged
// when the user left without saving.
int EditRecordList(platform::Pc& pc, const RecordListEditorDesign& design, int record_number);

}  // namespace common
