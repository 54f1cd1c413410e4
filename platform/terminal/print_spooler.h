#pragma once
// The printer: one job per copy through libcups to the destination that
// LPDEST or PRINTER names, else the default destination, sent as plain text
// for the spooler's filters to render for whatever printer it is; or, with
// CLARIVON_PRINTER=/some/path, the bytes exactly as the program wrote them,
// appended to that file or device (a line printer). Every failure throws
// platform::Failure.

#include <string>
#include <string_view>

namespace platform {

class PrintSpooler {
 public:
  PrintSpooler();  // reads the environment

  // Fails when there is no printer to send to.
  void CheckDestination();
  // Sends one copy as one job.
  void SubmitJob(std::string_view bytes);

 private:
  std::string device_path_;  // CLARIVON_PRINTER
  std::string destination_;  // LPDEST or PRINTER
};

// A copy as the spooler's text filters take it: UTF-8 with the PC's glyphs,
// the line ends and form feeds as they are, ending at its last form feed
// (a line end after it would start a blank sheet).
std::string PlainTextCopy(std::string_view bytes);

}  // namespace platform
