#pragma once
// The printer: one job per copy through libcups to the destination that
// LPDEST or PRINTER names, else the default destination, sent as plain text
// for the spooler's filters to render for whatever printer it is; or, with
// CLARIVON_PRINTER=/some/path, the bytes exactly as the program wrote them,
// appended to that file or device (a line printer). libcups is loaded at the
// first job for the spooler; the file route never loads it. Every failure
// throws platform::Failure.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class PrintSpooler {
 public:
  PrintSpooler();  // reads the environment
  // With the printing library of that file name (tests: one that is not
  // there).
  explicit PrintSpooler(std::string cups_library);
  ~PrintSpooler();
  PrintSpooler(const PrintSpooler&) = delete;
  PrintSpooler& operator=(const PrintSpooler&) = delete;

  // Fails when there is no printer to send to.
  void CheckDestination();
  // Sends one copy as one job.
  void SubmitJob(std::string_view bytes);

  struct Cups;  // the functions of libcups that printing calls

 private:
  // Loads libcups at the first call; fails when it is missing or unusable.
  const Cups& LoadCups();

  std::string device_path_;  // CLARIVON_PRINTER
  std::string destination_;  // LPDEST or PRINTER
  std::string cups_library_;
  std::unique_ptr<Cups> cups_;
};

// A copy as the spooler's text filters take it: UTF-8 with the PC's glyphs,
// the line ends and form feeds as they are, ending at its last form feed
// (a line end after it would start a blank sheet).
std::string PlainTextCopy(std::string_view bytes);

}  // namespace platform
