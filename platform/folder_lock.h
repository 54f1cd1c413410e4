#pragma once
// One copy of the system runs in a folder at a time: each program holds an
// advisory lock on the folder itself for as long as it runs. A program that
// another one of the system starts (CLARGO's CLARMAIN, CLARMAIN's
// sub-programs) shares its starter's lock instead of waiting for it: the
// lock's descriptor is inherited, and the environment names it.

#include <filesystem>
#include <string>

namespace platform {

enum class FolderLock {
  kHeld,           // by this program, or by its starter and so by it too
  kHeldByAnother,  // another copy of the system runs in the folder
  kNotLockable,    // the folder's file system keeps no locks: runs unguarded
};

// Takes the folder's lock, or the starter's, for the rest of the program's
// life and for the programs it starts.
FolderLock HoldFolderLock(const std::filesystem::path& folder);

// The one line of a program that finds another copy in its folder.
std::string AnotherCopyRunsLine(const std::string& program);

}  // namespace platform
