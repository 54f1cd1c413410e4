// CORRECT PERSONAL INFORMATION: the personal data checked once more, then
// five questions comparing it with the agency's credit report; every item
// answered N becomes a block of the agency's personal-data piece of the
// correction letter.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid_form.h"
#include "common/letters.h"
#include "common/record_files.h"
#include "common/agency_picker.h"
#include "common/screen_kit.h"
#include "common/yes_no_list.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using platform::Pc;
namespace keys = platform::keys;

// The items in the order of the questions.
enum class PersonalItem { kName, kCurrentAddress, kBirthDate, kSsn, kFormerAddress };

constexpr std::array<common::YesNoQuestion, 5> kQuestions{{
    {7, "   Is your NAME correct <Spelling, Suffix, Initial>?  "},
    {9, "                    Is your CURRENT ADDRESS correct?  "},
    {11, "                      Is your DATE OF BIRTH correct?  "},
    {13, "             Is your SOCIAL SECURITY NUMBER correct?  "},
    {15, "                     Is your FORMER ADDRESS correct?  "},
}};

constexpr std::array<platform::Key, 2> kFinishingKeys{keys::kF1, keys::kPgDn};
constexpr std::array<platform::Key, 1> kLeavingKeys{keys::kF10};

void ShowCheckOnceMore(Pc& pc) {
  common::BlankKeyHelpRow(pc, common::kPanelColour);
  pc.screen.SetWindow(12, 25);
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  common::SetColour(pc, common::kPanelColour);
  common::DrawDoubleLineBox(pc, 15, 19, 8, 60);
  common::PrintPieces(pc, 15, common::CentredColumn(28), 1,
                      {{" Press <", 7}, {"ANY KEY", 12}, {"> to Continue", 7}});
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
std::vector<std::string> ComposePersonalFragment(const common::CorrectedTexts& corrected,
                                                 const std::array<std::string, kQuestions.size()>& answers) {
  using common::TabLine;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kQuestions.size(); ++i) {
    if (answers[i] != "N") continue;
    lines.emplace_back();
    switch (static_cast<PersonalItem>(i)) {
      case PersonalItem::kName:
        lines.push_back(TabLine(5, "My NAME is Incorrect. My correct name is: "));
        lines.push_back(TabLine(20, corrected.name));
        break;
      case PersonalItem::kCurrentAddress:
        lines.push_back(TabLine(5, "My CURRENT ADDRESS is Incorrect. My correct current address is:"));
        lines.push_back(TabLine(20, corrected.street));
        lines.push_back(TabLine(20, corrected.city_line));
        break;
      case PersonalItem::kBirthDate:
        lines.push_back(
            TabLine(5, "My DATE OF BIRTH is Incorrect. My correct date of birth is: " + corrected.birth_date));
        break;
      case PersonalItem::kSsn:
        lines.push_back(TabLine(5, "My SOCIAL SECURITY NUMBER is Incorrect. My correct S/S # is:"));
        lines.push_back(TabLine(20, corrected.ssn));
        break;
      case PersonalItem::kFormerAddress:
        lines.push_back(TabLine(5, "My FORMER ADDRESS is Incorrect. My correct former address is:"));
        lines.push_back(TabLine(20, corrected.former_street));
        lines.push_back(TabLine(20, corrected.former_city_line));
        break;
    }
  }
  return lines;
}

}  // namespace

void CorrectPersonalInfo(Pc& pc) {
  std::array<std::string, kQuestions.size()> answers;
  answers.fill(std::string(common::kNoYesNoAnswer));
  const std::optional<common::AgencyChoice> choice =
      common::ChooseAgency(pc, common::ChooserCaller::kPersonalCorrections);
  if (!choice) return;
  const std::string fragment_file =
      common::PerAgencyFileName(choice->agency, choice->number, common::agency_files::kPersonalFragment);

  ShowCheckOnceMore(pc);
  EditPersonalInfo(pc);
  // The piece reports the data as saved just now.
  const common::CorrectedTexts corrected = common::BuildSenderLines(common::ReadPersonalRecord(pc)).corrected;

  DrawQuestionScreen(pc);
  const common::YesNoOutcome outcome =
      common::AskYesNoQuestions(pc, kQuestions, answers, {kFinishingKeys, kLeavingKeys});
  if (outcome.left) return;  // an earlier piece stays as it was
  pc.disk.WriteTextLines(fragment_file, ComposePersonalFragment(corrected, answers));
}

}  // namespace clarmain
