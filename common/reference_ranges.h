#pragma once
// The shipped reference texts and the record ranges that the menus and the
// browsers show from them. The built texts are checked against these tables,
// so a section that slipped by a record is caught before it shows the wrong
// page.

#include <array>
#include <string_view>

#include "common/record_range.h"

namespace common {

inline constexpr ReferenceText kHelpText{"help.dat", 315};
inline constexpr ReferenceText kLawText{"law.dat", 688};
inline constexpr ReferenceText kInstructionText{"instruct.dat", 983};

// help.dat: H on the main menu's items, rows 14-22.
inline constexpr std::array<ReferenceSection, 9> kMainMenuHelpTable{{
    {"ABOUT YOUR CREDIT AND FIXING IT", {1, 12}},
    {"HOW DO YOU SCORE", {14, 30}},
    {"WHAT DO I DO NEXT * CHECKLIST", {32, 43}},
    {"YOUR PERSONAL INFORMATION * EDIT/ENTER", {45, 54}},
    {"CREDIT BUREAU ADDRESSES * EDIT/ENTER", {56, 68}},
    {"GETTING A COPY OF YOUR CREDIT REPORT", {70, 99}},
    {"FIXING YOUR CREDIT REPORT", {101, 111}},
    {"APPLYING FOR A SECURED CREDIT CARD", {113, 127}},
    {"THE FAIR CREDIT REPORTING ACT", {129, 135}},
}};

// help.dat: H on the fix-credit menu's items, rows 14-22.
inline constexpr std::array<ReferenceSection, 9> kFixMenuHelpTable{{
    {"CORRECT PERSONAL INFORMATION", {137, 152}},
    {"CORRECT PRIOR EMPLOYMENT", {154, 172}},
    {"CORRECT PRIOR ADDRESSES", {174, 192}},
    {"REMOVE CREDIT ACCOUNTS", {194, 209}},
    {"REMOVE INQUIRES/MISC INFORMATION", {212, 230}},
    {"DISPUTE FORM", {232, 256}},
    {"REMOVAL FOLLOW-UP LETTER", {258, 280}},
    {"DISPUTE FOLLOW-UP LETTER", {282, 302}},
    {"VIEW/PRINT CORRECT/REMOVE LETTER", {304, 315}},
}};

// law.dat: the Act browser's list, 16 items on page 1 and 7 on page 2. The
// first three characters of an item are its key.
inline constexpr int kLawItemsPerPage = 16;
inline constexpr std::array<ReferenceSection, 23> kLawSectionTable{{
    {"601. Short Title.", {1, 13}},
    {"602. Findings and purpose.", {15, 47}},
    {"603. Definitions and rules of construction.", {48, 120}},
    {"604. Permissible purposes of reports.", {121, 156}},
    {"605. Obsolete information.", {158, 202}},
    {"606. Disclosure of investigative consumer reports.", {203, 240}},
    {"607. Compliance procedures.", {241, 264}},
    {"608. Disclosures to governmental agencies.", {265, 274}},
    {"609. Disclosure to consumers.", {275, 310}},
    {"610. Conditions of disclosure to consumers.", {311, 350}},
    {"611. Procedure in case of disputed accuracy.", {351, 399}},
    {"612. Charges for certain disclosures.", {400, 424}},
    {"613. Public record information for employment purposes.", {425, 449}},
    {"614. Restrictions on investigative consumer reports.", {450, 462}},
    {"615. Requirements on users of consumer reports.", {463, 496}},
    {"616. Civil liability for willful noncompliance.", {497, 515}},
    {"617. Civil liability for negligent noncompliance.", {516, 531}},
    {"618. Jurisdiction of courts; limitation of actions.", {532, 547}},
    {"619. Obtaining information under false pretenses.", {548, 556}},
    {"620. Unauthorized disclosures by officers or employees.", {557, 566}},
    {"621. Administrative enforcement.", {567, 664}},
    {"622. Relation to State laws.", {665, 675}},
    {"---  Effective Date", {676, 688}},
}};
// F1: the whole Act.
inline constexpr RecordRange kWholeActRange{1, 688};

// instruct.dat: the instruction browser's sixteen topics, rows 4-19.
inline constexpr std::array<ReferenceSection, 16> kInstructionTopicTable{{
    {"ABOUT COMMERICAL SOFTWARE AND THE COPYRIGHT LAWS!", {1, 18}},
    {"INTRODUCTION", {20, 85}},
    {"WHO IS THIS PROGRAM FOR * DO I NEED TO FIX MY CREDIT?", {86, 115}},
    {"CREDIT REPORTING AGENCIES * WHO DO THEY WORK FOR?", {117, 155}},
    {"KESTRON SOFTWARE'S CLARIVON * HOW TO USE THIS PROGRAM", {157, 221}},
    {"ADVERSE INFORMATION REMOVAL GUIDELINES * WHAT CAN BE REMOVED?", {223, 308}},
    {"ADDING INFORMATION GUIDELINES * ACCENTUATE THE POSITIVE", {309, 339}},
    {"YOUR RIGHTS UNDER THE LAW", {341, 397}},
    {"CREDIT REPORTING AGENCIES HAVE RIGHTS TOO", {399, 419}},
    {"GIVING YOURSELF THE EDGE * THE PROPER APPROACH", {421, 475}},
    {"HOW TO REPAIR YOUR CREDIT REPORT * HERE IT IS STEP BY STEP", {478, 760}},
    {"READING A CREDIT REPORT * WHAT'S GOOD, WHAT'S BAD?", {761, 814}},
    {"BEWARE OF PITFALLS * AVOIDING TRAPS", {816, 887}},
    {"HANDLING DISPUTES WITH THE CREDIT REPORTING AGENCY", {889, 905}},
    {"HANDLING DISPUTES WITH INDIVIDUALS", {907, 967}},
    {"DISCLAIMER", {969, 983}},
}};
// F1: records 1-978 only; the text keeps the disclaimer within them.
inline constexpr RecordRange kAllInstructionsRange{1, 978};

}  // namespace common
