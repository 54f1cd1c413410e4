// Sections that are not part of the system yet return at once to their menu.

#include "main/sections.h"

namespace clarmain {

void RunScoreQuestionnaire(platform::Pc&) {}

}  // namespace clarmain
