/*
 * Lets the user choose one record of the agency file from a list and hands back its number, or its
 * number and contents. An empty file leads through a message to the agency editor before any list
 * is shown. Only the chooser can delete, and it then starts its round again from the count. A
 * number of 0 means no choice, and the functions that return a record turn it into nullopt.
 */
#include "common/agency_picker.h"

#include <string_view>

#include "common/agency_editor.h"
#include "common/record_list.h"

namespace common {
namespace {

using platform::Pc;

constexpr std::string_view kAgencyListTitle = "* CREDIT AGENCIES *";
constexpr std::string_view kNoAgenciesMessage = "NO AGENCIES ON FILE!";

void DrawAgencyListLegend(Pc& pc, std::string_view legend, bool blank_row_first) {
  DrawKeyHelpLine(pc, legend, {.blank_row_first = blank_row_first, .clear_work_area = true});
}

bool AgencyFileIsEmpty(Pc& pc) { return CountRecordsAndClose(OpenAgencyRecordFile(pc, kAgencyFile)) == 0; }

}  // namespace

int PickAgency(Pc& pc, Variant variant) {
  if (variant == Variant::kSubprogram) DrawScreenHeader(pc, variant);
  // Steers only the empty-file branch: past it, the result is the record picked from the list, not
  // this number.
  int number = AgencyFileIsEmpty(pc) ? 0 : 1;
  if (number == 0) {
    ShowTimedMessage(pc, kNoAgenciesMessage);
    number = EditAgencyList(pc, number, variant);
    if (variant == Variant::kSubprogram && number == 0) return 0;
  }
  DrawAgencyListLegend(pc,
                       variant == Variant::kMain ? "<ARROWS> Move * <ENTER> Select * <DEL> Delete * Previous <M>enu"
                                                 : "<ARROWS> Move * <ENTER> Select * Previous <M>enu",
                       false);
  // Del does nothing here, although the main program's legend names it.
  const ListChoice choice = PickRecordFromList(pc, kAgencyFile, kAgencyListTitle, {.ends_on_delete = false});
  return choice.key == ListKey::kEnter ? choice.record : 0;
}

std::optional<AgencyChoice> PickAgencyRecord(Pc& pc, Variant variant) {
  const int number = PickAgency(pc, variant);
  if (number == 0) return std::nullopt;
  platform::RandomFile agencies = OpenAgencyRecordFile(pc, kAgencyFile);
  AgencyChoice choice{number, ReadAgencyRecord(agencies, number)};
  agencies.Close();
  return choice;
}

std::optional<AgencyChoice> ChooseAgency(Pc& pc, const AgencyChooserDesign& design) {
  if (design.clears_window_first) {
    SetColour(pc, kNormalColour);
    pc.screen.Clear();
  }
  for (;;) {
    if (AgencyFileIsEmpty(pc)) {
      ShowTimedMessage(pc, kNoAgenciesMessage);
      // The file is counted again even when the editor returns a number, so the list below is not
      // opened on an empty file.
      if (EditAgencyList(pc, 0, design.editor) == 0 || AgencyFileIsEmpty(pc)) return std::nullopt;
    }
    DrawAgencyListLegend(pc, design.legend, design.blanks_row_11_before_legend);
    const ListChoice choice = PickRecordFromList(pc, kAgencyFile, kAgencyListTitle, {.ends_on_delete = design.deletes});
    if (choice.key == ListKey::kMenu) return std::nullopt;
    if (choice.key == ListKey::kDelete) {
      DeleteRecordViaTempFile(pc, kAgencyFile, kAgencyWorkFile, choice.record, choice.bar_row);
      // Back to the count, since the deleted agency may have been the last one: then the message
      // and the editor come next, not the list.
      continue;
    }
    if (choice.record == 0) return std::nullopt;  // never read record 0
    if (design.clears_row_11_after_choice) {
      // Leaves the caller a blank legend row, a text window of rows 12 to 25 and the normal
      // colour.
      BlankKeyHelpRow(pc, kLegendColour);
      pc.screen.SetWindow(12, 25);
      SetColour(pc, kNormalColour);
    }
    platform::RandomFile file = OpenAgencyRecordFile(pc, kAgencyFile);
    AgencyChoice chosen{choice.record, ReadAgencyRecord(file, choice.record)};
    file.Close();
    return chosen;
  }
}

}  // namespace common
