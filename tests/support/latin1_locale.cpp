/*
 * Makes the Latin-1 locale on first use and switches the process's LC_CTYPE to it. Make looks for
 * a finished copy and otherwise has RunLocaledef build one in a folder named after the process,
 * which a rename then puts in place. MakeLatin1Locale keeps that result for the life of the
 * process, a failure included, so localedef is not tried again. ScopedCharacterLocale builds on
 * the same result and stays inactive when there is no locale.
 */
#include "support/latin1_locale.h"

#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <system_error>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Runs localedef into the folder; the reason when it failed.
std::string RunLocaledef(const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    const std::string output = (folder / kLatin1LocaleName).string();
    ::execlp("localedef", "localedef", "-i", "en_US", "-f", "ISO-8859-1", output.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // The child itself exits with 127 when execlp returns, which happens only if the program could
  // not be started.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "localedef not found (Debian package locales)";
  return "localedef failed with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

Latin1Locale Make() {
  Latin1Locale locale;
  locale.folder = CLARIVON_TEST_LOCALE_DIR;
  const fs::path made = locale.folder / kLatin1LocaleName;
  std::error_code error;
  if (fs::exists(made / "LC_CTYPE", error)) {
    locale.made = true;
    return locale;
  }
  // Tests run side by side: each makes its own copy and the first rename
  // puts one in place whole.
  const fs::path own = locale.folder / ("making-" + std::to_string(::getpid()));
  fs::create_directories(own, error);
  locale.failure = RunLocaledef(own);
  if (locale.failure.empty()) {
    // Renaming onto another process's filled folder fails, which does no harm: the check below
    // asks only whether a locale is in place, whoever made it.
    fs::rename(own / kLatin1LocaleName, made, error);
    locale.made = fs::exists(made / "LC_CTYPE", error);
    if (!locale.made) locale.failure = "the made locale is not in " + made.string();
  }
  fs::remove_all(own, error);
  return locale;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Latin1Locale::Environment() const {
  return {{"LOCPATH", folder.string()}, {"LANG", kLatin1LocaleName}, {"LC_ALL", kLatin1LocaleName}};
}

const Latin1Locale& MakeLatin1Locale() {
  static const Latin1Locale locale = Make();
  return locale;
}

ScopedCharacterLocale::ScopedCharacterLocale() {
  const Latin1Locale& locale = MakeLatin1Locale();
  if (!locale.made) return;
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied into a string, because a later setlocale call may overwrite the text behind the
  // pointer.
  previous_ = current != nullptr ? current : "C";
  if (const char* locpath = std::getenv("LOCPATH")) {
    had_locpath_ = true;
    previous_locpath_ = locpath;
  }
  ::setenv("LOCPATH", locale.folder.c_str(), 1);
  // The C library consults LOCPATH while it loads a locale, so the variable has to be set before
  // this call.
  active_ = std::setlocale(LC_CTYPE, kLatin1LocaleName) != nullptr;
}

ScopedCharacterLocale::~ScopedCharacterLocale() {
  if (had_locpath_)
    ::setenv("LOCPATH", previous_locpath_.c_str(), 1);
  else
    ::unsetenv("LOCPATH");
  if (!previous_.empty()) std::setlocale(LC_CTYPE, previous_.c_str());
}

}  // namespace testing_support
