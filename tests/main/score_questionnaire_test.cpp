// HOW DO YOU SCORE: the score rules and what the score decides, the pages of
// questions and their keys, the gauge, the tune and the verdict.

#include "main/score_questionnaire.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "main/sections.h"
#include "support/test_support.h"

using platform::Key;
using platform::ToneRecord;
using testing_support::Blanks;
using testing_support::Joined;
using testing_support::Machine;
using testing_support::ShowsAt;
using testing_support::Typed;
namespace keys = platform::keys;

namespace {

// The answers with some given, by question number from 0.
clarmain::ScoreAnswers Answers(const std::map<int, std::string>& given) {
  // A question left out of the map keeps its unanswered text, so a case lists just the answers it
  // changes: {0, "Y"} alone makes a full set in which questions 1 to 21 are still open.
  clarmain::ScoreAnswers answers = clarmain::UnansweredScoreQuestions();
  for (const auto& [question, answer] : given) answers[static_cast<std::size_t>(question)] = answer;
  return answers;
}

// Numbers are two characters wide with a leading blank, as in " 3", the form in which the screen
// entry stores them. Just one of the housing questions 8 to 10 is Y, a state the screen can also
// reach.
const std::map<int, std::string> kBest = {{0, "Y"},   {1, "Y"},   {2, "Y"},   {3, "N"},   {4, "N"},  {5, "N"},
                                          {6, "N"},   {7, "Y"},   {8, "Y"},   {9, "N"},   {10, "N"}, {11, "Y"},
                                          {12, " 3"}, {13, "30"}, {14, "10"}, {15, " 5"}, {16, "Y"}, {17, "N"},
                                          {18, "N"},  {19, "N"},  {20, " 9"}, {21, " 9"}};
// Questions 8 to 11 and 16 to 18 are absent and stay unanswered. By the cases below, 3 years in
// questions 14, 15 and 20 add nothing, while age 25 costs 2 points, two dependents cost 1 and one
// year at the previous job costs 1.
const std::map<int, std::string> kWorst = {{0, "N"},   {1, "N"},   {2, "N"},  {3, "Y"},   {4, "Y"},
                                           {5, "Y"},   {6, "Y"},   {7, "N"},  {12, " 2"}, {13, "25"},
                                           {14, " 3"}, {15, " 3"}, {19, "Y"}, {20, " 3"}, {21, " 1"}};

}  // namespace

// Calls the score function directly, with no screen. Apart from the best and worst sets a case
// changes at most four answers, so its distance from the unanswered 47 is what those answers are
// worth.
TEST(CreditScore, RulesInTheirOrder) {
  struct Case {
    const char* what;
    std::map<int, std::string> answers;
    int score;
  };
  // Many values sit at the edge of a range, so a comparison moved by one breaks a case. Ages 49,
  // 50 and 51 give 53, 45 and 49, which makes 50 worse than both neighbours. Text is read up to
  // its first non-digit: "1a" counts as 1 and gives 46, while "a1" counts as 0 and leaves 47.
  const Case cases[] = {
      {"nothing answered", {}, 47},
      {"the best answers", kBest, 127},
      {"the worst answers", kWorst, -10},
      {"checking account sets the score", {{0, "Y"}}, 52},
      {"N and ? are not Y", {{0, "N"}, {7, "N"}, {8, "?"}}, 47},
      {"a housing answer each", {{8, "Y"}, {9, "Y"}, {10, "Y"}}, 47 + 16},
      {"dependents 2 and 5 score nothing", {{12, " 2"}}, 46},
      {"dependents 5", {{12, " 5"}}, 46},
      {"dependents 3", {{12, " 3"}}, 54},
      {"dependents 6", {{12, " 6"}}, 51},
      {"age 25", {{13, "25"}}, 45},
      {"age 50", {{13, "50"}}, 45},
      {"age 49", {{13, "49"}}, 53},
      {"age 51", {{13, "51"}}, 49},
      {"three years at the address", {{14, " 3"}, {15, " 3"}}, 47},
      {"four years at both addresses", {{14, " 4"}, {15, " 4"}}, 47 + 5 + 2},
      {"previous job 3 years", {{21, " 3"}}, 51},
      {"previous job 2 years", {{21, " 2"}}, 49},
      {"previous job 1 year", {{21, " 1"}}, 46},
      {"previous job 4 years", {{21, " 4"}}, 55},
      {"current job 3 years scores nothing", {{20, " 3"}}, 47},
      {"current job 4 years", {{20, " 4"}}, 55},
      {"a leading number counts", {{21, "1a"}}, 46},
      {"text without leading digits is 0", {{13, "a1"}}, 47},
      {"a decimal part counts", {{21, "3."}}, 51},
      {"job classes", {{16, "Y"}, {17, "Y"}, {18, "Y"}, {19, "Y"}}, 47 + 8 + 6 + 4 - 2},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since two unequal scores alone do not tell which
    // answers produced them.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(clarmain::ComputeCreditScore(Answers(c.answers)), c.score);
  }
}

