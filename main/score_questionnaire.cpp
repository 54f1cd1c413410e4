// HOW DO YOU SCORE: 22 questions on three pages, a score from the answers, a
// gauge that climbs to it, a tune and a verdict with advice. Nothing of a
// run is kept.

#include "main/score_questionnaire.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/screen_kit.h"
#include "common/yes_no_list.h"
#include "main/sections.h"
#include "platform/cp437.h"

namespace clarmain {
namespace {

using common::AnswerKind;
using platform::Key;
using platform::Pc;
namespace cp437 = platform::cp437;
namespace keys = platform::keys;

// The values double as indices: the scoring looks up answers[q] by name, so the order here has to
// match the rows of kScoreQuestions, and an insertion in one needs the same insertion in the
// other.
enum Question {
  kChecking,
  kSavings,
  kListedPhone,
  kForeclosure,
  kRepossession,
  kBankruptcy,
  kJudgement,
  kBankLoan,
  kOwnHome,
  kRent,
  kWithParents,
  kMarried,
  kDependents,
  kAge,
  kYearsAtAddress,
  kYearsAtPreviousAddress,
  kProfessional,
  kSkilled,
  kLaborer,
  kSelfEmployed,
  kYearsAtJob,
  kYearsAtPreviousJob,
};

// Group numbers tie together questions that describe one thing, housing or job class; 0 in the
// table means no group. ComputeCreditScore adds every yes by itself, so the top score of 127
// supposes one yes per group, 8 for the home and 8 for the profession.
constexpr int kHousingGroup = 1;
constexpr int kJobClassGroup = 2;

struct ScoreQuestion {
  Question question;  // the answer's name in the scoring
  int page;
  int row;
  std::string_view words;  // right-aligned so that the "?" stands in column 63
  AnswerKind kind;
  int group;
};

constexpr AnswerKind kYesNo = AnswerKind::kYesNo;
constexpr AnswerKind kNumber = AnswerKind::kNumber;

constexpr std::array<ScoreQuestion, kScoreQuestionCount> kScoreQuestions{{
    {kChecking, 1, 6, "...currently have a Checking Account?", kYesNo, 0},
    {kSavings, 1, 8, "...currently have a Savings Account?", kYesNo, 0},
    {kListedPhone, 1, 10, "...have a Listed Phone Number?", kYesNo, 0},
    {kForeclosure, 1, 13, "...had a Foreclosure in the Last 7 years?", kYesNo, 0},
    {kRepossession, 1, 15, "...had a Reposession in the Last 7 years?", kYesNo, 0},
    {kBankruptcy, 1, 17, "...declared Bankruptcy in the Last 7 years?", kYesNo, 0},
    {kJudgement, 1, 19, "...had a Judgement against you in the Last 7 years?", kYesNo, 0},
    {kBankLoan, 1, 21, "...ever had a Bank loan?", kYesNo, 0},
    {kOwnHome, 2, 6, "...own your Home?", kYesNo, kHousingGroup},
    {kRent, 2, 8, "...rent?", kYesNo, kHousingGroup},
    {kWithParents, 2, 10, "...live with your Parents?", kYesNo, kHousingGroup},
    {kMarried, 2, 13, "Are you married?", kYesNo, 0},
    {kDependents, 2, 15, "How many dependents do you have?", kNumber, 0},
    {kAge, 2, 17, "What is your Age?", kNumber, 0},
    {kYearsAtAddress, 2, 19, "How many years at Current Address?", kNumber, 0},
    {kYearsAtPreviousAddress, 2, 21, "How many years at Previous Address?", kNumber, 0},
    {kProfessional, 3, 6, "Professional or Executive?", kYesNo, kJobClassGroup},
    {kSkilled, 3, 8, "Trained Skilled Worker?", kYesNo, kJobClassGroup},
    {kLaborer, 3, 10, "Laborer or Unskilled?", kYesNo, kJobClassGroup},
    {kSelfEmployed, 3, 13, "Self-Employed, Commissioned, or Waitress <etc>?", kYesNo, 0},
    {kYearsAtJob, 3, 15, "How many years at your Current Job?", kNumber, 0},
    {kYearsAtPreviousJob, 3, 17, "How many years at Previous Job?", kNumber, 0},
}};

constexpr bool QuestionsFollowTheirNames() {
  for (std::size_t i = 0; i < kScoreQuestions.size(); ++i)
    if (kScoreQuestions[i].question != static_cast<Question>(i)) return false;
  return true;
}
// Stops the build when a row is out of order. A row left out is caught too: std::array fills the
// end with zeroed rows, whose question is 0, kChecking, and that does not match their index.
static_assert(QuestionsFollowTheirNames());

// Every question is printed at this full width, so its blanks wipe the words another page left in
// the same row.
constexpr int kQuestionTextLength = 54;

struct ScorePage {
  int first;  // its first question
  int count;
  std::string_view heading;
  // A view of one of the key arrays below, which live as long as the program. The lists also bound
  // the paging in AskScoreQuestions.
  std::span<const Key> finishing;  // the page keys that act on this page
};

// The first page has no PgUp and the last no PgDn, so the page index cannot step outside
// kScorePages. F1 is listed on page 3 alone, which makes it the one page that leads to the score.
constexpr std::array<Key, 1> kPage1Keys{keys::kPgDn};
constexpr std::array<Key, 2> kPage2Keys{keys::kPgDn, keys::kPgUp};
constexpr std::array<Key, 2> kPage3Keys{keys::kPgUp, keys::kF1};
constexpr std::array<Key, 1> kLeaveKeys{Key::Char('M')};

// The blanks after "DO YOU..." cover the longer "JOB CLASSIFICATION" when the user pages back from
// page 3 to page 2, since both headings are printed at the same place.
constexpr std::array<ScorePage, 3> kScorePages{{
    {0, 8, "DO YOU...                     ", kPage1Keys},
    {8, 8, "DO YOU...                    ", kPage2Keys},
    {16, 6, "JOB CLASSIFICATION", kPage3Keys},
}};

// The pages take the questions in turn, each those of its own page.
constexpr bool PagesHoldTheirQuestions() {
  int next = 0;
  for (std::size_t page = 0; page < kScorePages.size(); ++page) {
    // The first questions must run on without gap or overlap: 0 + 8 = 8, 8 + 8 = 16, and 16 + 6 =
    // 22, the full count tested at the end.
    if (kScorePages[page].first != next) return false;
    for (int end = next + kScorePages[page].count; next < end; ++next)
      if (kScoreQuestions[static_cast<std::size_t>(next)].page != static_cast<int>(page) + 1) return false;
  }
  return next == kScoreQuestionCount;
}
static_assert(PagesHoldTheirQuestions());

constexpr std::string_view kTitle = "KESTRON SOFTWARE'S CLARIVON * HOW DO YOU SCORE?";
constexpr auto kQuestionLegend = platform::cp437::Join("<ARROWS> ", common::kSeparator, "<PGUP> ", common::kSeparator,
                                                       "<PGDN> ", common::kSeparator, "<M>ain Menu");
constexpr common::Colour kHeadingColour{14, 1};

// T(1) to T(37): the gauge stops after step k once the score is at most T(k).
constexpr std::array<int, 37> kGaugeStops{3,  5,  8,  11, 14, 16, 19, 21, 24, 28, 30, 33, 35, 37, 40, 44, 46, 48, 52,
                                          55, 57, 59, 62, 65, 67, 69, 73, 76, 78, 81, 84, 86, 88, 91, 93, 95, 97};
// One more than the entries of kGaugeStops: a score above the last stop, 97, takes the step that
// has no stop of its own.
constexpr int kGaugeMaxSteps = 38;
constexpr int kSpinnerTurnsPerStep = 100;
// The turns of a step reach the terminal in four frames; 25 turns move the
// spinner on by one glyph, so it is seen to turn.
constexpr int kGaugeFramesPerStep = 4;
// Four such waits hold each step for about 0.07 seconds, so a full climb of 38 steps spends about
// 2.5 seconds in them, besides its tones.
constexpr double kGaugeFrameSeconds = 1.0 / 60;

// A frequency of 0 is a rest. Ticks run at 18.2 a second, so the 28 ticks of kLowTune last about
// 1.5 seconds.
struct Note {
  int hertz;
  double ticks;
};

constexpr std::array<Note, 7> kLowTune{{{400, 4}, {0, 1}, {400, 5}, {0, 1}, {400, 4}, {0, 1}, {320, 12}}};
constexpr std::array<Note, 6> kMiddleTune{{{160, 1}, {0, 1}, {260, 1}, {0, 1}, {360, 1}, {460, 1}}};
constexpr std::array<Note, 11> kHighTune{
    {{770, 2}, {0, 0.5}, {815, 2}, {0, 0.5}, {840, 2}, {0, 1}, {907, 4}, {0, 6}, {770, 2}, {0, 0.5}, {907, 12}}};

struct VerdictText {
  ScoreVerdict verdict;
  std::string_view headline;
  common::Colour colour;
  std::array<std::string_view, 6> advice;
};

constexpr std::array<std::string_view, 5> kCommonVerdictLines{{
    "Although this method of scoring is not used",
    "by all lenders, it does give you and idea of",
    "how you appear on paper. Your actual Income",
    "and the strength of your Credit Report can",
    "influence the lender greater then your score.",
}};

// One row per verdict, in the order of ScoreVerdict.
constexpr std::array<VerdictText, 3> kVerdictTexts{{
    {ScoreVerdict::kLow,
     " You have scored LOW on your Credit Score ",
     {15, 4},
     {"If you answered YES to any of the Foreclosure,", "Judgement, [etc] questions, then having this",
      "detremental informaton removed from your ", "credit report will help a great deal.",
      "For Info on Removing Detremental Items,", "Move on to the FIXING YOUR CREDIT Section"}},
    {ScoreVerdict::kAverage,
     " You have scored AVERAGE on your Credit Score ",
     {5, 7},
     {"If you have just recently moved, or changed", "jobs, this can effect your score as well as",
      "your ability to borrow. It is important to", "explain the reasons for the change. A strong",
      "Credit Report is often the deciding factor", "in cases that can be considered \"BORDERLINE\""}},
    {ScoreVerdict::kHigh,
     " You have scored HIGH on your Credit Score ",
     {15, 0},
     {"A high Credit Score starts you out ahead of", "most, however, even a high score CAN be turned",
      "down if not supported by a strong Credit Report!", "This is why it is imperative that your Credit",
      "Report be Positive. Check yours! See the", "GETTING A COPY OF YOUR CREDIT REPORT Section"}},
}};

constexpr bool VerdictTextsFollowTheVerdicts() {
  for (std::size_t i = 0; i < kVerdictTexts.size(); ++i)
    if (kVerdictTexts[i].verdict != static_cast<ScoreVerdict>(i)) return false;
  // The size test keeps the cast in ShowScoreVerdict within the table. It counts up to kHigh, so
  // kHigh has to remain the last verdict.
  return kVerdictTexts.size() == static_cast<std::size_t>(ScoreVerdict::kHigh) + 1;
}
static_assert(VerdictTextsFollowTheVerdicts());

// Anything but "Y" counts as no, so an unanswered "?" scores the same as "N".
bool IsYes(const std::string& answer) { return answer == "Y"; }

// A number answer's value as the scoring reads it: after leading blanks, the
// digits (and a decimal part) up to the first character that is not part of
// a number; "??" and text without leading digits are 0.
double NumberValue(const std::string& answer) {
  std::size_t i = answer.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  double sign = 1;
  // The sign is consumed here, so the digits start at the next character; "-2" gives -2 and a lone
  // "-" gives zero.
  if (answer[i] == '-' || answer[i] == '+') sign = answer[i++] == '-' ? -1 : 1;
  double value = 0;
  for (; i < answer.size() && answer[i] >= '0' && answer[i] <= '9'; ++i) value = value * 10 + (answer[i] - '0');
  if (i < answer.size() && answer[i] == '.') {
    // Each further decimal weighs a tenth of the one before: "1.25" becomes 1 + 2 * 0.1 + 5 *
    // 0.01.
    double scale = 0.1;
    for (++i; i < answer.size() && answer[i] >= '0' && answer[i] <= '9'; ++i, scale /= 10)
      value += (answer[i] - '0') * scale;
  }
  return sign * value;
}

std::string QuestionText(std::string_view words) {
  // Pads on the left to 52 characters, then adds two blanks: "...rent?" has 8 characters and gets
  // 44 blanks before it. Words must not exceed 52 characters, because the unsigned subtraction
  // would wrap to a huge length; the longest question now has 51.
  std::string text(static_cast<std::size_t>(kQuestionTextLength - 2) - words.size(), ' ');
  return text.append(words).append("  ");
}

// The parts of the question screen that every page shares.
void DrawQuestionScreen(Pc& pc) {
  common::DrawTitleStrip(pc, kTitle, true, kQuestionLegend, 25);
  common::SetColour(pc, common::kPanelColour);
  common::DrawDoubleLineBox(pc, 4, 22, 8, 60);
}

// What one page shows besides its questions, over what another page left.
void DrawPageFrame(Pc& pc, int page) {
  platform::TextScreen& screen = pc.screen;
  screen.SetColour(1, 7);
  screen.PrintAt(23, 37, "Page " + std::to_string(page + 1));
  common::SetColour(pc, kHeadingColour);
  screen.PrintAt(5, 12, kScorePages[static_cast<std::size_t>(page)].heading);
  // "HAVE YOU..." belongs to page 1 alone, so the other pages blank its place.
  screen.PrintAt(12, 12, page == 0 ? std::string("HAVE YOU...") : std::string(19, ' '));
  if (page < 2) {
    // Removes the F1 prompt of page 3, whose 21 centred characters lie within these 30 columns.
    screen.PrintAt(20, 30, std::string(30, ' '));
  } else {
    // Page 3 ends at row 17, while pages 1 and 2 also have questions in rows 19 and 21. Those two
    // rows are cleared with their answers; the other rows are overwritten by page 3's own
    // questions.
    screen.PrintAt(19, 12, std::string(58, ' '));
    screen.PrintAt(21, 12, std::string(58, ' '));
    common::PrintCentred(pc, 20, "PRESS <F1> TO PROCESS");
  }
}

// The pages until F1 on page 3 (true) or M (false).
bool AskScoreQuestions(Pc& pc, ScoreAnswers& answers) {
  std::vector<std::string> texts;
  std::vector<common::YesNoQuestion> questions;
  // The texts are all in place before the first question is given one, so the strings do not move
  // while the questions are in use.
  texts.reserve(kScoreQuestions.size());
  for (const ScoreQuestion& question : kScoreQuestions) texts.push_back(QuestionText(question.words));
  for (std::size_t i = 0; i < kScoreQuestions.size(); ++i)
    questions.push_back({kScoreQuestions[i].row, texts[i], kScoreQuestions[i].kind, kScoreQuestions[i].group});

  DrawQuestionScreen(pc);
  for (int page = 0;;) {
    const ScorePage& shown = kScorePages[static_cast<std::size_t>(page)];
    DrawPageFrame(pc, page);
    // The same range is cut from questions and answers, which keeps each answer beside its
    // question: page 2 takes indices 8 to 15 of both. The answers are the caller's own array, so
    // they outlast a change of page.
    const auto first = static_cast<std::size_t>(shown.first);
    const auto count = static_cast<std::size_t>(shown.count);
    const common::YesNoOutcome outcome =
        common::AskYesNoQuestions(pc, std::span(questions).subspan(first, count),
                                  std::span(answers).subspan(first, count), {shown.finishing, kLeaveKeys});
    if (outcome.left) return false;
    // F1 has to be tested before the page step below, which takes any key other than PgDn as a
    // step back.
    if (outcome.key == keys::kF1) return true;
    page += outcome.key == keys::kPgDn ? 1 : -1;
  }
}

// Draws the empty tube and its scale; RunScoreGauge later fills columns 10 to 14 of rows 5 to 23.
// The scale ends at column 21, so the verdict box that starts at column 24 leaves the gauge
// visible.
void DrawGaugeFrame(Pc& pc) {
  platform::TextScreen& screen = pc.screen;
  common::DrawTitleStrip(pc, kTitle, true, "Press <ANY KEY> to Continue", 25);
  const std::string rule(6, cp437::kDoubleHorizontal);
  screen.SetColour(15, 5);
  screen.PrintAt(4, 8, std::string(" ") + cp437::kDoubleTopLeft + rule + cp437::kDoubleTopRight + " ");
  for (int row = 5; row <= 23; ++row) {
    // Set again for each row, because the label of an odd row leaves its own colour behind.
    screen.SetColour(15, 5);
    if (row % 2 == 1) {
      screen.PrintAt(row, 8,
                     std::string(" ") + cp437::kDoubleVertical + std::string(5, ' ') + cp437::kSingleHorizontal +
                         cp437::kDoubleSingleCross + cp437::kSingleHorizontal);
      screen.SetColour(5, 7);
      // Odd rows carry the scale in tens: row 5 shows 100, row 13 shows 60 and row 23 shows 10.
      screen.Print(std::string(1, cp437::kSingleTeeRight) + std::to_string(100 - (row - 5) / 2 * 10), false);
    } else {
      screen.PrintAt(
          row, 8, std::string(" ") + cp437::kDoubleVertical + std::string(6, ' ') + cp437::kDoubleSingleTeeRight + " ");
    }
  }
  screen.SetColour(15, 5);
  screen.PrintAt(24, 8, std::string(" ") + cp437::kDoubleBottomLeft + rule + cp437::kDoubleBottomRight + " ");
}

// Climbs to the score; keys typed meanwhile stay waiting.
void RunScoreGauge(Pc& pc, int score) {
  common::Spinner spinner("SCORING YOUR CREDIT NOW: ", 15, 32, {0, 7}, {5, 7});
  const int steps = GaugeSteps(score);
  for (int k = 1; k <= steps; ++k) {
    for (int frame = 0; frame < kGaugeFramesPerStep; ++frame) {
      // 100 turns over 4 frames make 25 a frame. The division is whole, so the turns should stay a
      // multiple of the frames or some are dropped.
      for (int turn = 0; turn < kSpinnerTurnsPerStep / kGaugeFramesPerStep; ++turn) spinner.Step(pc);
      pc.Wait(kGaugeFrameSeconds);
    }
    // Steps 1 to 19, 20 to 29 and 30 to 38 each have their own colour.
    pc.screen.SetColour(k < 20 ? 4 : k <= 29 ? 6 : 12, 5);
    const bool odd = k % 2 == 1;
    // Two steps share a row: the odd one draws the lower half and the even one replaces it with a
    // full block. Steps 1 and 2 fill row 23, and steps 37 and 38 fill row 5, the top of the tube.
    pc.screen.PrintAt(23 - (k - 1) / 2, 10, std::string(5, odd ? cp437::kLowerHalfBlock : cp437::kFullBlock));
    pc.Tone(odd ? 1454 : 2554, 0.4);
  }
}

void PlayScoreTune(Pc& pc, int score) {
  // The tunes differ in length, so a span over the chosen static table lets one loop play them
  // all.
  std::span<const Note> notes;
  switch (TuneFor(score)) {
    case ScoreTune::kLow:
      notes = kLowTune;
      break;
    case ScoreTune::kMiddle:
      notes = kMiddleTune;
      break;
    case ScoreTune::kHigh:
      notes = kHighTune;
      break;
  }
  for (const Note& note : notes) pc.Tone(note.hertz, note.ticks);
}

// A line centred in the box's 49 inner columns from column 26.
void PrintInVerdictBox(Pc& pc, int row, std::string_view text) {
  // The length is made an int before the subtraction so that the difference is signed. Halves
  // round to the even column: "Suggestions:" has 12 characters, 37 / 2 is 18.5, and the text
  // starts at 26 + 18 = 44.
  const float offset = static_cast<float>(49 - static_cast<int>(text.size())) / 2.0f;
  pc.screen.PrintAt(row, 26 + common::RoundHalfToEven(offset), text);
}

void ShowScoreVerdict(Pc& pc, int score) {
  // The verdict serves directly as the row index, which the static_assert on kVerdictTexts makes
  // valid.
  const VerdictText& text = kVerdictTexts[static_cast<std::size_t>(VerdictFor(score))];
  pc.screen.SetColour(8, 3);
  common::DrawDoubleLineBox(pc, 6, 20, 24, 49);
  common::SetColour(pc, text.colour);
  PrintInVerdictBox(pc, 7, text.headline);
  pc.screen.SetColour(0, 3);
  // The row runs on through all three parts: five common lines in rows 8 to 12, "Suggestions:" in
  // 13 and six lines of advice in 14 to 19. One more line would land on row 20, the bottom edge of
  // the box.
  int row = 8;
  for (std::string_view line : kCommonVerdictLines) PrintInVerdictBox(pc, row++, line);
  pc.screen.SetColour(4, 3);
  PrintInVerdictBox(pc, row++, "Suggestions:");
  pc.screen.SetColour(1, 3);
  for (std::string_view line : text.advice) PrintInVerdictBox(pc, row++, line);
  pc.WaitKey();
}

}  // namespace

ScoreAnswers UnansweredScoreQuestions() {
  ScoreAnswers answers;
  for (std::size_t i = 0; i < kScoreQuestions.size(); ++i)
    answers[i] = kScoreQuestions[i].kind == kNumber ? common::kNoNumberAnswer : common::kNoYesNoAnswer;
  return answers;
}

// A plain sum over the answers with no clamping, so a changed weight shifts the range stated in
// the header and may call for new gauge, tune and verdict bounds. With nothing answered the sum is
// 47: 40 from the first seven questions, 1 for dependents, 2 for age, 3 and 1 for the two
// addresses.
int ComputeCreditScore(const ScoreAnswers& answers) {
  const auto yes = [&](Question q) { return IsYes(answers[q]); };
  const auto value = [&](Question q) { return NumberValue(answers[q]); };
  int score = yes(kChecking) ? 8 : 3;
  score += yes(kSavings) ? 8 : 4;
  score += yes(kListedPhone) ? 8 : 1;
  // For the next four questions a yes costs points and a no earns 8, so a foreclosure moves the
  // score by 14 in all.
  score += yes(kForeclosure) ? -6 : 8;
  score += yes(kRepossession) ? -4 : 8;
  score += yes(kBankruptcy) ? -8 : 8;
  score += yes(kJudgement) ? -1 : 8;
  if (yes(kBankLoan)) score += 6;
  if (yes(kOwnHome)) score += 8;
  if (yes(kRent)) score += 6;
  if (yes(kWithParents)) score += 2;
  if (yes(kMarried)) score += 6;
  const double dependents = value(kDependents);
  if (dependents < 2) score += 1;
  if (dependents > 2 && dependents < 5) score += 8;
  if (dependents > 5) score += 5;
  const double age = value(kAge);
  if (age < 25) score += 2;
  if (age > 25 && age < 50) score += 8;
  if (age > 50) score += 4;
  score += value(kYearsAtAddress) > 3 ? 8 : 3;
  score += value(kYearsAtPreviousAddress) > 3 ? 3 : 1;
  if (yes(kProfessional)) score += 8;
  if (yes(kSkilled)) score += 6;
  if (yes(kLaborer)) score += 4;
  if (yes(kSelfEmployed)) score -= 2;
  // Read once, as it is used both here and in the exact comparisons further down.
  const double previous_job = value(kYearsAtPreviousJob);
  if (previous_job > 3) score += 8;
  if (value(kYearsAtJob) > 3) score += 8;
  // These read the previous job too, so a current job of up to three years
  // scores nothing.
  if (previous_job == 3) score += 4;
  if (previous_job == 2) score += 2;
  if (previous_job == 1) score -= 1;
  return score;
}

// The stops must ascend, since the first one not below the score decides. A score of 60 passes 59,
// the 22nd stop, and halts at 62, giving 23 steps; a score of 3 or less, even a negative one,
// still gives 1.
int GaugeSteps(int score) {
  for (int k = 1; k < kGaugeMaxSteps; ++k)
    if (score <= kGaugeStops[static_cast<std::size_t>(k - 1)]) return k;
  return kGaugeMaxSteps;
}

ScoreTune TuneFor(int score) {
  if (score <= 60) return ScoreTune::kLow;
  if (score <= 79) return ScoreTune::kMiddle;
  return ScoreTune::kHigh;
}

// These bounds are separate from those of TuneFor: a score of 60 plays the low tune but shows the
// average verdict, and 78 plays the middle tune with the high verdict.
ScoreVerdict VerdictFor(int score) {
  if (score < 60) return ScoreVerdict::kLow;
  if (score <= 76) return ScoreVerdict::kAverage;
  return ScoreVerdict::kHigh;
}

void RunScoreQuestionnaire(Pc& pc) {
  ScoreAnswers answers = UnansweredScoreQuestions();
  // Leaving with M skips the score altogether. The answers are local, so the next run begins with
  // unanswered questions.
  if (!AskScoreQuestions(pc, answers)) return;
  const int score = ComputeCreditScore(answers);
  // The order matters: the gauge only fills the frame drawn here, and the verdict box is laid over
  // the finished screen before the wait for a key.
  DrawGaugeFrame(pc);
  RunScoreGauge(pc, score);
  PlayScoreTune(pc, score);
  ShowScoreVerdict(pc, score);
}

}  // namespace clarmain
