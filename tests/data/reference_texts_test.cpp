// The shipped reference texts as the build leaves them, and the tool that
// builds them. The menus and browsers address the texts only by fixed record
// ranges, so a section that slipped by one record shows the wrong page.

#include "common/reference_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "main/fix_credit_menu.h"
#include "main/instruction_browser.h"
#include "main/law_browser.h"
#include "main/main_menu.h"
#include "support/test_support.h"

namespace {

// Nothing separates the records, so record n starts at byte (n - 1) * 80 and a file is exactly its
// record count times 80 bytes long.
constexpr std::size_t kRecordLength = 80;

struct Section {
  common::RecordRange range;
  std::string heading;
};

// help.dat: the items of the two menus that show it, as the menus show them.
constexpr auto kMainMenuItems = common::ItemsOfRows(clarmain::kMainMenuItems);
// Built from the tables of the menus themselves, so rewording an item without rewording its
// heading in help.dat fails the tests below.
constexpr auto kFixMenuItems = common::ItemsOfRows(clarmain::kFixMenuSteps);

// help.dat and instruct.dat head each section with the text of its item.
std::vector<Section> SectionsHeadedByTitles(std::initializer_list<std::span<const common::ReferenceSection>> tables) {
  std::vector<Section> sections;
  for (std::span<const common::ReferenceSection> table : tables)
    for (const common::ReferenceSection& item : table) sections.push_back({item.range, std::string(item.title)});
  return sections;
}

// law.dat heads each section with the Act's own words, in the order of the
// browser's list.
constexpr const char* kLawHeadings[] = {
    "SEC. 601. Short title.",
    "SEC. 602. Findings and purpose.",
    "SEC. 603. Definitions and rules of construction.",
    "SEC. 604. Permissible purposes of reports.",
    "SEC. 605. Obsolete information.",
    "SEC. 606. Disclosure of investigative consumer reports.",
    "SEC. 607. Compliance procedures.",
    "SEC. 608. Disclosures to governmental agencies.",
    "SEC. 609. Disclosures to consumers.",
    "SEC. 610. Conditions of disclosure to consumers.",
    "SEC. 611. Procedure in case of disputed accuracy.",
    "SEC. 612. Charges for certain disclosures.",
    "SEC. 613. Public record information for employment purposes.",
    "SEC. 614. Restrictions on investigative consumer reports.",
    "SEC. 615. Requirements on users of consumer reports.",
    "SEC. 616. Civil liability for willful noncompliance.",
    "SEC. 617. Civil liability for negligent noncompliance.",
    "SEC. 618. Jurisdiction of courts; limitation of actions.",
    "SEC. 619. Obtaining information under false pretenses.",
    "SEC. 620. Unauthorized disclosures by officers or employees.",
    "SEC. 621. Administrative enforcement.",
    "SEC. 622. Relation to State laws.",
    "EFFECTIVE DATE.",
};
// LawSections pairs the headings with the table by index, so a missing or extra entry stops the
// build here instead of shifting the pairs.
static_assert(std::size(kLawHeadings) == clarmain::kLawSectionTable.size());

std::vector<Section> LawSections() {
  std::vector<Section> sections;
  for (std::size_t i = 0; i < clarmain::kLawSectionTable.size(); ++i)
    sections.push_back({clarmain::kLawSectionTable[i].range, kLawHeadings[i]});
  return sections;
}

struct ShippedText {
  common::ReferenceText text;
  std::vector<Section> sections;
};

std::vector<ShippedText> ShippedTexts() {
  return {
      {common::kHelpText, SectionsHeadedByTitles({kMainMenuItems, kFixMenuItems})},
      {common::kLawText, LawSections()},
      {common::kInstructionText, SectionsHeadedByTitles({clarmain::kInstructionTopicTable})},
  };
}

// A file that cannot be opened gives an empty string, not an error, so a caller has to notice it
// by the size or by a separate check that the file exists.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadBuilt(const common::ReferenceText& text) {
  return ReadBytes(std::string(CLARIVON_DATA_DIR) + "/" + std::string(text.file));
}

