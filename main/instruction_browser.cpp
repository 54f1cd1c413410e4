// ABOUT YOUR CREDIT AND FIXING IT: a welcome box, then the sixteen topics of
// the instructions with a moving bar; the topic under the bar, or all of
// them, is shown from instruct.dat in the reference viewer, and the list
// comes back with the bar on the topic just viewed.

#include "main/instruction_browser.h"

#include <array>
#include <string>
#include <string_view>

#include "common/bar_menu.h"
#include "common/reference_menu.h"
#include "common/screen_kit.h"
#include "main/sections.h"
#include "platform/cp437.h"

namespace clarmain {
namespace {

using platform::Key;
using platform::Pc;
namespace cp437 = platform::cp437;
namespace keys = platform::keys;

constexpr std::string_view kTitle = "    KESTRON SOFTWARE'S CLARIVON * YOUR CREDIT AND FIXING IT";
constexpr int kLastWorkRow = 24;
constexpr int kWelcomeInnerWidth = 70;

constexpr std::array<std::string_view, 3> kWelcomeLines{{
    "Welcome to Kestron Software's CLARIVON,",
    "these documents will take you step-by-step through the program",
    "and give you some interesting and necessary facts about your credit",
}};

constexpr auto kWelcomeLegend = cp437::Join("<ARROWS> ", common::kSeparator, "Previous <M>enu");
constexpr auto kTopicListLegend =
    cp437::Join("<ARROWS> ", common::kSeparator, "<ENTER> View Selection ", common::kSeparator, "Previous <M>enu");
constexpr auto kKeyBoxLegend =
    cp437::Join("Highlight Section To View ", common::kSeparator, "<F1> Views ALL Instruction Files");

// The welcome box and its prompt; false when the user leaves with M.
bool ShowWelcomeBox(Pc& pc) {
  common::DrawTitleStrip(pc, kTitle, false, kWelcomeLegend, kLastWorkRow);
  common::SetColour(pc, common::kFieldColour);
  common::DrawSingleRuleBox(pc, 11, 15, 4, kWelcomeInnerWidth);
  int row = 12;
  for (std::string_view line : kWelcomeLines) {
    // Centred in the box; an odd blank goes to the right.
    const int left = (kWelcomeInnerWidth - static_cast<int>(line.size())) / 2;
    pc.screen.PrintAt(row++, 6 + left, line);
  }
  common::SetColour(pc, common::kNormalColour);
  common::PrintLegendCentred(pc, 17, "Press <ANY KEY> to Continue", common::kPromptPalette);
  return !pc.WaitKey().IsLetter('M');
}

void DrawTopicListFrame(Pc& pc) {
  common::DrawTitleStrip(pc, kTitle, false, kTopicListLegend, kLastWorkRow);
  common::SetColour(pc, common::kFieldColour);
  common::DrawDoubleLineBox(pc, 3, 20, 1, 76);
  pc.screen.SetColour(11, 1);
  common::DrawDoubleLineBox(pc, 21, 23, 8, 60);
  pc.screen.Locate(22, 1);
  common::PrintLegend(pc, kKeyBoxLegend, common::CentredColumn(60), common::kLegendPalette);
}

constexpr std::array<Key, 1> kLeaveKeys{Key::Char('M')};

constexpr common::BarMenuDesign kTopicList{
    .items = kInstructionTopicTable,
    .first_row = 4,
    .rows_per_page = 16,
    .item_colour = common::kFieldColour,
    .bar_colour = common::kCurrentColour,
    .draw_frame = DrawTopicListFrame,
    .leave_keys = kLeaveKeys,
};
constexpr common::ReferenceMenuText kTopicTexts{.reference = common::kInstructionText,
                                                .item_key = keys::kEnter,
                                                .all_key = keys::kF1,
                                                .all_range = kAllInstructionsRange,
                                                .with_spinner = true,
                                                .keeps_bar = true};

}  // namespace

void BrowseInstructions(Pc& pc) {
  if (!ShowWelcomeBox(pc)) return;
  // Every call starts on the first topic; the bar is kept only across the
  // texts viewed in this call.
  common::RunReferenceMenu(pc, kTopicList, kTopicTexts);
}

}  // namespace clarmain
