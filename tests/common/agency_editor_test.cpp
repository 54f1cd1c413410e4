/*
 * Drives the agency list editor with scripted keys and checks what it draws, the agency number it
 * returns and the exact bytes it leaves in AGENCY.DAT. A test queues its keys on a Machine before
 * Edit starts the editor, and keys queued later serve only a further run. Where a script stops
 * halfway, the run ends there and the screen stays as the user would see it, which is why several
 * tests use a second Machine just for looking. Expected file contents are put together from Stored
 * and Named.
 */
#include "common/agency_editor.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "common/record_files.h"
#include "platform/cp437.h"
#include "support/test_support.h"

using testing_support::Machine;
using testing_support::Pad;
using testing_support::ShownScreens;
using testing_support::ShowsAt;
namespace cp437 = platform::cp437;
namespace keys = platform::keys;

namespace {

const std::string kNul9(9, '\0');

// A record as the editor stores it: ten fields padded, reserved NUL.
std::string Stored(std::initializer_list<std::string> fields) {
  // The widths add up to 127, and the nine reserved bytes make a record of 136. Offsets in the
  // tests follow from them: the state starts at 40 + 40 + 20 = 100. A list of more than ten fields
  // would read past this table.
  static const int kWidths[] = {40, 40, 20, 2, 5, 4, 3, 3, 4, 6};
  std::string bytes;
  int i = 0;
  for (const std::string& field : fields) bytes += Pad(field, static_cast<std::size_t>(kWidths[i++]));
  // Fields left out become spaces, not NUL bytes. A test that expects an untouched field of a new
  // record must pass the NULs itself.
  for (; i < 10; ++i) bytes += std::string(static_cast<std::size_t>(kWidths[i]), ' ');
  return bytes + kNul9;
}

std::string Named(const std::string& name) { return Stored({name, "1 MAIN ST", "ATLANTA", "GA", "30301"}); }

// Enter is for text shorter than its field. A field that is filled moves on by itself, so an Enter
// after it would act on the next one.
void TypeField(Machine& m, const std::string& text) {
  m.backend.Type(text);
  m.backend.Press(keys::kEnter);
}

// Gives the agency number that the editor returns, or -1 when the keys run out before it returns;
// tests that only look at the screen ignore the result.
int Edit(Machine& m, int number, common::Variant variant = common::Variant::kMain) {
  int result = -1;
  m.Run([&] { result = common::EditAgencyList(m.pc, number, variant); });
  return result;
}

}  // namespace

// Leaving with M hands back the number passed in, here 7, and must not create the file.
TEST(AgencyEditor, PromptRefusesOtherKeysAndMLeavesUnchanged) {
  Machine m;
  m.backend.Type("x");
  m.backend.Press(keys::kF1);
  m.backend.Type("m");
  EXPECT_EQ(Edit(m, 7), 7);
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 16, 16, "<", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 17, "A", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 18, ">dd an Agency ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 32, std::string(" ") + cp437::kSmallSquare + " ", 8, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 36, "E", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 37, ">dit an Agency", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 55, "M", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 56, ">ain Menu", 0, 7));
  // One tone for "x" and one for F1; the accepted "m" adds none.
  EXPECT_EQ(m.backend.Tones(), (std::vector<platform::ToneRecord>{{1234, 1}, {1234, 1}}));
  EXPECT_FALSE(m.FileExists("AGENCY.DAT"));
}

