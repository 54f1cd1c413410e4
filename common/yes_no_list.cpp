/*
 * Runs a list of questions on one screen, answered by Y or N or by a number of up to two places,
 * and writes the answers straight into the caller's strings. Run reads the keys and sends them to
 * SetAnswer, EnterNumber or MoveTo, which all work on the row in current_. A key that ends a
 * number entry is handed back to Run and acts there as if just pressed.
 */
#include "common/yes_no_list.h"

#include <algorithm>
#include <array>

#include "common/entry_kit.h"
#include "common/screen_kit.h"

namespace common {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;

constexpr Colour kCurrentTextColour{15, 1};
constexpr int kNumberWidth = 2;
// Besides the finishing keys, the keys that end a number entry and then act.
constexpr std::array<Key, 5> kNumberEndingKeys{keys::kDown, keys::kUp, keys::kEnter, keys::kPgUp, keys::kPgDn};

// Holds views of the caller's questions, answers and keys, which must outlive it. Indexes are not
// checked, so there must be at least as many answers as questions.
class QuestionList {
 public:
  QuestionList(Pc& pc, std::span<const YesNoQuestion> questions, std::span<std::string> answers, const YesNoKeys& keys)
      : pc_(pc), questions_(questions), answers_(answers), keys_(keys) {}

  YesNoOutcome Run();

 private:
  int Count() const { return static_cast<int>(questions_.size()); }
  const YesNoQuestion& Question(int i) const { return questions_[static_cast<std::size_t>(i)]; }
  std::string& AnswerOf(int i) { return answers_[static_cast<std::size_t>(i)]; }
  void DrawNormal(int i);
  void DrawCurrent(int i);
  void MoveTo(int i);
  void SetAnswer(char yes_or_no);
  // Types a number into the current row from its first digit; returns the
  // key that ended the entry, none when it filled both places.
  Key EnterNumber(Key first);

