#pragma once
// CLARMAIN's main menu: nine sections in a box under the header, a moving
// bar, hot keys, and help on the item under the bar.

#include <array>

#include "common/reference_texts.h"
#include "main/sections.h"
#include "platform/pc.h"

namespace clarmain {

// One item of the menu, on rows 14-22 in the order of the table.
struct MainMenuItem {
  common::ReferenceSection item;  // its text, and its help in help.dat
  char hot_key;                   // a capital; 0: none
  // The section the main loop runs for it: a reference, so that an item
  // without one is a build error.
  void (&run)(platform::Pc&);
};

inline constexpr std::array<MainMenuItem, 9> kMainMenuItems{{
    {{"ABOUT YOUR CREDIT AND FIXING IT", {1, 12}}, 'B', BrowseInstructions},
    {{"HOW DO YOU SCORE", {14, 30}}, 'S', RunScoreQuestionnaire},
    {{"WHAT DO I DO NEXT * CHECKLIST", {32, 43}}, 'W', ShowAgencyChecklist},
    {{"YOUR PERSONAL INFORMATION * EDIT/ENTER", {45, 54}}, 'Y', EditPersonalInfo},
    {{"CREDIT BUREAU ADDRESSES * EDIT/ENTER", {56, 68}}, 'C', EditAgencyListSection},
    {{"GETTING A COPY OF YOUR CREDIT REPORT", {70, 99}}, 'G', RequestReportCopy},
    {{"FIXING YOUR CREDIT REPORT", {101, 111}}, 'F', RunFixCreditMenu},
    {{"APPLYING FOR A SECURED CREDIT CARD", {113, 127}}, 'A', RunSecuredCardMenu},
    {{"THE FAIR CREDIT REPORTING ACT", {129, 135}}, 0, BrowseCreditAct},
}};

// The item chosen, or nothing when the user quits (Q). Called right after
// DrawScreenHeader.
const MainMenuItem* RunMainMenu(platform::Pc& pc);

// The bar starts on the first item again (as at program start).
void ResetMainMenuPosition();

}  // namespace clarmain