// Numbers start at 1: record 3 is the 80 bytes from offset 160. substr throws when the start lies
// past the end of the bytes.
std::string Record(const std::string& bytes, int number) {
  return bytes.substr((static_cast<std::size_t>(number) - 1) * kRecordLength, kRecordLength);
}

// A short or empty record does not count as blank; it has to be 80 spaces.
bool IsBlank(const std::string& record) { return record == std::string(kRecordLength, ' '); }

// The line-drawing characters the texts use (CP437), and the small square.
bool IsBoxCharacter(unsigned char c) {
  switch (c) {
    case 179:
    case 180:
    case 191:
    case 192:
    case 195:
    case 196:
    case 217:
    case 218:
    case 182:
    case 186:
    case 187:
    case 188:
    case 199:
    case 200:
    case 201:
    case 205:
    case 254:
      return true;
    default:
      return false;
  }
}

// What a record says once the blanks and the rules drawn around it are
// taken away: a heading stands alone on its record, framed or not.
std::string HeadingText(const std::string& record) {
  // Plain char may be signed, and 196 would then read as a negative number, hence the cast. Only
  // blanks and straight lines count as frame, and only at the two ends, so blanks between words
  // stay. A record of nothing but frame gives an empty string.
  const auto is_frame = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == ' ' || u == 196 || u == 205 || u == 179 || u == 186;
  };
  std::size_t begin = 0;
  std::size_t end = record.size();
  while (begin < end && is_frame(record[begin])) ++begin;
  while (end > begin && is_frame(record[end - 1])) --end;
  return record.substr(begin, end - begin);
}

class ShippedReferenceText : public ::testing::TestWithParam<ShippedText> {
 protected:
  // An ASSERT that fails in SetUp keeps the test body from running, so the tests below can cut any
  // record up to text.records without going past the end.
  void SetUp() override {
    bytes_ = ReadBuilt(GetParam().text);
    ASSERT_EQ(bytes_.size(), GetParam().text.records * kRecordLength) << GetParam().text.file;
  }
  std::string bytes_;
};

TEST_P(ShippedReferenceText, EveryRangeStartsWithItsHeadingAndHoldsOnlyItsSection) {
  for (const Section& section : GetParam().sections) {
    SCOPED_TRACE(section.heading);
    EXPECT_EQ(HeadingText(Record(bytes_, section.range.first)), section.heading);
    int text_lines = 0;
    // The range includes its last record. From the one after the heading on, no record may be a
    // heading, the section's own included, so a section that slipped down by one record is caught
    // here as well as by the check above.
    for (int record = section.range.first + 1; record <= section.range.last; ++record) {
      const std::string line = Record(bytes_, record);
      if (!IsBlank(line)) ++text_lines;
      for (const Section& other : GetParam().sections) {
        EXPECT_NE(HeadingText(line), other.heading) << "record " << record;
      }
    }
    EXPECT_GE(text_lines, 1) << "the section is empty";
  }
}

TEST_P(ShippedReferenceText, RecordsOutsideEveryRangeAreBlank) {
  const common::ReferenceText& text = GetParam().text;
  // One entry more than there are records, so a record number serves directly as the index and
  // entry 0 stays unused.
  std::vector<bool> used(static_cast<std::size_t>(text.records) + 1, false);
  for (const Section& section : GetParam().sections) {
    for (int record = section.range.first; record <= section.range.last; ++record) used[record] = true;
  }
  for (int record = 1; record <= text.records; ++record) {
    if (!used[record]) {
      EXPECT_TRUE(IsBlank(Record(bytes_, record))) << text.file << " record " << record;
    }
  }
}

TEST_P(ShippedReferenceText, HoldsOnlyPrintablePcText) {
  // Line ends and tabs fail too, as they have no place in fixed-length records. The message turns
  // an offset into a position: byte 165 is record 165 / 80 + 1 = 3, column 165 % 80 + 1 = 6.
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes_[i]);
    EXPECT_TRUE((c >= 32 && c <= 126) || IsBoxCharacter(c))
        << GetParam().text.file << " record " << i / kRecordLength + 1 << " column " << i % kRecordLength + 1
        << " holds byte " << static_cast<int>(c);
  }
}

