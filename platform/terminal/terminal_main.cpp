#include "platform/terminal/terminal_main.h"

#include <cerrno>
#include <cstdio>

#include "platform/folder_lock.h"
#include "platform/terminal/terminal_backend.h"

namespace platform {

int RunOnTerminal(int argc, char** argv, ProgramEntry entry) {
  const std::string tail = CommandTail(argc, argv);
  // Before anything else: a second copy of the system in the folder would
  // overwrite the files of the first.
  const FolderLock lock = HoldFolderLock(".");
  if (lock == FolderLock::kHeldByAnother) {
    std::fprintf(stderr, "%s\n", AnotherCopyRunsLine(program_invocation_short_name).c_str());
    return 1;
  }
  TerminalBackend backend;
  Disk disk(".");
  // No other program writes in the folder now (the starter waits for this
  // one): every work copy there is a leftover of a program that was killed.
  if (lock == FolderLock::kHeld) disk.RemoveWorkCopiesLeftBehind();
  Pc pc(backend, disk);
  return RunWithFailureEnd(pc, [&] { entry(pc, tail); });
}

}  // namespace platform
