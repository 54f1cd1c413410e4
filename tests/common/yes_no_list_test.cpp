/*
 * Feeds scripted keys to AskYesNoQuestions and checks the answers, the key that ended the list and
 * the painted rows. Ask queues the whole script, runs the call and hands back what it left behind,
 * even when the keys run out first, so a test can look at a list in mid-use. Answers match
 * questions by index and are changed in place; a question mark means unanswered.
 */
#include "common/yes_no_list.h"

#include <gtest/gtest.h>

#include <array>

#include "support/test_support.h"

using common::AnswerKind;
using common::YesNoQuestion;
using platform::Key;
using testing_support::Machine;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// 54 characters from column 12 end at 65, which puts the answer at 66. This has to stand above the
// two question tables, since objects in one file are initialised in the order they are defined.
const std::string kText(54, 'q');

// Three plain yes/no rows, as the personal-data corrections ask them.
const std::array<YesNoQuestion, 3> kPlain{{{7, kText}, {9, kText}, {11, kText}}};
// A finishing key returns with left false, a leaving key with left true. A key in neither list,
// such as M on this page, is ignored on a yes/no row.
constexpr std::array<Key, 2> kFinishing{keys::kF1, keys::kPgDn};
constexpr std::array<Key, 1> kLeaving{keys::kF10};

// A page as the score questionnaire has them: a group of three, a plain
// row, two number rows; M leaves, PgUp and F1 finish.
const std::array<YesNoQuestion, 6> kPage{{{6, kText, AnswerKind::kYesNo, 1},
                                          {8, kText, AnswerKind::kYesNo, 1},
                                          {10, kText, AnswerKind::kYesNo, 1},
                                          {13, kText},
                                          {15, kText, AnswerKind::kNumber},
                                          {17, kText, AnswerKind::kNumber}}};
constexpr std::array<Key, 2> kPageFinishing{keys::kPgUp, keys::kF1};
constexpr std::array<Key, 1> kPageLeaving{Key::Char('M')};

// returned is false when the script ran out while the call was still waiting for a key. outcome is
// then still its default value, but answers holds what was entered so far, because the call works
// on it by reference.
struct Asked {
  bool returned;
  common::YesNoOutcome outcome;
  std::vector<std::string> answers;
};

template <std::size_t N, std::size_t F, std::size_t L>
Asked Ask(Machine& m, const std::array<YesNoQuestion, N>& questions, const std::array<Key, F>& finishing,
          const std::array<Key, L>& leaving, const std::vector<Key>& script, std::vector<std::string> answers) {
  for (Key key : script) m.backend.Press(key);
  Asked asked{false, {}, std::move(answers)};
  asked.returned = m.Run([&] {
    asked.outcome = common::AskYesNoQuestions(m.pc, questions, asked.answers, {finishing, leaving});
  });
  return asked;
}

Asked AskPlain(Machine& m, const std::vector<Key>& script) {
  return Ask(m, kPlain, kFinishing, kLeaving, script, {"?", "?", "?"});
}

// A number row starts as two question marks, one for each digit it can take, and a yes/no row as
// one.
Asked AskPage(Machine& m, const std::vector<Key>& script) {
  return Ask(m, kPage, kPageFinishing, kPageLeaving, script, {"?", "?", "?", "?", "??", "??"});
}

}  // namespace

TEST(AskYesNoQuestions, DrawsEveryQuestionAndHighlightsTheFirst) {
  Machine m;
  const Asked asked = AskPlain(m, {});
  EXPECT_FALSE(asked.returned);
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 7, 12, kText, 15, 1));
  EXPECT_TRUE(ShowsAt(s, 7, 66, "?", 14, 4));
  for (int row : {9, 11}) {
    EXPECT_TRUE(ShowsAt(s, row, 12, kText, 7, 1));
    EXPECT_TRUE(ShowsAt(s, row, 66, "?", 0, 11));
    EXPECT_TRUE(ShowsAt(s, row, 67, " ", 7, 1));
  }
  EXPECT_EQ(s.CursorRow(), 7);
  EXPECT_EQ(s.CursorColumn(), 66);
  EXPECT_TRUE(s.CursorVisible());
}

TEST(AskYesNoQuestions, KeysAnswerMoveFinishAndLeave) {
  struct Case {
    const char* what;
    std::vector<Key> script;
    std::vector<std::string> answers;
    bool left;
    Key key;
  };
  // Enter three times goes from row 7 to 9, 11 and back to 7, so the N lands in the first answer.
  // In the last case M is not a key of this page, and only F10 ends the list.
  const Case cases[] = {
      {"the last letter counts", {Key::Char('n'), Key::Char('y'), keys::kF1}, {"Y", "?", "?"}, false, keys::kF1},
      {"down and enter move on",
       {keys::kDown, Key::Char('N'), keys::kEnter, Key::Char('n'), keys::kPgDn},
       {"?", "N", "N"},
       false,
       keys::kPgDn},
      {"enter on the last row wraps to the first",
       {keys::kEnter, keys::kEnter, keys::kEnter, Key::Char('N'), keys::kF1},
       {"N", "?", "?"},
       false,
       keys::kF1},
      {"up on the first row wraps to the last",
       {keys::kUp, Key::Char('y'), keys::kF1},
       {"?", "?", "Y"},
       false,
       keys::kF1},
      {"other keys do nothing",
       {Key::Char('x'), Key::Char('1'), keys::kPgUp, keys::kDel, keys::kEscape, Key::Char('M'), keys::kF10},
       {"?", "?", "?"},
       true,
       keys::kF10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    const Asked asked = AskPlain(m, c.script);
    ASSERT_TRUE(asked.returned);
    EXPECT_EQ(asked.answers, c.answers);
    EXPECT_EQ(asked.outcome.left, c.left);
    EXPECT_EQ(asked.outcome.key, c.key);
    // Nothing may be left over: the last key of each script is the one that ends the list.
    EXPECT_EQ(m.backend.KeysLeft(), 0u);
    EXPECT_TRUE(m.backend.Tones().empty());
    EXPECT_FALSE(m.pc.screen.CursorVisible());
  }
}

TEST(AskYesNoQuestions, AMoveRepaintsTheRowLeftAndTheRowEntered) {
  Machine m;
  AskPlain(m, {Key::Char('N'), keys::kDown});
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 7, 12, kText, 7, 1));
  EXPECT_TRUE(ShowsAt(s, 7, 66, "N", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 9, 12, kText, 15, 1));
  EXPECT_TRUE(ShowsAt(s, 9, 66, "?", 14, 4));
  EXPECT_EQ(s.CursorRow(), 9);
  EXPECT_EQ(s.CursorColumn(), 66);
}

