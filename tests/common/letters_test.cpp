/*
 * Checks the texts that letters are put together from, starting with the lines built from a
 * personal or agency record. Those lines go into a LetterHeadData, which WriteLetterHead lays out
 * as the chosen style asks. TabLine, CentredLine and LetterLine place pieces by column, counted
 * from 1. The last test covers the step from a finished letter to the 80-byte records of
 * DISPLAY.TMP.
 */
#include "common/letters.h"

#include <gtest/gtest.h>

#include "common/display_viewer.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Blanks;
using testing_support::kJohnPublic;
using testing_support::kMarySmith;
using testing_support::Machine;
using testing_support::MakeAgency;
using testing_support::MakePerson;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace keys = platform::keys;

TEST(BuildSenderLines, SenderAndCorrectedTexts) {
  // One person gives two sets of texts: the sender's lines, and the corrected ones that have their
  // own spacing and punctuation.
  struct Case {
    testing_support::Person person;
    std::string name, city_line, corrected_name, corrected_city_line;
  };
  // The sender's name has a comma before the suffix, the corrected name just a blank. The ZIP
  // differs too: the sender's line drops trailing blanks, so "973" ends it, while the corrected
  // line keeps the field's five characters and ends in "973" and two blanks.
  const Case cases[] = {
      {{"JOHN", "Q", "PUBLIC", "JR", {"12 MAIN ST", "SPRINGFIELD", "IL", "62701"}, {}},
       "JOHN Q. PUBLIC, JR",
       "SPRINGFIELD, IL 62701",
       "JOHN Q. PUBLIC JR",
       "SPRINGFIELD, IL 62701"},
      // No initial, no suffix: one trailing blank in the sender's name.
      {{"MARY", "", "SMITH", "", {"4 OAK AVE", "SALEM", "OR", "973"}, {}},
       "MARY SMITH ",
       "SALEM, OR 973",
       "MARY SMITH",
       "SALEM, OR 973  "},
      // Leading blanks stay in the sender texts and go in the corrected ones.
      {{" ANN", "", "  LEE", " SR", {"  1 ST", " TROY", "NY", "12180"}, {}},
       " ANN   LEE,  SR",
       " TROY, NY 12180",
       "ANN LEE SR",
       "TROY, NY 12180"},
  };
  for (const Case& c : cases) {
    const common::SenderTexts texts = common::BuildSenderLines(MakePerson(c.person));
    EXPECT_EQ(texts.name, c.name);
    EXPECT_EQ(texts.city_line, c.city_line);
    EXPECT_EQ(texts.corrected.name, c.corrected_name);
    EXPECT_EQ(texts.corrected.city_line, c.corrected_city_line);
  }
  // Adds a former address and a street with leading blanks. The sender's street keeps those blanks
  // and the corrected street loses them. The short former ZIP "625" is again filled to five
  // characters in the corrected line only.
  const common::SenderTexts texts = common::BuildSenderLines(MakePerson(
      {"JOHN", "Q", "PUBLIC", "JR", {"  12 MAIN ST", "X", "IL", "1"}, {"9 ELM RD", "DECATUR", "IL", "625"}}));
  EXPECT_EQ(texts.street, "  12 MAIN ST");
  EXPECT_EQ(texts.corrected.street, "12 MAIN ST");
  EXPECT_EQ(texts.former_street, "9 ELM RD");
  EXPECT_EQ(texts.former_city_line, "DECATUR, IL 625");
  EXPECT_EQ(texts.corrected.former_city_line, "DECATUR, IL 625  ");
  // The number and the birth date are not given above; they come from the fixtures.
  EXPECT_EQ(texts.ssn_line, "Social Security #: 123-45-6789");
  EXPECT_EQ(texts.birth_date_line, "Date Of Birth: 07/04/61");
  EXPECT_EQ(texts.corrected.ssn, "123-45-6789");
  EXPECT_EQ(texts.corrected.birth_date, "07/04/61");
}

TEST(BuildSenderLines, NeverSavedRecordGivesNulBytesJoinedBySeparators) {
  const common::SenderTexts texts = common::BuildSenderLines(common::PersonalRecord());
  // Built by count, since the literal "\0" would turn into an empty string.
  const std::string nul(1, '\0');
  // NUL is not a blank, so trimming leaves the fields at full width and the initial and suffix
  // count as present. The name is 15 + 1 + 1 + 2 + 20 + 2 + 4 = 45 characters long, separators
  // included.
  EXPECT_EQ(texts.name, std::string(15, '\0') + " " + nul + ". " + std::string(20, '\0') + ", " + std::string(4, '\0'));
  EXPECT_EQ(texts.city_line, std::string(30, '\0') + ", " + std::string(2, '\0') + " " + std::string(5, '\0'));
  EXPECT_EQ(texts.ssn_line,
            "Social Security #: " + std::string(3, '\0') + "-" + std::string(2, '\0') + "-" + std::string(4, '\0'));
  // The corrections leave out an initial and a suffix that were never typed.
  EXPECT_EQ(texts.corrected.name, std::string(15, '\0') + " " + std::string(20, '\0'));
}

