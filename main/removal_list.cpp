// REMOVE CREDIT ACCOUNTS: up to 21 accounts on three pages of seven that
// the agency is asked to remove, kept as the agency's removal piece of the
// correction letter.

#include <array>
#include <string>
#include <string_view>

#include "common/correction_grid.h"
#include "common/grid_form.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using common::GoToPage;
using common::kSavePage;
using platform::Pc;
namespace grid = common::grid;

// Three pages of seven, PgDn and PgUp cycling.
constexpr std::array<common::GridPage, 3> kPages{{
    {grid::kAccountColumns, 7, grid::kFirstEntryRow, 1, "PAGE 1 of 3", GoToPage(1), GoToPage(2), kSavePage},
    {grid::kAccountColumns, 7, grid::kFirstEntryRow, 1, "PAGE 2 of 3", GoToPage(2), GoToPage(0), kSavePage},
    {grid::kAccountColumns, 7, grid::kFirstEntryRow, 1, "PAGE 3 of 3", GoToPage(0), GoToPage(1), kSavePage},
}};
constexpr common::GridInstance kRemovalList{kPages, common::CellVariant::kGrid};

constexpr std::array<common::ColumnCaption, 3> kCaptions{{{14, "Company"}, {30, "Code #"}, {47, "Account Number"}}};

constexpr std::array<std::string_view, 1> kHeading{"Please REMOVE the following CREDIT ACCOUNTS<S>:"};
// One table over all 21 entries.
constexpr std::array<int, 3> kAllPages{0, 1, 2};
constexpr std::array<common::GridTable, 1> kTables{{{kAllPages, kHeading, grid::kAccountTableColumns}}};

// The frame stays for all three pages.
void DrawFrame(Pc& pc) {
  common::DrawCorrectionsTitleStrip(pc);
  common::SetColour(pc, common::kPanelColour);
  common::DrawDoubleLineBox(pc, 4, 18, 8, 60);
  common::PrintColumnCaptions(pc, 4, kCaptions);
  common::DrawFillTopFieldBox(pc);
  common::PrintPieces(pc, 20, 12, 11,
                      {{"Enter the names of any ", 0}, {"CREDIT ACCOUNTS", 4}, {" you want ", 0}, {"REMOVED", 4}});
  common::PrintPieces(pc, 21, 28, 11, {{"from your Credit Report", 0}});
}

}  // namespace

void EditRemovalList(Pc& pc) {
  pc.screen.Clear();
  common::RunCorrectionGrid(pc, {common::Variant::kMain, common::agency_files::kRemovalListFragment, kRemovalList,
                                 kTables, DrawFrame, nullptr});
}

}  // namespace clarmain
