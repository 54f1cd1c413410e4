// SUBPROG4, REMOVAL FOLLOW-UP LETTER: tells the agency on which day the
// correction letter was mailed and that, no report having come back, every
// unverified item must now be removed.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/agency_picker.h"
#include "common/grid_form.h"
#include "common/letter_road.h"
#include "common/letters.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "subprograms/subprograms.h"

namespace subprograms {
namespace {

using common::TabLine;
using platform::Pc;

constexpr int kDateRow = 17;

// Month, day and year on one row, no pages; F1 ends it.
constexpr std::array<common::GridColumn, 3> kLetterDateColumns{{{36, 2}, {39, 2}, {42, 2}}};
constexpr std::array<common::GridPage, 1> kLetterDatePages{
    {{kLetterDateColumns, 1, kDateRow, 1, "", common::kNoPageAction, common::kNoPageAction, common::kSavePage}}};
constexpr common::GridInstance kLetterDate{kLetterDatePages, common::CellVariant::kLetterDate};

void DrawDateEntryFrame(Pc& pc, int) {
  common::DrawKeyHelpLine(pc, "<ARROWS> Move * <F1> Save * Previous <M>enu", {.blank_row_first = true});
  pc.screen.SetColour(7, 4);
  common::DrawDoubleLineBox(pc, 14, 18, 8, 60);
  pc.screen.SetColour(15, 4);
  common::PrintCentred(pc, 15, "I CANNOT FIND THE ORIGINAL CORRECT/REMOVE LETTER!");
  common::PrintCentred(pc, 16, "IF YOU ARE CERTAIN IT WAS SENT, ENTER THE DATE OF THE LETTER");
  pc.screen.SetColour(8, 11);
  pc.screen.PrintAt(kDateRow, 38, "/");
  pc.screen.PrintAt(kDateRow, 41, "/");
}

// The date of the correction letter as typed into month, day and year;
// nothing when the user leaves.
std::optional<std::string> EnterLetterDate(Pc& pc) {
  common::GridCells cells(kLetterDate);
  if (common::RunGridEntryForm(pc, kLetterDate, cells, 0, DrawDateEntryFrame) == common::GridEnd::kLeave)
    return std::nullopt;
  return cells.At(0, 0, 0) + "/" + cells.At(0, 0, 1) + "/" + cells.At(0, 0, 2);
}

// The body after its first line, which names the day of the mailing.
constexpr common::FixedLine kBody[] = {
    {5, "erroneous information which appeared on my Credit Report. Since a"},
    {5, "reasonable period of time has elapsed, and I have not received your report,"},
    {5, "I am formally requesting that all unverified information be removed from "},
    {5, "my Credit Report as is my right persuant to \"The Fair Credit Reporting Act\""},
    {5, "(Section 611, Subsection A)"},
    {5, ""},
    {5, "Please forward an updated copy of my Credit Report reflecting these changes."},
    {},
    {},
};

std::vector<std::string> ComposeLetter(Pc& pc, const common::AgencyRecord& agency, const std::string& mailed_date) {
  const common::LetterHeadData head = common::MakeLetterHead(pc, common::BuildRecipientLines(agency));
  std::vector<std::string> lines;
  common::WriteLetterHead(lines, common::kRemovalFollowUpHead, head);
  lines.push_back(TabLine(5, "I mailed a letter to you on " + mailed_date + " requesting that you investigate"));
  common::WriteFixedLines(lines, kBody);
  common::WriteSignOff(lines, 5, "Thank You,", head.sender);
  return lines;
}

constexpr common::AgencyChooserDesign kChooser{
    .clears_window_first = true,
    .legend = common::kChooserPreviousMenuLegend,
    .deletes = true,
    .blanks_row_11_before_legend = false,
    .clears_row_11_after_choice = false,
    .editor = common::Variant::kSubprogram,
};

}  // namespace

void WriteRemovalFollowUpLetter(Pc& pc) {
  common::DrawScreenHeader(pc, common::Variant::kSubprogram);
  const std::optional<common::AgencyChoice> choice = common::ChooseAgency(pc, kChooser);
  if (!choice) return;
  const common::AgencyRecord& agency = choice->agency;

  // The date of the last assembled correction letter, else the user's.
  std::string mailed_date =
      common::ReadLetterDate(pc, common::PerAgencyFileName(agency, choice->number, common::agency_files::kLetterDate));
  if (mailed_date.find_first_not_of('\0') == std::string::npos) {
    const std::optional<std::string> typed = EnterLetterDate(pc);
    if (!typed) return;
    mailed_date = *typed;
  }

  const common::LetterRoad road{
      .letter_file = std::string(common::kLetterDraftFile),
      .viewer = common::ViewerKind::kSubprogram,
      .step = common::ChecklistStep::kRemovalFollowUp,
      .checklist_stem = common::AgencyFileStem(agency),
      .print_name = common::AgencyFileStem(agency) + common::RecordNumberText(choice->number) + " removal follow-up"};
  common::RunLetterRoad(pc, road, ComposeLetter(pc, agency, mailed_date));
}

}  // namespace subprograms
