#pragma once
// The printer: one job per copy through libcups to the destination that
// LPDEST or PRINTER names, else the default destination; or, with
// CLARIVON_PRINTER=/some/path, the bytes appended to that file or device.
// Every failure throws platform::Failure.

#include <string>
#include <string_view>

namespace platform {

class PrintSpooler {
 public:
  PrintSpooler();  // reads the environment

  // Fails when there is no printer to send to.
  void CheckDestination();
  // Sends the bytes of one copy, exactly as given, as one job.
  void SubmitJob(std::string_view bytes);

 private:
  std::string device_path_;  // CLARIVON_PRINTER
  std::string destination_;  // LPDEST or PRINTER
};

}  // namespace platform