INSTANTIATE_TEST_SUITE_P(Built, ShippedReferenceText, ::testing::ValuesIn(ShippedTexts()),
                         [](const ::testing::TestParamInfo<ShippedText>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the part from the dot on is cut: help.dat becomes help.
                           std::string name(info.param.text.file);
                           return name.substr(0, name.find('.'));
                         });

TEST(ShippedInstructions, ViewingAllShowsTheWholeDisclaimer) {
  const std::string bytes = ReadBuilt(common::kInstructionText);
  ASSERT_EQ(bytes.size(), common::kInstructionText.records * kRecordLength);
  for (int record = clarmain::kAllInstructionsRange.last + 1; record <= common::kInstructionText.records; ++record) {
    EXPECT_TRUE(IsBlank(Record(bytes, record))) << "record " << record << " lies beyond what F1 shows";
  }
}

// A menu item that help.dat or instruct.dat quotes is quoted as the menu
// shows it: a quote that begins with an item's first two words is an item.
TEST(ShippedHelpAndInstructions, QuoteTheMenuItemsAsTheMenusShowThem) {
  std::vector<std::string> items;
  for (const common::ReferenceSection& item : kMainMenuItems) items.emplace_back(item.title);
  for (const common::ReferenceSection& item : kFixMenuItems) items.emplace_back(item.title);
  // A text of one or two words comes back whole: when the second find gives npos, substr takes
  // everything. A longer one is cut before its second blank.
  const auto first_two_words = [](const std::string& text) {
    const std::size_t first = text.find(' ');
    return first == std::string::npos ? text : text.substr(0, text.find(' ', first + 1));
  };
  for (const common::ReferenceText& text : {common::kHelpText, common::kInstructionText}) {
    // The records as running text: a quote may go on in the next record.
    const std::string bytes = ReadBuilt(text);
    std::string running;
    for (int record = 1; record <= text.records; ++record) {
      const std::string line = Record(bytes, record);
      const std::size_t begin = line.find_first_not_of(' ');
      // Blanks at both ends go and a single one is added, so a quote split over two records reads
      // as one line. Blank records add nothing.
      if (begin != std::string::npos) running += line.substr(begin, line.find_last_not_of(' ') + 1 - begin) + " ";
    }
    // Quote marks are taken in pairs: the search resumes behind the closing one, so the text
    // between two quotes is not taken for a quote. A last mark without a partner ends the loop.
    for (std::size_t open = running.find('"'); open != std::string::npos;) {
      const std::size_t close = running.find('"', open + 1);
      if (close == std::string::npos) break;
      const std::string quote = running.substr(open + 1, close - open - 1);
      bool names_an_item = false;
      bool is_an_item = false;
      for (const std::string& item : items) {
        names_an_item = names_an_item || first_two_words(quote) == first_two_words(item);
        is_an_item = is_an_item || quote == item;
      }
      // Only a quote that shares its first two words with an item, yet equals no item, is an
      // error. Quotes that begin otherwise are ordinary text and pass.
      EXPECT_TRUE(is_an_item || !names_an_item) << text.file << " quotes \"" << quote << "\"";
      open = running.find('"', close + 1);
    }
  }
}

// The build tool, run on small sources of our own.
class BuildTool : public ::testing::Test {
 protected:
  struct Result {
    int exit_code;
    std::string message;
    bool output_exists;
    std::string output;
  };

  Result Build(const std::string& source) {
    const auto dir = folder_.Path();
    // The temporary stream is closed at the end of this statement, so the source is written out
    // before the tool starts.
    std::ofstream(dir / "source.txt", std::ios::binary) << source;
    // Single quotes keep blanks in the paths from splitting the arguments. Error output goes to a
    // file so that the tests can read it.
    const std::string command = "'" + std::string(CLARIVON_BIN_DIR) + "/build_reference_texts' '" +
                                (dir / "source.txt").string() + "' '" + (dir / "out.dat").string() + "' 2> '" +
                                (dir / "message.txt").string() + "'";
    const int status = std::system(command.c_str());
    Result result;
    // This is the raw value from system, whose encoding depends on the platform, so the tests
    // compare it with zero only.
    result.exit_code = status;
    result.message = ReadBytes((dir / "message.txt").string());
    result.output_exists = std::filesystem::exists(dir / "out.dat");
    result.output = ReadBytes((dir / "out.dat").string());
    return result;
  }

