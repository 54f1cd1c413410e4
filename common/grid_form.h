#pragma once
// The one grid engine: pages of fixed-width cells, a cursor cell that moves
// with wrap-around, typing into the cell under it, page keys that turn
// pages or save, and the tables that a save writes from the cells. Every
// grid of the system is a row of the instance table below; a section adds
// only its frame, its texts and its file.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/letters.h"
#include "common/screen_kit.h"
#include "platform/cp437.h"
#include "platform/key.h"
#include "platform/pc.h"

namespace common {

// The letter date of the removal follow-up letter runs its three cells as a
// variant of the grid: the cell being edited shows in NormalColour, its
// cursor cell in its own colours, an opening M leaves, and Up and Down move
// nothing.
enum class CellVariant { kGrid, kLetterDate };

struct GridColumn {
  int column;  // on the screen
  int width;
  bool capitals = false;  // a stored value upper-cased as a whole
};

// What PgUp, PgDn or F1 does on a page.
struct PageAction {
  enum Kind { kNothing, kSave, kGoTo };
  Kind kind = kNothing;
  int page = 0;  // of kGoTo, counted from 0
};
inline constexpr PageAction kNoPageAction{};
inline constexpr PageAction kSavePage{PageAction::kSave};
constexpr PageAction GoToPage(int page) { return {PageAction::kGoTo, page}; }

struct GridPage {
  std::span<const GridColumn> columns;  // in the order Right runs through them
  int entry_rows;                       // on every second screen row from first_row
  int first_row;
  int entries_per_row;  // two on the inquiry page, whose row holds two entries of three cells
  std::string_view label;  // at row 3, column 35; none when empty
  PageAction pg_dn;
  PageAction pg_up;
  PageAction f1;
};

// One table that a save writes: the entries of the pages in order, due
// when the first entry of at least one of the pages is filled.
struct GridTable {
  std::span<const int> pages;
  std::span<const int> print_columns;  // one for each cell of an entry
};

struct GridInstance {
  std::span<const GridPage> pages;
  std::span<const GridTable> tables;
  CellVariant variant;
};

// The cells of every page of an instance, NUL bytes until edited.
class GridCells {
 public:
  explicit GridCells(const GridInstance& instance);
  std::string& At(int page, int row, int column);
  const std::string& At(int page, int row, int column) const;
  // The page's entries in order (across a row before going down), each its
  // cells in column order.
  std::vector<std::vector<std::string>> Entries(int page) const;