TEST(AgencyEditor, AddShowsTheFormAndStoresTheRecord) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Named("EQUIFAX"));
  m.backend.Type("a");
  TypeField(m, "trans union");
  TypeField(m, "p.o. box 1000");
  TypeField(m, "chester");
  m.backend.Type("pa");  // fills the state field
  m.backend.Type("19022");
  // The skipped ZIP+4 keeps its NUL bytes in the stored record, while the typed fields are padded
  // with spaces.
  m.backend.Press(keys::kRight);  // past the ZIP+4
  m.backend.Type("800");
  m.backend.Type("916");
  m.backend.Type("8800");
  // No Enter follows, as F1 also takes over the text still being typed.
  m.backend.Type("8.00");
  // Before F1: the form as the user sees it.
  Machine view;
  view.WriteFile("AGENCY.DAT", Named("EQUIFAX"));
  view.backend.Type("a");
  Edit(view, 0);
  const platform::TextScreen& s = view.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 11, 1, std::string(33, cp437::kFullBlock), 1, 7));
  EXPECT_TRUE(ShowsAt(s, 11, 34, "Add A Record", 15, 1));
  EXPECT_TRUE(ShowsAt(
      s, 13, 5, cp437::kDoubleTopLeft + std::string(71, cp437::kDoubleHorizontal) + cp437::kDoubleTopRight, 1, 7));
  EXPECT_TRUE(ShowsAt(s, 14, 5, std::string(1, cp437::kDoubleVertical), 1, 7));
  EXPECT_TRUE(ShowsAt(s, 14, 10, "AGENCY NAME", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 14, 77, std::string(1, cp437::kDoubleVertical), 1, 7));
  EXPECT_TRUE(ShowsAt(s, 18, 44, "ST", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 20, 16, "PHONE", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 20, 26, ")", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 20, 44, "Report Fee", 1, 7));
  EXPECT_TRUE(ShowsAt(
      s, 21, 5, cp437::kDoubleBottomLeft + std::string(71, cp437::kDoubleHorizontal) + cp437::kDoubleBottomRight + " ",
      1, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 14, " USE <", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 51, "> WHEN FINSIHED ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 14, 22, std::string(40, '\0'), 11, 0));  // the new record reads as NUL bytes
  EXPECT_TRUE(ShowsAt(s, 16, 22, std::string(40, '\0'), 0, 11));

  m.backend.Press(keys::kF1);
  EXPECT_EQ(Edit(m, 0), 2);
  // The new record goes behind the existing one, hence number 2. The name keeps its small letters
  // because 11 characters do not fill the 40, but "pa" is stored as "PA".
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"),
            Named("EQUIFAX") + Stored({"trans union", "p.o. box 1000", "chester", "PA", "19022", std::string(4, '\0'),
                                       "800", "916", "8800", "8.00"}));
  // Saving redraws the header.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 11, 1, std::string(80, cp437::kFullBlock), 1, 3));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 1, std::string(80, ' '), 0, 7));
}

TEST(AgencyEditor, FullWidthNameGoesToCapitalsAndStateAlways) {
  Machine m;
  // Exactly 26 + 1 + 13 = 40 characters, so the cursor moves to the street without Enter. The two
  // Down keys then lead to the city and on to the state.
  const std::string name = "abcdefghijklmnopqrstuvwxyz abcdefghijklm";  // 40 characters
  m.backend.Type("a");
  m.backend.Type(name);
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kDown);
  m.backend.Type("n");  // state typed short and in lower case
  m.backend.Press(keys::kEnter);
  m.backend.Press(keys::kF1);
  EXPECT_EQ(Edit(m, 0), 1);
  const std::string bytes = m.ReadFile("AGENCY.DAT");
  EXPECT_EQ(bytes.substr(0, 40), "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLM");
  EXPECT_EQ(bytes.substr(100, 2), "N ");
  EXPECT_EQ(bytes.substr(40, 40), std::string(40, '\0'));  // never typed
}

// A street alone does not make a record: the name is still NUL when F1 comes, so nothing is
// written and the 3 passed in comes back.
TEST(AgencyEditor, AddWithoutNameStoresNothing) {
  Machine m;
  m.backend.Type("a");
  m.backend.Press(keys::kDown);
  TypeField(m, "street only");
  m.backend.Press(keys::kF1);
  EXPECT_EQ(Edit(m, 3), 3);
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), "");
}

