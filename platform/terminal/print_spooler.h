#pragma once
// The printer: one job per copy through libcups to the destination that
// LPDEST or PRINTER names, else the default destination, sent as plain text
// for the spooler's filters to render for whatever printer it is; or, with
// CLARIVON_PRINTER=/some/path, the bytes exactly as the program wrote them,
// appended to that file or device (a line printer). libcups is loaded at the
// first job for the spooler; the file route never loads it. Every failure
// throws platform::Failure.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/terminal/event_wait.h"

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

  // A file or device that does not take the bytes (a printer that stops
  // reading, a pipe with no reader yet) keeps the program waiting, in the
  // wait that a signal ends; the call acts on the signals that came (it may
  // end the program, or stop it for a while). A signal never fails a print.
  void WhileWaiting(EventWait wait, std::function<void()> on_signal);

  // Fails when there is no printer to send to. A file or device stays open
  // for the copy that follows: a pipe's reader sees one copy, not an empty
  // one first.
  void CheckDestination();
  // Sends one copy as one job under the title (the spooler's job name; a
  // file or device gets the bytes alone).
  void SubmitJob(std::string_view bytes, const std::string& title);

  struct Cups;  // the functions of libcups that printing calls

 private:
  // Loads libcups at the first call; fails when it is missing or unusable.
  const Cups& LoadCups();
  void OpenDevice();
  void WriteToDevice(std::string_view bytes);
  // Acts on the signals that came (nothing unless told how).
  void ServeSignals();

  std::string device_path_;  // CLARIVON_PRINTER
  std::string destination_;  // LPDEST or PRINTER
  std::string cups_library_;
  std::unique_ptr<Cups> cups_;
  int device_fd_ = -1;
  EventWait wait_;
  std::function<void()> on_signal_;
};

// A copy as the spooler's text filters take it: UTF-8 with the PC's glyphs,
// the line ends and form feeds as they are, ending at its last form feed
// (a line end after it would start a blank sheet).
std::string PlainTextCopy(std::string_view bytes);

}  // namespace platform
