#pragma once
// A Latin-1 locale for the tests (en_US.ISO-8859-1, whose character set is
// ISO-8859-1): made with localedef (Debian package locales) into a folder of
// the build tree the first time a test asks for it, and reused after that.
// A program runs in it with LOCPATH, LANG and LC_ALL; the test's own process
// takes it for its character type with ScopedCharacterLocale.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline constexpr const char* kLatin1LocaleName = "en_US.ISO-8859-1";

struct Latin1Locale {
  bool made = false;
  std::string failure;           // why it could not be made
  std::filesystem::path folder;  // for LOCPATH
  // LOCPATH, LANG and LC_ALL for a program that is to run in it.
  std::vector<std::pair<std::string, std::string>> Environment() const;
};
const Latin1Locale& MakeLatin1Locale();

// The process's character type (LC_CTYPE) in the Latin-1 locale while it
// lives; the one before comes back after.
class ScopedCharacterLocale {
 public:
  ScopedCharacterLocale();
  ~ScopedCharacterLocale();
  ScopedCharacterLocale(const ScopedCharacterLocale&) = delete;
  ScopedCharacterLocale& operator=(const ScopedCharacterLocale&) = delete;
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  std::string previous_;
  bool had_locpath_ = false;
  std::string previous_locpath_;
};

}  // namespace testing_support
