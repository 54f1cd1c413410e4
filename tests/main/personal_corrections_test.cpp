/*
 * Takes clarmain::CorrectPersonalInfo through its stages: choosing an agency, a notice box, the
 * personal data form and five yes/no questions. Each question answered N adds a block of lines to
 * a .cor file for the chosen agency, here FIRST2P.cor for the second one. The tests compare that
 * file byte by byte, and check when it is replaced, emptied or left alone. Correct plays the keys
 * of the first three stages, so its argument holds only the keys for the questions.
 */
#include <gtest/gtest.h>

#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/sections.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Blanks;
using testing_support::Machine;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

const std::string kValue = Blanks(19);  // a value stands at column 20

class PersonalCorrectionsTest : public ::testing::Test {
 protected:
  // Two agencies, so that choosing the second shows that the file belongs to the chosen one and
  // not simply to the first in the list.
  void SetUp() override {
    m.WriteFile("AGENCY.DAT", testing_support::AgencyFileBytes(
                                  {testing_support::MakeAgency({"ALPHA CREDIT", "1 ROAD", "ALLEN", "TX", "75013"}),
                                   testing_support::MakeAgency({"FIRST NATIONAL BUREAU", "2 WAY", "AUSTIN", "TX"})}));
    // The former address has a ZIP code of three digits, which makes the padding of that field
    // visible in the expected text.
    common::WritePersonalRecord(m.pc, testing_support::MakePerson({"JOHN",
                                                                   "Q",
                                                                   "PUBLIC",
                                                                   "JR",
                                                                   {"12 MAIN ST", "SPRINGFIELD", "IL", "62701"},
                                                                   {"9 ELM RD", "DECATUR", "IL", "625"}}));
  }

  // The second agency, past the box, the form saved with F1, then the keys.
  bool Correct(const std::vector<Key>& answers) {
    // Down and Enter choose the second agency, x dismisses the box, and F1 saves the form
    // unchanged, so the stored record stays the same from call to call.
    for (Key key : {keys::kDown, keys::kEnter, Key::Char('x'), keys::kF1}) m.backend.Press(key);
    for (Key key : answers) m.backend.Press(key);
    return m.Run([&] {
      common::DrawScreenHeader(m.pc, common::Variant::kMain);
      clarmain::CorrectPersonalInfo(m.pc);
    });
  }

  // Puts a Down after every letter, as an answer is followed by a move to the next question. "NN"
  // with F1 becomes N, Down, N, Down, F1.
  static std::vector<Key> Answers(const std::string& letters, Key last) {
    std::vector<Key> keys_;
    for (char c : letters) {
      keys_.push_back(Key::Char(static_cast<std::uint8_t>(c)));
      keys_.push_back(keys::kDown);
    }
    keys_.push_back(last);
    return keys_;
  }

  std::string Fragment() { return m.ReadFile("FIRST2P.cor"); }

  Machine m;
};

// Ends each line with CR LF, the last one included; an empty list gives an empty string, which
// stands for an existing file with no content.
std::string Bytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Each block begins with an empty line. The initial gets a full stop and the suffix follows the
// last name; the blank after the colon belongs to the line.
const std::vector<std::string> kNameBlock = {
    "", "    My NAME is Incorrect. My correct name is: ", kValue + "JOHN Q. PUBLIC JR"};
const std::vector<std::string> kAddressBlock = {
    "", "    My CURRENT ADDRESS is Incorrect. My correct current address is:", kValue + "12 MAIN ST",
    kValue + "SPRINGFIELD, IL 62701"};
// Unlike the other blocks, this one has its value on the same line as the sentence.
const std::vector<std::string> kBirthBlock = {
    "", "    My DATE OF BIRTH is Incorrect. My correct date of birth is: 07/04/61"};
const std::vector<std::string> kSsnBlock = {
    "", "    My SOCIAL SECURITY NUMBER is Incorrect. My correct S/S # is:", kValue + "123-45-6789"};
// The ZIP code keeps the blanks of its 5-character field.
const std::vector<std::string> kFormerBlock = {"", "    My FORMER ADDRESS is Incorrect. My correct former address is:",
                                               kValue + "9 ELM RD", kValue + "DECATUR, IL 625  "};

