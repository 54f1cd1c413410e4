/*
 * Starts a cupsd of its own in a temporary folder, adds queues to it and reads back what they
 * printed. The constructor lays out the folder, writes both configuration files, forks the
 * scheduler and polls it with lpstat until it answers. AddQueue points a queue at a folder under
 * out, the capture backend drops each job and its title there, and JobFiles reads them for Jobs,
 * JobTitles and WaitForJobs. The tools run through RunTool, which sets CUPS_SERVER to the private
 * socket. Stop ends the process and deletes the folder, so job files must be read before that.
 */
#include "support/private_cups.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_support {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kCupsLib = "/usr/lib/cups";

// Called without arguments it names itself to the scheduler; otherwise it
// writes the job (file argument 6, or standard input) into the folder that
// the device URI names, one file per job, renamed into place when complete,
// and the job's title (argument 3) beside it. It runs as user lp under a
// root scheduler, hence the open permissions.
constexpr const char* kCaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Capture to file"'
  exit 0
fi
umask 022
dir="${DEVICE_URI#capture:}"
printf '%s' "$3" > "$dir/job$1.title"
if [ -n "$6" ]; then cat "$6" > "$dir/.job$1"; else cat > "$dir/.job$1"; fi
mv "$dir/.job$1" "$dir/job$1.prn"
exit 0
)";

void WriteText(const fs::path& path, const std::string& text, fs::perms perms) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a write that fails only at that point still shows in the check
  // that follows.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  fs::permissions(path, perms);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fills SystemGroup in cups-files.conf, the group whose members CUPS takes for administrators. A
// group without an entry is given by its number.
std::string CurrentGroupName() {
  const group* entry = ::getgrgid(::getgid());
  return entry != nullptr ? std::string(entry->gr_name) : std::to_string(::getgid());
}

// The environment for the scheduler's tools: ours, pointed at the socket.
std::vector<std::string> ToolEnvironment(const std::string& socket) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    // An inherited CUPS_SERVER is dropped, so the tool sees just the one entry added after the
    // loop.
    if (text.rfind("CUPS_SERVER=", 0) != 0) env.push_back(text);
  }
  env.push_back("CUPS_SERVER=" + socket);
  return env;
}

// The null-terminated array that execve expects. The pointers lead into the strings themselves, so
// the vector must stay alive and unchanged until the call.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// The job goes into a temporary file, whose path is handed to pdfinfo. A line such as "Pages: 3"
// gives 3, as atoi skips the blanks after the colon. Without such a line, for example when the
// bytes are no PDF or pdfinfo is absent, the result stays -1.
int PdfPageCount(const std::string& job) {
  std::string pattern = (fs::temp_directory_path() / "clarivon-job-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return -1;
  ::close(fd);
  WriteText(pattern, job, fs::perms::owner_read | fs::perms::owner_write);
  const std::string command = "pdfinfo '" + pattern + "' 2>/dev/null";
  int pages = -1;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
      if (std::strncmp(line, "Pages:", 6) == 0) pages = std::atoi(line + 6);
    ::pclose(pipe);
  }
  fs::remove(pattern);
  return pages;
}

PrivateCups::PrivateCups() {
  // Checked before anything is created, so a machine without cupsd gets a clear message and no
  // folder is left behind.
  if (::access(kCupsd, X_OK) != 0)
    throw std::runtime_error("cupsd not found at /usr/sbin/cupsd (install cups-daemon cups-client cups-bsd)");
  std::string pattern = (fs::temp_directory_path() / "clarivon-cups-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  socket_ = (root_ / "run" / "cups.sock").string();
  const auto open_dir = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec;
  // mkdtemp opens the folder to its owner only. Under a root scheduler the backend runs as another
  // user and has to pass through here to reach the out folder.
  fs::permissions(root_, open_dir);
  for (const char* dir : {"etc", "lib", "lib/backend", "spool", "spool/tmp", "cache", "state", "log", "run", "out"}) {
    fs::create_directories(root_ / dir);
    fs::permissions(root_ / dir, open_dir);
  }
  fs::permissions(root_ / "spool" / "tmp", fs::perms::all);
  // ServerBin points at the private lib folder, so the system's filters and helpers are linked
  // into it. The backend folder is left out of the list: it is a real folder that holds just the
  // capture script.
  for (const char* part : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"}) {
    const fs::path target = fs::path(kCupsLib) / part;
    if (fs::exists(target)) fs::create_directory_symlink(target, root_ / "lib" / part);
  }
  WriteText(root_ / "lib" / "backend" / "capture", kCaptureBackend, open_dir);

  const std::string dir = root_.string();
  WriteText(root_ / "etc" / "cups-files.conf",
            "ServerRoot " + dir + "/etc\n" + "ServerBin " + dir + "/lib\n" + "RequestRoot " + dir + "/spool\n" +
                "TempDir " + dir + "/spool/tmp\n" + "CacheDir " + dir + "/cache\n" + "StateDir " + dir + "/state\n" +
                "Printcap " + dir + "/printcap\n" + "AccessLog " + dir + "/log/access_log\n" + "ErrorLog " + dir +
                "/log/error_log\n" + "PageLog " + dir + "/log/page_log\n" + "SystemGroup " + CurrentGroupName() + "\n",
            fs::perms::owner_read | fs::perms::owner_write);
  // With no authentication and a policy that allows everything, lpadmin can add queues without
  // asking for a password.
  WriteText(root_ / "etc" / "cupsd.conf",
            "Listen " + socket_ +
                "\n"
                "Browsing No\n"
                "WebInterface No\n"
                "DefaultAuthType None\n"
                "LogLevel info\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n"
                "  JobPrivateAccess all\n  JobPrivateValues none\n"
                "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                "  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
                "</Policy>\n",
            fs::perms::owner_read | fs::perms::owner_write);

  // The paths are put together before the fork, which leaves the child with little more than
  // system calls before it becomes cupsd.
  const std::string conf = dir + "/etc/cupsd.conf";
  const std::string files_conf = dir + "/etc/cups-files.conf";
  const std::string out_log = dir + "/log/stdout";
  // The option -f keeps cupsd in the foreground, so pid_ remains the scheduler's own process and
  // waitpid and kill reach it.
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int null_fd = ::open("/dev/null", O_RDONLY);
    const int log_fd = ::open(out_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null_fd >= 0) ::dup2(null_fd, 0);
    if (log_fd >= 0) {
      ::dup2(log_fd, 1);
      ::dup2(log_fd, 2);
    }
    ::execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files_conf.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child is already reaped here, so its number must not be signalled or waited for again.
      // The log is read before the folder that holds it goes.
      pid_ = -1;
      const std::string log = Log();
      fs::remove_all(root_);
      throw std::runtime_error("cupsd ended at its start:\n" + log);
    }
    bool running = false;
    // Until the socket is there lpstat may fail and RunTool throws. That counts as not running
    // yet, and the loop tries again until the deadline.
    try {
      running = RunTool({"lpstat", "-r"}).find("is running") != std::string::npos;
    } catch (const std::runtime_error&) {
    }
    if (running) break;
    if (std::chrono::steady_clock::now() > deadline) {
      // The log has to be read first, since Stop removes its folder. Stop is called here because a
      // constructor that throws gets no destructor call.
      const std::string log = Log();
      Stop();
      throw std::runtime_error("cupsd did not answer within 10 s:\n" + log);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

PrivateCups::~PrivateCups() { Stop(); }

// Can be called again without effect: the first call leaves pid_ at -1 and root_ empty. The folder
// is removed only after the scheduler has been reaped, so it no longer writes there.
void PrivateCups::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // A clean stop takes a second or two; the folder goes anyway, so do
    // not let a slow one hold the test up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    int status = 0;
    // With WNOHANG, waitpid returns 0 as long as the child still runs; any other result ends the
    // loop.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
  }
  std::error_code error;
  if (!root_.empty()) fs::remove_all(root_, error);
  root_.clear();
}

