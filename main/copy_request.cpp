// GETTING A COPY OF YOUR CREDIT REPORT: the letter that asks an agency for
// a copy of the report, enclosing the fee or naming the company that denied
// credit, kept per agency so that the next one can be a second request.

#include <optional>
#include <string>
#include <vector>

#include "common/agency_picker.h"
#include "common/entry_kit.h"
#include "common/letter_road.h"
#include "common/letters.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "common/second_request.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;

constexpr int kDenierNameLength = 26;
constexpr int kDenierRow = 17;
constexpr int kDenierColumn = 27;

// The denial question; true for Y.
bool AskDeniedCredit(Pc& pc) {
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  common::PrintPieces(pc, 16, 11, 7,
                      {{"Have You Been Denied Credit in the Last 30 Days? <", 0},
                       {"Y", 4},
                       {"> ", 0},
                       {common::kSeparator, 8},
                       {"<", 0},
                       {"N", 4},
                       {">", 0}});
  for (;;) {
    const Key key = pc.PollKey();
    if (key.IsNone()) continue;
    if (key.IsLetter('Y')) return true;
    if (key.IsLetter('N')) return false;
    common::InvalidKeyTone(pc);
  }
}

// The name of the company that denied credit; nothing after F10.
std::optional<std::string> EnterDenierName(Pc& pc) {
  platform::TextScreen& screen = pc.screen;
  common::SetColour(pc, common::kNormalColour);
  screen.Clear();
  common::PrintCentred(pc, 16, "Name of Company that Denied you Credit");
  common::SetColour(pc, common::kFieldColour);
  screen.PrintAt(kDenierRow, kDenierColumn, std::string(kDenierNameLength, ' '));
  screen.Locate(kDenierRow, kDenierColumn);
  screen.SetCursorVisible(true);
  std::string name;
  while (screen.CursorColumn() < kDenierColumn + kDenierNameLength) {
    const Key key = pc.WaitKey();
    if (key == keys::kEnter) break;
    if (key == keys::kF10) {
      screen.SetCursorVisible(false);
      return std::nullopt;
    }
    if (key == keys::kBackspace) {
      common::EraseLastTyped(pc, kDenierRow, kDenierColumn, name);
      continue;
    }
    // Other extended keys and control characters type nothing: no NUL byte,
    // scan code or line break gets into the name.
    if (!common::IsTypedCharacter(key)) continue;
    screen.Print(key.Bytes(), false);
    name += key.Bytes();
  }
  screen.SetCursorVisible(false);
  return name;
}

constexpr common::FixedLine kOpening[] = {
    {5, "This letter is being sent as a formal request for a copy of my"},
    {5, "credit report. "},
    {},
    {},
    {5, "My Data is as follows:"},
    {},
};

// The sender's data: a caption at TAB 20 and the value at TAB 39; the empty
// row is an empty line.
struct DataLine {
  std::string_view caption;
  std::string common::SenderTexts::*value = nullptr;
};
constexpr DataLine kSenderData[] = {
    {"  Current Address:", &common::SenderTexts::street},
    {"", &common::SenderTexts::city_line},
    {},
    {"Social Security #:", &common::SenderTexts::ssn},
    {"    Date of Birth:", &common::SenderTexts::birth_date},
    {},
    {" Previous Address:", &common::SenderTexts::former_street},
    {"", &common::SenderTexts::former_city_line},
    {},
};

std::vector<std::string> ComposeLetter(Pc& pc, const common::AgencyRecord& agency, const std::string& denier_name,
                                       bool denied_credit, const common::SecondRequestAnswer& request) {
  using common::TabLine;
  const common::LetterHeadData head = common::MakeRequestLetterHead(pc, agency, request, denier_name);
  const common::SenderTexts& sender = head.sender;

  std::vector<std::string> lines;
  common::WriteLetterHead(lines, common::kCopyRequestHead, head);
  common::WriteFixedLines(lines, kOpening);
  for (const DataLine& data : kSenderData) {
    if (data.value == nullptr)
      lines.emplace_back();
    else
      lines.push_back(common::LetterLine().Tab(20, data.caption).Tab(39, sender.*data.value));
  }
  if (denied_credit)
    lines.push_back(TabLine(5, "Within the last 60 days, I was denied credit by " + denier_name));
  else
    lines.push_back(TabLine(5, "I am enclosing the amount of " + agency.Get(common::kReportFee) + " as payment."));
  lines.insert(lines.end(), 2, "");
  common::WriteSignOff(lines, 39, "Thank You,", sender);
  return lines;
}

constexpr common::AgencyChooserDesign kChooser{
    .clears_window_first = true,
    .legend = common::kChooserMainMenuLegend,
    .deletes = true,
    .blanks_row_11_before_legend = false,
    .clears_row_11_after_choice = true,
    .editor = common::Variant::kMain,
};

}  // namespace

void RequestReportCopy(Pc& pc) {
  const std::optional<common::AgencyChoice> choice = common::ChooseAgency(pc, kChooser);
  if (!choice) return;
  const common::AgencyRecord& agency = choice->agency;
  const std::string letter_file =
      common::PerAgencyFileName(agency, choice->number, common::agency_files::kCopyRequestLetter);

  const common::SecondRequestAnswer request = common::AskSecondRequest(pc, letter_file, "NM");
  std::string denier_name;
  bool denied_credit = false;
  switch (request.kind) {
    case common::RequestKind::kLeave:
      return;
    case common::RequestKind::kSecond:
      denier_name = request.earlier_first_line;
      denied_credit = !common::TrimLeft(denier_name).empty();
      break;
    case common::RequestKind::kFirst:
      denied_credit = AskDeniedCredit(pc);
      if (denied_credit) {
        std::optional<std::string> name = EnterDenierName(pc);
        if (!name) return;
        denier_name = *name;
      }
      break;
  }

  // Line 1 names the denier for a later second request; it is never shown.
  const common::LetterRoad road{.letter_file = letter_file,
                                .skip_first_line = true,
                                .viewer = common::ViewerKind::kNormal,
                                .step = common::ChecklistStep::kCopyRequest,
                                .checklist_stem = common::AgencyFileStem(agency),
                                .deleted_on_del = {letter_file}};
  common::RunLetterRoad(pc, road, ComposeLetter(pc, agency, denier_name, denied_credit, request));
}

}  // namespace clarmain