// Keeps the order of the arguments, which has to be the order of the questions.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> blocks) {
  std::vector<std::string> lines;
  for (const auto& block : blocks) lines.insert(lines.end(), block.begin(), block.end());
  return lines;
}

}  // namespace

TEST_F(PersonalCorrectionsTest, EveryItemAnsweredNoIsOneBlock) {
  struct Case {
    std::string answers;
    Key finish;
    std::vector<std::string> fragment;
  };
  const Case cases[] = {
      {"NNNNN", keys::kF1, Join({kNameBlock, kAddressBlock, kBirthBlock, kSsnBlock, kFormerBlock})},
      {"ynyny", keys::kPgDn, Join({kAddressBlock, kSsnBlock})},
      {"??N", keys::kF1, kBirthBlock},
      {"??y?n", keys::kF1, kFormerBlock},
      {"YYYYY", keys::kF1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    // Old content is put in before each case, so a result that was appended instead of replaced
    // would be noticed.
    m.WriteFile("FIRST2P.cor", "earlier\r\n");
    ASSERT_TRUE(Correct(Answers(c.answers, c.finish)));
    EXPECT_EQ(Fragment(), Bytes(c.fragment));
    // All keys must have been used: a screen that closed too early would leave some in the queue.
    EXPECT_EQ(m.backend.KeysLeft(), 0u);
  }
  // The agency that was not chosen must not get a file.
  EXPECT_FALSE(m.FileExists("ALPHA1P.cor"));
}

TEST_F(PersonalCorrectionsTest, NothingAnsweredEmptiesThePiece) {
  m.WriteFile("FIRST2P.cor", "earlier\r\n");
  // PgUp on the first question neither answers it nor leaves the screen; F1 then finishes with all
  // five still open.
  ASSERT_TRUE(Correct({keys::kPgUp, keys::kF1}));
  // Checked separately, since the file is expected to exist with no content and not to be deleted.
  EXPECT_TRUE(m.FileExists("FIRST2P.cor"));
  EXPECT_EQ(Fragment(), "");
}

TEST_F(PersonalCorrectionsTest, F10LeavesAnEarlierPieceAsItWas) {
  m.WriteFile("FIRST2P.cor", "earlier\r\n");
  // F10 drops the answers, even three times no, before anything is written.
  ASSERT_TRUE(Correct(Answers("NNN", keys::kF10)));
  EXPECT_EQ(Fragment(), "earlier\r\n");
  // Second half: with no earlier file, F10 must not create one either.
  m.disk.Delete("FIRST2P.cor");
  ASSERT_TRUE(Correct(Answers("N", keys::kF10)));
  EXPECT_FALSE(m.FileExists("FIRST2P.cor"));
}

TEST_F(PersonalCorrectionsTest, ThePieceReportsTheDataAsSavedInTheForm) {
  // A new first name typed into the form, and a name without initial.
  for (Key key : {keys::kDown, keys::kEnter, Key::Char(' ')}) m.backend.Press(key);
  // Enter ends the first name and moves to the initial. The blank fills that one-character field,
  // so no Enter is needed after it; F1 saves, n answers the first question and the last F1
  // finishes.
  for (Key key : {Key::Char('a'), Key::Char('n'), Key::Char('n'), keys::kEnter, Key::Char(' '), keys::kF1,
                  Key::Char('n'), keys::kF1})
    m.backend.Press(key);
  ASSERT_TRUE(m.Run([&] {
    common::DrawScreenHeader(m.pc, common::Variant::kMain);
    clarmain::CorrectPersonalInfo(m.pc);
  }));
  // With a blank initial the full stop and its blank disappear too, leaving a single blank between
  // the names.
  EXPECT_EQ(Fragment(), Bytes({"", "    My NAME is Incorrect. My correct name is: ", kValue + "ANN PUBLIC JR"}));
  // The record holds the capitals, padded to the 15 characters of the field.
  EXPECT_EQ(common::ReadPersonalRecord(m.pc).Get(common::kFirstName), "ANN            ");
}

TEST_F(PersonalCorrectionsTest, TheChooserIgnoresDelAndMLeaves) {
  // Taken before the run, to show that Del on either entry removes nothing from the file.
  const std::string agencies = m.ReadFile("AGENCY.DAT");
  for (Key key : {keys::kDel, keys::kDown, keys::kDel, Key::Char('m')}) m.backend.Press(key);
  ASSERT_TRUE(m.Run([&] {
    common::DrawScreenHeader(m.pc, common::Variant::kMain);
    clarmain::CorrectPersonalInfo(m.pc);
  }));
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), agencies);
  // The legend offers Del all the same, because the text is that of the general chooser.
  EXPECT_EQ(m.Text(11, 8, 63), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * Previous <M>enu");
  EXPECT_FALSE(m.FileExists("FIRST2P.cor"));
  EXPECT_FALSE(m.FileExists("ALPHA1P.cor"));
}