// The queue's folder under out carries the queue's name, which is how JobFiles finds it again. It
// is open to everyone because the backend may write as another user. The option -E after -p
// enables the queue and lets it accept jobs. An error from lpadmin comes out as an exception from
// RunTool.
void PrivateCups::AddQueue(const std::string& name, bool make_default, const std::string& driver) {
  const fs::path out = root_ / "out" / name;
  fs::create_directories(out);
  fs::permissions(out, fs::perms::all);
  if (driver.empty())
    RunTool({"lpadmin", "-p", name, "-E", "-v", "capture:" + out.string(), "-m", "raw"});
  else
    RunTool({"lpadmin", "-p", name, "-E", "-v", "capture:" + out.string(), "-P", driver});
  if (make_default) RunTool({"lpadmin", "-d", name});
}

std::vector<std::string> PrivateCups::Jobs(const std::string& queue) const { return JobFiles(queue, ".prn"); }

std::vector<std::string> PrivateCups::JobTitles(const std::string& queue) const { return JobFiles(queue, ".title"); }

// Takes files named job, a number and the ending, and sorts them by that number: job9.prn comes
// before job12.prn, which sorting by name would reverse. The backend's unfinished .job12 does not
// begin with job and is passed over. A queue without a folder gives an empty list, as the error
// code keeps the iterator from throwing.
std::vector<std::string> PrivateCups::JobFiles(const std::string& queue, const std::string& ending) const {
  std::vector<std::pair<long, fs::path>> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "out" / queue, error)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("job", 0) == 0 && file.size() > 3 + ending.size() && file.ends_with(ending))
      files.emplace_back(std::atol(file.c_str() + 3), entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> jobs;
  for (const auto& [id, path] : files) jobs.push_back(ReadText(path));
  return jobs;
}

// Looks at least once, even with a timeout of 0. When the time is up it returns the jobs found so
// far without throwing, so the caller has to check how many there are.
std::vector<std::string> PrivateCups::WaitForJobs(const std::string& queue, std::size_t count,
                                                  double timeout_seconds) const {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(timeout_seconds * 1000));
  for (;;) {
    std::vector<std::string> jobs = Jobs(queue);
    if (jobs.size() >= count || std::chrono::steady_clock::now() > deadline) return jobs;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Standard output and standard error share one pipe, so the tool's error text ends up in the
// exception as well as in the returned output.
std::string PrivateCups::RunTool(const std::vector<std::string>& argv) const {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> args = argv;
  std::vector<std::string> env = ToolEnvironment(socket_);
  std::vector<char*> arg_pointers = Pointers(args);
  std::vector<char*> env_pointers = Pointers(env);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    // execve returns only when it fails, so the loop moves on to the next folder. PATH plays no
    // part, and 127 means that no folder had a program that could be started.
    for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
      const std::string path = dir + argv[0];
      ::execve(path.c_str(), arg_pointers.data(), env_pointers.data());
    }
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  // Read to the end before waitpid: a tool that prints more than the pipe holds would otherwise
  // block while this side waits for it. The end comes only once all write ends are closed, hence
  // the close above.
  std::string output;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
      throw std::runtime_error(argv[0] + " not found (install cups-client cups-bsd)");
    throw std::runtime_error(argv[0] + " failed: " + output);
  }
  return output;
}

// A log file that does not exist yet reads as empty text, so this also works when cupsd ended
// before writing one.
std::string PrivateCups::Log() const {
  return ReadText(root_ / "log" / "stdout") + ReadText(root_ / "log" / "error_log");
}

}  // namespace testing_support
