// VIEW/PRINT CORRECT/REMOVE LETTER: the request to investigate and remove
// inaccurate items, assembled for one agency around the correction pieces
// that the other steps wrote for it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/agency_picker.h"
#include "common/letter_road.h"
#include "common/letters.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using platform::Pc;
namespace files = common::agency_files;

// In the order the letter takes them.
constexpr std::array<std::string_view, 4> kFragments{files::kPersonalFragment, files::kEmploymentFragment,
                                                     files::kInquiryFragment, files::kRemovalListFragment};

// The body, before and after the pieces.
constexpr common::FixedLine kOpening[] = {
    {5, "This is a formal request to have the items listed below investigated. They"},
    {5, "appear on my Credit Report and are inaccurate. The erroneous information is"},
    {5, "damaging my credit profile and must be removed immediately."},
    {},
    {5, "The following items are inaccurate and require investigation: "},
};
constexpr common::FixedLine kClosing[] = {
    {},
    {5, "Please forward a copy of your report and an updated copy of my Credit"},
    {5, "Report upon completion of your investigation."},
    {},
};

std::vector<std::string> ComposeLetter(Pc& pc, const common::AgencyRecord& agency,
                                       const std::vector<std::string>& present_fragments) {
  const common::LetterHeadData head = common::MakeLetterHead(pc, common::BuildRecipientLines(agency));
  std::vector<std::string> lines;
  common::WriteLetterHead(lines, common::kCorrectionLetterHead, head);
  common::WriteFixedLines(lines, kOpening);
  for (const std::string& fragment : present_fragments) {
    const std::vector<std::string> piece = pc.disk.ReadTextLines(fragment, common::kMaxPieceBytes);
    lines.insert(lines.end(), piece.begin(), piece.end());
  }
  common::WriteFixedLines(lines, kClosing);
  common::WriteSignOff(lines, 5, "Thank You,", head.sender);
  return lines;
}

constexpr common::AgencyChooserDesign kChooser{
    .clears_window_first = true,
    .legend = common::kChooserPreviousMenuLegend,
    .deletes = true,
    .blanks_row_11_before_legend = false,
    .clears_row_11_after_choice = false,
    .editor = common::Variant::kMain,
};

}  // namespace

void ViewCorrectionLetter(Pc& pc) {
  const std::optional<common::AgencyChoice> choice = common::ChooseAgency(pc, kChooser);
  if (!choice) return;
  const common::AgencyRecord& agency = choice->agency;

  // The existence test leaves an empty file for a missing piece; empty
  // pieces count as absent.
  std::vector<std::string> present;
  for (std::string_view suffix : kFragments) {
    std::string name = common::PerAgencyFileName(agency, choice->number, suffix);
    if (common::FileHasData(pc, name)) present.push_back(std::move(name));
  }
  if (present.empty()) {
    common::ShowTimedMessage(pc, "NO DATA FOUND!");
    return;
  }

  // Del discards the pieces that went into this letter, never the draft.
  const common::LetterRoad road{
      .letter_file = std::string(common::kLetterDraftFile),
      .viewer = common::ViewerKind::kNormal,
      .step = common::ChecklistStep::kCorrectionLetter,
      .checklist_stem = common::AgencyFileStem(agency),
      .deleted_on_del = present,
      .letter_date_file = common::PerAgencyFileName(agency, choice->number, files::kLetterDate),
      .print_name = common::AgencyFileStem(agency) + common::RecordNumberText(choice->number) + " correction letter"};
  common::RunLetterRoad(pc, road, ComposeLetter(pc, agency, present));
}

}  // namespace clarmain