TEST_F(PersonalCorrectionsTest, TheBoxBeforeTheForm) {
  // One key fewer than Correct uses, so the run stops with the box on the screen.
  for (Key key : {keys::kDown, keys::kEnter}) m.backend.Press(key);
  EXPECT_FALSE(m.Run([&] {
    common::DrawScreenHeader(m.pc, common::Variant::kMain);
    clarmain::CorrectPersonalInfo(m.pc);
  }));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 11, 1, Blanks(80), 7, 1));
  EXPECT_TRUE(ShowsAt(s, 12, 1, Blanks(80), 0, 7));
  // The prompt is set into the top rule: corner on column 9, 16 rule characters on 10-25, then
  // text in three pieces from 26, 34 and 41 because the middle one has another colour.
  EXPECT_TRUE(ShowsAt(s, 15, 8, " \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 15, 26, " Press <", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 15, 34, "ANY KEY", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 15, 41, "> to Continue", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 16, 11, "I will now display your personal information one more time", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 17, 12, "check it CAREFULLY and make sure everything is accurate!", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 18, 14, "If you need to make any changes, do so at this time", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 19, 8, " \xC8", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 19, 70, "\xBC ", 7, 1));
}

TEST_F(PersonalCorrectionsTest, TheQuestionScreen) {
  // A single Down makes the second question the current one, so both the current and the ordinary
  // colours can be seen in one picture.
  EXPECT_FALSE(Correct({keys::kDown}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 1, 12, "KESTRON SOFTWARE'S CLARIVON * CREDIT REPORT CORRECTIONS", 7, 1));
  // The legend's separators are single block characters, the first on column 23, right after
  // "<PGUP> ".
  EXPECT_EQ(m.Text(2, 16, 48), "<PGUP> \xFE <PGDN> \xFE <ARROWS> \xFE <F10> Previous Menu");
  EXPECT_TRUE(ShowsAt(s, 2, 16, "<", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 17, "PGUP", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 23, "\xFE", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 8, " \xC9", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 5, 12, "On your CREDIT REPORT...                     ", 14, 1));
  // The text is 54 characters wide from column 12, so the answer always stands on column 66;
  // shorter questions are filled with blanks on the left.
  EXPECT_TRUE(ShowsAt(s, 7, 12, "   Is your NAME correct <Spelling, Suffix, Initial>?  ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 7, 66, "?", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 9, 12, "                    Is your CURRENT ADDRESS correct?  ", 15, 1));
  // An unanswered question shows "?", here in the colours of the current field.
  EXPECT_TRUE(ShowsAt(s, 9, 66, "?", 14, 4));
  EXPECT_TRUE(ShowsAt(s, 15, 12, "                     Is your FORMER ADDRESS correct?  ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 20, 16, "With a copy of your Credit Report in hand, answer", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 21, 26, "*ALL*", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 21, 31, " of the above questions.", 0, 3));
  // The row is a strip from column 14 to 67 printed in pieces: 14 blanks up to 27, the text from
  // 28, F1 on 49-50, ">" on 51 and 16 blanks to its end.
  EXPECT_TRUE(ShowsAt(s, 22, 14, Blanks(14), 0, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 28, "When complete Press <", 8, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 49, "F1", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 51, ">", 8, 3));
  EXPECT_TRUE(ShowsAt(s, 22, 52, Blanks(16), 0, 3));
  EXPECT_TRUE(ShowsAt(s, 25, 1, Blanks(80), 0, 7));
}
