#include "common/agency_editor.h"

#include <array>

#include "common/record_files.h"
#include "common/record_list_editor.h"

namespace common {
namespace {

constexpr std::array<Piece, 11> kAgencyPrompt{{
    {"<", 0},
    {"A", 4},
    {">dd an Agency ", 0},
    {kSpacedSeparator, 8},
    {"<", 0},
    {"E", 4},
    {">dit an Agency", 0},
    {kSpacedSeparator, 8},
    {"<", 0},
    {"M", 4},
    {">ain Menu", 0},
}};

constexpr RecordListEditorDesign kAgencyEditor{
    .main_file = kAgencyFile,
    .work_file = kAgencyWorkFile,
    .list_title = "* CREDIT AGENCIES *",
    .prompt = kAgencyPrompt,
    .prompt_centring_length = 48,
    .menu_key_at_prompt = true,
    .header = Variant::kMain,
    .clears_after_header = false,
    .labels = kAgencyFormLabels,
    .rules = &kAgencyFormRules,
};

// The sub-programs' copy: its header is followed by one more clearing, and
// F1 typed while a field is edited goes into the field.
constexpr RecordListEditorDesign kSubprogramAgencyEditor = [] {
  RecordListEditorDesign design = kAgencyEditor;
  design.header = Variant::kSubprogram;
  design.clears_after_header = true;
  design.rules = &kSubprogramAgencyFormRules;
  return design;
}();

}  // namespace

int EditAgencyList(platform::Pc& pc, int agency_number, Variant variant) {
  return EditRecordList(pc, variant == Variant::kMain ? kAgencyEditor : kSubprogramAgencyEditor, agency_number);
}

}  // namespace common
