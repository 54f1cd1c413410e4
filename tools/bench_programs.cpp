// Figures for the real programs in a pseudo-terminal of 80x25: time to the
// complete welcome screen and the shared libraries mapped there, CPU used
// while waiting at the main menu, bytes sent to the terminal for one move of
// the menu bar, the time and the bytes of the score gauge climbing to the
// top, the hand-over to a sub-program and back, and the peak memory of
// CLARMAIN and of a sub-program. The idle CPU is measured in a form too.
// Prints each figure with its goal; never fails.
//
//   bench_programs BIN_DIR

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/terminal_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kIdleSeconds = 10;
constexpr int kHandOvers = 5;
constexpr int kStarts = 9;
constexpr std::string_view kAgencyName = "FIRST NATIONAL BUREAU";

// The CPU time of the process, in seconds: from the scheduler's count in
// nanoseconds where there is one (the programs have one thread), else
// utime + stime in clock ticks.
std::optional<double> CpuSeconds(pid_t pid) {
  {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long nanoseconds = 0;
    if (schedstat >> nanoseconds) return static_cast<double>(nanoseconds) / 1e9;
  }
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  // The command name is in parentheses and may hold blanks; the fields
  // after it are numbered from 3 (state).
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stoull(field);
    if (number == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// VmHWM of the process, in MB.
std::optional<double> PeakMegabytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return std::nullopt;
}

// How many shared libraries (ld.so included) the process has mapped.
std::optional<double> MappedLibraries(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  if (!in) return std::nullopt;
  std::set<std::string> libraries;
  for (std::string line; std::getline(in, line);) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    const std::size_t so = path.rfind(".so");
    if (so != std::string::npos && (so + 3 == path.size() || path[so + 3] == '.')) libraries.insert(path);
  }
  return static_cast<double>(libraries.size());
}

// The first child of the process; -1 when it has none.
pid_t ChildOf(pid_t parent) {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return -1;
  pid_t child = -1;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    std::ifstream in("/proc/" + std::string(entry->d_name) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // After the command in parentheses: the state, then the parent.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    long ppid = 0;
    if (fields >> state >> ppid && ppid == parent) {
      child = static_cast<pid_t>(pid);
      break;
    }
  }
  ::closedir(proc);
  return child;
}

void Report(const char* what, std::optional<double> value, const char* unit, double goal, int precision) {
  if (!value) {
    std::printf("  %-44s not measured\n", what);
    return;
  }
  std::printf("  %-44s %10.*f %-3s (goal < %g%s%s)%s\n", what, precision, *value, unit, goal, *unit ? " " : "", unit,
              *value < goal ? "" : "  ** over goal **");
}

// The CPU the program uses while it waits for a key, once its screen is
// quiet.
std::optional<double> IdleCpuSeconds(e2e::TerminalSession& session) {
  session.WaitForQuiet(0.3);
  const std::optional<double> before = CpuSeconds(session.Pid());
  session.Pump(kIdleSeconds);
  const std::optional<double> after = CpuSeconds(session.Pid());
  if (!before || !after) return std::nullopt;
  return *after - *before;
}

// From the main menu: the personal data form, waited in, and stored (F1)
// back to the main menu.
std::optional<double> IdleInPersonalForm(e2e::TerminalSession& session) {
  session.Type("y");
  if (!session.WaitForText(13, 21, " USE KEYBOARD TO CHANGE THE RED FIELD ")) return std::nullopt;
  const std::optional<double> cpu = IdleCpuSeconds(session);
  session.Press(e2e::TermKey::kF1);
  session.WaitUntil([&] { return session.Text(14, 24, 31) == "ABOUT YOUR CREDIT AND FIXING IT"; });
  return cpu;
}

bool BarOn(const e2e::TerminalSession& session, int row) { return session.ColoursAt(row, 40) == e2e::Colours{4, 7}; }

// From the main menu: the questionnaire answered for the best score, up to
// F1 on its last page.
bool AnswerForTheBestScore(e2e::TerminalSession& session) {
  using e2e::TermKey;
  session.Type("s");
  if (!session.WaitForText(23, 37, "Page 1")) return false;
  const auto yes_no = [&](std::string_view answers) {
    for (char answer : answers) {
      session.Type(std::string(1, answer));
      session.Press(TermKey::kDown);
    }
  };
  yes_no("YYYNNNNY");
  session.Press(TermKey::kPgDn);
  if (!session.WaitForText(23, 37, "Page 2")) return false;
  yes_no("YNNY");
  session.Type("3");
  session.Press(TermKey::kEnter);
  session.Type("30");
  session.Press(TermKey::kDown);
  session.Type("10");
  session.Press(TermKey::kDown);
  session.Type("5");
  session.Press(TermKey::kPgDn);
  if (!session.WaitForText(23, 37, "Page 3")) return false;
  yes_no("YNNN");
  session.Type("9");
  session.Press(TermKey::kEnter);
  session.Type("9");
  // The entry shows as typed until F1 ends it.
  return session.WaitForText(17, 66, "9");
}

