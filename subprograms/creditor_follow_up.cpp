// SUBPROG3, DISPUTE FOLLOW-UP LETTER: a letter to a creditor that keeps
// reporting wrong information, saying that the agency is investigating it
// and asking the creditor to verify the account correctly or not at all.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/agency_picker.h"
#include "common/field_form.h"
#include "common/letter_road.h"
#include "common/letters.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "subprograms/subprograms.h"

namespace subprograms {
namespace {

using common::FieldPlace;
using common::TabLine;
using platform::Pc;

// EnterCreditorContact, in the order of movement.
enum CreditorField {
  // These values index the vector that EnterCreditorContact returns, which follows the order of
  // kFieldPlaces. The two lists must be changed together.
  kCompany,
  kStreet,
  kCity,
  kState,
  kZip,
  kZip4,
  kContact,
  kAccount,
};

// Row, column and width of each field. The ZIP field at column 55 is 5 wide and ends at 59, which
// leaves column 60 for the hyphen label and 61 for the four further digits.
constexpr std::array<FieldPlace, 8> kFieldPlaces{{
    {14, 22, 40},
    {16, 22, 40},
    {18, 22, 20},
    {18, 47, 2},
    {18, 55, 5},
    {18, 61, 4},
    {20, 22, 20},
    {20, 51, 20},
}};

// The labels left of the first fields all end at column 20, one short of the gap before column 22:
// STREET starts at 15 and has six letters.
constexpr std::array<common::FormLabel, 8> kLabels{{
    {14, 9, "COMPANY NAME"},
    {16, 15, "STREET"},
    {18, 17, "CITY"},
    {18, 44, "ST"},
    {18, 51, "ZIP"},
    {18, 60, "-"},
    {20, 14, "CONTACT"},
    {20, 43, "ACCOUNT"},
}};

constexpr std::string_view kFormTitle = "Enter Information about the Individual Credit Account you Wish to Contact";

// The creditor's fields as typed; NUL bytes where nothing was typed.
std::vector<std::string> EnterCreditorContact(Pc& pc) {
  // Clears only the window that is in force when the form opens.
  pc.screen.Clear();
  common::DrawScreenHeader(pc, common::Variant::kSubprogram);
  common::RestoreHeaderEdge(pc);
  common::DrawKeyHelpTitle(pc, kFormTitle);
  common::DrawFormBox(pc, kLabels);
  common::DrawFormFooter(pc, 22, 0, common::kCreditorFormFooterEnding);
  common::FieldForm form{{}, common::kCreditorFormRules};
  // Each value starts at its full width in NUL bytes, two for the state, so a test for an empty
  // string does not find an untouched field.
  for (const FieldPlace& place : kFieldPlaces)
    form.fields.push_back(
        {place.row, place.column, place.width, std::string(static_cast<std::size_t>(place.width), '\0')});
  common::RunFieldEntryForm(pc, form);
  // Read back only after the form has run, in field order, so that the CreditorField values fit.
  std::vector<std::string> values;
  for (const common::FormField& field : form.fields) values.push_back(field.value);
  return values;
}

// The body, around the line that names the agency.
constexpr common::FixedLine kOpening[] = {
    {5, "This letter is to formally notify you that you are sending erroneous"},
};
// Follows the line with the agency's name, which itself finishes the sentence begun in kOpening.
constexpr common::FixedLine kBody[] = {
    {5, "This information is very damaging to my credit standing."},
    {},
    {5, "The Credit Agency has been contacted and is in the process of investigating"},
    {5, "this matter persuant to the \"Fair Credit Reporting Act\""},
    {5, "They will be in contact with you shortly."},
    {},
    {5, "It would be greatly appreicated if you would either verify my current status"},
    {5, "correctly, or not verify it at all."},
    {},
    {5, "Thank you for your help."},
};

// Builds the letter from top to bottom, as each call appends to the same lines. The creditor
// vector must hold all eight values, since the indexing is not checked.
std::vector<std::string> ComposeLetter(Pc& pc, const common::AgencyRecord& agency,
                                       const std::vector<std::string>& creditor) {
  // Only the creditor's city is trimmed.
  common::LetterHeadData head = common::MakeLetterHead(
      pc, {creditor[kCompany], creditor[kStreet],
           common::MakeRecipientCityLine(creditor[kCity], creditor[kState], creditor[kZip], creditor[kZip4])});
  head.creditor_contact = creditor[kContact];
  head.creditor_account = creditor[kAccount];
  // Set before the head is written; its name is used again in the body below.
  head.re_agency = common::BuildRecipientLines(agency);
  std::vector<std::string> lines;
  common::WriteLetterHead(lines, common::kCreditorFollowUpHead, head);
  common::WriteFixedLines(lines, kOpening);
  lines.push_back(TabLine(5, "information regarding my credit to " + head.re_agency.name));
  common::WriteFixedLines(lines, kBody);
  common::WriteSignOff(lines, 5, "Sincerely,", head.sender);
  return lines;
}

constexpr common::AgencyChooserDesign kChooser{
    .clears_window_first = true,
    .legend = common::kChooserPreviousMenuLegend,
    .deletes = true,
    .blanks_row_11_before_legend = true,
    .clears_row_11_after_choice = false,
    .editor = common::Variant::kSubprogram,
};

}  // namespace

// Asks for the creditor first, then for the agency, and only then composes the letter.
void WriteCreditorDisputeLetter(Pc& pc) {
  const std::vector<std::string> creditor = EnterCreditorContact(pc);

  common::BlankKeyHelpRow(pc, common::kLegendColour);
  // Rows 12 to 25 cover all the form's fields, so the clearing below removes them and leaves rows
  // 1 to 11 alone. The colour is set before it because Clear fills with the current colours.
  pc.screen.SetWindow(12, 25);
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  const std::optional<common::AgencyChoice> choice = common::ChooseAgency(pc, kChooser);
  // Without a choice the typed creditor is dropped and no letter is composed. Everything below
  // relies on an agency being there.
  if (!choice) return;

  // The checklist and the print name use the same agency stem; the print name adds the record
  // number, which tells apart agencies whose stems are equal.
  const common::LetterRoad road{.letter_file = std::string(common::kLetterDraftFile),
                                .viewer = common::ViewerKind::kSubprogram,
                                .step = common::ChecklistStep::kCreditorFollowUp,
                                .checklist_stem = common::AgencyFileStem(choice->agency),
                                .print_name = common::AgencyFileStem(choice->agency) +
                                              common::RecordNumberText(choice->number) + " creditor follow-up"};
  // The letter is complete before the road starts, as it is composed for the call.
  common::RunLetterRoad(pc, road, ComposeLetter(pc, choice->agency, creditor));
}

}  // namespace subprograms
