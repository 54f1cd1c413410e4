/*
 * Runs one field-entry engine under five sets of rules and checks what each key does, both between
 * edits and while typing. A script of keys is queued on a Machine, RunFieldEntryForm works on the
 * FieldForm in place, and the tests then read the stored values from its fields and the current
 * field from the colours on the screen. The two key tests share kTableKeys and kRows, where
 * position links a key to its letter. An edit reaches the field's value only when it ends, so a
 * script that stops halfway shows the new text on the screen and the old one in the form.
 */
#include "common/field_form.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using common::FieldForm;
using common::FormRules;
using platform::Key;
using testing_support::Machine;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// One row of the forms' difference table. Keys in the order Tab, Down,
// PgDn, Right, Enter, Up, PgUp, Left, F1. Between edits: n next field, p
// previous field, e starts an edit, q ends the form. While typing: n and p
// end the edit and move, q ends edit and form, i does nothing.
struct FormRow {
  const char* name;
  // The address also identifies the form: the repaint test picks out the creditor form by it.
  const FormRules* rules;
  common::Colour current;
  // One letter for each entry of kTableKeys, at the same index; while_typing is read the same way.
  const char* between_edits;
  const char* while_typing;
  // Concerns edits ended by a key; an edit ended by filling the field is stored in capitals on
  // every form.
  bool capitals_on_every_edit;
};

// The order is part of the table: moving or inserting a key here changes the meaning of all ten
// strings in kRows.
const Key kTableKeys[] = {keys::kTab, keys::kDown, keys::kPgDn, keys::kRight, keys::kEnter,
                          keys::kUp,  keys::kPgUp, keys::kLeft, keys::kF1};

// Read the bank's "enennpepq" against the keys: Tab, PgDn and PgUp start an edit, Down, Right and
// Enter go on, Up and Left go back, F1 ends. Its "ininnpipq" makes the same three starting keys do
// nothing while typing. On the personal form each of the nine keys, even Up and F1, goes on to the
// next field while typing.
const FormRow kRows[] = {
    {"personal", &common::kPersonalFormRules, {14, 4}, "nnnnnpppq", "nnnnnnnnn", true},
    {"agency", &common::kAgencyFormRules, {11, 0}, "nnnnnpppq", "nnnnnpppq", false},
    {"subprogram agency", &common::kSubprogramAgencyFormRules, {11, 0}, "nnnnnpppq", "nnnnnpppi", false},
    {"bank", &common::kBankFormRules, {11, 0}, "enennpepq", "ininnpipq", false},
    {"creditor", &common::kCreditorFormRules, {14, 4}, "nnennpepq", "nninnpipq", false},
};

// Three fields are the fewest that tell the moves apart: from the first, next is index 1 and
// previous wraps to index 2. With two, both would land on index 1. The values fill their widths,
// so a blanked or overwritten field shows.
FieldForm ThreeFields(const FormRules& rules) {
  return FieldForm{{{14, 10, 5, "ABCDE"}, {16, 10, 2, "FG"}, {18, 10, 3, "HIJ"}}, rules};
}

// The text is read off the screen and compared with itself, so the colours alone decide.
bool ShownIn(const Machine& m, const common::FormField& field, common::Colour colour) {
  return ShowsAt(m.pc.screen, field.row, field.column, m.Text(field.row, field.column, field.width), colour.foreground,
                 colour.background);
}

// The field shown in the current-field colour, -1 when none.
int CurrentField(const Machine& m, const FieldForm& form, common::Colour current) {
  // With several matches the last one wins, so this does not prove that a single field is
  // highlighted.
  int found = -1;
  for (std::size_t i = 0; i < form.fields.size(); ++i)
    if (ShownIn(m, form.fields[i], current)) found = static_cast<int>(i);
  return found;
}

std::string Describe(const FormRow& row, std::size_t key) {
  return std::string(row.name) + " key " + std::to_string(key);
}

}  // namespace

TEST(FieldForm, KeysBetweenEditsFollowEachFormsTable) {
  for (const FormRow& row : kRows) {
    for (std::size_t k = 0; k < std::size(kTableKeys); ++k) {
      Machine m;
      FieldForm form = ThreeFields(*row.rules);
      m.backend.Press(kTableKeys[k]);
      // The script holds one key, so the form ends here only if that key ends it; otherwise the
      // run stops with the form still waiting.
      const bool ended = m.Run([&] { common::RunFieldEntryForm(m.pc, form); });
      const std::string what = Describe(row, k);
      switch (row.between_edits[k]) {
        case 'n':
        case 'p': {
          ASSERT_FALSE(ended) << what;
          EXPECT_EQ(CurrentField(m, form, row.current), row.between_edits[k] == 'n' ? 1 : 2) << what;
          EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 10, "ABCDE", 0, 11)) << what;
          break;
        }
        case 'e': {
          ASSERT_FALSE(ended) << what;
          // The old value is blanked; Tab, like an extended key, types
          // nothing.
          EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 10, "     ", row.current.foreground, row.current.background)) << what;
          EXPECT_TRUE(m.pc.screen.CursorVisible()) << what;
          break;
        }
        case 'q':
          EXPECT_TRUE(ended) << what;
          EXPECT_EQ(form.fields[0].value, "ABCDE") << what;
          break;
      }
    }
  }
}

