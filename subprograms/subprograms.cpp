/*
 * Ties the five program entries to their sections: each entry hands the machine, the command tail
 * and its section function to StartSubprogram, so a section is passed on as a value here and not
 * called directly.
 */
#include "subprograms/subprograms.h"

#include "common/launch.h"

namespace subprograms {

void RunSubprog1(platform::Pc& pc, std::string_view tail) { common::StartSubprogram(pc, tail, CorrectPriorEmployment); }
void RunSubprog2(platform::Pc& pc, std::string_view tail) { common::StartSubprogram(pc, tail, CorrectPriorAddresses); }
void RunSubprog3(platform::Pc& pc, std::string_view tail) {
  common::StartSubprogram(pc, tail, WriteCreditorDisputeLetter);
}
void RunSubprog4(platform::Pc& pc, std::string_view tail) {
  common::StartSubprogram(pc, tail, WriteRemovalFollowUpLetter);
}
void RunSubprog5(platform::Pc& pc, std::string_view tail) {
  common::StartSubprogram(pc, tail, RemoveInquiriesAndRecords);
}

}  // namespace subprograms