  testing_support::TempFolder folder_;
};

TEST_F(BuildTool, PlacesSectionsAtTheirFirstRecordAndBlanksTheRest) {
  const Result result = Build(
      "## a comment\n"
      "@@ records 6\n"
      "@@ 2-4 FIRST\n"
      "\u2500\u2500 FIRST \u2550\u2550\n"
      "  indented \u2502 \u25A0 text\n"
      "\n"
      "\n"
      "## dropped\n"
      "@@ 6-6 SECOND\n"
      "SECOND\n");
  ASSERT_EQ(result.exit_code, 0) << result.message;
  ASSERT_EQ(result.output.size(), 6 * kRecordLength);
  const auto padded = [](std::string text) { return text + std::string(kRecordLength - text.size(), ' '); };
  EXPECT_TRUE(IsBlank(Record(result.output, 1)));
  // Each line-drawing character takes several bytes in the UTF-8 source but one CP437 byte here,
  // so the padding to 80 counts characters.
  EXPECT_EQ(Record(result.output, 2), padded("\xC4\xC4 FIRST \xCD\xCD"));
  EXPECT_EQ(Record(result.output, 3), padded("  indented \xB3 \xFE text"));
  // FIRST has its heading, one text line and two empty lines for only three records: empty lines
  // at the end of a section do not count against its range. Record 5 belongs to no section and is
  // filled with spaces.
  EXPECT_TRUE(IsBlank(Record(result.output, 4)));
  EXPECT_TRUE(IsBlank(Record(result.output, 5)));
  EXPECT_EQ(Record(result.output, 6), padded("SECOND"));
}

TEST_F(BuildTool, AcceptsALineOfExactlyEightyCharacters) {
  // H and 79 more characters fill the record without padding; one character more is refused in the
  // test below. A line that merely begins with the heading H is enough.
  const Result result = Build("@@ records 1\n@@ 1-1 H\nH" + std::string(79, 'x') + "\n");
  ASSERT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(result.output, "H" + std::string(79, 'x'));
}

TEST_F(BuildTool, RefusesFaultySourcesNamingTheFault) {
  struct Case {
    const char* what;
    std::string source;
    std::string message;
  };
  // In the first case three lines meet a range of two records; in the overlap case record 2 lies
  // in both ranges. Line numbers in the messages count from 1 and include the directive lines,
  // hence source.txt:4.
  const Case cases[] = {
      {"section longer than its range", "@@ records 4\n@@ 1-2 LONG ONE\nLONG ONE\na\nb\n@@ 4-4 X\nX\n",
       "section 'LONG ONE' (records 1-2) has 3 lines"},
      {"line of 81 characters", "@@ records 2\n@@ 1-2 WIDE\nWIDE\n" + std::string(81, 'w') + "\n",
       "line of 81 characters in section 'WIDE'"},
      {"typographic quote", "@@ records 2\n@@ 1-2 Q\nQ\nsay \u201Chello\u201D\n", "source.txt:4: character U+201C"},
      {"tab", "@@ records 2\n@@ 1-2 T\nT\n\tx\n", "source.txt:4: a tab"},
      {"ranges that overlap", "@@ records 4\n@@ 1-2 A\nA\n@@ 2-3 B\nB\n", "section 'B' (records 2-3) overlaps"},
      {"heading missing", "@@ records 2\n@@ 1-2 HEAD\nsomething else\n", "does not start with its heading"},
      {"range past the end", "@@ records 2\n@@ 2-3 END\nEND\n", "does not lie within records 1-2"},
      {"empty section", "@@ records 2\n@@ 1-2 NONE\n\n", "section 'NONE' (records 1-2) is empty"},
      {"no record count", "@@ 1-2 A\nA\n", "no '@@ records N' line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result result = Build(c.source);
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    // The cases share one folder, so a single run that wrote out.dat would also fail the cases
    // after it.
    EXPECT_FALSE(result.output_exists);
  }
}

}  // namespace
