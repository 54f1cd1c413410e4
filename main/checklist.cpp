// WHAT DO I DO NEXT * CHECKLIST: for one agency, the date on which each of
// the five repair steps was done. The letter writers stamp the dates.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/agency_picker.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/sections.h"
#include "platform/ascii.h"
#include "platform/cp437.h"

namespace clarmain {
namespace {

using platform::Pc;
namespace cp437 = platform::cp437;

// One caption per checklist record, whichever letter stamps it.
constexpr std::array<std::string_view, common::kChecklistSteps> kStepCaptions{{
    "Requested Copy of Credit Report From Agency",
    "      Mailed Request to Remove/Correct Info",
    " Mailed Removal/Correction Follow-up Letter",
    "       Mailed Dispute Form to Credit Agency",
    " Mailed Individual Dispute Follow-up Letter",
}};

// Takes the place of the date in the COMPLETED column when StepIsDone rejects the record.
constexpr std::string_view kNotDone = "*NOT DONE*";

// A step is done when the record's leading number (a date's month) is not
// 0: blanks, a sign, digits with at most one decimal point. NUL bytes read
// as 0.
bool StepIsDone(std::string_view record) {
  // For "03-14" the loop below passes the 0 and returns true at the 3. For "00-14" it passes both
  // zeros and stops at the dash, so the 14 is not looked at and the step counts as not done. An
  // empty or all-blank record also gives false.
  std::size_t i = 0;
  while (i < record.size() && record[i] == ' ') ++i;
  if (i < record.size() && (record[i] == '+' || record[i] == '-')) ++i;
  bool point = false;
  for (; i < record.size(); ++i) {
    const char c = record[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // A second decimal point ends the number here too, because the test above lets only the first
    // one through.
    if (!platform::IsAsciiDigit(c)) break;
    // One digit other than 0 settles the answer, so the number is not converted and its length
    // cannot overflow anything.
    if (c != '0') return true;
  }
  return false;
}

void ShowNotBegun(Pc& pc) {
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  pc.screen.SetColour(4, 7);
  common::PrintCentred(pc, 15, "PROCESS NOT YET BEGUN FOR THIS AGENCY.");
  common::PrintCentred(pc, 16, "SELECT <GETTING A COPY OF YOUR CREDIT REPORT> FROM THE MENU");
  common::PrintLegendCentred(pc, 19, "Press <ANY KEY> to Continue", common::kPromptPalette);
  pc.WaitKey();
}

// Reads all the records first and draws the table from the results. The caller has already checked
// that the checklist file has data.
void ShowSteps(Pc& pc, std::string_view checklist_file, const std::string& display_name) {
  common::BlankKeyHelpRow(pc, common::kPanelColour);
  pc.screen.SetWindow(12, 25);
  common::SetColour(pc, common::kNormalColour);
  common::DrawTitleStrip(pc, "KESTRON SOFTWARE'S CLARIVON * CREDIT REPAIR CHECKLIST", true,
                         "Press <ANY KEY> To Continue", 24);
  common::PrintPieces(pc, 3, common::CentredColumn(static_cast<int>(("Checklist for " + display_name).size())), 7,
                      {{"Checklist for: ", 0}, {display_name, 1}});

  // Both arrays share their index with kStepCaptions, so caption, text and colour of a row belong
  // to the same step.
  std::array<std::string, common::kChecklistSteps> status;
  std::array<bool, common::kChecklistSteps> done{};
  {
    // The block ends the file's use before the table is drawn, so it is not held open while the
    // screen waits for a key.
    platform::RandomFile file = pc.disk.OpenRandom(checklist_file, common::kChecklistFileKind);
    for (std::size_t index = 0; index < done.size(); ++index) {
      // Records count from 1 and the arrays from 0: index 0 reads record 1, and index 4 reads
      // record 5.
      const std::string record = file.Read(static_cast<int>(index) + 1);
      done[index] = StepIsDone(record);
      status[index] = done[index] ? record : std::string(kNotDone);
    }
    file.Close();
  }

  common::DrawBlankPanel(pc);
  common::DrawFillTopFieldBox(pc);
  pc.screen.SetColour(0, 11);
  common::PrintCentred(pc, 20, "This screen will remind you at what point in the repair");
  common::PrintCentred(pc, 21, "process you are with each of the Credit Reporting Agencies");
  common::PrintCentred(pc, 22, "           Information is updated automatically.          ");

  pc.screen.SetColour(14, 1);
  pc.screen.PrintAt(5, 28, "REQUIREMENT");
  pc.screen.PrintAt(5, 58, "COMPLETED");
  pc.screen.SetColour(7, 1);
  // The rule is 62 characters wide, a tee at each end of 60 line characters, and so covers columns
  // 9 to 70.
  pc.screen.PrintAt(6, 9,
                    std::string(1, cp437::kDoubleSingleTeeLeft) + std::string(60, cp437::kSingleHorizontal) +
                        cp437::kDoubleSingleTeeRight);
  for (std::size_t index = 0; index < done.size(); ++index) {
    // Steps stand on every second row: index 0 on row 7, index 4 on row 15.
    const int row = 7 + 2 * static_cast<int>(index);
    const bool is_done = done[index];
    pc.screen.SetColour(is_done ? 15 : 7, 1);
    pc.screen.PrintAt(row, 12, kStepCaptions[index]);
    if (is_done)
      pc.screen.SetColour(14, 4);
    else
      pc.screen.SetColour(4, 7);
    pc.screen.PrintAt(row, 58, status[index]);
  }
  pc.WaitKey();
}

}  // namespace

// Picks the agency, then shows either the notice or the table. Each ends after one key, and
// control goes back to the caller.
void ShowAgencyChecklist(Pc& pc) {
  common::DrawScreenHeader(pc, common::Variant::kMain);
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  const std::optional<common::AgencyChoice> choice = common::PickAgencyRecord(pc, common::Variant::kMain);
  if (!choice) return;
  const common::AgencyRecord& agency = choice->agency;
  const std::string checklist_file = common::ChecklistFileName(agency);
  // Trailing blanks would count in the width from which ShowSteps works out the heading's column,
  // and would push the heading to the left.
  const std::string display_name = common::TrimRight(agency.Get(common::kAgencyName));

  if (!common::FileHasData(pc, checklist_file)) {
    ShowNotBegun(pc);
    return;
  }
  ShowSteps(pc, checklist_file, display_name);
}

}  // namespace clarmain