TEST(LetterLine, TabAndCentredPieces) {
  EXPECT_EQ(common::TabLine(5, "Sirs:"), "    Sirs:");
  // An empty piece still moves the line to its column, which leaves four trailing blanks.
  EXPECT_EQ(common::TabLine(5, ""), "    ");
  // The label is 18 characters long and fills columns 20 to 37, so one blank at column 38 brings
  // the next piece to 39.
  EXPECT_EQ(std::string(common::LetterLine().Tab(20, "Social Security #:").Tab(39, "1")),
            Blanks(19) + "Social Security #:" + " 1");
  // A piece that reaches the column already is followed at once.
  EXPECT_EQ(std::string(common::LetterLine().Add("abcdef").Tab(3, "x")), "abcdefx");
  // 11 characters: 40 - 5.5 = 34.5, the half goes to the even 34.
  EXPECT_EQ(common::CentredLine("MARY SMITH "), Blanks(33) + "MARY SMITH ");
  EXPECT_EQ(common::CentredLine(std::string(14, 'x')), Blanks(32) + std::string(14, 'x'));
  // 40 - 8.5 = 31.5 goes up to the even 32, which means 31 blanks. The 23 characters below give
  // 28.5, which goes down to 28. Together they tell rounding to even from always rounding one way.
  EXPECT_EQ(common::CentredLine(std::string(17, 'x')), Blanks(31) + std::string(17, 'x'));
  EXPECT_EQ(common::CentredLine(std::string(23, 'x')), Blanks(27) + std::string(23, 'x'));
}