// Steps, tune and verdict are worked out separately from the score, with limits that do not
// coincide. A score of 60 still plays the low tune but earns the average verdict, and 77 to 79
// play the middle tune under a high verdict.
TEST(CreditScore, GaugeStopsTuneAndVerdictBands) {
  using clarmain::ScoreTune;
  using clarmain::ScoreVerdict;
  struct Case {
    int score;
    // Stays within 1 to 38: a score of -10 still lights one step, and 127 lights no more than 98
    // does. The gauge has 19 rows of two steps each, so a larger number would not fit in it.
    int steps;
    ScoreTune tune;
    ScoreVerdict verdict;
  };
  // Neighbouring scores pin the limits from both sides: 3 and 4, 48 and 49, 59 and 60, 60 and 61,
  // 76 and 77, 79 and 80, 97 and 98.
  const Case cases[] = {
      {-10, 1, ScoreTune::kLow, ScoreVerdict::kLow},        {3, 1, ScoreTune::kLow, ScoreVerdict::kLow},
      {4, 2, ScoreTune::kLow, ScoreVerdict::kLow},          {47, 18, ScoreTune::kLow, ScoreVerdict::kLow},
      {48, 18, ScoreTune::kLow, ScoreVerdict::kLow},        {49, 19, ScoreTune::kLow, ScoreVerdict::kLow},
      {59, 22, ScoreTune::kLow, ScoreVerdict::kLow},        {60, 23, ScoreTune::kLow, ScoreVerdict::kAverage},
      {61, 23, ScoreTune::kMiddle, ScoreVerdict::kAverage}, {76, 28, ScoreTune::kMiddle, ScoreVerdict::kAverage},
      {77, 29, ScoreTune::kMiddle, ScoreVerdict::kHigh},    {79, 30, ScoreTune::kMiddle, ScoreVerdict::kHigh},
      {80, 30, ScoreTune::kHigh, ScoreVerdict::kHigh},      {97, 37, ScoreTune::kHigh, ScoreVerdict::kHigh},
      {98, 38, ScoreTune::kHigh, ScoreVerdict::kHigh},      {127, 38, ScoreTune::kHigh, ScoreVerdict::kHigh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(clarmain::GaugeSteps(c.score), c.steps);
    EXPECT_EQ(clarmain::TuneFor(c.score), c.tune);
    EXPECT_EQ(clarmain::VerdictFor(c.score), c.verdict);
  }
}

namespace {

struct ScoreMachine : Machine {
  // All keys are queued before the run. The result is true when the questionnaire returned by
  // itself and false when the keys ran out while it still waited, so a test that inspects a
  // question page expects false.
  bool Ask(const std::vector<Key>& script) {
    for (Key key : script) backend.Press(key);
    return Run([&] { clarmain::RunScoreQuestionnaire(pc); });
  }
  std::string AnswerOn(int row) const { return Text(row, 66, 2); }
  // The row whose question shows highlighted.
  int CurrentRow() const {
    // Ends as 0 when no question is highlighted and as -1 when several are, so a highlight left
    // behind on an old row fails the test. With rows 6 and 8 both bright it goes to 6, then to -1,
    // and stays there.
    int current = 0;
    for (int row = 6; row <= 21; ++row)
      if (pc.screen.At(row, 63).ch == '?' && pc.screen.At(row, 63).Foreground() == 15) current = current ? -1 : row;
    return current;
  }
};

const Key kY = Key::Char('Y');
const Key kN = Key::Char('N');
const Key kDown = keys::kDown;

// The best answers as typed, page by page, ending in F1.
const std::vector<Key> kBestAnswersTyped = Joined({
    {kY, kDown, kY, kDown, kY, kDown, kN, kDown, kN, kDown, kN, kDown, kN, kDown, kY, keys::kPgDn},
    {kY, kDown, kDown, kDown, kY, kDown},
    Typed("3"),
    {keys::kEnter},
    Typed("30"),
    {kDown},
    Typed("10"),
    {kDown},
    Typed("5"),
    {keys::kPgDn},
    {kY, kDown, kDown, kDown, kN, kDown},
    Typed("9"),
    {keys::kEnter},
    Typed("9"),
    {keys::kF1},
});

}  // namespace

TEST(ScoreQuestionnaire, FirstPage) {
  ScoreMachine m;
  EXPECT_FALSE(m.Ask({}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 1, 16, "KESTRON SOFTWARE'S CLARIVON * HOW DO YOU SCORE?", 7, 1));
  EXPECT_EQ(m.Text(2, 20, 40), "<ARROWS> \xFE <PGUP> \xFE <PGDN> \xFE <M>ain Menu");
  // The escapes are PC character set bytes for a double-line frame. The blank on each side is part
  // of it, so the frame covers columns 8 to 71.
  EXPECT_TRUE(ShowsAt(s, 4, 8, " \xC9" + std::string(60, '\xCD') + "\xBB ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 22, 8, " \xC8" + std::string(60, '\xCD') + "\xBC ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 23, 37, "Page 1", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 5, 12, "DO YOU..." + Blanks(21), 14, 1));
  EXPECT_TRUE(ShowsAt(s, 12, 12, "HAVE YOU...", 14, 1));
  // The leading blanks push the question right so that its question mark falls in column 63, where
  // CurrentRow looks for foreground 15. The current row is 15 on 1 with its answer 14 on 4; a row
  // that is not current is 7 on 1 with its answer 0 on 3.
  EXPECT_TRUE(ShowsAt(s, 6, 12, Blanks(15) + "...currently have a Checking Account?  ", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 6, 66, "?", 14, 4));
  EXPECT_TRUE(ShowsAt(s, 19, 12, " ...had a Judgement against you in the Last 7 years?  ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 19, 66, "?", 0, 3));
  EXPECT_EQ(s.CursorRow(), 6);
  EXPECT_EQ(s.CursorColumn(), 66);
}

// PgUp on page 1, PgDn on page 3 and F1 on pages 1 and 2 must change nothing. F1 on page 3 is left
// to the gauge tests, because there it ends the questions.
TEST(ScoreQuestionnaire, PageKeys) {
  struct Case {
    std::vector<Key> keys;
    int page;
  };
  const Case cases[] = {
      {{keys::kPgUp}, 1},
      {{keys::kF1}, 1},
      {{keys::kPgDn}, 2},
      {{keys::kPgDn, keys::kF1}, 2},
      {{keys::kPgDn, keys::kPgDn}, 3},
      {{keys::kPgDn, keys::kPgDn, keys::kPgDn}, 3},
      {{keys::kPgDn, keys::kPgDn, keys::kPgUp}, 2},
      {{keys::kPgDn, keys::kPgDn, keys::kPgUp, keys::kPgUp}, 1},
  };
  for (const Case& c : cases) {
    ScoreMachine m;
    EXPECT_FALSE(m.Ask(c.keys));
    const platform::TextScreen& s = m.pc.screen;
    EXPECT_EQ(m.Text(23, 37, 6), "Page " + std::to_string(c.page));
    // Turning a page in either direction puts the highlight back on the first question.
    EXPECT_EQ(m.CurrentRow(), 6);
    // The pages share the same screen rows, so the blank checks matter as much as the text. Page 3
    // has to wipe what earlier pages drew on rows 12, 19 and 21, and going back to page 2 has to
    // wipe the F1 prompt on row 20.
    if (c.page == 3) {
      EXPECT_TRUE(ShowsAt(s, 5, 12, "JOB CLASSIFICATION" + Blanks(12), 14, 1));
      EXPECT_TRUE(ShowsAt(s, 12, 12, Blanks(19), 14, 1));
      EXPECT_TRUE(ShowsAt(s, 19, 12, Blanks(58), 14, 1));
      EXPECT_TRUE(ShowsAt(s, 20, 30, "PRESS <F1> TO PROCESS", 14, 1));
      EXPECT_TRUE(ShowsAt(s, 21, 12, Blanks(58), 14, 1));
      EXPECT_EQ(m.Text(17, 12, 54), Blanks(21) + "How many years at Previous Job?  ");
    } else {
      EXPECT_TRUE(ShowsAt(s, 20, 30, Blanks(30), 14, 1));
      EXPECT_EQ(m.Text(21, 63, 1), "?");
      EXPECT_EQ(m.Text(12, 12, 11), c.page == 1 ? "HAVE YOU..." : Blanks(11));
    }
  }
}

TEST(ScoreQuestionnaire, ExclusiveGroupsAndAnswersKeptAcrossPages) {
  ScoreMachine m;
  // Y and N leave the highlight where it is, so a Down stands between the answers. The lower-case
  // y is stored as Y.
  EXPECT_FALSE(m.Ask({kY, keys::kPgDn, kY, kDown, Key::Char('y'), kDown, kN, kDown, kY}));
  EXPECT_EQ(m.AnswerOn(6), "N ");  // own home, cleared by rent
  // The cleared answer is redrawn at once, in the colours of a row that is not current, although
  // the highlight has already moved on.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 6, 66, "N", 0, 3));
  EXPECT_EQ(m.AnswerOn(8), "Y ");
  EXPECT_EQ(m.AnswerOn(10), "N ");
  EXPECT_EQ(m.AnswerOn(13), "Y ");  // married belongs to no group
  EXPECT_EQ(m.CurrentRow(), 13);

  ScoreMachine back;
  EXPECT_FALSE(back.Ask({kY, keys::kPgDn, kY, keys::kPgUp}));
  EXPECT_EQ(back.AnswerOn(6), "Y ");
  EXPECT_TRUE(ShowsAt(back.pc.screen, 6, 66, "Y", 14, 4));

  // An N on a group row leaves the others as they are.
  ScoreMachine no;
  EXPECT_FALSE(no.Ask({keys::kPgDn, kY, kDown, kN}));
  EXPECT_EQ(no.AnswerOn(6), "Y ");
}

TEST(ScoreQuestionnaire, NumberEntry) {
  // Four Downs lead from row 6 over rows 8, 10 and 13 to row 15, which is question 12 and the
  // first to take a number.
  const std::vector<Key> to_dependents = {keys::kPgDn, kDown, kDown, kDown, kDown};
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string answer_on_15;
    int current_row;
  };
  const Case cases[] = {
      {"a digit and Enter", Joined({to_dependents, Typed("5"), {keys::kEnter}}), " 5", 17},
      {"two digits end by themselves", Joined({to_dependents, Typed("42")}), "42", 15},
      {"a digit, Backspace and Enter", Joined({to_dependents, Typed("7"), {keys::kBackspace, keys::kEnter}}), "??", 17},
      {"Backspace with nothing typed",
       Joined({to_dependents, Typed("7"), {keys::kBackspace, keys::kBackspace}, Typed("12")}), "12", 15},
      {"a digit and Up", Joined({to_dependents, Typed("3"), {keys::kUp}}), " 3", 13},
      {"Y and N on a number row", Joined({to_dependents, {kY, kN}}), "??", 15},
      {"a digit then another key", Joined({to_dependents, Typed("1a")}), "1a", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreMachine m;
    EXPECT_FALSE(m.Ask(c.keys));
    EXPECT_EQ(m.AnswerOn(15), c.answer_on_15);
    EXPECT_EQ(m.CurrentRow(), c.current_row);
  }
  // A page key ends the entry and turns the page; the answer stays.
  ScoreMachine paged;
  EXPECT_FALSE(paged.Ask(Joined({to_dependents, Typed("8"), {keys::kPgUp, keys::kPgDn}})));
  EXPECT_EQ(paged.AnswerOn(15), " 8");
  EXPECT_EQ(paged.Text(23, 37, 6), "Page 2");
  // Digits on page 1 and on a yes/no row do nothing.
  ScoreMachine digits;
  EXPECT_FALSE(digits.Ask(Joined({Typed("5"), {keys::kPgDn}, Typed("5")})));
  EXPECT_EQ(digits.AnswerOn(6), "? ");
}

// One machine serves all three calls, so answers that outlived a call would show up again. Row 6
// is checked on pages 1 and 3, both answered Y before M was pressed. The empty tone list shows
// that the gauge did not start.
TEST(ScoreQuestionnaire, MLeavesWithoutAScoreAndTheNextCallStartsUnanswered) {
  ScoreMachine m;
  EXPECT_TRUE(m.Ask(Joined({{kY, keys::kPgDn, kY, keys::kPgDn, kY}, {Key::Char('m')}})));
  EXPECT_TRUE(m.backend.Tones().empty());
  EXPECT_FALSE(m.Ask({}));
  EXPECT_EQ(m.AnswerOn(6), "? ");
  EXPECT_FALSE(m.Ask({keys::kPgDn, keys::kPgDn}));
  EXPECT_EQ(m.AnswerOn(6), "? ");
}

TEST(ScoreQuestionnaire, NothingAnsweredClimbsEighteenStepsToALowVerdict) {
  ScoreMachine m;
  // The key typed while the gauge runs ends the verdict screen.
  EXPECT_TRUE(m.Ask({keys::kPgDn, keys::kPgDn, keys::kF1, Key::Char('x')}));
  const platform::TextScreen& s = m.pc.screen;
  std::vector<ToneRecord> expected;
  // Odd steps sound 1454 and even steps 2554, and 47 points give 18 steps, so the climb ends on
  // the higher tone.
  for (int k = 1; k <= 18; ++k) expected.push_back({k % 2 == 1 ? 1454 : 2554, 0.4});
  // The low tune follows directly, with its zero-frequency entries recorded too. Comparing the
  // whole list also catches an extra or a missing tone.
  for (ToneRecord note : std::vector<ToneRecord>{{400, 4}, {0, 1}, {400, 5}, {0, 1}, {400, 4}, {0, 1}, {320, 12}})
    expected.push_back(note);
  EXPECT_EQ(m.backend.Tones(), expected);

  // The gauge: its frame, and filled up to row 15 (label 50).
  EXPECT_TRUE(ShowsAt(s, 4, 8, " \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB ", 15, 5));
  EXPECT_TRUE(ShowsAt(s, 5, 8, " \xBA     \xC4\xD7\xC4", 15, 5));
  // The escape is octal because a hex escape swallows all hex digits after it, so the 100 would
  // become part of the number. An octal escape stops after three digits and leaves 100 as text.
  EXPECT_TRUE(ShowsAt(s, 5, 18, "\264100", 5, 7));
  EXPECT_TRUE(ShowsAt(s, 6, 8, " \xBA      \xB6 ", 15, 5));
  EXPECT_TRUE(ShowsAt(s, 15, 18, "\26450", 5, 7));
  EXPECT_TRUE(ShowsAt(s, 23, 18, "\26410", 5, 7));
  EXPECT_TRUE(ShowsAt(s, 24, 8, " \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC ", 15, 5));
  // Two steps share a row, from the bottom up, so step k fills row 23 - (k - 1) / 2 in whole
  // numbers: step 18 gives 23 - 8 = 15. Row 14 above it must still be empty.
  for (int row = 15; row <= 23; ++row) EXPECT_TRUE(ShowsAt(s, row, 10, std::string(5, '\xDB'), 4, 5)) << row;
  EXPECT_TRUE(ShowsAt(s, 14, 10, Blanks(5), 15, 5));
  EXPECT_TRUE(ShowsAt(s, 15, 15, "\xC4", 15, 5));  // the tick mark stays

  // The verdict.
  EXPECT_TRUE(ShowsAt(s, 6, 24, " \xC9" + std::string(49, '\xCD') + "\xBB ", 8, 3));
  // The headline starts further left as its word grows, at column 30 for LOW, 29 for HIGH and 28
  // for AVERAGE, which keeps it near the middle of the box.
  EXPECT_TRUE(ShowsAt(s, 7, 30, " You have scored LOW on your Credit Score ", 15, 4));
  EXPECT_TRUE(ShowsAt(s, 8, 29, "Although this method of scoring is not used", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 12, 28, "influence the lender greater then your score.", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 13, 44, "Suggestions:", 4, 3));
  EXPECT_TRUE(ShowsAt(s, 16, 30, "detremental informaton removed from your ", 1, 3));
  EXPECT_TRUE(ShowsAt(s, 19, 30, "Move on to the FIXING YOUR CREDIT Section", 1, 3));
  EXPECT_TRUE(ShowsAt(s, 20, 24, " \xC8", 8, 3));
  EXPECT_TRUE(ShowsAt(s, 2, 26, "Press <", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 33, "ANY KEY", 12, 1));
}

TEST(ScoreQuestionnaire, TheBestAnswersFillTheGaugeInAFewSeconds) {
  ScoreMachine m;
  // The typed answers lean on the entry rules: "3" and the first "9" need Enter, "30" and "10"
  // close themselves but stay on their row and so need Down, and "5" is closed by the PgDn that
  // turns the page. The blank added here ends the verdict screen.
  EXPECT_TRUE(m.Ask(Joined({kBestAnswersTyped, {Key::Char(' ')}})));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 5, 10, std::string(5, '\xDB'), 12, 5));
  EXPECT_TRUE(ShowsAt(s, 5, 15, "\xC4", 15, 5));
  EXPECT_TRUE(ShowsAt(s, 9, 10, std::string(5, '\xDB'), 12, 5));  // step 30
  EXPECT_TRUE(ShowsAt(s, 10, 10, std::string(5, '\xDB'), 6, 5));  // steps 27-28
  EXPECT_TRUE(ShowsAt(s, 14, 10, std::string(5, '\xDB'), 6, 5));  // step 20 over step 19
  EXPECT_TRUE(ShowsAt(s, 7, 29, " You have scored HIGH on your Credit Score ", 15, 0));
  EXPECT_TRUE(ShowsAt(s, 19, 28, "GETTING A COPY OF YOUR CREDIT REPORT Section", 1, 3));
  const std::vector<ToneRecord>& tones = m.backend.Tones();
  // ASSERT stops the test on a wrong count, because the lines below index into the list. The 38
  // steps come first, so index 38 is the first of the tune's 11 notes.
  ASSERT_EQ(tones.size(), 38u + 11u);
  EXPECT_EQ(tones[38], (ToneRecord{770, 2}));
  EXPECT_EQ(tones.back(), (ToneRecord{907, 12}));
  // Paced by waits and tones, not by how fast the screen is drawn.
  double gauge_seconds = 0;
  for (double wait : m.backend.Waits()) gauge_seconds += wait;
  // 38 tones of 0.4 ticks at 18.2 ticks a second last about 0.84 seconds, so the waits must supply
  // between about 1.16 and 4.16 seconds. The tune's notes are left out of the sum.
  for (std::size_t i = 0; i < 38; ++i) gauge_seconds += tones[i].ticks / 18.2;
  EXPECT_GT(gauge_seconds, 2.0);
  EXPECT_LT(gauge_seconds, 5.0);
}

TEST(ScoreQuestionnaire, AMiddleScorePlaysTheMiddleTuneUnderAnAverageVerdict) {
  ScoreMachine m;
  // Checking, savings and a listed phone: 63.
  EXPECT_TRUE(m.Ask({kY, kDown, kY, kDown, kY, keys::kPgDn, keys::kPgDn, keys::kF1, Key::Char('x')}));
  const platform::TextScreen& s = m.pc.screen;
  std::vector<ToneRecord> expected;
  for (int k = 1; k <= 24; ++k) expected.push_back({k % 2 == 1 ? 1454 : 2554, 0.4});
  for (ToneRecord note : std::vector<ToneRecord>{{160, 1}, {0, 1}, {260, 1}, {0, 1}, {360, 1}, {460, 1}})
    expected.push_back(note);
  EXPECT_EQ(m.backend.Tones(), expected);
  // Step 24 lands on row 23 - 11 = 12, so row 11 is the first one still empty.
  EXPECT_TRUE(ShowsAt(s, 12, 10, std::string(5, '\xDB'), 6, 5));  // step 24
  EXPECT_TRUE(ShowsAt(s, 11, 10, Blanks(5), 15, 5));

  EXPECT_TRUE(ShowsAt(s, 7, 28, " You have scored AVERAGE on your Credit Score ", 5, 7));
  // The headline begins at column 28, and the two columns to its left keep the colours of the box.
  EXPECT_TRUE(ShowsAt(s, 7, 26, "  ", 8, 3));
  EXPECT_TRUE(ShowsAt(s, 8, 29, "Although this method of scoring is not used", 0, 3));
  EXPECT_TRUE(ShowsAt(s, 14, 29, "If you have just recently moved, or changed", 1, 3));
  EXPECT_TRUE(ShowsAt(s, 19, 28, "in cases that can be considered \"BORDERLINE\"", 1, 3));
}
