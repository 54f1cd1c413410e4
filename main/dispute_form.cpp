// DISPUTE FORM: the items that are still wrong on the report after the
// agency's investigation (credit accounts, other information, or both),
// written as the agency's dispute letter, shown, and printed.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/agency_picker.h"
#include "common/correction_grid.h"
#include "common/grid_form.h"
#include "common/letter_road.h"
#include "common/letters.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/sections.h"

namespace clarmain {
namespace {

using common::GoToPage;
using common::kNoPageAction;
using common::kSavePage;
using common::TabLine;
using platform::Pc;
namespace grid = common::grid;

// Page numbers are positions in an instance's page array. This one is also the single page of
// kAccountsOnly, so DrawGridFrame can use the same test for both instances.
constexpr int kAccountPage = 0;
constexpr int kOtherInfoPage = 1;  // of the instance with both grids

// The account grid saves when only accounts are disputed and goes on to the
// other-information grid when both are; that grid saves, and PgUp takes it
// back to the account grid.
constexpr common::GridPage kAccountPageSaving{grid::kAccountColumns, 7,        grid::kFirstEntryRow, 1, "", kSavePage,
                                              kNoPageAction,         kSavePage};
// GoToPage(1) leads to kOtherInfoGridPage, the second entry of kBothPages. PgUp has no action
// here, as no page comes before this one.
constexpr common::GridPage kAccountPageGoingOn{
    grid::kAccountColumns, 7, grid::kFirstEntryRow, 1, "", GoToPage(1), kNoPageAction, GoToPage(1)};
constexpr common::GridPage kOtherInfoGridPage{
    grid::kOtherInfoColumns, 6, grid::kFirstEntryRow, 1, "", kSavePage, GoToPage(0), kSavePage};
constexpr std::array<common::GridPage, 1> kAccountsOnlyPages{kAccountPageSaving};
// The order matters: the GoToPage numbers above and the first page chosen in AskScope both count
// positions in this array.
constexpr std::array<common::GridPage, 2> kBothPages{kAccountPageGoingOn, kOtherInfoGridPage};
constexpr common::GridInstance kAccountsOnly{kAccountsOnlyPages, common::CellVariant::kGrid};
constexpr common::GridInstance kBoth{kBothPages, common::CellVariant::kGrid};

constexpr std::array<common::ColumnCaption, 3> kAccountCaptions{
    {{14, "Company"}, {30, "Code #"}, {47, "Account Number"}}};
constexpr std::array<common::ColumnCaption, 2> kOtherInfoCaptions{{{6, "Type of Information"}, {43, "Description"}}};

constexpr std::array<std::string_view, 2> kAccountHeadings{
    "The following CREDIT ACCOUNTS contain erroneous information.", "Please re-investigate and remove them:"};
constexpr std::array<std::string_view, 2> kOtherInfoHeadings{
    "The following PUBLIC RECORDS & OTHER INFORMATION appearing on my Credit",
    "Report are erroneous. Please re-investigate and remove them:"};
// The letter's tables: accounts, then other information.
constexpr std::array<common::GridTable, 1> kAccountsOnlyTables{
    {{grid::kFirstPage, kAccountHeadings, grid::kAccountTableColumns}}};
// The page in each entry follows the order of kBothPages, accounts first. Changing one order
// without the other would put a grid's entries under the wrong heading.
constexpr std::array<common::GridTable, 2> kBothTables{
    {{grid::kFirstPage, kAccountHeadings, grid::kAccountTableColumns},
     {grid::kSecondPage, kOtherInfoHeadings, grid::kOtherInfoTableColumns}}};

// Which grids the user disputes: the instance and its tables, and the page it
// opens on.
struct DisputeScope {
  // Points at one of the two constants above, so the scope owns nothing and may be copied freely.
  // AskScope sets it in every scope it returns.
  const common::GridInstance* instance;
  // Must belong to the same instance, because the tables are tested and written from the cells
  // built for that instance.
  std::span<const common::GridTable> tables;
  // A position in the instance's pages; for kAccountsOnly only 0 is valid.
  int first_page;
};

void ClearWorkArea(Pc& pc) {
  common::SetColour(pc, common::kNormalColour);
  pc.screen.Clear();
}

// C, O or B in either case; nothing after F10.
std::optional<DisputeScope> AskScope(Pc& pc) {
  common::PrintPieces(pc, 15, 7, 7,
                      {{"Are you ", 0},
                       {"DISPUTING ", 15},
                       {"<", 0},
                       {"C", 4},
                       {">redit Accounts ", 0},
                       {common::kSeparator, 8},
                       {"<", 0},
                       {"O", 4},
                       {">ther Information ", 0},
                       {common::kSeparator, 8},
                       {"<", 0},
                       {"B", 4},
                       {">oth", 0}});
  // Keys other than F10, C, B and O are ignored without a tone, and the question stays on the
  // screen.
  for (;;) {
    const platform::Key key = pc.WaitKey();
    if (key == platform::keys::kF10) return std::nullopt;
    if (key.IsLetter('C')) return DisputeScope{&kAccountsOnly, kAccountsOnlyTables, kAccountPage};
    // Both: the account grid first, then on as for O.
    if (key.IsLetter('B')) return DisputeScope{&kBoth, kBothTables, kAccountPage};
    // O has no instance of its own: it opens the two-grid form on its second page, from which PgUp
    // still reaches the accounts. Accounts entered that way can therefore go into the letter as
    // well, since both tables come with the scope.
    if (key.IsLetter('O')) return DisputeScope{&kBoth, kBothTables, kOtherInfoPage};
  }
}

void DrawAccountGridFrame(Pc& pc) {
  ClearWorkArea(pc);
  common::SetColour(pc, common::kPanelColour);
  // The box comes before the captions because they stand on row 4, its top edge, and would be
  // overwritten by the line if the order were reversed.
  common::DrawDoubleLineBox(pc, 4, 18, 8, 60);
  common::PrintColumnCaptions(pc, 4, kAccountCaptions);
  common::DrawFillTopFieldBox(pc);
  common::PrintPieces(
      pc, 20, 14, 11,
      {{"Enter the ", 0}, {"CREDIT ACCOUNTS", 4}, {" you are ", 0}, {"DISPUTING", 4}, {" AFTER ", 15}, {"the", 0}});
  // Centred on "Credit Agency's investigation.", a character longer.
  common::PrintPieces(pc, 21, 25, 11, {{"Credit Agency's Investigation", 0}});
}

void DrawOtherInfoGridFrame(Pc& pc) {
  ClearWorkArea(pc);
  common::SetColour(pc, common::kPanelColour);
  // The box ends at row 16, two rows higher than the account box, which leaves rows 17 and 18 free
  // for the two hints printed last.
  common::DrawDoubleLineBox(pc, 4, 16, 4, 70);
  common::PrintColumnCaptions(pc, 4, kOtherInfoCaptions);
  common::DrawFillTopFieldBox(pc);
  common::PrintPieces(pc, 20, 10, 11,
                      {{"Enter ", 0}, {"JUDGEMENTS, BANKRUPTCYS, COLLECTIONS, ", 4}, {"& any other Info", 0}});
  common::PrintPieces(pc, 21, 12, 11,
                      {{"you are ", 0}, {"DISPUTING", 4}, {" AFTER", 15}, {" the Credit Agency's Investigation", 0}});
  common::SetColour(pc, common::kMessageColour);
  pc.screen.PrintAt(17, 34, "BE SPECIFIC!");
  pc.screen.PrintAt(18, 20, "Include any REFERENCE NUMBERS or CODES");
}

// RunGridEntryForm gets this function as its means of drawing a page's surroundings. Both frames
// start by clearing the work area, so nothing of the other grid's frame remains after a change of
// page. The second branch is only for kBoth, as kAccountsOnly has no page 1.
void DrawGridFrame(Pc& pc, int page) {
  if (page == kAccountPage)
    DrawAccountGridFrame(pc);
  else
    DrawOtherInfoGridFrame(pc);
}

// The body, before and after the tables.
constexpr common::FixedLine kOpening[] = {
    {5, "     I am DISPUTING the following items which still appear on my Credit"},
    {5, "Report after your investigation. These items are erroneous and very"},
    {5, "damaging to my credit profile. I am, therefore, formally requesting,"},
    {5, "in accordance with the \"Fair Credit Reporting Act\", Section 611 and"},
    {5, "Section 609, Subsection A, that you re-investigate all of the items listed"},
    {5, "below, and forward to me the name and addresses of the individuals that"},
    {5, "verified this information."},
    {5, ""},
};
constexpr common::FixedLine kClosing[] = {
    {},
    {5, "Please send me an updated copy of my Credit Report, along with a copy"},
    {5, "a copy of your report once your investigation is complete. Thank you"},
    {5, "prompt attention in this matter."},
    {},
};

// Builds the whole letter in memory, line by line in the order of the calls, and writes no file
// itself. The tables and the cells must come from the same scope.
std::vector<std::string> ComposeLetter(Pc& pc, const common::AgencyRecord& agency, const DisputeScope& scope,
                                       const common::GridCells& cells) {
  // The head stays in use to the end of the function: its sender part also supplies the sign-off,
  // so both are taken from one set of data.
  const common::LetterHeadData head = common::MakeLetterHead(pc, common::BuildRecipientLines(agency));
  std::vector<std::string> lines;
  common::WriteLetterHead(lines, common::kDisputeLetterHead, head);
  common::WriteFixedLines(lines, kOpening);
  // EditDisputeForm has already made sure that at least one of these tables is due, so the opening
  // text is not left without any items after it.
  common::AppendDueTables(lines, scope.tables, cells);
  common::WriteFixedLines(lines, kClosing);
  common::WriteSignOff(lines, 5, "Sincerely,", head.sender);
  return lines;
}

// One due table is enough. With both grids in scope, filling in only the second still gives a
// letter; with no table due the answer is false.
bool AnyTableDue(std::span<const common::GridTable> tables, const common::GridCells& cells) {
  for (const common::GridTable& table : tables)
    if (common::IsTableDue(table, cells)) return true;
  return false;
}

}  // namespace

// Runs in a fixed order: agency, scope, grid entry, check for entries, letter. Leaving at any of
// the first three steps, or having nothing to dispute, returns before RunLetterRoad is called.
void EditDisputeForm(Pc& pc) {
  pc.screen.Clear();
  const std::optional<common::AgencyChoice> choice = common::PickAgencyRecord(pc, common::Variant::kMain);
  if (!choice) return;
  const common::AgencyRecord& agency = choice->agency;
  const std::string letter_file =
      common::PerAgencyFileName(agency, choice->number, common::agency_files::kDisputeLetter);

  // Drawn once, after the agency picker is done with the screen; the grid frames do not draw the
  // title or the key legend themselves.
  common::DrawTitleStrip(pc, common::kDisputesTitle, true, common::kGridLegend, 25);
  const std::optional<DisputeScope> scope = AskScope(pc);
  if (!scope) return;
  // The cells are built for the chosen instance, and the same instance must go to RunGridEntryForm
  // below so that its pages and the cells match. They live only in this call, so each visit to the
  // form starts with a new set.
  common::GridCells cells(*scope->instance);
  if (common::RunGridEntryForm(pc, *scope->instance, cells, scope->first_page, DrawGridFrame) ==
      common::GridEnd::kLeave)
    return;
  // Saving the form does not prove that anything was entered, so the tables are checked before a
  // letter is composed.
  if (!AnyTableDue(scope->tables, cells)) {
    common::ShowTimedMessage(pc, "NO DATA FOUND!");
    return;
  }

  // The step and the stem together name the checklist entry this letter belongs to. Del is given
  // only this agency's dispute letter to delete.
  const common::LetterRoad road{.letter_file = letter_file,
                                .viewer = common::ViewerKind::kNormal,
                                .step = common::ChecklistStep::kDisputeLetter,
                                .checklist_stem = common::AgencyFileStem(agency),
                                .deleted_on_del = {letter_file}};
  common::RunLetterRoad(pc, road, ComposeLetter(pc, agency, *scope, cells));
}

}  // namespace clarmain
