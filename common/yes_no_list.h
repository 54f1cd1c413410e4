#pragma once
// The question list with a moving highlight: one question per row, its
// answer beside it, Y or N (or a number typed in two places) answering the
// highlighted row, the arrows moving the highlight with wrap-around. The
// personal-data corrections ask five yes/no questions with it; the score
// questionnaire its pages, with number answers and groups of questions of
// which only one may be answered Y.

#include <span>
#include <string>
#include <string_view>

#include "platform/key.h"
#include "platform/pc.h"

namespace common {

enum class AnswerKind { kYesNo, kNumber };

struct YesNoQuestion {
  int row;
  std::string_view text;  // shown from column 12, so that the answer stands at 66
  AnswerKind kind = AnswerKind::kYesNo;
  // Questions of one group (above 0) exclude each other: a Y answers the
  // group's other questions N.
  int group = 0;
};

inline constexpr int kQuestionColumn = 12;
inline constexpr int kAnswerColumn = 66;
// The answers before the user gives one.
inline constexpr std::string_view kNoYesNoAnswer = "?";
inline constexpr std::string_view kNoNumberAnswer = "??";

struct YesNoKeys {
  std::span<const platform::Key> finishing;
  std::span<const platform::Key> leaving;  // letters in capitals; they match either case
};

struct YesNoOutcome {
  bool left = false;
  platform::Key key;  // the finishing or leaving key that ended the list
};

// Draws the questions with their answers, highlights the first, and takes
// keys until a finishing or leaving key. The answers (one per question) are
// changed in place. A number entry ends by itself after two characters, or
// on Up, Down, Enter, PgUp, PgDn or a finishing key, which then acts; every
// other key is typed into it. The screen around the list is the caller's.
YesNoOutcome AskYesNoQuestions(platform::Pc& pc, std::span<const YesNoQuestion> questions,
                               std::span<std::string> answers, const YesNoKeys& keys);

}  // namespace common