TEST(FieldForm, KeysWhileTypingFollowEachFormsTable) {
  for (const FormRow& row : kRows) {
    for (std::size_t k = 0; k < std::size(kTableKeys); ++k) {
      Machine m;
      FieldForm form = ThreeFields(*row.rules);
      // The letter opens an edit on the first field and replaces "ABCDE", so the key that follows
      // meets a form in mid-edit.
      m.backend.Type("x");
      m.backend.Press(kTableKeys[k]);
      const bool ended = m.Run([&] { common::RunFieldEntryForm(m.pc, form); });
      const std::string what = Describe(row, k);
      // Stored values are padded with blanks to the field's width, 5 here.
      const std::string stored = row.capitals_on_every_edit ? "X    " : "x    ";
      switch (row.while_typing[k]) {
        case 'n':
        case 'p':
          ASSERT_FALSE(ended) << what;
          EXPECT_EQ(form.fields[0].value, stored) << what;
          EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 10, stored, 0, 11)) << what;
          EXPECT_EQ(CurrentField(m, form, row.current), row.while_typing[k] == 'n' ? 1 : 2) << what;
          EXPECT_FALSE(m.pc.screen.CursorVisible()) << what;
          break;
        case 'q':
          EXPECT_TRUE(ended) << what;
          EXPECT_EQ(form.fields[0].value, stored) << what;
          break;
        case 'i':
          ASSERT_FALSE(ended) << what;
          EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 10, "x    ", row.current.foreground, row.current.background)) << what;
          EXPECT_EQ(form.fields[0].value, "ABCDE") << what;  // still typing
          // One character typed into a field at column 10 leaves the cursor at 11, so the ignored
          // key did not move it.
          EXPECT_EQ(m.pc.screen.CursorColumn(), 11) << what;
          break;
      }
    }
  }
}

// Filling a field also moves on, so the next letter opens the second field without a key between,
// and two filled fields leave the third one current.
TEST(FieldForm, FilledWidthEndsTheEditInCapitalsOnEveryForm) {
  for (const FormRow& row : kRows) {
    Machine m;
    FieldForm form = ThreeFields(*row.rules);
    m.backend.Type("abcde");  // no further key: the full width ends the edit
    m.backend.Type("ab");
    m.Run([&] { common::RunFieldEntryForm(m.pc, form); });
    EXPECT_EQ(form.fields[0].value, "ABCDE") << row.name;
    EXPECT_EQ(form.fields[1].value, "AB") << row.name;  // two letters fill the 2-wide field
    EXPECT_EQ(CurrentField(m, form, row.current), 2) << row.name;
  }
}

TEST(FieldForm, KeyEndedEditStoresAsTypedExceptOnThePersonalForm) {
  for (const FormRow& row : kRows) {
    Machine m;
    // The old value is 40 NULs, and none may survive: the edit stores its 2 letters and 38 blanks.
    FieldForm form{{{14, 22, 40, std::string(40, '\0')}, {16, 22, 2, "  "}}, *row.rules};
    m.backend.Type("ab");
    m.backend.Press(keys::kEnter);
    m.Run([&] { common::RunFieldEntryForm(m.pc, form); });
    EXPECT_EQ(form.fields[0].value, (row.capitals_on_every_edit ? "AB" : "ab") + std::string(38, ' ')) << row.name;
  }
}

// The third Backspace finds an empty edit and must not step left of the field: the c lands in
// column 10 and the cursor stands at 11. This first run stops in mid-edit to see the screen; the
// second ends with Enter to see the stored value.
TEST(FieldForm, BackspaceRemovesOnlyTypedCharacters) {
  Machine m;
  FieldForm form = ThreeFields(common::kAgencyFormRules);
  m.backend.Press(keys::kBackspace);  // between edits: nothing
  m.backend.Type("ab");
  m.backend.Press(keys::kBackspace);
  m.backend.Press(keys::kBackspace);
  m.backend.Press(keys::kBackspace);  // nothing left to remove
  m.backend.Type("c");
  m.Run([&] { common::RunFieldEntryForm(m.pc, form); });
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 10, "c    ", 11, 0));
  EXPECT_EQ(m.pc.screen.CursorColumn(), 11);

  Machine again;
  FieldForm retyped = ThreeFields(common::kAgencyFormRules);
  again.backend.Press(keys::kBackspace);
  again.backend.Type("ab");
  for (int i = 0; i < 3; ++i) again.backend.Press(keys::kBackspace);
  again.backend.Type("c");
  again.backend.Press(keys::kEnter);
  again.Run([&] { common::RunFieldEntryForm(again.pc, retyped); });
  EXPECT_EQ(retyped.fields[0].value, "c    ");
}

