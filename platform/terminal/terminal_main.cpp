#include "platform/terminal/terminal_main.h"

#include "platform/terminal/terminal_backend.h"

namespace platform {

int RunOnTerminal(int argc, char** argv, ProgramEntry entry) {
  const std::string tail = CommandTail(argc, argv);
  TerminalBackend backend;
  Disk disk(".");
  Pc pc(backend, disk);
  return RunWithFailureEnd(pc, [&] { entry(pc, tail); });
}

}  // namespace platform
