/*
 * Loads and stores the fixed-width records and builds the names of an agency's own files. The
 * Layout tables give FixedRecord's Get and Set their offsets, so their rows must stay in the order
 * of the field enums. Apart from OpenAgencyRecordFile, which leaves the closing to its caller, a
 * function that opens a file here has it closed by its return. File names start from the first
 * word of the stored name, so changing that word leads to other files.
 */
#include "common/record_files.h"

#include <algorithm>
#include <limits>

namespace common {
namespace {

// The LetterDateFile, read as one record of its date: ten bytes as written.
constexpr platform::RecordFileKind kLetterDateFileKind{8, 1 + kSpareRecords};

}  // namespace

template <>
const std::array<FieldLayout, kPersonalFieldCount>& PersonalRecord::Layout() {
  // Each offset is the previous offset plus its width, ending at 204 + 5 = 209, the record length.
  // A changed width would misread files already saved.
  static const std::array<FieldLayout, kPersonalFieldCount> layout{{
      {0, 15},
      {15, 1},
      {16, 20},
      {36, 4},
      {40, 2},
      {42, 2},
      {44, 2},
      {46, 3},
      {49, 2},
      {51, 4},
      {55, 40},
      {95, 30},
      {125, 2},
      {127, 5},
      {132, 40},
      {172, 30},
      {202, 2},
      {204, 5},
  }};
  return layout;
}

template <>
const std::array<FieldLayout, kAgencyFieldCount>& AgencyRecord::Layout() {
  // The rows end at 135 + 1 = 136. The list editor's form and the delete both go through the first
  // ten by index.
  static const std::array<FieldLayout, kAgencyFieldCount> layout{{
      {0, 40},
      {40, 40},
      {80, 20},
      {100, 2},
      {102, 5},
      {107, 4},
      {111, 3},
      {114, 3},
      {117, 4},
      {121, 6},
      {127, 8},
      {135, 1},
  }};
  return layout;
}

PersonalRecord ReadPersonalRecord(platform::Pc& pc) {
  platform::RandomFile file = pc.disk.OpenRandom(kPersonalFile, kPersonalFileKind);
  PersonalRecord record(file.Read(1));
  file.Close();
  return record;
}

void WritePersonalRecord(platform::Pc& pc, const PersonalRecord& record) {
  platform::RandomFile file = pc.disk.OpenRandom(kPersonalFile, kPersonalFileKind);
  file.Write(1, record.Bytes());
  file.Close();
}

platform::RandomFile OpenAgencyRecordFile(platform::Pc& pc, std::string_view name) {
  return pc.disk.OpenRandom(name, kAgencyFileKind);
}

AgencyRecord ReadAgencyRecord(const platform::RandomFile& file, int number) { return AgencyRecord(file.Read(number)); }

std::string MakeAgencyFileStem(std::string_view stored_name) {
  std::string field(stored_name.substr(0, 40));
  field.resize(40, ' ');
  // "ABC Credit" has its first blank at position 4, so the stem is "ABC"; a longer first word is
  // cut to five. Only a full 40 characters without a blank leave p at 0, and p = 5 then gives four
  // characters. A leading blank gives an empty stem.
  std::size_t p = field.find(' ') == std::string::npos ? 0 : field.find(' ') + 1;  // position from 1
  if (p == 0) p = 5;
  return field.substr(0, std::min<std::size_t>(p - 1, 5));
}

std::string AgencyFileStem(const AgencyRecord& agency) { return MakeAgencyFileStem(agency.Get(kAgencyName)); }

std::string RecordNumberText(int number) { return std::to_string(number); }

std::string PerAgencyFileName(const AgencyRecord& agency, int number, std::string_view suffix) {
  return AgencyFileStem(agency) + RecordNumberText(number) + std::string(suffix);
}

std::string ChecklistFileName(const AgencyRecord& agency) {
  return AgencyFileStem(agency) + std::string(agency_files::kChecklist);
}

std::int64_t CountRecordsAndClose(platform::RandomFile file) {
  const std::int64_t count = file.RecordCount();
  file.Close();
  return count;
}

bool FileHasData(platform::Pc& pc, std::string_view name) {
  // With one-byte records the record count is the size in bytes, so a single byte already counts
  // as data.
  return CountRecordsAndClose(pc.disk.OpenRandom(name, {1, std::numeric_limits<std::int64_t>::max()})) > 0;
}

void StampChecklistDate(platform::Pc& pc, std::string_view stem, ChecklistStep step) {
  platform::RandomFile file =
      pc.disk.OpenRandom(std::string(stem) + std::string(agency_files::kChecklist), kChecklistFileKind);
  file.Write(static_cast<int>(step), pc.DateText());
  file.Close();
}

void WriteLetterDate(platform::Pc& pc, std::string_view name) {
  const std::string date = pc.DateText();
  // Drops the century: 03-15-2024 becomes 03-15-24, the eight characters that ReadLetterDate takes
  // back as record 1, without the line end.
  pc.disk.WriteTextLines(name, {date.substr(0, 6) + date.substr(8, 2)});
}

std::string ReadLetterDate(platform::Pc& pc, std::string_view name) {
  platform::RandomFile file = pc.disk.OpenRandom(name, kLetterDateFileKind);
  std::string date = file.Read(1);
  file.Close();
  return date;
}

std::string TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string TrimLeft(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  // The test for npos is needed: substr from npos would throw on an empty or all-blank text.
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string TrimBoth(std::string_view text) { return TrimRight(TrimLeft(text)); }

}  // namespace common
