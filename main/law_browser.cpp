// THE FAIR CREDIT REPORTING ACT: an opening screen, then the Act's sections
// as a two-page circular list; the section under the bar, or the whole Act,
// is shown from law.dat in the reference viewer.

#include "main/law_browser.h"

#include <array>
#include <string>
#include <string_view>

#include "common/bar_menu.h"
#include "common/display_viewer.h"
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

constexpr int kLastWorkRow = 24;
constexpr int kItemColumn = 10;
constexpr auto kKeyBoxLegend = cp437::Join("Highlight Section To View ", common::kSeparator, "<F1> Views Entire Law");

void DrawLawTitleStrip(Pc& pc) {
  common::DrawTitleStrip(pc, "    KESTRON SOFTWARE'S CLARIVON * FAIR CREDIT REPORTING ACT", false,
                         common::kReferenceLegend, kLastWorkRow);
}

constexpr std::array<std::string_view, 5> kNoteLines{{
    "KESTRON SOFTWARE'S CLARIVON, has included here for",
    "you a complete copy of the FAIR CREDIT REPORTING ACT, as a reference",
    "",
    "All provisions are included and the exact wording of the law was",
    "maintained.",
}};

// The title box, the title and the note; false when the user leaves with M.
bool ShowOpeningScreen(Pc& pc) {
  platform::TextScreen& screen = pc.screen;
  common::SetColour(pc, common::kNormalColour);
  common::DrawSingleRuleBox(pc, 7, 10, 21, 33);
  screen.PrintAt(8, 23, "    FAIR CREDIT REPORTING ACT    ");
  screen.PrintAt(9, 23, " Public Law 91-508-OCT. 26, 1970 ");
  common::PrintCentred(pc, 12, "TITLE VI - PROVISIONS RELATING TO CREDIT REPORTING AGENCIES");

  common::SetColour(pc, common::kFieldColour);
  common::DrawSingleRuleBox(pc, 15, 21, 4, 70);
  int row = 16;
  for (std::string_view line : kNoteLines) screen.PrintAt(row++, 7, line);
  return !pc.WaitKey().IsLetter('M');
}

// The key box under the list; the list itself lives in rows 3-20.
void DrawLawListFrame(Pc& pc) {
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  pc.screen.SetColour(1, 11);
  common::DrawDoubleLineBox(pc, 21, 23, 8, 60);
  pc.screen.Locate(22, 1);
  common::PrintLegend(pc, kKeyBoxLegend, common::CentredColumn(49), {0, 4, 8, 11});
  pc.screen.SetWindow(3, 20);
}

void DrawLawListPage(Pc& pc) {
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
  pc.screen.SetColour(1, 7);
  pc.screen.PrintAt(3, 1, "       Section:");
}

constexpr std::array<Key, 1> kLeaveKeys{Key::Char('M')};

constexpr common::BarMenuDesign kLawList{
    .items = kLawSectionTable,
    .first_row = 4,
    .rows_per_page = kLawItemsPerPage,
    .column = kItemColumn,
    .item_colour = common::kNormalColour,
    .bar_colour = common::kCurrentColour,
    .draw_frame = DrawLawListFrame,
    .draw_page = DrawLawListPage,
    .leave_keys = kLeaveKeys,
};
constexpr common::ReferenceMenuText kLawTexts{.reference = common::kLawText,
                                              .item_key = keys::kEnter,
                                              .all_key = keys::kF1,
                                              .all_range = kWholeActRange,
                                              .with_spinner = true,
                                              .after_viewer = DrawLawTitleStrip};

}  // namespace

void BrowseCreditAct(Pc& pc) {
  DrawLawTitleStrip(pc);
  if (!ShowOpeningScreen(pc)) return;
  common::RunReferenceMenu(pc, kLawList, kLawTexts);
}

}  // namespace clarmain
