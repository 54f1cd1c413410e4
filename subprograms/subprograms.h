#pragma once
// The five sub-programs that the fix-credit menu starts, each its launch gate
// and its one section.

#include <array>
#include <string_view>

#include "platform/pc.h"

namespace subprograms {

// The sections.
void CorrectPriorEmployment(platform::Pc& pc);      // SUBPROG1
void CorrectPriorAddresses(platform::Pc& pc);       // SUBPROG2
void WriteCreditorDisputeLetter(platform::Pc& pc);  // SUBPROG3
void WriteRemovalFollowUpLetter(platform::Pc& pc);  // SUBPROG4
void RemoveInquiriesAndRecords(platform::Pc& pc);   // SUBPROG5

// The main level of each program: StartSubprogram with its section.
void RunSubprog1(platform::Pc& pc, std::string_view command_tail);
void RunSubprog2(platform::Pc& pc, std::string_view command_tail);
void RunSubprog3(platform::Pc& pc, std::string_view command_tail);
void RunSubprog4(platform::Pc& pc, std::string_view command_tail);
void RunSubprog5(platform::Pc& pc, std::string_view command_tail);

struct Subprogram {
  std::string_view name;  // the program's file name
  platform::ProgramEntry entry;
};

inline constexpr std::array<Subprogram, 5> kSubprograms{{
    {"SUBPROG1", RunSubprog1},
    {"SUBPROG2", RunSubprog2},
    {"SUBPROG3", RunSubprog3},
    {"SUBPROG4", RunSubprog4},
    {"SUBPROG5", RunSubprog5},
}};

}  // namespace subprograms
