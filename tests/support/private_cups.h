#pragma once
// A CUPS scheduler of the test's own: a private folder, a Unix socket only
// (so it never meets a system scheduler), and queues whose backend keeps
// every job's bytes in a file of its own.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The driver of an ordinary PDF printer (cups-filters): its queue renders
// each job through the spooler's filters into a PDF.
inline constexpr const char* kPdfPrinterDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// The sheets of a job that such a queue made, as pdfinfo (poppler-utils)
// counts them; -1 when it cannot.
int PdfPageCount(const std::string& job);

class PrivateCups {
 public:
  // Starts the scheduler and waits until it answers; throws
  // std::runtime_error (with the scheduler's log) when it cannot.
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // The value for CUPS_SERVER.
  const std::string& Server() const { return socket_; }

  // Adds a raw queue, optionally as the default destination; with a driver
  // (a PPD file), a queue whose jobs pass the spooler's filters, as an
  // ordinary office printer's do.
  void AddQueue(const std::string& name, bool make_default = false, const std::string& driver = "");

  // The bytes of each job that reached the queue, oldest first, once there
  // are at least `count` (or the timeout has passed).
  std::vector<std::string> WaitForJobs(const std::string& queue, std::size_t count, double timeout_seconds = 5) const;
  std::vector<std::string> Jobs(const std::string& queue) const;
  // The title of each job that reached the queue, oldest first.
  std::vector<std::string> JobTitles(const std::string& queue) const;

 private:
  // Runs a CUPS command-line tool against this scheduler; returns its
  // output, or throws when it exits with an error.
  std::string RunTool(const std::vector<std::string>& argv) const;
  std::string Log() const;
  // The contents of the queue's job files with the ending, oldest first.
  std::vector<std::string> JobFiles(const std::string& queue, const std::string& ending) const;
  void Stop();  // ends the scheduler and removes its folder

  std::filesystem::path root_;
  std::string socket_;
  pid_t pid_ = -1;
};

}  // namespace testing_support
