#pragma once
// The Act browser's list: the sections of law.dat that it shows.

#include <array>

#include "common/reference_texts.h"

namespace clarmain {

// 16 items on page 1 and 7 on page 2. The first three characters of an item
// are its key.
inline constexpr int kLawItemsPerPage = 16;
inline constexpr std::array<common::ReferenceSection, 23> kLawSectionTable{{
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
static_assert(common::EveryItemIsWhole(kLawSectionTable));
// F1: the whole Act.
inline constexpr common::RecordRange kWholeActRange{1, 688};

}  // namespace clarmain
