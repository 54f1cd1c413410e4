#include "common/launch.h"

#include "common/screen_kit.h"
#include "platform/ascii.h"

namespace common {

bool IsLaunchToken(std::string_view tail) { return platform::SameIgnoringAsciiCase(tail, kLaunchToken); }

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
  // The cursor shows where the shell's prompt comes once the program has
  // ended, as on the PC: the box and the rows down to the cursor stay on the
  // shell's screen.
  pc.screen.Locate(20, 1);
  pc.screen.SetCursorVisible(true);
  pc.LeaveOnScreen(10, 19);
  pc.Pause(3);
}

bool PassLaunchGate(platform::Pc& pc, std::string_view command_tail) {
  if (IsLaunchToken(command_tail)) return true;
  RefuseDirectStart(pc);
  return false;
}

void StartSubprogram(platform::Pc& pc, std::string_view command_tail, void (*section)(platform::Pc&)) {
  if (PassLaunchGate(pc, command_tail)) section(pc);
}

}  // namespace common
