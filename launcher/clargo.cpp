// CLARGO: starts CLARMAIN, which lies beside it, with the launch token.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "common/launch.h"
#include "platform/folder_lock.h"
#include "platform/terminal/terminal_check.h"

// Each return from here means failure, with exit code 1: on success execl replaces the process.
int main() {
  if (const std::optional<std::string> problem = platform::TerminalCannotShowScreen("clargo")) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }
  // CLARMAIN takes over the lock across the exec.
  if (platform::HoldFolderLock(".") == platform::FolderLock::kHeldByAnother) {
    std::fprintf(stderr, "%s\n", platform::AnotherCopyRunsLine("clargo").c_str());
    return 1;
  }
  std::error_code error;
  // The link gives the running binary's own path, so CLARMAIN is found beside it whatever the
  // current folder. Passing an error code keeps a failed lookup from throwing; the current folder
  // is then tried instead.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path program = (error ? std::filesystem::path(".") : self.parent_path()) / "clarmain";
  const std::string token(common::kLaunchToken);
  ::execl(program.c_str(), "clarmain", token.c_str(), static_cast<char*>(nullptr));
  // Reached only when execl fails, with errno still holding its reason.
  std::fprintf(stderr, "clargo: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 1;
}
