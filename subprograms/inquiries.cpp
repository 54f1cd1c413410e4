// SUBPROG5, REMOVE INQUIRES/MISC INFORMATION: up to twelve credit inquiries,
// two on each row of page 1, and up to six public records or other items on
// page 2, written as the agency's i.cor piece of the correction letter.

#include <array>
#include <string>
#include <string_view>

#include "common/correction_grid.h"
#include "common/grid_form.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "platform/cp437.h"
#include "subprograms/subprograms.h"

namespace subprograms {
namespace {

using common::GoToPage;
using common::kNoPageAction;
using common::kSavePage;
using platform::Pc;
namespace cp437 = platform::cp437;
namespace grid = common::grid;

// Two InquiryEntry cells of company, code and date on each row of page 1,
// public records and other information on page 2.
constexpr std::array<common::GridColumn, 6> kInquiryColumns{{{7, 11}, {19, 11}, {31, 8}, {43, 11}, {55, 11}, {67, 8}}};
constexpr std::array<common::GridPage, 2> kPages{{
    {kInquiryColumns, 6, grid::kFirstEntryRow, 2, "PAGE 1 of 2", GoToPage(1), kNoPageAction, kSavePage},
    {grid::kOtherInfoColumns, 6, grid::kFirstEntryRow, 1, "PAGE 2 of 2", kSavePage, GoToPage(0), kSavePage},
}};
constexpr common::GridInstance kInquiries{kPages, common::CellVariant::kGrid};

constexpr int kBoxTop = 4;
constexpr int kBoxBottom = 16;
constexpr std::array<int, 2> kDividerColumns{40, 41};

constexpr std::array<common::ColumnCaption, 6> kInquiryCaptions{
    {{8, "Company"}, {21, "Code #"}, {32, "Date"}, {44, "Company"}, {57, "Code #"}, {68, "Date"}}};
constexpr std::array<common::ColumnCaption, 2> kRecordCaptions{{{6, "Type of Information"}, {43, "Description"}}};

constexpr std::array<std::string_view, 1> kInquiryHeading{"Please REMOVE the following INQUIRE<S>:"};
constexpr std::array<common::TableColumn, 3> kInquiryTableColumns{{{"COMPANY", 9}, {"CODE", 22}, {"DATE", 35}}};
constexpr std::array<std::string_view, 1> kRecordHeading{
    "Please REMOVE the following PUBLIC RECORDS & OTHER INFORMATION:"};
constexpr std::array<common::GridTable, 2> kTables{{
    {grid::kFirstPage, kInquiryHeading, kInquiryTableColumns},
    {grid::kSecondPage, kRecordHeading, grid::kOtherInfoTableColumns},
}};

// The line between the left and the right half of the inquiry page.
void DrawDivider(Pc& pc) {
  platform::TextScreen& screen = pc.screen;
  for (int column : kDividerColumns) screen.PrintAt(kBoxTop, column, std::string(1, cp437::kDoubleSingleTeeDown));
  for (int row = kBoxTop + 1; row < kBoxBottom; ++row)
    for (int column : kDividerColumns) screen.PrintAt(row, column, std::string(1, cp437::kSingleVertical));
  for (int column : kDividerColumns) screen.PrintAt(kBoxBottom, column, std::string(1, cp437::kDoubleSingleTeeUp));
}

// Both pages draw the same box, which wipes the other page's cells.
void DrawPage(Pc& pc, int page) {
  platform::TextScreen& screen = pc.screen;
  common::SetColour(pc, common::kPanelColour);
  common::DrawDoubleLineBox(pc, kBoxTop, kBoxBottom, 4, 70);
  if (page == 0) {
    common::PrintColumnCaptions(pc, kBoxTop, kInquiryCaptions);
    DrawDivider(pc);
    common::SetColour(pc, common::kNormalColour);
    screen.PrintAt(17, 1, std::string(80, ' '));  // the notes of page 2
    screen.PrintAt(18, 1, std::string(80, ' '));
    common::DrawFillTopFieldBox(pc);
    common::PrintPieces(pc, 20, 12, 11,
                        {{"Enter the names of any ", 0}, {"CREDIT INQUIRES", 4}, {" you want ", 0}, {"REMOVED", 4}});
    common::PrintPieces(pc, 21, 28, 11, {{"from your Credit Report", 0}});
  } else {
    common::PrintColumnCaptions(pc, kBoxTop, kRecordCaptions);
    common::DrawFillTopFieldBox(pc);
    common::PrintPieces(pc, 20, 12, 11,
                        {{"Enter ", 0}, {"JUDGEMENTS, BANKRUPTCYS, COLLECTIONS, ", 4}, {"& any other", 0}});
    common::PrintPieces(pc, 21, 14, 11, {{"Information you want ", 0}, {"REMOVED", 4}, {" from you Credit Report", 0}});
    common::SetColour(pc, common::kMessageColour);
    screen.PrintAt(17, 34, "BE SPECIFIC!");
    screen.PrintAt(18, 20, "Include any REFERENCE NUMBERS or CODES");
  }
}

}  // namespace

void RemoveInquiriesAndRecords(Pc& pc) {
  pc.screen.Clear();
  common::RunCorrectionGrid(pc, {common::Variant::kSubprogram, common::agency_files::kInquiryFragment, kInquiries,
                                 kTables, common::DrawCorrectionsTitleStrip, DrawPage});
}

}  // namespace subprograms
