#pragma once
// The records and files that the programs share: PERSONAL.DAT, AGENCY.DAT
// (and bank.dat, of the same layout), the per-agency file names, the
// checklist dates and the letter date.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/disk.h"
#include "platform/pc.h"

namespace common {

struct FieldLayout {
  int offset;
  int width;
};

// A record of fixed-width text fields, kept as its stored bytes.
template <std::size_t kFieldCount, int kLength>
class FixedRecord {
 public:
  static constexpr int kRecordLength = kLength;
  FixedRecord() : bytes_(kLength, '\0') {}
  explicit FixedRecord(std::string bytes) : bytes_(std::move(bytes)) { bytes_.resize(kLength, '\0'); }

  const std::string& Bytes() const { return bytes_; }
  std::string Get(int field) const {
    const FieldLayout f = Layout()[static_cast<std::size_t>(field)];
    return bytes_.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));
  }
  // Stores the value left-aligned, padded with blanks or cut at the width.
  void Set(int field, std::string_view value) {
    const FieldLayout f = Layout()[static_cast<std::size_t>(field)];
    std::string stored(value.substr(0, static_cast<std::size_t>(f.width)));
    stored.resize(static_cast<std::size_t>(f.width), ' ');
    bytes_.replace(static_cast<std::size_t>(f.offset), stored.size(), stored);
  }
  static const std::array<FieldLayout, kFieldCount>& Layout();

 private:
  std::string bytes_;
};

enum PersonalField {
  kFirstName,
  kMiddleInitial,
  kLastName,
  kNameSuffix,
  kBirthMonth,
  kBirthDay,
  kBirthYear,
  kSsnPart1,
  kSsnPart2,
  kSsnPart3,
  kCurrentStreet,
  kCurrentCity,
  kCurrentState,
  kCurrentZip,
  kFormerStreet,
  kFormerCity,
  kFormerState,
  kFormerZip,
  kPersonalFieldCount
};
using PersonalRecord = FixedRecord<kPersonalFieldCount, 209>;

enum AgencyField {
  kAgencyName,
  kAgencyStreet,
  kAgencyCity,
  kAgencyState,
  kAgencyZip,
  kAgencyZip4,
  kPhoneArea,
  kPhoneExchange,
  kPhoneLine,
  kReportFee,
  kReserved8,
  kReserved1,
  kAgencyFieldCount
};
// bank.dat has the same layout, its fee field holding the minimum deposit.
using AgencyRecord = FixedRecord<kAgencyFieldCount, 136>;

template <>
const std::array<FieldLayout, kPersonalFieldCount>& PersonalRecord::Layout();
template <>
const std::array<FieldLayout, kAgencyFieldCount>& AgencyRecord::Layout();

inline constexpr int kMaxAgencies = 10;
inline constexpr std::string_view kPersonalFile = "PERSONAL.DAT";
inline constexpr std::string_view kAgencyFile = "AGENCY.DAT";
inline constexpr std::string_view kAgencyWorkFile = "AGENCY.TMP";
inline constexpr std::string_view kBankFile = "bank.dat";
inline constexpr std::string_view kBankWorkFile = "bank.tmp";
inline constexpr std::string_view kLetterDraftFile = "CORRECT.TOT";

// A data file may hold more records than the programs write (one damaged,
// or copied from elsewhere): the lists show the first ten of them and a
// delete keeps the rest. With more than these beyond them, it is too large
// for its kind.
inline constexpr std::int64_t kSpareRecords = 10;
inline constexpr platform::RecordFileKind kPersonalFileKind{PersonalRecord::kRecordLength, 1 + kSpareRecords};
// AGENCY.DAT, bank.dat and their work files.
inline constexpr platform::RecordFileKind kAgencyFileKind{AgencyRecord::kRecordLength, kMaxAgencies + kSpareRecords};
// The letters and CORRECT.TOT: many times the longest that the programs
// write.
inline constexpr std::int64_t kMaxTextFileBytes = 1024 * 1024;
// A correction piece: the letter that takes all four of them, each line
// ended anew by CR LF, stays within a text file's bound, so that a piece
// too large is the one named.
inline constexpr std::int64_t kMaxPieceBytes = kMaxTextFileBytes / 16;

