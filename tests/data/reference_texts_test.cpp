// The shipped reference texts as the build leaves them, and the tool that
// builds them. The menus and browsers address the texts only by fixed record
// ranges, so a section that slipped by one record shows the wrong page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

constexpr std::size_t kRecordLength = 80;

struct Section {
  int first;
  int last;
  const char* heading;
};

// The ranges the main menu and the fix-credit menu show from help.dat.
constexpr Section kHelpSections[] = {
    {1, 12, "ABOUT YOUR CREDIT AND FIXING IT"},
    {14, 30, "HOW DO YOU SCORE"},
    {32, 43, "WHAT DO I DO NEXT * CHECKLIST"},
    {45, 54, "YOUR PERSONAL INFORMATION * EDIT/ENTER"},
    {56, 68, "CREDIT BUREAU ADDRESSES * EDIT/ENTER"},
    {70, 99, "GETTING A COPY OF YOUR CREDIT REPORT"},
    {101, 111, "FIXING YOUR CREDIT REPORT"},
    {113, 127, "APPLYING FOR A SECURED CREDIT CARD"},
    {129, 135, "THE FAIR CREDIT REPORTING ACT"},
    {137, 152, "CORRECT PERSONAL INFORMATION"},
    {154, 172, "CORRECT PRIOR EMPLOYMENT"},
    {174, 192, "CORRECT PRIOR ADDRESSES"},
    {194, 209, "REMOVE CREDIT ACCOUNTS"},
    {212, 230, "REMOVE INQUIRES/MISC INFORMATION"},
    {232, 256, "DISPUTE FORM"},
    {258, 280, "REMOVAL FOLLOW-UP LETTER"},
    {282, 302, "DISPUTE FOLLOW-UP LETTER"},
    {304, 315, "VIEW/PRINT CORRECT/REMOVE LETTER"},
};

// The ranges of the act browser's section list in law.dat.
constexpr Section kLawSections[] = {
    {1, 13, "SEC. 601. Short title."},
    {15, 47, "SEC. 602. Findings and purpose."},
    {48, 120, "SEC. 603. Definitions and rules of construction."},
    {121, 156, "SEC. 604. Permissible purposes of reports."},
    {158, 202, "SEC. 605. Obsolete information."},
    {203, 240, "SEC. 606. Disclosure of investigative consumer reports."},
    {241, 264, "SEC. 607. Compliance procedures."},
    {265, 274, "SEC. 608. Disclosures to governmental agencies."},
    {275, 310, "SEC. 609. Disclosures to consumers."},
    {311, 350, "SEC. 610. Conditions of disclosure to consumers."},
    {351, 399, "SEC. 611. Procedure in case of disputed accuracy."},
    {400, 424, "SEC. 612. Charges for certain disclosures."},
    {425, 449, "SEC. 613. Public record information for employment purposes."},
    {450, 462, "SEC. 614. Restrictions on investigative consumer reports."},
    {463, 496, "SEC. 615. Requirements on users of consumer reports."},
    {497, 515, "SEC. 616. Civil liability for willful noncompliance."},
    {516, 531, "SEC. 617. Civil liability for negligent noncompliance."},
    {532, 547, "SEC. 618. Jurisdiction of courts; limitation of actions."},
    {548, 556, "SEC. 619. Obtaining information under false pretenses."},
    {557, 566, "SEC. 620. Unauthorized disclosures by officers or employees."},
    {567, 664, "SEC. 621. Administrative enforcement."},
    {665, 675, "SEC. 622. Relation to State laws."},
    {676, 688, "EFFECTIVE DATE."},
};

// The ranges of the instruction browser's topic list in instruct.dat.
constexpr Section kInstructionSections[] = {
    {1, 18, "ABOUT COMMERICAL SOFTWARE AND THE COPYRIGHT LAWS!"},
    {20, 85, "INTRODUCTION"},
    {86, 115, "WHO IS THIS PROGRAM FOR * DO I NEED TO FIX MY CREDIT?"},
    {117, 155, "CREDIT REPORTING AGENCIES * WHO DO THEY WORK FOR?"},
    {157, 221, "KESTRON SOFTWARE'S CLARIVON * HOW TO USE THIS PROGRAM"},
    {223, 308, "ADVERSE INFORMATION REMOVAL GUIDELINES * WHAT CAN BE REMOVED?"},
    {309, 339, "ADDING INFORMATION GUIDELINES * ACCENTUATE THE POSITIVE"},
    {341, 397, "YOUR RIGHTS UNDER THE LAW"},
    {399, 419, "CREDIT REPORTING AGENCIES HAVE RIGHTS TOO"},
    {421, 475, "GIVING YOURSELF THE EDGE * THE PROPER APPROACH"},
    {478, 760, "HOW TO REPAIR YOUR CREDIT REPORT * HERE IT IS STEP BY STEP"},
    {761, 814, "READING A CREDIT REPORT * WHAT'S GOOD, WHAT'S BAD?"},
    {816, 887, "BEWARE OF PITFALLS * AVOIDING TRAPS"},
    {889, 905, "HANDLING DISPUTES WITH THE CREDIT REPORTING AGENCY"},
    {907, 967, "HANDLING DISPUTES WITH INDIVIDUALS"},
    {969, 983, "DISCLAIMER"},
};

