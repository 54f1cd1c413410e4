#pragma once
// The fix-credit menu's steps and their warning screens, the menu's memory
// of its bar, and its warning chime.

#include <array>
#include <string_view>
#include <variant>

#include "common/reference_texts.h"
#include "main/sections.h"
#include "platform/pc.h"

namespace clarmain {

// The warning before a step, which the user confirms with Enter.
struct GateScreen {
  int bottom_row;  // the box starts on row 15
  int left_column;
  int inner_width;
  std::array<std::string_view, 4> lines;  // centred from row 16 down; empty ones are not printed
};

inline constexpr GateScreen kCurrentReportGate{
    19,
    8,
    60,
    {"BEFORE YOU CAN PROCEED WITH THIS SECTION...", "YOU *MUST* HAVE A CURRENT COPY OF YOUR CREDIT REPORT!",
     "IF YOU DO NOT...PRESS <M> NOW! <ENTER> CONTINUES", ""}};
inline constexpr GateScreen kAgencyReplyGate{
    20,
    8,
    60,
    {"BEFORE YOU CAN PROCEED WITH THIS SECTION... YOU *MUST*", "HAVE COMPLETED THE CORRECT & REMOVAL SECTIONS *AND*",
     "AND RECEIVED A REPORT BACK FROM THE CREDIT AGENCY", "IF YOU HAVE NOT...PRESS <M> NOW! <ENTER> CONTINUES"}};
inline constexpr GateScreen kNoReplyGate{
    20,
    8,
    60,
    {"THIS SECTION IS FOR YOU TO FOLLOW UP ON YOUR REMOVAL", "LETTER TO THE CREDIT AGENCY IF THEY HAVE *NOT* SENT YOU",
     "THEIR REPORT WITHIN 90 DAYS.", "IF THIS IS NOT THE CASE...PRESS <M> NOW! <ENTER> CONTINUES"}};
inline constexpr GateScreen kCreditorGate{20,
                                          7,
                                          62,
                                          {"THIS SECTION IS USED TO CONTACT THE INDIVIDUALS THAT ARE",
                                           "ERRONEOUSLY REPORTING INFORMATION ABOUT YOU. YOU NEED TO HAVE",
                                           "RECEIVED THE CREDIT AGENCY'S REPORT TO COMPLETE THIS SECTION.",
                                           "IF YOU HAVE NOT...PRESS <M> NOW! <ENTER> CONTINUES"}};

// One item of the menu, on rows 14-22 in the order of the table.
struct FixMenuStep {
  common::ReferenceSection item;  // its text, and its help in help.dat
  const GateScreen* gate;         // nullptr: none
  // A step of CLARMAIN, or the name of a sub-program started through the
  // command interpreter: one of the two, never both or neither.
  std::variant<void (*)(platform::Pc&), std::string_view> action;
};

inline constexpr std::array<FixMenuStep, 9> kFixMenuSteps{{
    {{"CORRECT PERSONAL INFORMATION", {137, 152}}, &kCurrentReportGate, CorrectPersonalInfo},
    {{"CORRECT PRIOR EMPLOYMENT", {154, 172}}, &kCurrentReportGate, "SUBPROG1"},
    {{"CORRECT PRIOR ADDRESSES", {174, 192}}, &kCurrentReportGate, "SUBPROG2"},
    {{"REMOVE CREDIT ACCOUNTS", {194, 209}}, &kCurrentReportGate, EditRemovalList},
    {{"REMOVE INQUIRES/MISC INFORMATION", {212, 230}}, &kCurrentReportGate, "SUBPROG5"},
    {{"DISPUTE FORM", {232, 256}}, &kAgencyReplyGate, EditDisputeForm},
    {{"REMOVAL FOLLOW-UP LETTER", {258, 280}}, &kNoReplyGate, "SUBPROG4"},
    {{"DISPUTE FOLLOW-UP LETTER", {282, 302}}, &kCreditorGate, "SUBPROG3"},
    {{"VIEW/PRINT CORRECT/REMOVE LETTER", {304, 315}}, nullptr, ViewCorrectionLetter},
}};

// The bar starts on the first item again (as at program start).
void ResetFixMenuPosition();

// Four one-tick tones before every warning screen of the menu.
void GateChime(platform::Pc& pc);

}  // namespace clarmain
