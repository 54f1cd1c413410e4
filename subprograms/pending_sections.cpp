// Sections that are not part of the system yet return at once.

#include "subprograms/subprograms.h"

namespace subprograms {

void CorrectPriorEmployment(platform::Pc&) {}
void CorrectPriorAddresses(platform::Pc&) {}
void RemoveInquiriesAndRecords(platform::Pc&) {}

}  // namespace subprograms