TEST(AskYesNoQuestions, AYesInAGroupAnswersTheOthersNo) {
  Machine m;
  // Own, then rent: the first becomes N; an N changes only its own row.
  const Asked asked = AskPage(
      m, {Key::Char('y'), keys::kDown, Key::Char('Y'), keys::kDown, Key::Char('N'), keys::kDown, Key::Char('Y')});
  // The Y in row 8 turns row 6 from Y to N. The N in row 10 changes nothing else, and row 13 has
  // no group, so its Y leaves the other rows as they are.
  EXPECT_EQ(asked.answers, (std::vector<std::string>{"N", "Y", "N", "Y", "??", "??"}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 6, 66, "N", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 8, 66, "Y", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 10, 12, kText, 7, 1));
  EXPECT_TRUE(ShowsAt(s, 13, 12, kText, 15, 1));
  EXPECT_TRUE(ShowsAt(s, 13, 66, "Y", 14, 4));

  Machine other;
  const Asked redone = AskPage(other, {keys::kDown, keys::kDown, Key::Char('Y'), keys::kUp, keys::kUp, Key::Char('Y'),
                                       keys::kDown, Key::Char('N')});
  // Y in row 10, then Y in row 6: the later one wins and sets rows 8 and 10 to N. The final N in
  // row 8 must not touch row 6.
  EXPECT_EQ(redone.answers, (std::vector<std::string>{"Y", "N", "N", "?", "??", "??"}));
}

TEST(AskYesNoQuestions, NumberEntries) {
  const std::vector<Key> to_first_number = {keys::kUp, keys::kUp};  // wraps to row 17, then 15
  struct Case {
    const char* what;
    std::vector<Key> typed;
    std::string answer;
    int row_after;
    Key key;  // the finishing key
  };
  // An entry opens with a digit and ends once it holds two characters, or earlier at Enter, Up or
  // a finishing key. A lone 5 is stored with a blank in front. Inside an entry other keys can be
  // text: m is typed in, and F10, which is no finishing key here, adds a zero byte and a D. The
  // explicit length 3 keeps that zero byte from ending the string.
  const Case cases[] = {
      {"one digit and Enter: a blank in front, next row",
       {Key::Char('5'), keys::kEnter, keys::kF1},
       " 5",
       17,
       keys::kF1},
      {"two digits end by themselves", {Key::Char('4'), Key::Char('2'), keys::kF1}, "42", 15, keys::kF1},
      {"digit, Backspace, Enter leave it unanswered",
       {Key::Char('4'), keys::kBackspace, keys::kBackspace, keys::kEnter, keys::kF1},
       "??",
       17,
       keys::kF1},
      {"Up ends the entry and moves", {Key::Char('7'), keys::kUp, keys::kF1}, " 7", 13, keys::kF1},
      {"a finishing key ends the entry and the list", {Key::Char('3'), keys::kPgUp}, " 3", 15, keys::kPgUp},
      {"a letter and an extended key are typed in", {Key::Char('1'), Key::Char('m'), keys::kF1}, "1m", 15, keys::kF1},
      {"an extended key adds both its characters",
       {Key::Char('1'), keys::kF10, keys::kF1},
       std::string("1\0D", 3),
       15,
       keys::kF1},
      {"control characters are not typed in",
       {Key::Char('1'), Key::Char(10), Key::Char(27), Key::Char(127), Key::Char(9), Key::Char('2'), keys::kF1},
       "12",
       15,
       keys::kF1},
      {"Y and N do nothing on a number row", {Key::Char('Y'), Key::Char('n'), keys::kF1}, "??", 15, keys::kF1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    std::vector<Key> script = to_first_number;
    script.insert(script.end(), c.typed.begin(), c.typed.end());
    const Asked asked = AskPage(m, script);
    ASSERT_TRUE(asked.returned);
    EXPECT_EQ(asked.answers[4], c.answer);
    EXPECT_EQ(asked.outcome.key, c.key);
    EXPECT_FALSE(asked.outcome.left);
    EXPECT_EQ(m.pc.screen.CursorRow(), c.row_after);
  }

  // While typing: two blanks in CurrentColour, the digit at 66.
  Machine m;
  // The script stops in mid-entry, so the digit still stands at the left of its field; the stored
  // answer gets its blank in front once the entry ends.
  AskPage(m, {keys::kUp, keys::kUp, Key::Char('9')});
  EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 66, "9 ", 14, 4));
  EXPECT_EQ(m.pc.screen.CursorColumn(), 67);
  // A digit on a yes/no row does nothing.
  Machine plain;
  EXPECT_EQ(AskPage(plain, {Key::Char('4'), Key::Char('m')}).answers[0], "?");
}
