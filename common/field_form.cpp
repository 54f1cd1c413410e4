/*
 * Runs a form of fixed-width text fields: the user moves between fields, and typing a character
 * replaces the field under the cursor. The form loop owns the current position and passes the
 * first typed key to the field editor, which returns the new text and the key that ended it. That
 * ending key is then treated as if pressed in the form itself, unless the rules always move on.
 * Values are changed in place in the form, and F1 ends the loop.
 */
#include "common/field_form.h"

#include "platform/ascii.h"
#include "platform/cp437.h"

namespace common {
namespace {

using platform::Key;
using platform::Pc;
namespace keys = platform::keys;

constexpr Colour kCheckMessageColour{30, 4};
constexpr std::string_view kNumericMessage = "   ENTRY MUST BE NUMERIC!  ";
constexpr std::string_view kAlphabeticMessage = " ENTRY MUST BE ALPHABETIC! ";
// The cleared strip is columns 25 to 71. Both messages are 27 characters long, so either one
// covers the other completely.
constexpr int kMessageClearColumn = 25;
constexpr int kMessageClearWidth = 47;

void PrintField(Pc& pc, const FormField& field, Colour colour) {
  PrintEntryText(pc, field.row, field.column, field.value, colour);
}

void PrintAllFields(Pc& pc, const FieldForm& form) {
  for (const FormField& field : form.fields) PrintField(pc, field, kFieldColour);
}

void ClearMessageRow(Pc& pc, const FormRules& rules) {
  if (rules.checks.message_row == 0) return;
  SetColour(pc, kNormalColour);
  pc.screen.PrintAt(rules.checks.message_row, kMessageClearColumn, std::string(kMessageClearWidth, ' '));
}

// Keys listed in passes get through whatever the check, which is how moving and editing keys work
// on a checked field. Any other extended key is refused there, and a check that is not numeric is
// taken as alphabetic.
bool PassesCheck(FieldCheck check, const FormRules& rules, Key key) {
  if (check == FieldCheck::kNone || IsAnyOf(key, rules.checks.passes)) return true;
  if (!key.IsChar()) return false;
  const std::string_view allowed = check == FieldCheck::kNumeric ? kNumericCharacters : kAlphabeticCharacters;
  return allowed.find(static_cast<char>(key.Character())) != std::string_view::npos;
}

// Leaves the typed text untouched. The message row is used without a test for 0, so a form with
// checked fields has to name one.
void RefuseCharacter(Pc& pc, const FormField& field, const FormRules& rules, std::size_t typed) {
  RejectedCharTone(pc);
  const std::string_view message = field.check == FieldCheck::kNumeric ? kNumericMessage : kAlphabeticMessage;
  SetColour(pc, kCheckMessageColour);
  pc.screen.PrintAt(rules.checks.message_row, CentredColumn(static_cast<int>(message.size())), message);
  // Typing goes on right after the characters kept so far.
  SetColour(pc, rules.current_colour);
  pc.screen.Locate(field.row, field.column + static_cast<int>(typed));
}

}  // namespace

// Starts from a blank field and never looks at the old value: typing one character, then Backspace
// and Enter, empties the field. The caller must already have dropped unused keys and those that do
// not start an edit. The value returned is padded to the full width.
FieldEdit EditFormField(Pc& pc, const FormField& field, const FormRules& rules, Key first_key) {
  platform::TextScreen& screen = pc.screen;
  const std::size_t width = static_cast<std::size_t>(field.width);
  SetColour(pc, rules.current_colour);
  screen.PrintAt(field.row, field.column, std::string(width, ' '));
  screen.Locate(field.row, field.column);
  screen.SetCursorVisible(true);

  std::string text;
  const auto append = [&](Key key) {
    text.push_back(static_cast<char>(key.Character()));
    screen.Print(std::string_view(&text.back(), 1), false);
  };

  // The first key passes the check too; a named extended key or Tab (on the
  // bank form) starts the edit but types nothing.
  if (!PassesCheck(field.check, rules, first_key))
    RefuseCharacter(pc, field, rules, 0);
  else if (IsTypedCharacter(first_key))
    append(first_key);

  // Stands for both a filled field and Enter, so either one acts in the form like the right arrow.
  Key ending = keys::kRight;
  bool filled = true;
  while (text.size() < width) {
    const Key key = pc.WaitKey();
    if (IsUnusedKey(key, UnnamedExtendedKeys::kIgnored)) continue;
    // The check comes before the ending keys, so on a checked field Enter and Backspace work only
    // if passes names them or the allowed characters include them.
    if (!PassesCheck(field.check, rules, key)) {
      RefuseCharacter(pc, field, rules, text.size());
      continue;
    }
    if (key == keys::kEnter || IsAnyOf(key, rules.keys.end_edit)) {
      if (key != keys::kEnter) ending = key;
      filled = false;
      break;
    }
    if (key == keys::kBackspace) {
      EraseLastTyped(pc, field.row, field.column, text);
      continue;
    }
    // An extended key that does not end this form's edits (F1 on the
    // sub-programs' agency form), or Tab on the bank form, types nothing.
    if (IsTypedCharacter(key)) append(key);
  }
  screen.SetCursorVisible(false);

  // A field typed to its full width is put in capitals under either rule: "ny" in a two-character
  // field becomes "NY". One ended early keeps its case unless the rule covers every edit.
  if (filled || rules.capitals == CapitalRule::kEveryEdit) text = platform::AsciiUpper(text);
  text.resize(width, ' ');
  return {text, ending};
}

// Needs at least one field, since the position wraps by the field count. Edits are stored as they
// end, so there is no way to leave without them.
void RunFieldEntryForm(Pc& pc, FieldForm& form) {
  const FormRules& rules = form.rules;
  const int count = static_cast<int>(form.fields.size());
  PrintAllFields(pc, form);
  int current = 0;
  // Repaints before the position changes, so the field being left loses its highlight; the loop
  // highlights the new one. Adding the count keeps a step back from field 0 positive: with 9
  // fields, -1 becomes 8.
  const auto move_to = [&](int next) {
    ClearMessageRow(pc, rules);
    if (rules.repaint == RepaintRule::kAllFields)
      PrintAllFields(pc, form);
    else
      PrintField(pc, form.fields[static_cast<std::size_t>(current)], kFieldColour);
    current = (next + count) % count;
  };

  for (;;) {
    PrintField(pc, form.fields[static_cast<std::size_t>(current)], rules.current_colour);
    Key key = pc.WaitKey();
    if (IsUnusedKey(key, UnnamedExtendedKeys::kIgnored)) continue;
    if (key != keys::kF1 && key != keys::kBackspace && !IsAnyOf(key, rules.keys.no_edit)) {
      FormField& field = form.fields[static_cast<std::size_t>(current)];
      const FieldEdit edit = EditFormField(pc, field, rules, key);
      field.value = edit.value;
      // From here the ending key acts as a form key: a Down that ended the edit also moves on, and
      // an F1 that ended it leaves the form.
      key = edit.ending;
      if (rules.after_edit == AfterEditRule::kNextField) {
        ClearMessageRow(pc, rules);
        // The frame comes before move_to so that the fields repainted there end up on top of it.
        // The move ignores the ending key, so F1 does not leave the form from here.
        if (rules.redraw_frame != nullptr) rules.redraw_frame(pc);
        move_to(current + 1);
        continue;
      }
      ClearMessageRow(pc, rules);
    }
    if (key == keys::kF1) return;
    if (IsAnyOf(key, rules.keys.next))
      move_to(current + 1);
    else if (IsAnyOf(key, rules.keys.previous))
      move_to(current - 1);
  }
}

// Covers columns 5 to 77 of rows 13 to 21 and blanks the inside, so field values must be printed
// after it. The labels come last for the same reason.
void DrawFormBox(Pc& pc, std::span<const FormLabel> labels) {
  namespace cp437 = platform::cp437;
  constexpr int kBoxColumn = 5;
  constexpr int kInnerWidth = 71;
  platform::TextScreen& screen = pc.screen;
  screen.SetColour(1, 7);
  const std::string rule(kInnerWidth, cp437::kDoubleHorizontal);
  screen.PrintAt(13, kBoxColumn, cp437::kDoubleTopLeft + rule + cp437::kDoubleTopRight);
  const std::string side = cp437::kDoubleVertical + std::string(kInnerWidth, ' ') + cp437::kDoubleVertical;
  for (int row = 14; row <= 20; ++row) screen.PrintAt(row, kBoxColumn, side);
  screen.PrintAt(21, kBoxColumn, cp437::kDoubleBottomLeft + rule + cp437::kDoubleBottomRight + " ");
  for (const FormLabel& label : labels) screen.PrintAt(label.row, label.column, label.text);
}

// The ending follows directly after "<F1", so it has to bring the closing bracket itself.
void DrawFormFooter(Pc& pc, int row, int text_colour, std::string_view ending) {
  PrintPieces(pc, row, 14, 7,
              {{" USE <", text_colour},
               {"ARROW KEYS", 4},
               {"> TO MOVE ", text_colour},
               {"*", 15},
               {" PRESS <", text_colour},
               {"F1", 4},
               {ending, text_colour}});
}

}  // namespace common
