#pragma once
// What every letter writer shares: the sender's and the recipient's texts,
// lines built from TAB-positioned and centred pieces, the head of each kind
// of letter, and the copy of a letter into DISPLAY.TMP.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_files.h"
#include "platform/pc.h"

namespace common {

// The texts of the personal-data corrections: both sides trimmed, no comma
// before the suffix, ZIP codes at full width.
struct CorrectedTexts {
  std::string name;
  std::string street;
  std::string city_line;
  std::string former_street;
  std::string former_city_line;
  std::string birth_date;
  std::string ssn;
};

// The sender's texts from PERSONAL.DAT.
struct SenderTexts {
  std::string name;  // ends in one blank when there is no suffix
  std::string street;
  std::string city_line;
  std::string former_street;
  std::string former_city_line;
  std::string ssn;              // SsnPart1-SsnPart2-SsnPart3, full width
  std::string birth_date;       // BirthMonth/BirthDay/BirthYear, full width
  std::string ssn_line;         // "Social Security #: " + ssn
  std::string birth_date_line;  // "Date Of Birth: " + birth_date
  CorrectedTexts corrected;
};

SenderTexts BuildSenderLines(const PersonalRecord& person);

// A recipient's name, street and city line as they head a letter.
struct RecipientTexts {
  std::string name;
  std::string street;
  std::string city_line;
};

// city trimmed + ", " + state + " " + zip + "-" + zip4, the last three as stored.
std::string MakeRecipientCityLine(std::string_view city, std::string_view state, std::string_view zip,
                                  std::string_view zip4);
// An agency or a bank: name and street trimmed.
RecipientTexts BuildRecipientLines(const AgencyRecord& recipient);

// One letter line built from pieces. Tab(n) fills with blanks up to column
// n - 1 (nothing when the line is already that long); a centred piece starts
// at the column that centres it on the 80-column page.
class LetterLine {
 public:
  LetterLine& Tab(int column);
  LetterLine& Add(std::string_view text);
  LetterLine& Tab(int column, std::string_view text) { return Tab(column).Add(text); }
  LetterLine& Centred(std::string_view text);
  operator std::string() const { return text_; }

 private:
  std::string text_;
};

// A whole line of one piece at TAB n.
std::string TabLine(int column, std::string_view text);
std::string CentredLine(std::string_view text);

// A column of a fragment table: its title, and the print column from which
// the title, its dashes and the column's cells are written.
struct TableColumn {
  std::string_view title;
  int print_column;
};

// Appends one titled table: an empty line, each heading from column 5, the
// titles, a dash under every character of each title, then one line for
// each entry whose first cell is not all NUL bytes, every cell exactly as
// stored and at its full width.
void WriteFragmentTable(std::vector<std::string>& lines, std::span<const std::string_view> headings,
                        std::span<const TableColumn> columns, std::span<const std::vector<std::string>> entries);

// How the head of a letter identifies the sender: the request letters by
// nothing (their data follows in the body), the agency letters by the Social
// Security number and the birth date, the creditor letter by the account.
enum class HeadIdentification { kRequest, kAgency, kCreditor };

// One letter's choices of head. The request letters also write the hidden
// first line and the second-request line; the creditor letter its "RE: "
// block, and its attention line and salutation name the contact.
struct LetterHeadStyle {
  bool hidden_line = false;
  int opening_empty_lines = 4;
  HeadIdentification identification = HeadIdentification::kAgency;
  bool recipient_trimmed = true;  // name and street without trailing blanks
  std::string_view attention;
  std::string_view salutation;
  bool names_contact = false;
};

// The head of each letter that the programs write.
inline constexpr LetterHeadStyle kCopyRequestHead{.hidden_line = true,
                                                  .identification = HeadIdentification::kRequest,
                                                  .attention = "Attn: Consumer Affairs",
                                                  .salutation = "Sirs:"};
inline constexpr LetterHeadStyle kSecuredCardRequestHead{.hidden_line = true,
                                                         .identification = HeadIdentification::kRequest,
                                                         .attention = "Attn: Credit Card Department",
                                                         .salutation = "Sirs:"};
inline constexpr LetterHeadStyle kCorrectionLetterHead{.attention = "Attn: Consumer Affairs", .salutation = "Sirs:"};
inline constexpr LetterHeadStyle kRemovalFollowUpHead{.attention = "Attn: Consumer Affairs", .salutation = "Sirs:"};
inline constexpr LetterHeadStyle kDisputeLetterHead{
    .opening_empty_lines = 3, .attention = "Attn: Consumer Affairs", .salutation = "Sirs:"};
inline constexpr LetterHeadStyle kCreditorFollowUpHead{.identification = HeadIdentification::kCreditor,
                                                       .recipient_trimmed = false,
                                                       .attention = "Attn: ",
                                                       .salutation = "Dear ",
                                                       .names_contact = true};

// What a head is written from. The request letters use the hidden line and
// the second-request state; the creditor letter the contact, the account and
// the agency of its "RE: " block.
struct LetterHeadData {
  SenderTexts sender;
  RecipientTexts recipient;
  std::string date;  // MM-DD-YYYY
  std::string hidden_line;
  bool second_request = false;
  std::string first_request_date;
  std::string creditor_contact;  // 20 characters as stored
  std::string creditor_account;  // 20 characters as stored
  RecipientTexts re_agency;
};

// The head of a letter to the recipient: the sender's texts from
// PERSONAL.DAT as it is now, and today's date.
LetterHeadData MakeLetterHead(platform::Pc& pc, RecipientTexts recipient);

// Appends the head of the letter, from its first line down to the empty line
// after the salutation.
void WriteLetterHead(std::vector<std::string>& lines, const LetterHeadStyle& style, const LetterHeadData& data);

// A line of a letter's own fixed text: the text at TAB column. The empty
// row {} is an empty line; {5, ""} is a line of four blanks.
struct FixedLine {
  int column = 0;
  std::string_view text;
};
void WriteFixedLines(std::vector<std::string>& lines, std::span<const FixedLine> fixed);

// Appends the closing at TAB column, three empty lines for the signature,
// and the sender's name at the same TAB.
void WriteSignOff(std::vector<std::string>& lines, int column, std::string_view closing, const SenderTexts& sender);

// Fills DISPLAY.TMP afresh with one DisplayLine per line of the letter text
// file, optionally without its first line.
void CopyTextToDisplayFile(platform::Pc& pc, std::string_view letter_file, bool skip_first_line);

}  // namespace common
