// SUBPROG1, CORRECT PRIOR EMPLOYMENT, and SUBPROG2, CORRECT PRIOR ADDRESSES:
// the employers or the previous addresses that the report shows and that are
// to be removed (page 1), and those to be added (page 2). Both are written as
// the agency's one E.cor piece, the last save replacing the other's list.

#include <array>
#include <span>
#include <string_view>

#include "common/correction_grid.h"
#include "common/grid_form.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "subprograms/subprograms.h"

namespace subprograms {
namespace {

using common::GoToPage;
using common::kNoPageAction;
using common::kSavePage;
using platform::Pc;
namespace grid = common::grid;

// What a page shows around its cells: the captions of its columns and, on
// row 20 of the prompt box, what is to be removed or added.
struct HistoryPage {
  std::span<const common::ColumnCaption> captions;
  std::string_view what;
  std::array<int, 2> prompt_columns;  // of row 20 on the remove page and on the add page
};

void DrawPage(Pc& pc, const HistoryPage& shown, int page) {
  const bool remove = page == 0;
  common::DrawBlankPanel(pc);
  common::PrintColumnCaptions(pc, 4, shown.captions);
  common::DrawFillTopFieldBox(pc);
  common::PrintPieces(
      pc, 20, shown.prompt_columns[static_cast<std::size_t>(page)], 11,
      {{"Enter the names of any ", 0}, {shown.what, 4}, {" you want ", 0}, {remove ? "REMOVED" : "ADDED", 4}});
  if (remove)
    common::PrintPieces(pc, 21, 28, 11, {{"from your Credit Report", 0}});
  else
    common::PrintPieces(pc, 21, 29, 11, {{"to your Credit Report", 0}});
}

// The remove page and the add page; PgDn on the add page saves.
constexpr std::array<common::GridPage, 2> HistoryPages(std::span<const common::GridColumn> columns) {
  return {{
      {columns, 6, grid::kFirstEntryRow, 1, "PAGE 1 of 2", GoToPage(1), kNoPageAction, kSavePage},
      {columns, 6, grid::kFirstEntryRow, 1, "PAGE 2 of 2", kSavePage, GoToPage(0), kSavePage},
  }};
}

// EmployerEntry: employer, city, state (stored in capitals whole).
constexpr std::array<common::GridColumn, 3> kEmployerColumns{{{12, 30}, {43, 22}, {66, 2, true}}};
constexpr std::array<common::GridPage, 2> kEmploymentPages = HistoryPages(kEmployerColumns);
constexpr common::GridInstance kPriorEmployment{kEmploymentPages, common::CellVariant::kGrid};
constexpr std::array<common::ColumnCaption, 3> kEmploymentCaptions{{{21, "Employer"}, {50, "City"}, {65, "ST"}}};
constexpr HistoryPage kEmploymentPage{kEmploymentCaptions, "EMPLOYERS", {16, 16}};
constexpr std::array<std::string_view, 1> kRemoveEmployers{"Please REMOVE the following EMPLOYER<S>:"};
constexpr std::array<std::string_view, 1> kAddEmployers{"Please ADD the following EMPLOYER<S>:"};
constexpr std::array<common::TableColumn, 3> kEmploymentTableColumns{{{"EMPLOYER", 9}, {"CITY", 41}, {"ST", 65}}};
constexpr std::array<common::GridTable, 2> kEmploymentTables{{
    {grid::kFirstPage, kRemoveEmployers, kEmploymentTableColumns},
    {grid::kSecondPage, kAddEmployers, kEmploymentTableColumns},
}};

// AddressEntry: address, city, state (in capitals whole), ZIP.
constexpr std::array<common::GridColumn, 4> kAddressColumns{{{12, 27}, {40, 20}, {61, 2, true}, {64, 5}}};
constexpr std::array<common::GridPage, 2> kAddressPages = HistoryPages(kAddressColumns);
constexpr common::GridInstance kPriorAddresses{kAddressPages, common::CellVariant::kGrid};
constexpr std::array<common::ColumnCaption, 4> kAddressCaptions{
    {{21, "Address"}, {48, "City"}, {60, "ST"}, {64, "ZIP"}}};
constexpr HistoryPage kAddressPage{kAddressCaptions, "PREVIOUS ADDRESSES", {11, 12}};
constexpr std::array<std::string_view, 1> kRemoveAddresses{"Please REMOVE the following PREVIOUS ADDRESS<S>:"};
constexpr std::array<std::string_view, 1> kAddAddresses{"Please ADD the following PREVIOUS ADDRESS<S>:"};
constexpr std::array<common::TableColumn, 4> kAddressTableColumns{
    {{"ADDRESS", 9}, {"CITY", 41}, {"ST", 65}, {"ZIP", 68}}};
constexpr std::array<common::GridTable, 2> kAddressTables{{
    {grid::kFirstPage, kRemoveAddresses, kAddressTableColumns},
    {grid::kSecondPage, kAddAddresses, kAddressTableColumns},
}};

void RunPriorHistory(Pc& pc, const common::GridInstance& instance, std::span<const common::GridTable> tables,
                     const common::GridFrame& draw_page) {
  common::DrawScreenHeader(pc, common::Variant::kSubprogram);
  common::RunCorrectionGrid(pc, {common::Variant::kSubprogram, common::agency_files::kEmploymentFragment, instance,
                                 tables, common::DrawCorrectionsTitleStrip, draw_page});
}

}  // namespace

void CorrectPriorEmployment(Pc& pc) {
  RunPriorHistory(pc, kPriorEmployment, kEmploymentTables,
                  [](Pc& on, int page) { DrawPage(on, kEmploymentPage, page); });
}

void CorrectPriorAddresses(Pc& pc) {
  RunPriorHistory(pc, kPriorAddresses, kAddressTables, [](Pc& on, int page) { DrawPage(on, kAddressPage, page); });
}

}  // namespace subprograms