// Record 1 of PERSONAL.DAT (created empty when missing); NUL bytes when it
// was never saved.
PersonalRecord ReadPersonalRecord(platform::Pc& pc);
void WritePersonalRecord(platform::Pc& pc, const PersonalRecord& record);

// A file of AgencyRecords (AGENCY.DAT, bank.dat or their work files) opened
// as a random file of 136-byte records.
platform::RandomFile OpenAgencyRecordFile(platform::Pc& pc, std::string_view name);
AgencyRecord ReadAgencyRecord(const platform::RandomFile& file, int number);

// The first word of the stored 40-character name cut to five characters; its
// first four characters when the field holds no blank.
std::string MakeAgencyFileStem(std::string_view stored_name);
// The stem of the agency's stored name.
std::string AgencyFileStem(const AgencyRecord& agency);
std::string RecordNumberText(int number);

// The suffixes of an agency's own files, named stem + number + suffix.
namespace agency_files {
inline constexpr std::string_view kCopyRequestLetter = "y.dat";
inline constexpr std::string_view kLetterDate = "d.dat";
// The pieces of the correction letter, in the order it takes them.
inline constexpr std::string_view kPersonalFragment = "P.cor";
inline constexpr std::string_view kEmploymentFragment = "E.cor";  // prior employment or prior addresses
inline constexpr std::string_view kInquiryFragment = "i.cor";
inline constexpr std::string_view kRemovalListFragment = "R.cor";
inline constexpr std::string_view kDisputeLetter = "D.cor";  // ends in .cor: cleaned up at exit too
// The checklist carries no number: stem + this suffix.
inline constexpr std::string_view kChecklist = "dat.dat";
}  // namespace agency_files

// stem + number + suffix, as the per-agency files are named.
std::string PerAgencyFileName(const AgencyRecord& agency, int number, std::string_view suffix);
// The agency's checklist: stem + "dat.dat".
std::string ChecklistFileName(const AgencyRecord& agency);

// The whole records that the file holds; the file is closed on return.
std::int64_t CountRecordsAndClose(platform::RandomFile file);

// True when the file holds data; a missing file is created empty. Of any
// size: it reads nothing, and the file's reader holds it to its kind.
bool FileHasData(platform::Pc& pc, std::string_view name);

// The five steps of a repair, each the record of the checklist that the
// letter named stamps when it is printed.
enum class ChecklistStep {
  kCopyRequest = 1,
  kCorrectionLetter = 2,
  kDisputeLetter = 3,
  kRemovalFollowUp = 4,
  kCreditorFollowUp = 5,
};
inline constexpr int kChecklistSteps = 5;
inline constexpr int kChecklistRecordLength = 10;
inline constexpr platform::RecordFileKind kChecklistFileKind{kChecklistRecordLength, kChecklistSteps + kSpareRecords};
// Records today's date for the step in the checklist of the stem.
void StampChecklistDate(platform::Pc& pc, std::string_view stem, ChecklistStep step);

// The LetterDateFile: today as MM-DD-YY, one line.
void WriteLetterDate(platform::Pc& pc, std::string_view name);
// Its record 1 of 8 characters; NUL bytes when no date is known.
std::string ReadLetterDate(platform::Pc& pc, std::string_view name);

// Removes trailing blanks (NUL bytes and leading blanks stay).
std::string TrimRight(std::string_view text);
// Removes leading blanks.
std::string TrimLeft(std::string_view text);
// Removes blanks on both sides.
std::string TrimBoth(std::string_view text);

}  // namespace common
