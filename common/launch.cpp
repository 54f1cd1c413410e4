#include "common/launch.h"

#include <cctype>

namespace common {

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  const std::size_t first = tail.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : tail.substr(first);
}

bool IsLaunchToken(std::string_view tail) {
  if (tail.size() != kLaunchToken.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(tail[i])) != kLaunchToken[i]) return false;
  return true;
}

}  // namespace common

#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

void RefuseDirectStart(platform::Pc& pc) {
  pc.screen.SetWindow(1, platform::kScreenRows);
  pc.screen.Clear();
  SetColour(pc, kNormalColour);
  DrawDoubleLineBox(pc, 10, 16, 8, 60);
  SetColour(pc, kMessageColour);
  PrintCentred(pc, 12, "THIS IS NOT A DIRECT EXECUTABLE FILE!!");
  PrintCentred(pc, 13, "YOU MUST TYPE <CLARGO> AT THE PROMPT");
  PrintCentred(pc, 14, "TO RUN KESTRON SOFTWARE'S CLARIVON!");
  RefusalTones(pc);
  pc.screen.Locate(20, 1);
  pc.Pause(3);
}

}  // namespace common
