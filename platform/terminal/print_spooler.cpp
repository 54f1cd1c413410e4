#include "platform/terminal/print_spooler.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp437_unicode.h"
#include "platform/failure.h"
#include "platform/terminal/shared_library.h"

namespace platform {

// The functions of libcups that printing calls, with the types its headers
// declare. One list makes the members and takes them from the library.
// clang-format off
#define CLARIVON_CUPS_FUNCTIONS(F)\
  F(cupsAddOption)        \
  F(cupsCancelJob2)       \
  F(cupsCreateJob)        \
  F(cupsEncryption)       \
  F(cupsFinishDocument)   \
  F(cupsFreeDests)        \
  F(cupsFreeOptions)      \
  F(cupsGetNamedDest)     \
  F(cupsLastErrorString)  \
  F(cupsServer)           \
  F(cupsStartDocument)    \
  F(cupsWriteRequestData) \
  F(httpClose)            \
  F(httpConnect2)         \
  F(ippPort)
// clang-format on

struct PrintSpooler::Cups {
  CLARIVON_CUPS_FUNCTIONS(CLARIVON_LIBRARY_MEMBER)
  bool TakeFrom(const SharedLibrary& library) { return true CLARIVON_CUPS_FUNCTIONS(CLARIVON_LIBRARY_TAKE); }
};

#undef CLARIVON_CUPS_FUNCTIONS

namespace {

// The printing library drags in TLS, Kerberos, service discovery and D-Bus:
// it is opened at the first job for the spooler, never at the start.
constexpr const char* kCupsLibrary = "libcups.so.2";

// 80 columns and the 61 lines of a page (and the one after its form feed)
// fit on one sheet of Letter or A4 within any printer's margins.
constexpr const char* kCharactersPerInch = "12";
constexpr const char* kLinesPerInch = "7";

// The failure line is shown on one row of the screen.
[[noreturn]] void FailPrinter(const std::string& reason) {
  std::string line = "Printer error: " + reason;
  if (line.size() > 79) line.resize(79);
  throw Failure(line);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string CupsReason(const PrintSpooler::Cups& cups) {
  const char* reason = cups.cupsLastErrorString();
  return reason != nullptr && *reason != '\0' ? std::string(reason) : std::string("Print spooler unavailable");
}

// The destination that the name ("queue" or "queue/instance") names, or
// the default one for an empty name. The caller frees it.
cups_dest_t* FindDestination(const PrintSpooler::Cups& cups, const std::string& name) {
  std::string queue = name;
  std::string instance;
  if (const std::size_t slash = name.find('/'); slash != std::string::npos) {
    queue = name.substr(0, slash);
    instance = name.substr(slash + 1);
  }
  cups_dest_t* dest = cups.cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(),
                                            instance.empty() ? nullptr : instance.c_str());
  if (dest != nullptr) return dest;
  // libcups reports an unreachable scheduler as a missing destination; say
  // which it is.
  http_t* http =
      cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1, 5000, nullptr);
  if (http == nullptr) FailPrinter("Print spooler not reachable");
  cups.httpClose(http);
  if (queue.empty()) FailPrinter("No default destination");
  FailPrinter("No destination \"" + name + "\"");
}

}  // namespace

std::string PlainTextCopy(std::string_view bytes) {
  const std::size_t last_feed = bytes.rfind('\f');
  if (last_feed != std::string_view::npos && bytes.find_first_not_of("\r\n", last_feed + 1) == std::string_view::npos)
    bytes = bytes.substr(0, last_feed + 1);
  return Cp437ToUtf8(bytes, "\r\n\f");
}

PrintSpooler::PrintSpooler() : PrintSpooler(kCupsLibrary) {}

PrintSpooler::PrintSpooler(std::string cups_library)
    : device_path_(Environment("CLARIVON_PRINTER")), destination_(Environment("LPDEST")),
      cups_library_(std::move(cups_library)) {
  if (destination_.empty()) destination_ = Environment("PRINTER");
}

PrintSpooler::~PrintSpooler() {
  if (device_fd_ >= 0) ::close(device_fd_);
}

void PrintSpooler::WhileWaiting(EventWait wait, std::function<void()> on_signal) {
  wait_ = wait;
  on_signal_ = std::move(on_signal);
}

