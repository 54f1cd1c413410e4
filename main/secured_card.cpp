// APPLYING FOR A SECURED CREDIT CARD: a list of up to ten banks that offer
// secured cards (bank.dat, kept by the agency list editor's design), and the
// letter that asks one of them for an application.

#include <array>
#include <string>
#include <vector>

#include "common/agency_editor.h"
#include "common/letter_road.h"
#include "common/letters.h"
#include "common/record_files.h"
#include "common/record_list.h"
#include "common/record_list_editor.h"
#include "common/screen_kit.h"
#include "common/second_request.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using common::Piece;
using platform::Pc;

using common::kBankFile;
using common::kBankWorkFile;
constexpr std::string_view kBankListTitle = "* SECURED CREDIT CARD BANKS *";
constexpr std::string_view kBankListLegend = "<ARROWS> Move * <ENTER> Select * <DEL> Delete * <M>ain Menu";

constexpr std::array<Piece, 11> kSecuredCardPrompt{{
    {"<", 0},
    {"A", 4},
    {">dd/Edit Banks ", 0},
    {common::kSeparator, 8},
    {"A<", 0},
    {"P", 4},
    {">ply for Secured Card", 0},
    {common::kSpacedSeparator, 8},
    {"<", 0},
    {"M", 4},
    {">ain Menu", 0},
}};

// "a Bank" without the question mark of the text it is centred by.
constexpr std::array<Piece, 5> kBankEditorPrompt{{
    {"Do You Wish to <", 0},
    {"A", 4},
    {">dd or <", 0},
    {"E", 4},
    {">dit a Bank", 0},
}};

// The agency form's labels with the bank's two of its own.
constexpr std::array<common::FormLabel, 11> kBankFormLabels = [] {
  std::array<common::FormLabel, 11> labels = common::kAgencyFormLabels;
  labels[0] = {14, 12, "BANK NAME"};
  labels[10] = {20, 46, "MINIMUM $"};
  return labels;
}();

constexpr common::RecordListEditorDesign kBankEditor{
    .main_file = kBankFile,
    .work_file = kBankWorkFile,
    .list_title = kBankListTitle,
    .prompt = kBankEditorPrompt,
    .prompt_centring_length = 38,
    .menu_key_at_prompt = false,
    .header = common::Variant::kMain,
    .clears_after_header = true,
    .labels = kBankFormLabels,
    .rules = &common::kBankFormRules,
};

enum class SecuredCardKey { kApply, kMenu };

// The bank's last request letter: "BANK" + its record number + ".dat".
std::string BankRequestLetterFile(int number) { return "BANK" + common::RecordNumberText(number) + ".dat"; }

// The body, before and after the sender's address.
constexpr common::FixedLine kOpening[] = {
    {5, "Please send me information and an application for your secured"},
    {5, "Visa and/or MasterCard programs. "},
    {},
    {},
};
constexpr common::FixedLine kClosing[] = {
    {},
    {5, "Thank you for your prompt attention."},
    {},
};

std::vector<std::string> ComposeBankRequest(Pc& pc, const common::AgencyRecord& bank,
                                            const common::SecondRequestAnswer& request) {
  using common::TabLine;
  // The hidden first line of this letter is always empty.
  const common::LetterHeadData head = common::MakeRequestLetterHead(pc, bank, request);
  const common::SenderTexts& sender = head.sender;

  std::vector<std::string> lines;
  common::WriteLetterHead(lines, common::kSecuredCardRequestHead, head);
  common::WriteFixedLines(lines, kOpening);
  lines.push_back(common::LetterLine().Tab(5, "Send it to:").Tab(20, sender.name));
  lines.push_back(TabLine(20, sender.street));
  lines.push_back(TabLine(20, sender.city_line));
  common::WriteFixedLines(lines, kClosing);
  common::WriteSignOff(lines, 39, "Sincerely,", sender);
  return lines;
}

SecuredCardKey AskSecuredCardKey(Pc& pc);

// A<P>ply for Secured Card: the bank list, then the request to the bank
// chosen.
void ApplyForSecuredCard(Pc& pc) {
  for (;;) {
    common::DrawKeyHelpLine(pc, kBankListLegend);
    if (common::CountRecordsAndClose(common::OpenAgencyRecordFile(pc, kBankFile)) == 0) {
      common::ShowTimedMessage(pc, "NO BANK ADDRESSES ON FILE!", 15);
      if (AskSecuredCardKey(pc) == SecuredCardKey::kMenu) return;
      // A request made from the nested menu has left its viewer on the
      // screen: the list comes back under its header and legend.
      common::DrawScreenHeader(pc, common::Variant::kMain);
      common::DrawKeyHelpLine(pc, kBankListLegend);
    }
    const common::ListChoice choice =
        common::PickRecordFromList(pc, kBankFile, kBankListTitle, {.frame = common::ListFrame::kNoBlankColumns});
    if (choice.key == common::ListKey::kMenu) return;
    if (choice.key == common::ListKey::kDelete) {
      common::DeleteRecordViaTempFile(pc, kBankFile, kBankWorkFile, choice.record, choice.bar_row);
      continue;
    }

    // Enter on an empty list writes BANK0.dat from the empty record 1.
    const std::string letter_file = BankRequestLetterFile(choice.record);
    const common::SecondRequestAnswer request = common::AskSecondRequest(pc, letter_file, "N");
    if (request.kind == common::RequestKind::kLeave) return;
    platform::RandomFile banks = common::OpenAgencyRecordFile(pc, kBankFile);
    const common::AgencyRecord bank = common::ReadAgencyRecord(banks, choice.record > 0 ? choice.record : 1);
    banks.Close();
    common::RunLetterRoad(
        pc, {.letter_file = letter_file, .viewer = common::ViewerKind::kNormal, .deleted_on_del = {letter_file}},
        ComposeBankRequest(pc, bank, request));
    return;
  }
}

// The secured-card prompt until P or M; A keeps the banks and asks again.
SecuredCardKey AskSecuredCardKey(Pc& pc) {
  for (;;) {
    common::SetColour(pc, common::kNormalColour);
    pc.screen.Clear();
    common::PrintPieces(pc, 16, common::CentredColumn(57), 7, kSecuredCardPrompt);
    for (bool asked_again = false; !asked_again;) {
      const platform::Key key = pc.WaitKey();
      if (key.IsLetter('A')) {
        common::EditRecordList(pc, kBankEditor, 0);
        asked_again = true;
      } else if (key.IsLetter('P')) {
        ApplyForSecuredCard(pc);
        return SecuredCardKey::kApply;
      } else if (key.IsLetter('M')) {
        return SecuredCardKey::kMenu;
      }
    }
  }
}

}  // namespace

void RunSecuredCardMenu(Pc& pc) { AskSecuredCardKey(pc); }

}  // namespace clarmain
