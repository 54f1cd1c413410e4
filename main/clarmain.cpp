// CLARMAIN: the main program of the system, started by CLARGO.

#include "common/launch.h"
#include "main/main_program.h"
#include "platform/terminal/terminal_backend.h"

int main(int argc, char** argv) {
  const std::string tail = common::CommandTail(argc, argv);
  platform::TerminalBackend backend;
  platform::Disk disk(".");
  platform::Pc pc(backend, disk);
  return platform::RunWithFailureEnd(pc, [&] { clarmain::RunMainProgram(pc, tail); });
}