TEST(AgencyEditor, EleventhAgencyIsRefusedThenTheListOpensInAddMode) {
  Machine m;
  std::string ten;
  for (int i = 1; i <= 10; ++i) ten += Named("AGENCY " + std::to_string(i));
  m.WriteFile("AGENCY.DAT", ten);
  // Keeps the screen as it stood during the pause. The message is on row 16, where the list later
  // puts its third agency, so the final screen no longer shows it.
  const ShownScreens paused(m.backend, platform::ScriptedBackend::ShownAt::kPause);
  m.backend.Type("a");
  m.Run([&] { common::EditAgencyList(m.pc, 0, common::Variant::kMain); });
  // An ASSERT, since the next check reads the first kept screen and there is none without a pause.
  ASSERT_EQ(m.backend.Pauses(), std::vector<double>{2});
  EXPECT_TRUE(ShowsAt(paused.screens[0], 16, 12, "You are limited to 10 Credit Agencies...Please Delete One", 4, 7));
  EXPECT_EQ(m.pc.screen.RowText(14, 18, 11), " 1 AGENCY 1");  // then the list

  Machine pick;
  pick.WriteFile("AGENCY.DAT", ten);
  pick.backend.Type("a");
  for (int i = 0; i < 3; ++i) pick.backend.Press(keys::kDown);
  pick.backend.Press(keys::kEnter);
  Edit(pick, 0);
  EXPECT_TRUE(ShowsAt(pick.pc.screen, 11, 34, "Add A Record", 15, 1));
  EXPECT_TRUE(ShowsAt(pick.pc.screen, 14, 22, Pad("AGENCY 4", 40), 11, 0));
  // The run above has ended in the form, so this F1 does not save there. It meets the prompt of
  // the next run, which refuses it, and the "a" after it starts the real sequence.
  pick.backend.Press(keys::kF1);
  pick.backend.Type("a");
  for (int i = 0; i < 3; ++i) pick.backend.Press(keys::kDown);
  pick.backend.Press(keys::kEnter);
  pick.backend.Press(keys::kF1);
  EXPECT_EQ(Edit(pick, 0), 4);
  // The form is headed as an addition but holds record 4, and saving writes it back in its own
  // place: still ten records, and number 4 returned.
  EXPECT_EQ(pick.ReadFile("AGENCY.DAT"), ten);
}

// Twelve whole records and four stray bytes count as a full list. Adding is refused, "m" leaves
// from the list, and the file keeps every byte, the tail included.
TEST(AgencyEditor, DamagedFileWithMoreThanTenRecordsIsNotExtended) {
  Machine m;
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += Named("AGENCY " + std::to_string(i));
  twelve += "PART";
  m.WriteFile("AGENCY.DAT", twelve);
  m.backend.Type("a");
  m.backend.Type("m");
  EXPECT_EQ(Edit(m, 0), 0);
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), twelve);
  // The list starts on row 14, so the tenth agency stands on row 14 + 9 = 23.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 23, 18, "10 " + Pad("AGENCY 10", 40)));
}

TEST(AgencyEditor, EditChangesTheChosenRecordOnly) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Named("EQUIFAX") + Named("EXPERIAN") + Named("TRANS UNION"));
  m.backend.Type("e");
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);
  // From the name, two Down keys pass the street and reach the city.
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kDown);
  TypeField(m, "allen");
  Machine view;
  view.WriteFile("AGENCY.DAT", Named("EQUIFAX") + Named("EXPERIAN") + Named("TRANS UNION"));
  view.backend.Type("e");
  Edit(view, 0);
  EXPECT_TRUE(ShowsAt(view.pc.screen, 11, 10, "<", 15, 1));
  EXPECT_TRUE(ShowsAt(view.pc.screen, 11, 11, "ARROWS", 12, 1));
  EXPECT_EQ(view.Text(11, 10, 59), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * <M>ain Menu");

  m.backend.Press(keys::kF1);
  EXPECT_EQ(Edit(m, 9), 2);
  // Only the city of record 2 may differ, bytes 136 + 80 = 216 to 235 of the file. The new text
  // replaces the old one whole, so nothing of "ATLANTA" remains behind "allen".
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"),
            Named("EQUIFAX") + Stored({"EXPERIAN", "1 MAIN ST", "allen", "GA", "30301"}) + Named("TRANS UNION"));
}

