#pragma once
// The viewer and printer of DISPLAY.TMP, through which every letter and
// every page of reference text reaches the user, and the copy of a record
// range of a reference text into DISPLAY.TMP.

#include <string_view>

#include "common/record_files.h"
#include "common/record_range.h"
#include "common/screen_kit.h"
#include "platform/pc.h"

namespace common {

inline constexpr std::string_view kDisplayFile = "DISPLAY.TMP";
inline constexpr int kDisplayLineLength = 80;
// It holds a letter, a line a record, or a range of a reference text: no
// more lines than the longest text file has bytes.
inline constexpr platform::RecordFileKind kDisplayFileKind{kDisplayLineLength, kMaxTextFileBytes};
inline constexpr int kMaxDisplayPageLines = 22;
inline constexpr int kPrintPageLines = 61;

// The legend of the reference viewer, which the Act's list of sections
// shares.
inline constexpr auto kReferenceLegend =
    platform::cp437::Join("<ARROWS> ", kSeparator, "<PGUP> ", kSeparator, "<PGDN> ", kSeparator, "Previous <M>enu");

enum class ViewerKind {
  kNormal,      // CLARMAIN's letters: print and delete
  kReference,   // help and reference texts: no printing, rules in blue
  kSubprogram,  // the sub-programs' copy
};

struct ViewerResult {
  bool deleted = false;  // left with Del
  bool printed = false;  // a print run went to the printer
};

// Shows DISPLAY.TMP a page at a time, prints it on P (not in reference mode),
// and deletes it on every way out. Each printed copy is a job titled after
// the letter and the copy's number within the print ("CLARIVON FIRST1y.dat
// copy 2"); without a letter name, after the copy alone.
ViewerResult ViewDisplayFile(platform::Pc& pc, ViewerKind kind, std::string_view letter_name = {});

// The "PREPARING: " spinner of the reference browsers; its turns go on from
// one copy to the next for as long as its owner keeps it.
Spinner MakePreparingSpinner();

// Copies the records of the range of a reference text into DISPLAY.TMP from
// record 1; with a spinner, the text window is cleared first and the spinner
// turns once per record.
void CopyRecordRangeToDisplayFile(platform::Pc& pc, const ReferenceText& text, RecordRange range,
                                  Spinner* spinner = nullptr);

// DISPLAY.TMP opened from empty, as every copy into it starts: a file left
// by an earlier run that was cut short is never shown again.
platform::RandomFile OpenDisplayFileEmpty(platform::Pc& pc);

// Pads or cuts a text line to one DisplayLine.
std::string MakeDisplayLine(std::string_view text);

}  // namespace common