// F1 in the instruction browser shows records 1 to 978 only.
constexpr int kInstructionsViewAllLast = 978;

struct ReferenceText {
  const char* file;
  int records;
  std::span<const Section> sections;
};

const ReferenceText kReferenceTexts[] = {
    {"help.dat", 315, kHelpSections},
    {"law.dat", 688, kLawSections},
    {"instruct.dat", 983, kInstructionSections},
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadBuilt(const ReferenceText& text) { return ReadBytes(std::string(CLARIVON_DATA_DIR) + "/" + text.file); }

std::string Record(const std::string& bytes, int number) {
  return bytes.substr((static_cast<std::size_t>(number) - 1) * kRecordLength, kRecordLength);
}

bool IsBlank(const std::string& record) { return record == std::string(kRecordLength, ' '); }

// The line-drawing characters the texts use (CP437), and the small square.
bool IsBoxCharacter(unsigned char c) {
  switch (c) {
    case 179: case 180: case 191: case 192: case 195: case 196: case 217: case 218:
    case 182: case 186: case 187: case 188: case 199: case 200: case 201: case 205:
    case 254:
      return true;
    default:
      return false;
  }
}

// What a record says once the blanks and the rules drawn around it are
// taken away: a heading stands alone on its record, framed or not.
std::string HeadingText(const std::string& record) {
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

class ShippedReferenceText : public ::testing::TestWithParam<ReferenceText> {
 protected:
  void SetUp() override {
    bytes_ = ReadBuilt(GetParam());
    ASSERT_EQ(bytes_.size(), GetParam().records * kRecordLength) << GetParam().file;
  }
  std::string bytes_;
};

TEST_P(ShippedReferenceText, EveryRangeStartsWithItsHeadingAndHoldsOnlyItsSection) {
  const ReferenceText& text = GetParam();
  for (const Section& section : text.sections) {
    SCOPED_TRACE(section.heading);
    EXPECT_EQ(HeadingText(Record(bytes_, section.first)), section.heading);
    int text_lines = 0;
    for (int record = section.first + 1; record <= section.last; ++record) {
      const std::string line = Record(bytes_, record);
      if (!IsBlank(line)) ++text_lines;
      for (const Section& other : text.sections) {
        EXPECT_NE(HeadingText(line), other.heading) << "record " << record;
      }
    }
    EXPECT_GE(text_lines, 1) << "the section is empty";
  }
}

TEST_P(ShippedReferenceText, RecordsOutsideEveryRangeAreBlank) {
  const ReferenceText& text = GetParam();
  std::vector<bool> used(text.records + 1, false);
  for (const Section& section : text.sections) {
    for (int record = section.first; record <= section.last; ++record) used[record] = true;
  }
  for (int record = 1; record <= text.records; ++record) {
    if (!used[record]) {
      EXPECT_TRUE(IsBlank(Record(bytes_, record))) << text.file << " record " << record;
    }
  }
}

TEST_P(ShippedReferenceText, HoldsOnlyPrintablePcText) {
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes_[i]);
    EXPECT_TRUE((c >= 32 && c <= 126) || IsBoxCharacter(c))
        << GetParam().file << " record " << i / kRecordLength + 1 << " column " << i % kRecordLength + 1
        << " holds byte " << static_cast<int>(c);
  }
}

INSTANTIATE_TEST_SUITE_P(Built, ShippedReferenceText, ::testing::ValuesIn(kReferenceTexts),
                         [](const ::testing::TestParamInfo<ReferenceText>& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

TEST(ShippedInstructions, ViewingAllShowsTheWholeDisclaimer) {
  const std::string bytes = ReadBuilt(kReferenceTexts[2]);
  ASSERT_EQ(bytes.size(), 983 * kRecordLength);
  for (int record = kInstructionsViewAllLast + 1; record <= 983; ++record) {
    EXPECT_TRUE(IsBlank(Record(bytes, record))) << "record " << record << " lies beyond what F1 shows";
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
    std::ofstream(dir / "source.txt", std::ios::binary) << source;
    const std::string command = "'" + std::string(CLARIVON_BIN_DIR) + "/build_reference_texts' '" +
                                (dir / "source.txt").string() + "' '" + (dir / "out.dat").string() + "' 2> '" +
                                (dir / "message.txt").string() + "'";
    const int status = std::system(command.c_str());
    Result result;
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
  EXPECT_EQ(Record(result.output, 2), padded("\xC4\xC4 FIRST \xCD\xCD"));
  EXPECT_EQ(Record(result.output, 3), padded("  indented \xB3 \xFE text"));
  EXPECT_TRUE(IsBlank(Record(result.output, 4)));
  EXPECT_TRUE(IsBlank(Record(result.output, 5)));
  EXPECT_EQ(Record(result.output, 6), padded("SECOND"));
}

TEST_F(BuildTool, AcceptsALineOfExactlyEightyCharacters) {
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
    EXPECT_FALSE(result.output_exists);
  }
}

}  // namespace