TEST(AgencyEditor, EditOnEmptyFileOpensTheEmptyFormAtOnce) {
  Machine m;
  m.backend.Type("e");
  Edit(m, 0);
  EXPECT_TRUE(ShowsAt(m.pc.screen, 11, 34, "Edit A Record", 15, 1));

  // Unlike a new record in add mode, whose name is NUL, the empty edit form holds spaces. Such a
  // name counts as present, so F1 stores a blank record as number 1.
  Machine save;
  save.backend.Type("e");
  save.backend.Press(keys::kF1);
  EXPECT_EQ(Edit(save, 0), 1);
  EXPECT_EQ(save.ReadFile("AGENCY.DAT"), std::string(127, ' ') + kNul9);
}

TEST(AgencyEditor, DeleteFromTheListShowsItAgain) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Named("EQUIFAX") + Named("EXPERIAN"));
  m.backend.Type("e");
  // Del acts at once, with no question to answer; the next key already belongs to the list.
  m.backend.Press(keys::kDel);
  m.backend.Type("m");  // leaves from the list drawn again, without a new header
  EXPECT_EQ(Edit(m, 5), 5);
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), Named("EXPERIAN"));
  // The remaining agency moves up to number 1, and the bottom of the box follows it to row 15.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 18, " 1 " + Pad("EXPERIAN", 40), 14, 4));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 16, std::string(" ") + cp437::kDoubleBottomLeft, 7, 1));
  EXPECT_EQ(m.Text(11, 10, 8), "<ARROWS>");
}

TEST(AgencyEditor, DeletingTheLastAgencyOpensTheEmptyForm) {
  Machine list;
  list.WriteFile("AGENCY.DAT", Named("EQUIFAX"));
  list.backend.Type("e");
  list.backend.Press(keys::kDel);
  Edit(list, 0);
  EXPECT_EQ(list.ReadFile("AGENCY.DAT"), "");
  EXPECT_TRUE(ShowsAt(list.pc.screen, 11, 34, "Edit A Record", 15, 1));
  // Spaces, as in the edit form on a file that was empty from the start, and not the NUL bytes of
  // add mode.
  EXPECT_TRUE(ShowsAt(list.pc.screen, 14, 22, std::string(40, ' '), 11, 0));
}

TEST(AgencyEditor, SubprogramCopyTakesF1WhileTypingAsNoKey) {
  Machine m;
  m.pc.screen.SetWindow(12, 25);
  m.pc.screen.SetColour(0, 7);
  // Something has to stand on row 25 beforehand, or the check for blanks at the end would pass
  // without the editor clearing it.
  m.pc.screen.PrintAt(25, 1, "left over");
  m.backend.Type("a");
  m.backend.Type("cbi");
  m.backend.Press(keys::kF1);  // typing goes on
  m.backend.Type("x");
  m.backend.Press(keys::kEnter);
  m.backend.Press(keys::kF1);  // between edits: saves
  EXPECT_EQ(Edit(m, 0, common::Variant::kSubprogram), 1);
  // The "x" after the ignored F1 joins the same name. Had F1 ended the form, "cbi" would have been
  // stored, as the main variant does below.
  EXPECT_EQ(m.ReadFile("AGENCY.DAT").substr(0, 40), Pad("cbix", 40));
  EXPECT_EQ(m.Text(25, 1, 9), "         ");

  Machine main;
  main.backend.Type("a");
  main.backend.Type("cbi");
  main.backend.Press(keys::kF1);  // the main program's form ends here
  EXPECT_EQ(Edit(main, 0), 1);
  EXPECT_EQ(main.ReadFile("AGENCY.DAT").substr(0, 40), Pad("cbi", 40));
}

