// GETTING A COPY OF YOUR CREDIT REPORT: the letter that asks an agency for
// a copy of the report, enclosing the fee or naming the company that denied
// credit, kept per agency so that the next one can be a second request.

#include <optional>
#include <string>
#include <vector>

#include "common/entry_kit.h"
#include "common/letter_road.h"
#include "common/letters.h"
#include "common/record_files.h"
#include "common/agency_picker.h"
#include "common/screen_kit.h"
#include "common/second_request.h"
#include "main/sections.h"
#include "platform/cp437.h"

namespace clarmain {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;
namespace cp437 = platform::cp437;

constexpr int kDenierNameLength = 26;
constexpr int kDenierRow = 17;
constexpr int kDenierColumn = 27;

// The denial question; true for Y.
bool AskDeniedCredit(Pc& pc) {
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  const std::string separator{cp437::kSmallSquare, ' '};
  common::PrintPieces(pc, 16, 11, 7,
                      {{"Have You Been Denied Credit in the Last 30 Days? <", 0},
                       {"Y", 4},
                       {"> ", 0},
                       {separator, 8},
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

std::vector<std::string> ComposeLetter(Pc& pc, const common::AgencyRecord& agency, const std::string& denier_name,
                                       bool denied_credit, const common::SecondRequestAnswer& request) {
  using common::TabLine;
  const common::LetterHeadData head = common::MakeRequestLetterHead(pc, agency, request, denier_name);
  const common::SenderTexts& sender = head.sender;

  std::vector<std::string> lines;
  common::WriteLetterHead(lines, common::LetterKind::kCopyRequest, head);
  lines.push_back(TabLine(5, "This letter is being sent as a formal request for a copy of my"));
  lines.push_back(TabLine(5, "credit report. "));
  lines.insert(lines.end(), 2, "");
  lines.push_back(TabLine(5, "My Data is as follows:"));
  lines.emplace_back();
  lines.push_back(common::LetterLine().Tab(20, "  Current Address:").Tab(39, sender.street));
  lines.push_back(TabLine(39, sender.city_line));
  lines.emplace_back();
  lines.push_back(common::LetterLine().Tab(20, "Social Security #:").Tab(39, sender.ssn));
  lines.push_back(common::LetterLine().Tab(20, "    Date of Birth:").Tab(39, sender.birth_date));
  lines.emplace_back();
  lines.push_back(common::LetterLine().Tab(20, " Previous Address:").Tab(39, sender.former_street));
  lines.push_back(TabLine(39, sender.former_city_line));
  lines.emplace_back();
  if (denied_credit)
    lines.push_back(TabLine(5, "Within the last 60 days, I was denied credit by " + denier_name));
  else
    lines.push_back(TabLine(5, "I am enclosing the amount of " + agency.Get(common::kReportFee) + " as payment."));
  lines.insert(lines.end(), 2, "");
  lines.push_back(TabLine(39, "Thank You,"));
  lines.insert(lines.end(), 3, "");
  lines.push_back(TabLine(39, sender.name));
  return lines;
}

}  // namespace

void RequestReportCopy(Pc& pc) {
  const std::optional<common::AgencyChoice> choice =
      common::ChooseAgency(pc, common::ChooserCaller::kCopyRequest);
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
