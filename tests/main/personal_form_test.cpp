/*
 * Types into the personal data form and checks the screen and the bytes of PERSONAL.DAT, a record
 * of 209 characters without separators. A key typed on a field starts an edit of it; the edit ends
 * with a moving key, with F1 or when the field is full, and then the text is stored in capitals
 * and the next field becomes current. F1 outside an edit saves and leaves. Runs that stop without
 * that F1 leave the form on the screen, half-typed text included, for checking.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "main/sections.h"
#include "platform/cp437.h"
#include "support/test_support.h"

using testing_support::Blanks;
using testing_support::Machine;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace cp437 = platform::cp437;
namespace keys = platform::keys;

namespace {

// The form is drawn in the text window its caller has set, so rows 12-24 must be chosen before the
// call. Returns true when the form ended by itself and false when the keys ran out.
bool RunForm(Machine& m) {
  m.pc.screen.SetWindow(12, 24);
  return m.Run([&] { clarmain::EditPersonalInfo(m.pc); });
}

// The count equals the field's place in the form's order, starting from 0 for the first name: 4 is
// the birth month, 10 the current street, 13 its ZIP code, 16 the former state and 17 the last
// field.
void Down(Machine& m, int times) {
  for (int i = 0; i < times; ++i) m.backend.Press(keys::kDown);
}

// Both messages are 27 characters long, so either one covers the other completely.
const std::string kAlphabeticMessage = " ENTRY MUST BE ALPHABETIC! ";
const std::string kNumericMessage = "   ENTRY MUST BE NUMERIC!  ";

}  // namespace

TEST(PersonalForm, DrawsTheBoxOverTheCallersScreen) {
  Machine m;
  m.pc.screen.SetColour(5, 3);
  // A mark above the window in unusual colours; it must survive the drawing of the form.
  m.pc.screen.PrintAt(5, 10, "header stays");
  RunForm(m);
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 5, 10, "header stays", 5, 3));
  // The full rule is 71 characters, between corners on columns 5 and 77. The title replaces its
  // middle, so just the first 15 characters, columns 6-20, are compared in the top row.
  const std::string rule(71, cp437::kDoubleHorizontal);
  EXPECT_TRUE(ShowsAt(s, 13, 4, std::string(" ") + cp437::kDoubleTopLeft + rule.substr(0, 15), 0, 7));
  EXPECT_TRUE(ShowsAt(s, 13, 21, " USE KEYBOARD TO CHANGE THE RED FIELD ", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 13, 77, std::string(1, cp437::kDoubleTopRight) + " ", 0, 7));
  EXPECT_TRUE(ShowsAt(
      s, 15, 4, std::string(" ") + cp437::kDoubleVertical + std::string(71, ' ') + cp437::kDoubleVertical + " ", 0, 7));
  struct Label {
    int row;
    int column;
    const char* text;
  };
  for (const Label& label :
       {Label{14, 8, "First"}, Label{14, 30, "Initial"}, Label{14, 41, "Last"}, Label{14, 68, "Sfx"},
        Label{16, 8, "Date of Birth"}, Label{16, 24, "/"}, Label{16, 27, "/"}, Label{16, 40, "Social Security Number"},
        Label{16, 66, "-"}, Label{16, 69, "-"}, Label{18, 8, "Current Address"}, Label{19, 19, "City"},
        Label{19, 55, "St"}, Label{19, 63, "Zip"}, Label{21, 9, "Former Address"}, Label{22, 19, "City"},
        Label{22, 55, "St"}, Label{22, 63, "Zip"}})
    EXPECT_TRUE(ShowsAt(s, label.row, label.column, label.text, 0, 7)) << label.text;
  EXPECT_TRUE(ShowsAt(s, 23, 4, std::string(" ") + cp437::kDoubleBottomLeft + rule.substr(0, 8), 0, 7));
  EXPECT_TRUE(ShowsAt(s, 23, 14, " USE <", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 23, 20, "ARROW KEYS", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 23, 40, "*", 15, 7));
  EXPECT_TRUE(ShowsAt(s, 23, 49, "F1", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 23, 51, "> WHEN FINSIHED ", 1, 7));
  // With no file to read, the fields hold NUL characters and not blanks. The current field has its
  // own pair of colours.
  EXPECT_TRUE(ShowsAt(s, 14, 14, std::string(15, '\0'), 14, 4));  // FirstName current
  EXPECT_TRUE(ShowsAt(s, 14, 46, std::string(20, '\0'), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 22, 67, std::string(5, '\0'), 0, 11));
}

TEST(PersonalForm, F1AtOnceOnAMissingFileWritesNulBytes) {
  Machine m;
  m.backend.Press(keys::kF1);
  EXPECT_TRUE(RunForm(m));
  // 209 is the length of the whole record; saving does not turn untouched fields into blanks.
  EXPECT_EQ(m.ReadFile("PERSONAL.DAT"), std::string(209, '\0'));
}

TEST(PersonalForm, EveryEditIsStoredInCapitalsAndMovesOn) {
  Machine m;
  m.backend.Type("smith");
  m.backend.Press(keys::kUp);  // ends the edit and goes to the next field
  RunForm(m);
  // An edited field is filled up with blanks to its width, while the untouched initial below still
  // shows NUL.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 14, Pad("SMITH", 15), 0, 11));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 38, std::string(1, '\0'), 14, 4));

  Machine initial;
  initial.backend.Press(keys::kDown);
  // No Enter follows: the full field ends the edit, and the last name becomes the current one.
  initial.backend.Type("q");  // fills the one-character field
  RunForm(initial);
  EXPECT_TRUE(ShowsAt(initial.pc.screen, 14, 38, "Q", 0, 11));
  EXPECT_TRUE(ShowsAt(initial.pc.screen, 14, 46, std::string(20, '\0'), 14, 4));
}

TEST(PersonalForm, MovesWrapAroundTheTable) {
  Machine m;
  // Up on the first field leads to the last, the former ZIP code.
  m.backend.Press(keys::kUp);
  RunForm(m);
  EXPECT_TRUE(ShowsAt(m.pc.screen, 22, 67, std::string(5, '\0'), 14, 4));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 14, std::string(15, '\0'), 0, 11));

  Machine back;
  // PgUp goes back over the start to the last field and Tab goes forward again, so the two cancel
  // out.
  back.backend.Press(keys::kPgUp);
  back.backend.Press(keys::kTab);
  RunForm(back);
  EXPECT_TRUE(ShowsAt(back.pc.screen, 14, 14, std::string(15, '\0'), 14, 4));
}

TEST(PersonalForm, RefusedCharactersSoundAndShowTheMessage) {
  struct Case {
    int downs;  // to the field
    int row;
    int column;
    std::string typed;  // one refused character in the middle
    std::string shown;
    std::string message;
  };
  // Each text has one character that its field refuses. The fields differ: "o'" passes in a name
  // and a digit does not, while the month takes digits alone. A refused key takes no room either:
  // after "n7" the two-character state still has one place free.
  const Case cases[] = {
      {11, 19, 24, "ab1c", "abc", kAlphabeticMessage},  // CurrentCity
      {4, 16, 22, "1a", "1", kNumericMessage},          // BirthMonth
      {12, 19, 58, "n7", "n", kAlphabeticMessage},      // CurrentState
      {0, 14, 14, "o'9", "o'", kAlphabeticMessage},     // FirstName
      {2, 14, 46, "a-b2", "a-b", kAlphabeticMessage},   // LastName
  };
  for (const Case& c : cases) {
    Machine m;
    Down(m, c.downs);
    m.backend.Type(c.typed);
    RunForm(m);
    // Exactly one tone, so the accepted characters make no sound.
    EXPECT_EQ(m.backend.Tones(), (std::vector<platform::ToneRecord>{{634, 1}})) << c.typed;
    EXPECT_TRUE(ShowsAt(m.pc.screen, 12, 26, c.message, 30, 4)) << c.typed;
    // The letters are still small because the edit has not ended; capitals come when the text is
    // stored.
    EXPECT_EQ(m.Text(c.row, c.column, static_cast<int>(c.shown.size())), c.shown) << c.typed;
    EXPECT_TRUE(ShowsAt(m.pc.screen, c.row, c.column, c.shown, 14, 4)) << c.typed;
    // Typing goes on right after the characters kept.
    EXPECT_EQ(m.pc.screen.CursorColumn(), c.column + static_cast<int>(c.shown.size())) << c.typed;
  }
}

TEST(PersonalForm, RefusedFirstKeyLeavesTheFieldEmptyAndTheMessageGoesAtTheNextEdit) {
  Machine m;
  Down(m, 4);
  m.backend.Type("x");  // refused: the field is blanked, nothing typed
  RunForm(m);
  // Two blanks and not NUL: the first key has cleared the field although it was refused, and the
  // cursor waits at its start.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 16, 22, "  ", 14, 4));
  EXPECT_EQ(m.pc.screen.CursorColumn(), 22);

  Machine next;
  Down(next, 4);
  // After the refused x the two digits fill the field, which ends the edit and moves on.
  next.backend.Type("x12");
  RunForm(next);
  // The cleared stretch, columns 25-71, is wider than the message, which starts on 26.
  EXPECT_TRUE(ShowsAt(next.pc.screen, 12, 25, std::string(47, ' '), 0, 7));
  EXPECT_TRUE(ShowsAt(next.pc.screen, 16, 22, "12", 0, 11));
}

TEST(PersonalForm, ChecksAcceptTheirCharacters) {
  struct Case {
    int downs;
    std::string typed;
    std::string stored_prefix;  // as shown after the edit
  };
  // The first text starts with a blank, which has to be kept. Street and former state take any
  // character, unlike the current state, which refuses digits.
  const Case cases[] = {
      {11, " #@&().,;'-", " #@&().,;'-"},    // CurrentCity
      {10, "1/2 main! st", "1/2 MAIN! ST"},  // CurrentStreet: anything
      {16, "9!", "9!"},                      // FormerState: anything
      {13, "12345", "12345"},                // CurrentZip
  };
  for (const Case& c : cases) {
    Machine m;
    Down(m, c.downs);
    m.backend.Type(c.typed);
    m.backend.Press(keys::kEnter);
    // Enter has ended the edit or, after a field that was already full, acted on the next one, so
    // this F1 saves.
    m.backend.Press(keys::kF1);
    EXPECT_TRUE(RunForm(m)) << c.typed;
    EXPECT_TRUE(m.backend.Tones().empty()) << c.typed;
    // Searches the entire file, so the text is confirmed but not its position; the test of the
    // full layout covers that.
    EXPECT_NE(m.ReadFile("PERSONAL.DAT").find(c.stored_prefix), std::string::npos) << c.typed;
  }
}

TEST(PersonalForm, SaveWritesTheRecordAsLaidOut) {
  Machine m;
  m.backend.Type("john");
  m.backend.Press(keys::kEnter);
  // One character fills the initial, so "public" already goes into the last name.
  m.backend.Type("q");
  m.backend.Type("public");
  m.backend.Press(keys::kF1);  // while typing: only ends the edit
  m.backend.Type("jr");
  m.backend.Press(keys::kTab);
  // 15 digits run through six fields without a moving key: 2 + 2 + 2 for the date and 3 + 2 + 4
  // for the number.
  m.backend.Type("070476123456789");
  m.backend.Type("12 elm st");
  m.backend.Press(keys::kEnter);
  m.backend.Type("springfield");
  m.backend.Press(keys::kEnter);
  // Two letters for the state and five digits for the ZIP code, after which typing continues in
  // the former street.
  m.backend.Type("il62701");
  m.backend.Type("9 oak ave");
  m.backend.Press(keys::kDown);
  m.backend.Type("salem");
  m.backend.Press(keys::kPgDn);
  m.backend.Type("or97301");
  m.backend.Press(keys::kF1);
  EXPECT_TRUE(RunForm(m));
  const std::string expected = Pad("JOHN", 15) + "Q" + Pad("PUBLIC", 20) + "JR  " + "070476" + "123456789" +
                               Pad("12 ELM ST", 40) + Pad("SPRINGFIELD", 30) + "IL" + "62701" + Pad("9 OAK AVE", 40) +
                               Pad("SALEM", 30) + "OR" + "97301";
  // Guards the expected text itself: 15+1+20+4 for the name, 6+9 for date and number, then twice
  // 40+30+2+5.
  ASSERT_EQ(expected.size(), 209u);
  EXPECT_EQ(m.ReadFile("PERSONAL.DAT"), expected);
}

TEST(PersonalForm, FieldsNeverTypedKeepTheirBytes) {
  Machine m;
  // The suffix is NUL and the rest is x, so any padding or rewriting of a field that was not
  // edited would change the bytes.
  std::string stored = Pad("JANE", 15) + "Q" + Pad("DOE", 20) + std::string(4, '\0') + std::string(169, 'x');
  stored.resize(209, 'x');
  // Bytes after the first 209 must also survive, so saving may not shorten the file or write it
  // anew.
  m.WriteFile("PERSONAL.DAT", stored + "tail beyond record 1");
  Down(m, 2);
  m.backend.Type("roe");
  m.backend.Press(keys::kEnter);
  m.backend.Press(keys::kF1);
  EXPECT_TRUE(RunForm(m));
  std::string expected = stored;
  // The last name starts at offset 16, after 15 characters of first name and one of initial.
  expected.replace(16, 20, Pad("ROE", 20));
  EXPECT_EQ(m.ReadFile("PERSONAL.DAT"), expected + "tail beyond record 1");
}

TEST(PersonalForm, AFileThatCannotBeWrittenFailsBeforeAnythingIsTyped) {
  Machine m;
  m.WriteFile("PERSONAL.DAT", std::string(209, 'x'));
  // The file exists but access to it is refused, and the failure has to appear when the form is
  // opened, not after the user has filled it in.
  m.disk.Refuse("PERSONAL.DAT", EACCES);
  m.backend.Type("x");  // the key of the failure end
  m.pc.screen.SetWindow(12, 24);
  // Called directly and not through RunForm, since the result wanted here is the exit code of the
  // failure end.
  EXPECT_EQ(platform::RunWithFailureEnd(m.pc, [&] { clarmain::EditPersonalInfo(m.pc); }), 1);
  EXPECT_EQ(m.Text(24, 1, 33), "Permission denied: PERSONAL.DAT  ");
  // This is the place of the form's title in its top rule.
  EXPECT_EQ(m.Text(13, 21, 38), Blanks(38));  // no form was shown
  EXPECT_EQ(m.backend.KeysLeft(), 0u);
}

TEST(PersonalForm, AShortDamagedFileReadsAsNeverSaved) {
  Machine m;
  // One missing byte is enough for the whole record to be ignored; nothing of it is read into the
  // fields.
  std::string damaged(208, '\0');  // one byte short of the record
  // Since 53 is odd, the pattern runs through all 256 byte values, so its remains could not be
  // mistaken for empty fields.
  for (std::size_t i = 0; i < damaged.size(); ++i) damaged[i] = static_cast<char>((i * 53 + 7) % 256);
  m.WriteFile("PERSONAL.DAT", damaged);
  m.backend.Press(keys::kF1);
  EXPECT_TRUE(RunForm(m));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 46, std::string(20, '\0'), 0, 11));
  // Saving replaces the damaged content and brings the file to its full length.
  EXPECT_EQ(m.ReadFile("PERSONAL.DAT"), std::string(209, '\0'));
}

namespace {

// Draws over the form's frame when the marked key is taken, as if the
// screen had been damaged while the user typed.
class ScribblingBackend : public platform::ScriptedBackend {
 public:
  // Null until the test has built its Pc, because the Pc needs the backend first. The pointer is
  // needed for drawing, as PollKey gets the screen as const.
  platform::TextScreen* screen = nullptr;
  platform::Key marked;
  platform::Key PollKey(const platform::TextScreen& shown) override {
    const platform::Key key = ScriptedBackend::PollKey(shown);
    // The damage is done before the key is handed on, so it is already there when the form handles
    // that key. It covers columns 4-78 of the top rule, the current address row and the bottom
    // rule.
    if (key == marked && screen != nullptr)
      for (int row : {13, 18, 23}) screen->PrintAt(row, 4, std::string(75, '#'));
    return key;
  }
};

}  // namespace

TEST(PersonalForm, AFinishedEditDrawsTheFrameAgain) {
  Machine m;
  ScribblingBackend backend;
  // A separate Pc with its own screen and the scribbling backend; only the disk comes from the
  // Machine, so the checks read pc.screen and not m.pc.screen.
  platform::Pc pc(backend, m.disk);
  backend.screen = &pc.screen;
  // The second letter comes in the middle of an edit, and the Enter after it ends that edit, which
  // must repair the frame.
  backend.marked = platform::Key::Char('b');
  backend.Type("ab");
  backend.Press(keys::kEnter);
  pc.screen.SetWindow(12, 24);
  m.Run([&] { clarmain::EditPersonalInfo(pc); });
  const std::string rule(71, cp437::kDoubleHorizontal);
  EXPECT_TRUE(ShowsAt(pc.screen, 13, 4, std::string(" ") + cp437::kDoubleTopLeft + rule.substr(0, 15), 0, 7));
  EXPECT_TRUE(ShowsAt(pc.screen, 13, 21, " USE KEYBOARD TO CHANGE THE RED FIELD ", 1, 7));
  // Side, two blanks and label in one piece, columns 4-22, all of it overwritten by the scribble.
  EXPECT_TRUE(ShowsAt(pc.screen, 18, 4, std::string(" ") + cp437::kDoubleVertical + "  Current Address", 0, 7));
  EXPECT_TRUE(ShowsAt(pc.screen, 23, 14, " USE <", 1, 7));
  EXPECT_TRUE(ShowsAt(pc.screen, 23, 20, "ARROW KEYS", 4, 7));
  // The fields are printed again over the frame.
  EXPECT_TRUE(ShowsAt(pc.screen, 18, 24, std::string(40, '\0'), 0, 11));
  EXPECT_TRUE(ShowsAt(pc.screen, 14, 14, Pad("AB", 15), 0, 11));
}