bool FixBarOn(const e2e::TerminalSession& session, int row) {
  return session.ColoursAt(row, 40) == e2e::Colours{15, 4};
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The welcome screen is complete with its last line of text and the box's
// bottom edge.
bool WelcomeShown(const e2e::TerminalSession& session) {
  return session.Text(13, 9, 44) == "Business and the proper use of this program." &&
         session.Text(23, 5, 1) == "\xC8" && session.Text(23, 76, 1) == "\xBC";
}

struct FirstScreens {
  std::vector<double> ms;                    // starting clargo to CLARMAIN's welcome screen complete
  std::optional<double> libraries, peak_mb;  // CLARMAIN's, at that screen
};

// CLARGO started afresh the given number of times, each left at the
// welcome screen.
FirstScreens MeasureFirstScreens(const e2e::Launch& launch, int times) {
  FirstScreens measured;
  for (int i = 0; i < times; ++i) {
    const Clock::time_point start = Clock::now();
    e2e::TerminalSession session(launch);
    if (!session.WaitUntil([&] { return WelcomeShown(session); })) break;
    measured.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    session.WaitForQuiet(0.05);
    measured.libraries = MappedLibraries(session.Pid());
    measured.peak_mb = PeakMegabytes(session.Pid());
  }
  return measured;
}

struct HandOver {
  std::vector<double> to_subprogram_ms;  // Enter on the warning screen to SUBPROG1's agency list
  std::vector<double> back_ms;           // M in that list to the fix-credit menu drawn again
  std::optional<double> subprogram_libraries, subprogram_peak_mb;  // SUBPROG1's, in that list
};

// From the main menu, CORRECT PRIOR EMPLOYMENT started and left again the
// given number of times; ends in the main menu.
HandOver MeasureHandOver(e2e::TerminalSession& session, int times) {
  using e2e::TermKey;
  HandOver measured;
  session.Type("f");
  if (!session.WaitUntil([&] { return FixBarOn(session, 14); })) return measured;
  session.Press(TermKey::kDown);
  if (!session.WaitUntil([&] { return FixBarOn(session, 15); })) return measured;
  for (int i = 0; i < times; ++i) {
    session.Press(TermKey::kEnter);
    if (!session.WaitForText(16, 18, "BEFORE YOU CAN PROCEED WITH THIS SECTION...")) break;
    session.WaitForQuiet(0.1);
    Clock::time_point start = Clock::now();
    session.Press(TermKey::kEnter);
    // Complete: the legend, the list with its bar and its bottom edge.
    if (!session.WaitUntil([&] {
          return session.Text(11, 16, 48) == "<ARROWS> Move * <ENTER> Select * Previous <M>enu" &&
                 session.Text(14, 18, 24) == " 1 " + std::string(kAgencyName) &&
                 session.ColoursAt(14, 18) == e2e::Colours{14, 4} && session.Text(15, 17, 1) == "\xC8";
        }))
      break;
    measured.to_subprogram_ms.push_back(MillisecondsSince(start));
    session.WaitForQuiet(0.1);
    if (const pid_t subprogram = ChildOf(session.Pid()); subprogram > 0) {
      measured.subprogram_libraries = MappedLibraries(subprogram);
      measured.subprogram_peak_mb = PeakMegabytes(subprogram);
    }
    start = Clock::now();
    session.Type("m");
    // Complete: the bar where it was, the last item and the help line.
    if (!session.WaitUntil([&] {
          return FixBarOn(session, 15) && session.Text(22, 24, 32) == "VIEW/PRINT CORRECT/REMOVE LETTER" &&
                 session.Text(24, 18, 45) == "Press <H>elp for Help on the Highlighted Item";
        }))
      break;
    measured.back_ms.push_back(MillisecondsSince(start));
    session.WaitForQuiet(0.1);
  }
  session.Type("m");
  session.WaitUntil([&] { return session.Text(14, 24, 31) == "ABOUT YOUR CREDIT AND FIXING IT"; });
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path bin_dir = argc > 1 ? fs::path(argv[1]) : fs::path("build/bin");
  std::printf("CLARIVON in a pseudo-terminal of 80x25 (%s)\n", bin_dir.c_str());
  if (!fs::exists(bin_dir / "clargo") || !fs::exists(bin_dir / "clarmain")) {
    std::printf("  clargo and clarmain not found in %s: nothing measured\n", bin_dir.c_str());
    return 0;
  }

  std::string pattern = (fs::temp_directory_path() / "clarivon-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::printf("  no temporary folder: nothing measured\n");
    return 0;
  }
  const fs::path folder = pattern;
  {
    // One agency for the sub-program's list.
    std::string record(kAgencyName);
    record.resize(40, ' ');
    record.resize(136, '\0');
    std::ofstream(folder / "AGENCY.DAT", std::ios::binary) << record;
  }
  HandOver hand_over;
  FirstScreens first_screens;
  std::optional<double> idle_cpu, form_idle_cpu, bar_bytes, gauge_seconds, gauge_bytes, peak_mb;
  try {
    e2e::Launch launch;
    launch.program = fs::absolute(bin_dir / "clargo");
    launch.working_directory = folder;
    launch.environment = {{"CLARIVON_SOUND", "off"}, {"CLARIVON_PRINTER", (folder / "printer.out").string()}};

    first_screens = MeasureFirstScreens(launch, kStarts);
    e2e::TerminalSession session(launch);
    if (session.WaitUntil([&] { return WelcomeShown(session); })) {
      session.WaitForQuiet(0.1);
      session.Type(" ");
      if (session.WaitUntil([&] { return BarOn(session, 14); })) {
        idle_cpu = IdleCpuSeconds(session);

        const std::uint64_t bytes_before = session.BytesReceived();
        session.Press(e2e::TermKey::kDown);
        if (session.WaitUntil([&] { return BarOn(session, 15) && !BarOn(session, 14); })) {
          session.WaitForQuiet(0.3);
          bar_bytes = static_cast<double>(session.BytesReceived() - bytes_before);
        }
      }
      if (AnswerForTheBestScore(session)) {
        session.WaitForQuiet(0.1);
        const std::uint64_t bytes_before = session.BytesReceived();
        const Clock::time_point scoring = Clock::now();
        session.Press(e2e::TermKey::kF1);
        // The last step fills the top row in light red.
        if (session.WaitUntil([&] { return session.ColoursAt(5, 10) == e2e::Colours{12, 5}; }, 20)) {
          gauge_seconds = std::chrono::duration<double>(Clock::now() - scoring).count();
          gauge_bytes = static_cast<double>(session.BytesReceived() - bytes_before);
        }
        if (session.WaitForText(13, 44, "Suggestions:", 10)) session.Type(" ");
        session.WaitUntil([&] { return BarOn(session, 15); });
      }
      hand_over = MeasureHandOver(session, kHandOvers);
      form_idle_cpu = IdleInPersonalForm(session);
      peak_mb = PeakMegabytes(session.Pid());
      session.Type("q");
      session.Pump(0.3);
      session.Type(" ");
      session.WaitForExit(3);
    }
  } catch (const std::exception& error) {
    std::printf("  stopped: %s\n", error.what());
  }
  std::error_code error;
  fs::remove_all(folder, error);

  Report("starting clargo to the welcome screen (median)", Median(first_screens.ms), "ms", 6, 1);
  Report("shared libraries CLARMAIN maps at that screen", first_screens.libraries, "", 6, 0);
  Report("peak resident memory of CLARMAIN there", first_screens.peak_mb, "MB", 4, 2);
  // Waiting for a key sleeps in the terminal's input: no wake-ups at all.
  Report("CPU used in 10 s waiting at the main menu", idle_cpu, "s", 0.002, 4);
  Report("CPU used in 10 s waiting in the personal form", form_idle_cpu, "s", 0.002, 4);
  // The two items drawn afresh, each reached with one move; an update ends in
  // the colours of its last cell rather than in the terminal's plain ones.
  Report("bytes sent to the terminal for one bar move", bar_bytes, "B", 110, 0);
  Report("time of the score gauge climbing to 127", gauge_seconds, "s", 5, 2);
  // Only the changed cells go out: a whole screen each frame would be over 1 MB.
  Report("bytes sent to the terminal for that climb", gauge_bytes, "B", 16000, 0);
  Report("Enter on a warning screen to SUBPROG1's screen", Median(hand_over.to_subprogram_ms), "ms", 50, 1);
  Report("SUBPROG1's end to the fix-credit menu redrawn", Median(hand_over.back_ms), "ms", 50, 1);
  Report("shared libraries SUBPROG1 maps at its screen", hand_over.subprogram_libraries, "", 6, 0);
  Report("peak resident memory of SUBPROG1 (VmHWM)", hand_over.subprogram_peak_mb, "MB", 4, 2);
  Report("peak resident memory of CLARMAIN (VmHWM)", peak_mb, "MB", 4, 2);
  return 0;
}