TEST(FieldForm, KeysOfNoFormNeverReachAField) {
  // Extended keys that no form names, and the control characters that none
  // acts on: Ctrl-A, a line feed, Escape, Ctrl-_, DEL.
  const Key unused[] = {keys::kHome,  keys::kEnd,    keys::kIns,    keys::kDel,    keys::kF10,    keys::FunctionKey(2),
                        Key::Char(1), Key::Char(10), Key::Char(27), Key::Char(31), Key::Char(127)};
  for (const FormRow& row : kRows) {
    Machine m;
    FieldForm form = ThreeFields(*row.rules);
    for (Key key : unused) m.backend.Press(key);  // between edits: no edit starts
    // Right goes to the next field on all five forms. The 2-wide field there makes a stray
    // character visible: it would fill the place meant for the y.
    m.backend.Press(keys::kRight);
    m.backend.Type("x");
    for (Key key : unused) m.backend.Press(key);  // while typing: nothing typed
    m.backend.Type("y");                          // fills the field
    m.Run([&] { common::RunFieldEntryForm(m.pc, form); });
    EXPECT_EQ(form.fields[0].value, "ABCDE") << row.name;
    EXPECT_EQ(form.fields[1].value, "XY") << row.name;
    EXPECT_EQ(CurrentField(m, form, row.current), 2) << row.name;
  }
}

// The screen can be checked only where a script stops, so the way back gets a machine of its own.
TEST(FieldForm, UpOnTheFirstFieldWrapsToTheLastAndDownBack) {
  Machine m;
  FieldForm form = ThreeFields(common::kAgencyFormRules);
  m.backend.Press(keys::kUp);
  m.Run([&] { common::RunFieldEntryForm(m.pc, form); });
  EXPECT_EQ(CurrentField(m, form, {11, 0}), 2);

  Machine again;
  FieldForm back = ThreeFields(common::kAgencyFormRules);
  again.backend.Press(keys::kUp);
  again.backend.Press(keys::kDown);
  again.Run([&] { common::RunFieldEntryForm(again.pc, back); });
  EXPECT_EQ(CurrentField(again, back, {11, 0}), 0);
}

// Two fields sharing cells show which fields a move prints again: the
// creditor form prints only the field left and the one entered.
TEST(FieldForm, CreditorFormRepaintsOnlyTheFieldsOfTheMove) {
  for (const FormRow& row : kRows) {
    Machine m;
    // The third field covers columns 12 and 13 of the first, which spans 10 to 14. Printing all
    // fields in order puts "zz" on top, giving "ABzzE"; printing only the first two after the move
    // leaves "ABCDE" on top.
    FieldForm form{{{14, 10, 5, "ABCDE"}, {16, 10, 2, "FG"}, {14, 12, 2, "zz"}}, *row.rules};
    m.backend.Press(keys::kDown);
    m.Run([&] { common::RunFieldEntryForm(m.pc, form); });
    const bool only_the_move = row.rules == &common::kCreditorFormRules;
    EXPECT_EQ(m.Text(14, 10, 5), only_the_move ? "ABCDE" : "ABzzE") << row.name;
  }
}

// Each piece starts where the one before ends: 14 + 6 = 20, 20 + 10 = 30, and so on to 51. A
// change in the length of one piece moves all those after it.
TEST(FieldForm, FooterPiecesAndColours) {
  Machine m;
  common::DrawFormFooter(m.pc, 22, 0);
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 22, 14, " USE <", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 20, "ARROW KEYS", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 30, "> TO MOVE ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 40, "*", 15, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 41, " PRESS <", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 49, "F1", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 51, "> WHEN FINSIHED ", 0, 7));
  // The third argument is the foreground of the plain text, 0 above and 1 here. The ending is the
  // last piece, so another wording does not shift the rest.
  common::DrawFormFooter(m.pc, 23, 1, common::kCreditorFormFooterEnding);
  EXPECT_TRUE(ShowsAt(s, 23, 14, " USE <", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 23, 51, "> WHEN FINISHED ", 1, 7));
}
