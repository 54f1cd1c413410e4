#pragma once
// A shipped reference text, a section of it as a range of its records, and
// the item of a menu or a browser list that names one.

#include <string_view>

namespace common {

// A section of a reference text: first and last record.
struct RecordRange {
  int first;
  int last;
};

// A shipped reference text and the records it holds.
struct ReferenceText {
  std::string_view file;
  int records;
};

// One item of a menu or browser list and the range of its reference text.
struct ReferenceSection {
  std::string_view title;
  RecordRange range;
};

}  // namespace common
