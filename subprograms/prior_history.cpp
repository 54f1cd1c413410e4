// SUBPROG1, CORRECT PRIOR EMPLOYMENT, and SUBPROG2, CORRECT PRIOR ADDRESSES:
// the employers or the previous addresses that the report shows and that are
// to be removed (page 1), and those to be added (page 2). Both are written as
// the agency's one E.cor piece, the last save replacing the other's list.

#include <array>
#include <string_view>

#include "common/grid_form.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "subprograms/subprograms.h"

namespace subprograms {
namespace {

using platform::Pc;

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
  common::PrintPieces(pc, 20, shown.prompt_columns[static_cast<std::size_t>(page)], 11,
                      {{"Enter the names of any ", 0}, {shown.what, 4}, {" you want ", 0}, {remove ? "REMOVED" : "ADDED", 4}});
  if (remove)
    common::PrintPieces(pc, 21, 28, 11, {{"from your Credit Report", 0}});
  else
    common::PrintPieces(pc, 21, 29, 11, {{"to your Credit Report", 0}});
}

constexpr std::array<common::ColumnCaption, 3> kEmploymentCaptions{{{21, "Employer"}, {50, "City"}, {65, "ST"}}};
constexpr HistoryPage kEmploymentPage{kEmploymentCaptions, "EMPLOYERS", {16, 16}};
constexpr std::array<std::string_view, 1> kRemoveEmployers{"Please REMOVE the following EMPLOYER<S>:"};
constexpr std::array<std::string_view, 1> kAddEmployers{"Please ADD the following EMPLOYER<S>:"};
constexpr std::array<std::string_view, 3> kEmploymentTitles{"EMPLOYER", "CITY", "ST"};
constexpr std::array<common::GridTableTexts, 2> kEmploymentTexts{
    {{kRemoveEmployers, kEmploymentTitles}, {kAddEmployers, kEmploymentTitles}}};

constexpr std::array<common::ColumnCaption, 4> kAddressCaptions{
    {{21, "Address"}, {48, "City"}, {60, "ST"}, {64, "ZIP"}}};
constexpr HistoryPage kAddressPage{kAddressCaptions, "PREVIOUS ADDRESSES", {11, 12}};
constexpr std::array<std::string_view, 1> kRemoveAddresses{"Please REMOVE the following PREVIOUS ADDRESS<S>:"};
constexpr std::array<std::string_view, 1> kAddAddresses{"Please ADD the following PREVIOUS ADDRESS<S>:"};
constexpr std::array<std::string_view, 4> kAddressTitles{"ADDRESS", "CITY", "ST", "ZIP"};
constexpr std::array<common::GridTableTexts, 2> kAddressTexts{
    {{kRemoveAddresses, kAddressTitles}, {kAddAddresses, kAddressTitles}}};

void RunPriorHistory(Pc& pc, const common::GridInstance& instance, const common::GridFrame& draw_page,
                     std::span<const common::GridTableTexts> texts) {
  common::DrawScreenHeader(pc, common::Variant::kSubprogram);
  common::RunCorrectionGrid(pc, {common::Variant::kSubprogram, common::agency_files::kEmploymentFragment, instance,
                                 common::DrawCorrectionsTitleStrip, draw_page, texts});
}

}  // namespace

void CorrectPriorEmployment(Pc& pc) {
  RunPriorHistory(
      pc, common::grid::kPriorEmployment, [](Pc& on, int page) { DrawPage(on, kEmploymentPage, page); },
      kEmploymentTexts);
}

void CorrectPriorAddresses(Pc& pc) {
  RunPriorHistory(
      pc, common::grid::kPriorAddresses, [](Pc& on, int page) { DrawPage(on, kAddressPage, page); }, kAddressTexts);
}

}  // namespace subprograms