void PrintSpooler::ServeSignals() {
  if (on_signal_) on_signal_();
}

// Opened for appending, created private when new. A pipe waits in the open
// until it has a reader.
void PrintSpooler::OpenDevice() {
  if (device_fd_ >= 0) return;
  for (;;) {
    ServeSignals();
    const int fd = ::open(device_path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      device_fd_ = fd;
      break;
    }
    if (errno != EINTR) FailPrinter(device_path_ + ": " + std::strerror(errno));
  }
  // A pipe that does not read is waited for here, where a signal is seen
  // even when it comes just before the wait; a device or file blocks in its
  // write, which a signal cuts short.
  struct stat info {};
  if (::fstat(device_fd_, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
    ::fcntl(device_fd_, F_SETFL, ::fcntl(device_fd_, F_GETFL) | O_NONBLOCK);
}

void PrintSpooler::WriteToDevice(std::string_view bytes) {
  OpenDevice();
  // A reader that has gone is a printer error, not the end of the program.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t old_mask;
  ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  int error = 0;
  std::size_t done = 0;
  // Until the device has taken every byte, or failed.
  pollfd device{device_fd_, POLLOUT, 0};
  wait_.Until({&device, 1}, EventWait::kNever, [&] {
    while (done < bytes.size()) {
      ServeSignals();
      const ssize_t written = ::write(device_fd_, bytes.data() + done, bytes.size() - done);
      if (written > 0) {
        done += static_cast<std::size_t>(written);
      } else if (written < 0 && errno == EAGAIN) {
        return EventWait::Step{};
      } else if (written == 0 || errno != EINTR) {
        error = written < 0 ? errno : EIO;
        break;
      }
    }
    return EventWait::Step{true};
  });
  if (error == EPIPE) {
    const timespec no_wait{0, 0};
    ::sigtimedwait(&pipe_signal, nullptr, &no_wait);
  }
  ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  const int fd = device_fd_;
  device_fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error != 0) FailPrinter(device_path_ + ": " + std::strerror(error));
}

const PrintSpooler::Cups& PrintSpooler::LoadCups() {
  if (cups_ == nullptr) {
    const std::optional<SharedLibrary> library = SharedLibrary::Open(cups_library_);
    if (!library) FailPrinter("Printing library not found: " + cups_library_);
    auto cups = std::make_unique<Cups>();
    if (!cups->TakeFrom(*library)) FailPrinter("Printing library unusable: " + cups_library_);
    cups_ = std::move(cups);
  }
  return *cups_;
}

void PrintSpooler::CheckDestination() {
  if (!device_path_.empty()) {
    OpenDevice();
    return;
  }
  const Cups& cups = LoadCups();
  cups.cupsFreeDests(1, FindDestination(cups, destination_));
}

void PrintSpooler::SubmitJob(std::string_view bytes, const std::string& title) {
  if (!device_path_.empty()) {
    WriteToDevice(bytes);
    return;
  }

  const Cups& cups = LoadCups();
  cups_dest_t* dest = FindDestination(cups, destination_);
  const std::string queue = dest->name;
  cups.cupsFreeDests(1, dest);

  cups_option_t* options = nullptr;
  int option_count = cups.cupsAddOption("cpi", kCharactersPerInch, 0, &options);
  option_count = cups.cupsAddOption("lpi", kLinesPerInch, option_count, &options);
  const int job = cups.cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), option_count, options);
  cups.cupsFreeOptions(option_count, options);
  if (job == 0) FailPrinter(CupsReason(cups));
  // Plain text, not raw: a raw job skips the filters, and a printer set up
  // with a driver (PDF, PostScript, driverless) gets text it cannot print.
  const std::string text = PlainTextCopy(bytes);
  if (cups.cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(), CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    const std::string reason = CupsReason(cups);
    cups.cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
    FailPrinter(reason);
  }
  const bool sent =
      text.empty() || cups.cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) == HTTP_STATUS_CONTINUE;
  const ipp_status_t finished = cups.cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
  if (!sent || finished > IPP_STATUS_OK_CONFLICTING) {
    const std::string reason = CupsReason(cups);
    cups.cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
    FailPrinter(reason);
  }
}

}  // namespace platform
