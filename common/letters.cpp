/*
 * Composes letters as a list of text lines: the stored records become ready-made strings, and the
 * writers append head, fixed text, tables and sign-off to the caller's vector. As they only
 * append, the order of the calls is the order on the page. LetterLine does the placing by columns
 * counted from 1. CopyTextToDisplayFile works on a letter already written to disk, so it comes
 * after the composing, as in RunLetterRoad.
 */
#include "common/letters.h"

#include <utility>

#include "common/display_viewer.h"
#include "common/screen_kit.h"
#include "platform/cp437.h"

namespace common {
namespace {

using platform::Pc;

// Also true for an empty text, which has no other character either.
bool IsAll(std::string_view text, char c) { return text.find_first_not_of(c) == std::string_view::npos; }

}  // namespace

// Fills two spellings of the same person: the plain members for the letter head, and
// texts.corrected, which joins the name and city lines by slightly different rules. A change to
// one does not reach the other.
SenderTexts BuildSenderLines(const PersonalRecord& person) {
  SenderTexts texts;
  const std::string initial = TrimRight(person.Get(kMiddleInitial));
  const std::string suffix = TrimRight(person.Get(kNameSuffix));
  texts.name = TrimRight(person.Get(kFirstName)) + " ";
  if (!initial.empty()) texts.name += initial + ". ";
  texts.name += TrimRight(person.Get(kLastName));
  // Without a suffix the name ends in a blank, which CentredLine counts as part of the width; with
  // one it reads like ANN B. LEE, JR.
  texts.name += suffix.empty() ? std::string(" ") : ", " + suffix;
  texts.street = TrimRight(person.Get(kCurrentStreet));
  texts.city_line =
      TrimRight(person.Get(kCurrentCity)) + ", " + person.Get(kCurrentState) + " " + TrimRight(person.Get(kCurrentZip));
  texts.former_street = TrimRight(person.Get(kFormerStreet));
  texts.former_city_line =
      TrimRight(person.Get(kFormerCity)) + ", " + person.Get(kFormerState) + " " + TrimRight(person.Get(kFormerZip));
  texts.ssn = person.Get(kSsnPart1) + "-" + person.Get(kSsnPart2) + "-" + person.Get(kSsnPart3);
  texts.birth_date = person.Get(kBirthMonth) + "/" + person.Get(kBirthDay) + "/" + person.Get(kBirthYear);
  texts.ssn_line = "Social Security #: " + texts.ssn;
  texts.birth_date_line = "Date Of Birth: " + texts.birth_date;

  CorrectedTexts& corrected = texts.corrected;
  const std::string stored_initial = person.Get(kMiddleInitial);
  const std::string stored_suffix = person.Get(kNameSuffix);
  corrected.name = TrimBoth(person.Get(kFirstName));
  // The initial is tested as stored, and both a blank and a NUL byte count as none, so neither
  // puts a lone full stop into the name.
  if (stored_initial != " " && stored_initial != std::string(1, '\0')) corrected.name += " " + stored_initial + ".";
  corrected.name += " " + TrimBoth(person.Get(kLastName));
  // Here a blank joins the suffix, not a comma: ANN B. LEE JR.
  if (!IsAll(stored_suffix, ' ') && !IsAll(stored_suffix, '\0')) corrected.name += " " + TrimBoth(stored_suffix);
  corrected.street = TrimBoth(person.Get(kCurrentStreet));
  corrected.former_street = TrimBoth(person.Get(kFormerStreet));
  // The zip goes in at its stored width, whereas the city line above trims it.
  corrected.city_line =
      TrimBoth(person.Get(kCurrentCity)) + ", " + person.Get(kCurrentState) + " " + person.Get(kCurrentZip);
  corrected.former_city_line =
      TrimBoth(person.Get(kFormerCity)) + ", " + person.Get(kFormerState) + " " + person.Get(kFormerZip);
  corrected.birth_date = texts.birth_date;
  corrected.ssn = texts.ssn;
  return texts;
}

std::string MakeRecipientCityLine(std::string_view city, std::string_view state, std::string_view zip,
                                  std::string_view zip4) {
  return TrimRight(city) + ", " + std::string(state) + " " + std::string(zip) + "-" + std::string(zip4);
}

RecipientTexts BuildRecipientLines(const AgencyRecord& recipient) {
  return {TrimRight(recipient.Get(kAgencyName)), TrimRight(recipient.Get(kAgencyStreet)),
          MakeRecipientCityLine(recipient.Get(kAgencyCity), recipient.Get(kAgencyState), recipient.Get(kAgencyZip),
                                recipient.Get(kAgencyZip4))};
}

LetterLine& LetterLine::Tab(int column) {
  // Column 5 pads an empty line to 4 characters, so the next text starts in the fifth. A line
  // already that long is neither cut nor spaced, and the next text follows directly on it.
  if (static_cast<int>(text_.size()) < column - 1) text_.resize(static_cast<std::size_t>(column - 1), ' ');
  return *this;
}

LetterLine& LetterLine::Add(std::string_view text) {
  text_.append(text);
  return *this;
}

LetterLine& LetterLine::Centred(std::string_view text) {
  return Tab(CentredColumn(static_cast<int>(text.size())), text);
}

std::string TabLine(int column, std::string_view text) { return LetterLine().Tab(column, text); }
std::string CentredLine(std::string_view text) { return LetterLine().Centred(text); }

// Fills only sender, recipient and date. The members that some styles need besides, such as the
// creditor's account and contact, the second-request data or the hidden line, are for the caller
// to set before WriteLetterHead.
LetterHeadData MakeLetterHead(Pc& pc, RecipientTexts recipient) {
  LetterHeadData head;
  head.sender = BuildSenderLines(ReadPersonalRecord(pc));
  head.recipient = std::move(recipient);
  head.date = pc.DateText();
  return head;
}

void WriteLetterHead(std::vector<std::string>& lines, const LetterHeadStyle& style, const LetterHeadData& data) {
  const auto empty = [&lines] { lines.emplace_back(); };

  // Must be the very first line, ahead of the empty ones, because CopyTextToDisplayFile leaves out
  // the first line of the file and no other.
  if (style.hidden_line) lines.push_back(data.hidden_line);
  for (int i = 0; i < style.opening_empty_lines; ++i) empty();

  lines.push_back(CentredLine(data.sender.name));
  lines.push_back(CentredLine(data.sender.street));
  lines.push_back(CentredLine(data.sender.city_line));

  // The blocks differ in height: two lines for a request, four for an agency, three for a
  // creditor. All that follows moves down accordingly.
  switch (style.identification) {
    case HeadIdentification::kRequest:
      empty();
      empty();
      break;
    case HeadIdentification::kAgency:
      empty();
      lines.push_back(TabLine(5, data.sender.ssn_line));
      lines.push_back(TabLine(5, data.sender.birth_date_line));
      empty();
      break;
    case HeadIdentification::kCreditor:
      empty();
      lines.push_back(TabLine(5, "Account #: " + data.creditor_account));
      empty();
      break;
  }

  // Without a named contact this is empty, but the attention line below is still written, so the
  // address block keeps its five lines.
  const std::string contact = style.names_contact ? data.creditor_contact : std::string();
  lines.push_back(TabLine(5, style.recipient_trimmed ? TrimRight(data.recipient.name) : data.recipient.name));
  lines.push_back(TabLine(5, std::string(style.attention) + contact));
  lines.push_back(TabLine(5, style.recipient_trimmed ? TrimRight(data.recipient.street) : data.recipient.street));
  lines.push_back(TabLine(5, data.recipient.city_line));
  lines.push_back(TabLine(5, data.date));

  // The second-request flag counts only in a request head; other styles ignore it.
  if (style.identification == HeadIdentification::kRequest && data.second_request) {
    empty();
    lines.push_back(TabLine(5, "THIS IS MY SECOND REQUEST!!! THE FIRST WAS MAILED ON " + data.first_request_date));
  }
  if (style.identification == HeadIdentification::kCreditor) {
    empty();
    // The prefix is four characters long, so the name starts in column 5 + 4 = 9, where the street
    // and city line are set beneath it.
    lines.push_back(TabLine(5, "RE: " + TrimRight(data.re_agency.name)));
    lines.push_back(TabLine(9, TrimRight(data.re_agency.street)));
    lines.push_back(TabLine(9, data.re_agency.city_line));
  }

  empty();
  // The colon comes only with a contact; otherwise the style's salutation must bring its own
  // punctuation.
  lines.push_back(TabLine(5, std::string(style.salutation) + (style.names_contact ? contact + ":" : std::string())));
  empty();
}

void WriteFixedLines(std::vector<std::string>& lines, std::span<const FixedLine> fixed) {
  for (const FixedLine& line : fixed) lines.push_back(TabLine(line.column, line.text));
}

void WriteSignOff(std::vector<std::string>& lines, int column, std::string_view closing, const SenderTexts& sender) {
  lines.push_back(TabLine(column, closing));
  // The name stands four lines below the closing, with the three empty ones between for the
  // signature.
  lines.insert(lines.end(), 3, "");
  lines.push_back(TabLine(column, sender.name));
}

void WriteFragmentTable(std::vector<std::string>& lines, std::span<const std::string_view> headings,
                        std::span<const TableColumn> columns, std::span<const std::vector<std::string>> entries) {
  lines.emplace_back();
  for (std::string_view heading : headings) lines.push_back(TabLine(5, heading));
  LetterLine titles;
  LetterLine dashes;
  for (const TableColumn& column : columns) {
    titles.Tab(column.print_column, column.title);
    // As many dashes as the title has characters, whatever the width of the cells below.
    dashes.Tab(column.print_column, std::string(column.title.size(), '-'));
  }
  lines.push_back(titles);
  lines.push_back(dashes);
  for (const std::vector<std::string>& entry : entries) {
    // An entry counts as unused when its first cell holds nothing but NUL bytes, the state
    // GridCells starts with. A first cell typed as blanks still gets its line.
    if (entry.empty() || IsAll(entry.front(), '\0')) continue;
    LetterLine line;
    // Cells beyond the last column are dropped. A cell too wide pushes the next one right without
    // a gap: 12 characters from column 10 end in column 21, so a cell meant for column 20 starts
    // in 22.
    for (std::size_t i = 0; i < entry.size() && i < columns.size(); ++i) line.Tab(columns[i].print_column, entry[i]);
    lines.push_back(line);
  }
}

void CopyTextToDisplayFile(Pc& pc, std::string_view letter_file, bool skip_first_line) {
  const std::vector<std::string> lines = pc.disk.ReadTextLines(letter_file, kMaxTextFileBytes);
  platform::RandomFile display = OpenDisplayFileEmpty(pc);
  // Records are counted apart from the lines, so a skipped first line leaves no gap: the second
  // line becomes record 1. A letter with only that hidden line writes no record.
  int record = 1;
  for (std::size_t i = skip_first_line ? 1 : 0; i < lines.size(); ++i)
    display.Write(record++, MakeDisplayLine(lines[i]));
  display.Close();
}

}  // namespace common