// The values after the city fill their fields exactly, so a wrong width or offset shows up as a
// shifted letter. The current field is drawn in 11 on 0, the others in 0 on 11.
TEST(AgencyEditor, EveryFieldStandsAtItsPlace) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Stored({"NAME", "STREET", "CITY", "ST", "ZIP12", "ZIP4", "ARE", "EXC", "LINE", "FEE123"}));
  m.backend.Type("e");
  m.backend.Press(keys::kEnter);
  Edit(m, 0);
  struct Place {
    int row;
    int column;
    std::string value;
  };
  const Place places[] = {{16, 22, Pad("STREET", 40)},
                          {18, 22, Pad("CITY", 20)},
                          {18, 47, "ST"},
                          {18, 55, "ZIP12"},
                          {18, 61, "ZIP4"},
                          {20, 23, "ARE"},
                          {20, 28, "EXC"},
                          {20, 32, "LINE"},
                          {20, 55, "FEE123"}};
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 22, Pad("NAME", 40), 11, 0));  // current
  for (const Place& place : places)
    EXPECT_TRUE(ShowsAt(m.pc.screen, place.row, place.column, place.value, 0, 11)) << place.value;
  // The labels between them are untouched.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 18, 60, "-", 1, 7));
  // The hyphen sits in the one free column between two fields: "EXC" covers 28 to 30 and "LINE"
  // starts at 32. A field drawn one column too wide would overwrite it.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 20, 31, "-", 1, 7));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 20, 54, " ", 1, 7));
}

TEST(AgencyEditor, APartialRecordAtTheEndIsNoRecord) {
  Machine m;
  // 136 + 13 = 149 bytes hold one whole record. Adding must therefore open a NUL form and not one
  // filled from the fragment.
  const std::string damaged = Named("EQUIFAX") + "TRANS UNION L";  // 13 bytes of a second record
  m.WriteFile("AGENCY.DAT", damaged);
  m.backend.Type("a");
  Edit(m, 0);
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 22, std::string(40, '\0'), 11, 0));
  // Keys for a second run, as the first one stopped in the open form. F1 without a name stores
  // nothing, so the fragment stays as it was.
  m.backend.Type("a");
  m.backend.Press(keys::kF1);
  EXPECT_EQ(Edit(m, 6), 6);
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), damaged);
}

// A single leading NUL does not make the name empty, as "BC" still follows it. The damaged record
// is 1 + 126 + 9 = 136 bytes long, so it is read as a whole record.
TEST(AgencyEditor, ANameIsEmptyOnlyWhenItsFirstFiveBytesAreNul) {
  Machine m;
  // A damaged record whose name begins with one NUL byte is still stored.
  m.WriteFile("AGENCY.DAT", std::string(1, '\0') + Named("ABC").substr(1, 126) + "reserved!");
  m.backend.Type("e");
  m.backend.Press(keys::kEnter);
  m.backend.Press(keys::kF1);
  EXPECT_EQ(Edit(m, 6), 1);
  // The nine reserved bytes are not carried over: saving puts NULs in place of "reserved!".
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), std::string(1, '\0') + Named("ABC").substr(1));
}

TEST(AgencyEditor, AFileThatCannotBeWrittenFailsBeforeTheForm) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Named("EQUIFAX"));
  // The refusal has to be in place before the editor runs, since the failure is expected right
  // after "a", before the form is drawn.
  m.disk.Refuse("AGENCY.DAT", EACCES);
  m.backend.Type("a");
  m.backend.Type("x");  // the key of the failure end
  // The failure end takes the place of Edit here: it reports the error on row 24, waits for a key
  // and returns 1, which is not an agency number.
  EXPECT_EQ(platform::RunWithFailureEnd(m.pc, [&] { common::EditAgencyList(m.pc, 0, common::Variant::kMain); }), 1);
  EXPECT_EQ(m.Text(24, 1, 31), "Permission denied: AGENCY.DAT  ");
  EXPECT_NE(m.Text(11, 34, 12), "Add A Record");
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), Named("EQUIFAX"));
}