 private:
  struct Page {
    int columns;
    int entries_per_row;
    std::vector<std::string> cells;  // row after row
  };
  std::vector<Page> pages_;
};

enum class GridEnd { kSave, kLeave };

// Draws what the instance shows around the cells of the page: title strip,
// box, captions, instruction lines. Empty when the frame is drawn once,
// before the form starts.
using GridFrame = std::function<void(platform::Pc&, int page)>;

// Runs the pages from first_page (counted from 0) until a save or a leave.
// The cells keep what was typed in either case.
GridEnd RunGridEntryForm(platform::Pc& pc, const GridInstance& instance, GridCells& cells, int first_page,
                         const GridFrame& draw_frame);

struct GridCellEdit {
  std::optional<std::string> entry;  // exactly the width; none when the editor returned at once
  platform::Key key;                 // the current key as the edit leaves it
};

// Edits the cell at the row and column from its opening key (already
// upper-cased); keys after it are taken as typed.
GridCellEdit EditGridCell(platform::Pc& pc, platform::Key opening_key, int row, int column, int width,
                          CellVariant variant);

// A section's texts of one table of its instance.
struct GridTableTexts {
  std::span<const std::string_view> headings;  // one or two
  std::span<const std::string_view> titles;    // one for each print column
};

// Whether a table is due: the first cell of the first entry of one of its
// pages is not all NUL bytes.
bool IsTableDue(const GridInstance& instance, const GridCells& cells, int table);

// Appends every due table of the instance in its order.
void AppendDueTables(std::vector<std::string>& lines, const GridInstance& instance, const GridCells& cells,
                     std::span<const GridTableTexts> texts);

// A correction piece: the file replaced whole on every save, left empty when
// no table is due.
void WriteGridFragment(platform::Pc& pc, std::string_view file, const GridInstance& instance, const GridCells& cells,
                       std::span<const GridTableTexts> texts);

// A section that writes one correction piece of an agency from a grid: the
// agency picked, the frame drawn, the pages run, the piece replaced on a save.
struct CorrectionGrid {
  Variant picker;
  std::string_view suffix;  // of the piece: stem + number + suffix
  const GridInstance& instance;
  void (*draw_frame)(platform::Pc&);  // once, before the first page
  GridFrame draw_page;                 // on every page; empty for none
  std::span<const GridTableTexts> texts;
};

// Nothing is written when no agency is picked or the user leaves with F10.
void RunCorrectionGrid(platform::Pc& pc, const CorrectionGrid& section);

// The caption of a column in a box's top edge, between 181 and 198, in the
// current colours; column is where 181 stands.
struct ColumnCaption {
  int column;
  std::string_view text;
};
void PrintColumnCaptions(platform::Pc& pc, int row, std::span<const ColumnCaption> captions);

// The title strip of the grid sections: the legend and the two titles.
inline constexpr auto kGridLegend =
    platform::cp437::Join("<PGUP> ", kSeparator, "<PGDN> ", kSeparator, "<ARROWS> ", kSeparator, "<F10> Previous Menu");
inline constexpr std::string_view kCorrectionsTitle = "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT CORRECTIONS";
inline constexpr std::string_view kDisputesTitle = "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT DISPUTES";
// The corrections title strip of the removal list and the sub-programs' grids.
void DrawCorrectionsTitleStrip(platform::Pc& pc);

// The instance table.
namespace grid {

inline constexpr int kFirstEntryRow = 5;

// AccountEntry: Company, Code #, Account Number.
inline constexpr std::array<GridColumn, 3> kAccountColumns{{{11, 15}, {27, 15}, {43, 26}}};
inline constexpr std::array<int, 3> kAccountPrintColumns{9, 26, 43};
// OtherInfoEntry: Type of Information, Description.
inline constexpr std::array<GridColumn, 2> kOtherInfoColumns{{{7, 20}, {28, 47}}};
inline constexpr std::array<int, 2> kOtherInfoPrintColumns{9, 31};
// EmployerEntry: employer, city, state.
inline constexpr std::array<GridColumn, 3> kEmployerColumns{{{12, 30}, {43, 22}, {66, 2, true}}};
inline constexpr std::array<int, 3> kEmployerPrintColumns{9, 41, 65};
// AddressEntry: address, city, state, ZIP.
inline constexpr std::array<GridColumn, 4> kAddressColumns{{{12, 27}, {40, 20}, {61, 2, true}, {64, 5}}};
inline constexpr std::array<int, 4> kAddressPrintColumns{9, 41, 65, 68};
// Two InquiryEntry cells of company, code and date on each row.
inline constexpr std::array<GridColumn, 6> kInquiryColumns{{{7, 11}, {19, 11}, {31, 8}, {43, 11}, {55, 11}, {67, 8}}};
inline constexpr std::array<int, 3> kInquiryPrintColumns{9, 22, 35};
// The letter date: month, day, year.
inline constexpr std::array<GridColumn, 3> kLetterDateColumns{{{36, 2}, {39, 2}, {42, 2}}};

inline constexpr std::array<int, 1> kFirstPage{0};
inline constexpr std::array<int, 1> kSecondPage{1};
inline constexpr std::array<int, 3> kThreePages{0, 1, 2};

// Credit-account removal list: three pages of seven, PgDn and PgUp cycling.
inline constexpr std::array<GridPage, 3> kRemovalListPages{{
    {kAccountColumns, 7, kFirstEntryRow, 1, "PAGE 1 of 3", GoToPage(1), GoToPage(2), kSavePage},
    {kAccountColumns, 7, kFirstEntryRow, 1, "PAGE 2 of 3", GoToPage(2), GoToPage(0), kSavePage},
    {kAccountColumns, 7, kFirstEntryRow, 1, "PAGE 3 of 3", GoToPage(0), GoToPage(1), kSavePage},
}};
inline constexpr std::array<GridTable, 1> kRemovalListTables{{{kThreePages, kAccountPrintColumns}}};
inline constexpr GridInstance kRemovalList{kRemovalListPages, kRemovalListTables, CellVariant::kGrid};

// Dispute form: the account grid saves when only accounts are disputed and
// goes on to the other-information grid when both are; that grid saves, and
// PgUp takes it back to the account grid.
inline constexpr GridPage kDisputeAccountPageSaving{kAccountColumns, 7, kFirstEntryRow, 1, "",
                                                    kSavePage,       kNoPageAction, kSavePage};
inline constexpr GridPage kDisputeAccountPageGoingOn{kAccountColumns, 7, kFirstEntryRow, 1, "",
                                                     GoToPage(1),     kNoPageAction, GoToPage(1)};
inline constexpr GridPage kDisputeOtherInfoPage{kOtherInfoColumns, 6, kFirstEntryRow, 1, "",
                                                kSavePage,         GoToPage(0),    kSavePage};
inline constexpr std::array<GridPage, 1> kDisputeAccountsOnlyPages{kDisputeAccountPageSaving};
inline constexpr std::array<GridPage, 2> kDisputeBothPages{kDisputeAccountPageGoingOn, kDisputeOtherInfoPage};
inline constexpr std::array<GridTable, 1> kDisputeAccountsOnlyTables{{{kFirstPage, kAccountPrintColumns}}};
inline constexpr std::array<GridTable, 2> kDisputeBothTables{
    {{kFirstPage, kAccountPrintColumns}, {kSecondPage, kOtherInfoPrintColumns}}};
inline constexpr GridInstance kDisputeAccountsOnly{kDisputeAccountsOnlyPages, kDisputeAccountsOnlyTables,
                                                   CellVariant::kGrid};
inline constexpr GridInstance kDisputeBoth{kDisputeBothPages, kDisputeBothTables, CellVariant::kGrid};

// Prior employment: remove page, add page; PgDn on the add page saves.
inline constexpr std::array<GridPage, 2> kEmploymentPages{{
    {kEmployerColumns, 6, kFirstEntryRow, 1, "PAGE 1 of 2", GoToPage(1), kNoPageAction, kSavePage},
    {kEmployerColumns, 6, kFirstEntryRow, 1, "PAGE 2 of 2", kSavePage, GoToPage(0), kSavePage},
}};
inline constexpr std::array<GridTable, 2> kEmploymentTables{
    {{kFirstPage, kEmployerPrintColumns}, {kSecondPage, kEmployerPrintColumns}}};
inline constexpr GridInstance kPriorEmployment{kEmploymentPages, kEmploymentTables, CellVariant::kGrid};

// Prior addresses: the same pages with four columns.
inline constexpr std::array<GridPage, 2> kAddressPages{{
    {kAddressColumns, 6, kFirstEntryRow, 1, "PAGE 1 of 2", GoToPage(1), kNoPageAction, kSavePage},
    {kAddressColumns, 6, kFirstEntryRow, 1, "PAGE 2 of 2", kSavePage, GoToPage(0), kSavePage},
}};
inline constexpr std::array<GridTable, 2> kAddressTables{
    {{kFirstPage, kAddressPrintColumns}, {kSecondPage, kAddressPrintColumns}}};
inline constexpr GridInstance kPriorAddresses{kAddressPages, kAddressTables, CellVariant::kGrid};

// Inquiries (two entries on each row) and public records.
inline constexpr std::array<GridPage, 2> kInquiryPages{{
    {kInquiryColumns, 6, kFirstEntryRow, 2, "PAGE 1 of 2", GoToPage(1), kNoPageAction, kSavePage},
    {kOtherInfoColumns, 6, kFirstEntryRow, 1, "PAGE 2 of 2", kSavePage, GoToPage(0), kSavePage},
}};
inline constexpr std::array<GridTable, 2> kInquiryTables{
    {{kFirstPage, kInquiryPrintColumns}, {kSecondPage, kOtherInfoPrintColumns}}};
inline constexpr GridInstance kInquiries{kInquiryPages, kInquiryTables, CellVariant::kGrid};

// The letter date: three cells on row 17, no pages, F1 ends it.
inline constexpr std::array<GridPage, 1> kLetterDatePages{
    {{kLetterDateColumns, 1, 17, 1, "", kNoPageAction, kNoPageAction, kSavePage}}};
inline constexpr GridInstance kLetterDate{kLetterDatePages, {}, CellVariant::kLetterDate};

}  // namespace grid

}  // namespace common
