// CORRECT PERSONAL INFORMATION: the personal data checked once more, then
// five questions comparing it with the agency's credit report; every item
// answered N becomes a block of the agency's personal-data piece of the
// correction letter.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/agency_picker.h"
#include "common/grid_form.h"
#include "common/letters.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "common/yes_no_list.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using platform::Pc;
namespace keys = platform::keys;

using common::CorrectedTexts;
using Corrected = std::string CorrectedTexts::*;

// One question, and the block of the piece that an N answer to it writes:
// the statement from column 5 (the date of birth on its line), then the
// corrected lines from column 20.
struct PersonalItem {
  common::YesNoQuestion question;
  std::string_view statement;
  Corrected on_statement_line;
  std::array<Corrected, 2> below;
};

constexpr std::array<PersonalItem, 5> kItems{{
    {{7, "   Is your NAME correct <Spelling, Suffix, Initial>?  "},
     "My NAME is Incorrect. My correct name is: ",
     nullptr,
     {&CorrectedTexts::name, nullptr}},
    {{9, "                    Is your CURRENT ADDRESS correct?  "},
     "My CURRENT ADDRESS is Incorrect. My correct current address is:",
     nullptr,
     {&CorrectedTexts::street, &CorrectedTexts::city_line}},
    {{11, "                      Is your DATE OF BIRTH correct?  "},
     "My DATE OF BIRTH is Incorrect. My correct date of birth is: ",
     &CorrectedTexts::birth_date,
     {nullptr, nullptr}},
    {{13, "             Is your SOCIAL SECURITY NUMBER correct?  "},
     "My SOCIAL SECURITY NUMBER is Incorrect. My correct S/S # is:",
     nullptr,
     {&CorrectedTexts::ssn, nullptr}},
    {{15, "                     Is your FORMER ADDRESS correct?  "},
     "My FORMER ADDRESS is Incorrect. My correct former address is:",
     nullptr,
     {&CorrectedTexts::former_street, &CorrectedTexts::former_city_line}},
}};

static_assert(std::all_of(kItems.begin(), kItems.end(),
                          [](const PersonalItem& item) { return !item.statement.empty(); }));

constexpr std::array<common::YesNoQuestion, kItems.size()> kQuestions = [] {
  std::array<common::YesNoQuestion, kItems.size()> questions{};
  for (std::size_t i = 0; i < kItems.size(); ++i) questions[i] = kItems[i].question;
  return questions;
}();

constexpr std::array<platform::Key, 2> kFinishingKeys{keys::kF1, keys::kPgDn};
constexpr std::array<platform::Key, 1> kLeavingKeys{keys::kF10};

void ShowCheckOnceMore(Pc& pc) {
  common::BlankKeyHelpRow(pc, common::kPanelColour);
  pc.screen.SetWindow(12, 25);
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  common::SetColour(pc, common::kPanelColour);
  common::DrawDoubleLineBox(pc, 15, 19, 8, 60);
  common::PrintPieces(pc, 15, common::CentredColumn(28), 1, {{" Press <", 7}, {"ANY KEY", 12}, {"> to Continue", 7}});
  pc.screen.SetColour(15, 1);
  common::PrintCentred(pc, 16, "I will now display your personal information one more time");
  common::PrintCentred(pc, 17, "check it CAREFULLY and make sure everything is accurate!");
  common::PrintCentred(pc, 18, "If you need to make any changes, do so at this time");
  pc.WaitKey();
}

void DrawQuestionScreen(Pc& pc) {
  common::DrawCorrectionsTitleStrip(pc);
  common::DrawBlankPanel(pc);
  common::DrawFillTopFieldBox(pc);
  pc.screen.SetColour(0, 11);
  common::PrintCentred(pc, 20, "With a copy of your Credit Report in hand, answer");
  common::PrintPieces(pc, 21, common::CentredColumn(29), 11, {{"*ALL*", 4}, {" of the above questions.", 0}});
  pc.screen.SetColour(0, 11);
  pc.screen.PrintAt(22, 14, std::string(54, ' '));  // over the box's own prompt
  common::PrintPieces(pc, 22, common::CentredColumn(24), 11, {{"When complete Press <", 8}, {"F1", 4}, {">", 8}});
  pc.screen.SetColour(14, 1);
  pc.screen.PrintAt(5, 12, "On your CREDIT REPORT...                     ");
}

// One block for each item answered N, in the order of the questions.
std::vector<std::string> ComposePersonalFragment(const CorrectedTexts& corrected,
                                                 const std::array<std::string, kItems.size()>& answers) {
  using common::TabLine;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    if (answers[i] != "N") continue;
    const PersonalItem& item = kItems[i];
    lines.emplace_back();
    std::string statement(item.statement);
    if (item.on_statement_line != nullptr) statement += corrected.*item.on_statement_line;
    lines.push_back(TabLine(5, statement));
    for (Corrected line : item.below)
      if (line != nullptr) lines.push_back(TabLine(20, corrected.*line));
  }
  return lines;
}

// Del is ignored here, although the legend names it.
constexpr common::AgencyChooserDesign kChooser{
    .clears_window_first = false,
    .legend = common::kChooserPreviousMenuLegend,
    .deletes = false,
    .blanks_row_11_before_legend = false,
    .clears_row_11_after_choice = false,
    .editor = common::Variant::kMain,
};

}  // namespace

void CorrectPersonalInfo(Pc& pc) {
  std::array<std::string, kItems.size()> answers;
  answers.fill(std::string(common::kNoYesNoAnswer));
  const std::optional<common::AgencyChoice> choice = common::ChooseAgency(pc, kChooser);
  if (!choice) return;
  const std::string fragment_file =
      common::PerAgencyFileName(choice->agency, choice->number, common::agency_files::kPersonalFragment);

  ShowCheckOnceMore(pc);
  EditPersonalInfo(pc);
  // The piece reports the data as saved just now.
  const CorrectedTexts corrected = common::BuildSenderLines(common::ReadPersonalRecord(pc)).corrected;

  DrawQuestionScreen(pc);
  const common::YesNoOutcome outcome =
      common::AskYesNoQuestions(pc, kQuestions, answers, {kFinishingKeys, kLeavingKeys});
  if (outcome.left) return;  // an earlier piece stays as it was
  pc.disk.WriteTextLines(fragment_file, ComposePersonalFragment(corrected, answers));
}

}  // namespace clarmain
