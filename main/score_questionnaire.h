#pragma once
// HOW DO YOU SCORE: the rules that turn the questionnaire's answers into a
// score, and what the score decides: how far the gauge climbs, which tune
// plays and which verdict shows.

#include <array>
#include <string>

namespace clarmain {

// The answers in the order of the questions: page 1 (eight), page 2 (eight,
// the last four numbers), page 3 (six, the last two numbers). A yes/no
// answer is "?", "Y" or "N"; a number answer "??" or what was typed.
inline constexpr int kScoreQuestionCount = 22;
using ScoreAnswers = std::array<std::string, kScoreQuestionCount>;

// Every call starts unanswered.
ScoreAnswers UnansweredScoreQuestions();

// The score, from -10 to 127.
int ComputeCreditScore(const ScoreAnswers& answers);

// The steps the gauge climbs for the score, 1 to 38.
int GaugeSteps(int score);

enum class ScoreTune { kLow, kMiddle, kHigh };
ScoreTune TuneFor(int score);

enum class ScoreVerdict { kLow, kAverage, kHigh };
ScoreVerdict VerdictFor(int score);

}  // namespace clarmain