TEST(WriteLetterHead, EveryLetterHead) {
  common::LetterHeadData data;
  data.sender = common::BuildSenderLines(MakePerson(kJohnPublic.person));
  data.recipient =
      common::BuildRecipientLines(MakeAgency({"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX", "75013", "0036"}));
  data.date = "01-02-2027";
  data.hidden_line = "ACME STORES";
  data.first_request_date = "12-01-2026";

  const std::vector<std::string> sender = {kJohnPublic.name_line, kJohnPublic.street_line, kJohnPublic.city_line};
  const std::vector<std::string> identification = {"", "    Social Security #: 123-45-6789",
                                                   "    Date Of Birth: 07/04/61", ""};
  // The five lines from the agency's name to the date are alike in the cases below except for the
  // attention line.
  const auto agency_block = [](const char* attention) {
    return std::vector<std::string>{"    FIRST NATIONAL BUREAU", std::string("    ") + attention, "    PO BOX 2002",
                                    "    ALLEN, TX 75013-0036", "    01-02-2027"};
  };
  const std::vector<std::string> salutation = {"", "    Sirs:", ""};
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const std::vector<std::string> four_empty(4, "");

  struct Case {
    const char* letter;
    // A reference, so the style must outlive the table; the head constants of common do.
    const common::LetterHeadStyle& style;
    bool second_request;
    std::vector<std::string> expected;
  };
  // Some cases ask for a second request although their style has no such line: the correction
  // letter gets neither that line nor the hidden one. In the request letters it adds an empty line
  // and the notice between date and salutation. The dispute letter starts with three empty lines
  // where the others have four.
  const std::vector<Case> cases = {
      {"CopyRequest", common::kCopyRequestHead, false,
       join({{"ACME STORES"}, four_empty, sender, {"", ""}, agency_block("Attn: Consumer Affairs"), salutation})},
      {"CopyRequest", common::kCopyRequestHead, true,
       join({{"ACME STORES"},
             four_empty,
             sender,
             {"", ""},
             agency_block("Attn: Consumer Affairs"),
             {"", "    THIS IS MY SECOND REQUEST!!! THE FIRST WAS MAILED ON 12-01-2026"},
             salutation})},
      {"SecuredCardRequest", common::kSecuredCardRequestHead, true,
       join({{"ACME STORES"},
             four_empty,
             sender,
             {"", ""},
             agency_block("Attn: Credit Card Department"),
             {"", "    THIS IS MY SECOND REQUEST!!! THE FIRST WAS MAILED ON 12-01-2026"},
             salutation})},
      {"CorrectionLetter", common::kCorrectionLetterHead, true,
       join({four_empty, sender, identification, agency_block("Attn: Consumer Affairs"), salutation})},
      {"RemovalFollowUp", common::kRemovalFollowUpHead, false,
       join({four_empty, sender, identification, agency_block("Attn: Consumer Affairs"), salutation})},
      {"DisputeLetter", common::kDisputeLetterHead, false,
       join({{"", "", ""}, sender, identification, agency_block("Attn: Consumer Affairs"), salutation})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    // A fresh copy, so that one case's second_request does not reach the next.
    common::LetterHeadData head = data;
    head.second_request = c.second_request;
    // The line already there must survive, which shows that the head is appended to the letter.
    std::vector<std::string> lines{"before"};
    common::WriteLetterHead(lines, c.style, head);
    EXPECT_EQ(lines, join({{"before"}, c.expected}));
  }
  // The request letters carry their date on line 15.
  std::vector<std::string> request;
  common::WriteLetterHead(request, common::kCopyRequestHead, data);
  ASSERT_EQ(request.size(), 18u);
  EXPECT_EQ(request[14], "    01-02-2027");
}

TEST(WriteLetterHead, CreditorLetterNamesContactAccountAndAgency) {
  common::LetterHeadData data;
  data.sender = common::BuildSenderLines(MakePerson(kMarySmith.person));
  // Company, street, contact and account are passed at full field width, and the head writes them
  // with their trailing blanks. The city is trimmed by MakeRecipientCityLine.
  const std::string company = Pad("BIG STORE", 40);
  const std::string street = Pad("1 STATE ST", 40);
  data.recipient = {company, street, common::MakeRecipientCityLine(Pad("CHICAGO", 20), "IL", "60601", "1234")};
  data.creditor_contact = Pad("PAT JONES", 20);
  data.creditor_account = Pad("4000-1234", 20);
  data.re_agency =
      common::BuildRecipientLines(MakeAgency({"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX", "75013", "0036"}));
  data.date = "01-02-2027";
  // This and the second request are set on purpose: the creditor style writes neither, and the
  // comparison of the whole head would show either one.
  data.hidden_line = "never written";
  data.second_request = true;

  std::vector<std::string> lines;
  common::WriteLetterHead(lines, common::kCreditorFollowUpHead, data);
  // The colon after the greeting follows the 20-character field, so 11 blanks stand between "PAT
  // JONES" and it. The agency's later lines are indented by eight to fall under its name after
  // "RE: ".
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      "",
      kMarySmith.name_line,
      kMarySmith.street_line,
      kMarySmith.city_line,
      "",
      "    Account #: " + Pad("4000-1234", 20),
      "",
      "    " + company,
      "    Attn: " + Pad("PAT JONES", 20),
      "    " + street,
      "    CHICAGO, IL 60601-1234",
      "    01-02-2027",
      "",
      "    RE: FIRST NATIONAL BUREAU",
      "        PO BOX 2002",
      "        ALLEN, TX 75013-0036",
      "",
      "    Dear " + Pad("PAT JONES", 20) + ":",
      "",
  };
  EXPECT_EQ(lines, expected);
}

TEST(CopyTextToDisplayFile, OneRecordPerLineOptionallyWithoutTheFirst) {
  Machine m;
  // Covers a hidden line, an empty one, one that is too long, one of exactly 80 and a short one.
  m.WriteFile("LETTER.DAT", "hidden\r\n\r\n" + std::string(95, 'a') + "\r\n" + std::string(80, 'b') + "\r\nend\r\n");
  // Seven old records are more than the four to come, so a file that was not emptied first would
  // show its old tail.
  m.WriteFile("DISPLAY.TMP", std::string(80 * 7, 'z'));  // left over
  common::CopyTextToDisplayFile(m.pc, "letter.dat", true);
  // The 95 characters are cut at 80 and do not run on into another record. The lowercase name
  // found the same file.
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), Blanks(80) + std::string(80, 'a') + std::string(80, 'b') + Pad("end", 80));

  common::CopyTextToDisplayFile(m.pc, "LETTER.DAT", false);
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP").size(), 5u * 80);
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP").substr(0, 80), Pad("hidden", 80));

  m.WriteFile("ONE.DAT", "only\r\n");
  // Skipping the sole line leaves no records, but the file must still be made, here with no bytes
  // in it.
  common::CopyTextToDisplayFile(m.pc, "ONE.DAT", true);
  EXPECT_TRUE(m.FileExists("DISPLAY.TMP"));
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), "");
}