  Pc& pc_;
  std::span<const YesNoQuestion> questions_;
  std::span<std::string> answers_;
  const YesNoKeys& keys_;
  int current_ = 0;
};

void QuestionList::DrawNormal(int i) {
  const YesNoQuestion& question = Question(i);
  SetColour(pc_, kPanelColour);
  pc_.screen.PrintAt(question.row, kQuestionColumn, question.text);
  SetColour(pc_, kFieldColour);
  pc_.screen.PrintAt(question.row, kAnswerColumn, AnswerOf(i));
  SetColour(pc_, kPanelColour);
  pc_.screen.Print(" ", false);
}

void QuestionList::DrawCurrent(int i) {
  const YesNoQuestion& question = Question(i);
  SetColour(pc_, kCurrentTextColour);
  pc_.screen.PrintAt(question.row, kQuestionColumn, question.text);
  SetColour(pc_, kCurrentColour);
  pc_.screen.PrintAt(question.row, kAnswerColumn, AnswerOf(i));
}

// Redraws the old row as normal before current_ changes, then highlights the new one. Adding
// Count() keeps the remainder from going negative: with five questions, up from row 0 gives (-1 +
// 5) % 5 = 4, and down from row 4 gives 10 % 5 = 0.
void QuestionList::MoveTo(int i) {
  DrawNormal(current_);
  current_ = (i + Count()) % Count();
  DrawCurrent(current_);
}

// A group above 0 allows at most one new Y: if rows 0 to 2 share group 1, Y on row 2 sets rows 0
// and 1 to N. An N leaves the other rows as they are.
void QuestionList::SetAnswer(char yes_or_no) {
  const YesNoQuestion& question = Question(current_);
  AnswerOf(current_) = std::string(1, yes_or_no);
  SetColour(pc_, kCurrentColour);
  pc_.screen.PrintAt(question.row, kAnswerColumn, AnswerOf(current_));
  const bool grouped =
      std::any_of(questions_.begin(), questions_.end(), [](const YesNoQuestion& q) { return q.group > 0; });
  // Without groups no other row can have changed, so the one answer printed above is enough.
  if (!grouped) return;
  if (yes_or_no == 'Y' && question.group > 0)
    for (int i = 0; i < Count(); ++i)
      if (i != current_ && Question(i).group == question.group) AnswerOf(i) = "N";
  // A list with groups shows every grouped answer again, so that one
  // answered N by this Y shows at once.
  for (int i = 0; i < Count(); ++i)
    if (Question(i).group > 0) DrawNormal(i);
  // The loop may have drawn the current row as normal, so its highlight is put back last.
  DrawCurrent(current_);
}

Key QuestionList::EnterNumber(Key first) {
  platform::TextScreen& screen = pc_.screen;
  const int row = Question(current_).row;
  SetColour(pc_, kCurrentColour);
  screen.PrintAt(row, kAnswerColumn, std::string(kNumberWidth, ' '));
  screen.Locate(row, kAnswerColumn);
  std::string entry = first.Bytes();
  screen.Print(entry, false);
  Key pending;
  while (entry.size() < kNumberWidth) {
    const Key key = pc_.WaitKey();
    // The ending key is kept, not typed: 7 and then Down stores the 7 and returns Down, which
    // moves the bar in Run.
    if (IsAnyOf(key, kNumberEndingKeys) || IsAnyOf(key, keys_.finishing)) {
      pending = key;
      break;
    }
    if (key == keys::kBackspace) {
      EraseLastTyped(pc_, row, kAnswerColumn, entry);
      continue;
    }
    // No control character gets into an answer; any other key is taken as
    // it comes, an extended key as its two characters.
    if (key.IsChar() && !IsTypedCharacter(key)) continue;
    screen.Print(key.Bytes(), false);
    entry += key.Bytes();
  }
  // The entry starts with a digit, so it can be empty here only after Backspace.
  if (entry.empty()) entry = kNoNumberAnswer;
  // One character is set to the right of the two places: "7" is stored as " 7".
  if (entry.size() == 1) entry.insert(entry.begin(), ' ');
  AnswerOf(current_) = entry;
  DrawCurrent(current_);
  return pending;
}

YesNoOutcome QuestionList::Run() {
  for (int i = 0; i < Count(); ++i) DrawNormal(i);
  DrawCurrent(current_);
  pc_.screen.SetCursorVisible(true);
  Key pending;
  for (;;) {
    // Drawing moves the cursor, so it is put back on the current answer at each turn.
    pc_.screen.Locate(Question(current_).row, kAnswerColumn);
    Key key = pending.IsNone() ? pc_.PollKey() : pending;
    // Cleared at once so that a key handed back by EnterNumber acts a single time.
    pending = Key();
    if (key.IsNone()) continue;
    key = key.UpperCased();
    const AnswerKind kind = Question(current_).kind;

    // Answer characters are tested before the finishing and leaving keys, so on a yes/no row Y and
    // N are answers even if the caller lists them as such keys.
    if (kind == AnswerKind::kYesNo && (key == Key::Char('Y') || key == Key::Char('N'))) {
      SetAnswer(static_cast<char>(key.Character()));
    } else if (kind == AnswerKind::kNumber && key.Character() >= '0' && key.Character() <= '9') {
      pending = EnterNumber(key);
    } else if (key == keys::kDown || key == keys::kEnter) {
      MoveTo(current_ + 1);
    } else if (key == keys::kUp) {
      MoveTo(current_ - 1);
    } else if (IsAnyOf(key, keys_.finishing) || IsAnyOf(key, keys_.leaving)) {
      pc_.screen.SetCursorVisible(false);
      // A key in both lists counts as finishing, not leaving.
      return {IsAnyOf(key, keys_.leaving) && !IsAnyOf(key, keys_.finishing), key};
    }
  }
}

}  // namespace

YesNoOutcome AskYesNoQuestions(Pc& pc, std::span<const YesNoQuestion> questions, std::span<std::string> answers,
                               const YesNoKeys& keys) {
  // An empty list must stop here: Run would draw question 0, and MoveTo would divide by zero.
  if (questions.empty()) return {};
  return QuestionList(pc, questions, answers, keys).Run();
}

}  // namespace common
