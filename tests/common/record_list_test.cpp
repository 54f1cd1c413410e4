/*
 * Checks the agency list from its drawing up to the choosers built on it. PickRecordFromList draws
 * the box, moves the bar and tells which key ended it and on which record. DeleteRecordViaTempFile
 * rewrites the file without one record by way of a work file. PickAgency and ChooseAgency add the
 * legend and open the editor when the file is empty, and ChooseAgency also deletes on Del if its
 * design says so. Keys are queued before a run; when they run out, the screen stays as it was for
 * the checks.
 */
#include "common/record_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "common/agency_picker.h"
#include "common/record_files.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using common::ListKey;
using testing_support::Machine;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace cp437 = platform::cp437;
namespace keys = platform::keys;

namespace {

// A stored agency record: every field filled from the name, reserved
// fields holding bytes that a delete must not carry over.
std::string StoredAgency(const std::string& name) {
  // The reserved fields get visible bytes, so a record that was copied by a delete can be told
  // from one that was left alone.
  return testing_support::MakeAgency(
             {name, name + " STREET", "CITY", "NY", "10001", "1234", "212", "555", "0100", "8.00", "RESERVED", "R"})
      .Bytes();
}

std::string Agencies(std::initializer_list<std::string> names) {
  std::string bytes;
  for (const std::string& name : names) bytes += StoredAgency(name);
  return bytes;
}

// What a delete leaves of a stored record: fields 1-10, reserved NUL.
std::string Copied(const std::string& name) {
  std::string bytes = StoredAgency(name);
  // The reserved fields are the last nine of the record's 136 bytes, from offset 127.
  bytes.replace(127, 9, std::string(9, '\0'));
  return bytes;
}

std::string ListLine(int number, const std::string& name) {
  // The number takes two columns, so with a blank and the 40-character name a line fills the 43
  // columns between the box's sides.
  std::string digits = number < 10 ? " " + std::to_string(number) : std::to_string(number);
  return digits + " " + Pad(name, 40);
}

std::string Edge(char left, char right) {
  // Starting at column 16, the corners fall on columns 17 and 61, with a blank outside them at 16
  // and 62.
  return std::string(" ") + left + std::string(43, cp437::kDoubleHorizontal) + right + " ";
}

// A chooser as the copy request has it, and as the others vary it.
constexpr common::AgencyChooserDesign kChooser{
    .clears_window_first = true,
    .legend = common::kChooserMainMenuLegend,
    .deletes = true,
    .blanks_row_11_before_legend = false,
    .clears_row_11_after_choice = true,
    .editor = common::Variant::kMain,
};
// The designs below are changed copies, so a field not named in one of them follows the design it
// was copied from. This one keeps the legend on row 11 after the choice.
constexpr common::AgencyChooserDesign kLegendStays = [] {
  common::AgencyChooserDesign design = kChooser;
  design.legend = common::kChooserPreviousMenuLegend;
  design.clears_row_11_after_choice = false;
  return design;
}();
constexpr common::AgencyChooserDesign kIgnoresDel = [] {
  common::AgencyChooserDesign design = kLegendStays;
  design.deletes = false;
  return design;
}();
constexpr common::AgencyChooserDesign kSubprogramEditor = [] {
  common::AgencyChooserDesign design = kLegendStays;
  design.editor = common::Variant::kSubprogram;
  return design;
}();

common::ListChoice PickFromList(Machine& m) {
  // Zeroed first, because a run that ends for lack of keys never assigns it; such tests look at
  // the screen alone.
  common::ListChoice choice{};
  // The list takes its place from the window: the title is on row 12, the top edge on 13, and
  // record n on row 13 + n.
  m.pc.screen.SetWindow(12, 25);
  m.Run([&] { choice = common::PickRecordFromList(m.pc, "AGENCY.DAT", "* CREDIT AGENCIES *"); });
  return choice;
}

}  // namespace

TEST(RecordList, DrawsTheBoxWithTheBarOnTheFirstLine) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX", "EXPERIAN", "TRANS UNION"}));
  PickFromList(m);
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 12, 30, "* CREDIT AGENCIES *", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 13, 16, Edge(cp437::kDoubleTopLeft, cp437::kDoubleTopRight), 7, 1));
  EXPECT_TRUE(ShowsAt(s, 14, 16, std::string(" ") + cp437::kDoubleVertical, 7, 1));
  // The bar is told by its attributes: 14, 4 across number and name. On the other lines the number
  // has 7, 1 and the name 15, 1.
  EXPECT_TRUE(ShowsAt(s, 14, 18, ListLine(1, "EQUIFAX"), 14, 4));
  EXPECT_TRUE(ShowsAt(s, 14, 61, std::string(1, cp437::kDoubleVertical) + " ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 15, 18, " 2", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 15, 20, " " + Pad("EXPERIAN", 40), 15, 1));
  EXPECT_TRUE(ShowsAt(s, 16, 18, ListLine(3, "TRANS UNION")));
  EXPECT_TRUE(ShowsAt(s, 17, 16, Edge(cp437::kDoubleBottomLeft, cp437::kDoubleBottomRight), 7, 1));
}

TEST(RecordList, BarStopsAtBothEndsAndEnterGivesItsNumber) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX", "EXPERIAN", "TRANS UNION"}));
  m.backend.Press(keys::kUp);                                // on the first line: nothing
  // Two of the four presses reach record 3; the other two must not move the bar or wrap it round
  // to the top.
  for (int i = 0; i < 4; ++i) m.backend.Press(keys::kDown);  // the last Down meets the bottom edge
  PickFromList(m);
  EXPECT_TRUE(ShowsAt(m.pc.screen, 16, 18, ListLine(3, "TRANS UNION"), 14, 4));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 18, " 1", 7, 1));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 20, " " + Pad("EQUIFAX", 40), 15, 1));

  Machine again;
  again.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX", "EXPERIAN", "TRANS UNION"}));
  again.backend.Press(keys::kDown);
  again.backend.Press(keys::kDown);
  again.backend.Press(keys::kUp);
  again.backend.Press(keys::kEnter);
  const common::ListChoice choice = PickFromList(again);
  EXPECT_EQ(choice.key, ListKey::kEnter);
  EXPECT_EQ(choice.record, 2);
  // Record 2 is on row 13 + 2. A caller can use this row to put the deleting banner over the bar.
  EXPECT_EQ(choice.bar_row, 15);
}

TEST(RecordList, EndsOnMenuAndDeleteKeys) {
  // The record under the bar is reported for these keys as well as for Enter, which lets a caller
  // delete the right one.
  for (const auto& [key, ends] :
       {std::pair{platform::Key::Char('m'), ListKey::kMenu}, std::pair{platform::Key::Char('M'), ListKey::kMenu},
        std::pair{keys::kDel, ListKey::kDelete}}) {
    Machine m;
    m.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX", "EXPERIAN"}));
    m.backend.Type("x");  // any other key: nothing
    m.backend.Press(keys::kDown);
    m.backend.Press(key);
    const common::ListChoice choice = PickFromList(m);
    EXPECT_EQ(choice.key, ends);
    EXPECT_EQ(choice.record, 2);
  }
}

TEST(RecordList, TenthAgencyShowsTwoDigits) {
  Machine m;
  std::string bytes;
  for (int i = 1; i <= 10; ++i) bytes += StoredAgency("AGENCY " + std::to_string(i));
  m.WriteFile("AGENCY.DAT", bytes);
  // Nine presses would reach record 10 from the first line; the other three meet the end of the
  // list.
  for (int i = 0; i < 12; ++i) m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);
  const common::ListChoice choice = PickFromList(m);
  EXPECT_EQ(choice.record, 10);
  // Record 10 is on row 23, and its two digits leave no leading blank. The bottom edge follows on
  // row 24.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 23, 18, ListLine(10, "AGENCY 10"), 14, 4));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 16, 18, ListLine(3, "AGENCY 3")));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 24, 16, Edge(cp437::kDoubleBottomLeft, cp437::kDoubleBottomRight), 7, 1));
}

TEST(RecordList, EmptyListIsTwoEdgesAndEnterGivesZero) {
  Machine m;
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);
  const common::ListChoice choice = PickFromList(m);
  EXPECT_EQ(choice.key, ListKey::kEnter);
  // Record numbers start at 1, so 0 can mean that there was nothing to choose.
  EXPECT_EQ(choice.record, 0);
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 16, " " + std::string(1, cp437::kDoubleBottomLeft), 7, 1));
  // With no lines in the box, the bar falls on the bottom edge and colours its 43 inner columns.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 18, std::string(43, cp437::kDoubleHorizontal), 14, 4));
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), "");
}

// Damaged files: a partial record, NUL and random bytes, more than ten
// records. The list shows whole records only, never past row 24, and
// leaves the file as it was.
TEST(RecordList, DamagedFileIsShownWithoutChange) {
  // Fourteen whole records are written, the first all NUL and the second noise, followed by seven
  // bytes of a fifteenth.
  Machine m;
  std::string bytes = std::string(136, '\0');
  std::string noise(136, '\0');
  // 37 is odd, so the 136 values all differ; they start 11, 48, 85 and include control bytes,
  // which must reach the screen as plain characters.
  for (int i = 0; i < 136; ++i) noise[static_cast<std::size_t>(i)] = static_cast<char>((i * 37 + 11) % 256);
  bytes += noise;
  for (int i = 3; i <= 14; ++i) bytes += StoredAgency("AGENCY " + std::to_string(i));
  bytes += "PARTIAL";
  m.WriteFile("AGENCY.DAT", bytes);
  for (int i = 0; i < 20; ++i) m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);
  const common::ListChoice choice = PickFromList(m);
  // Rows 14 to 23 hold ten records, so the bar stops there although the file has more.
  EXPECT_EQ(choice.record, 10);
  EXPECT_EQ(m.Text(14, 18, 3), std::string(" 1 "));
  EXPECT_EQ(m.Text(15, 21, 40), noise.substr(0, 40));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 24, 16, Edge(cp437::kDoubleBottomLeft, cp437::kDoubleBottomRight), 7, 1));
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), bytes);
}

TEST(RecordList, DeletingBannerCoversTheBar) {
  Machine m;
  common::ShowDeletingBanner(m.pc, 15);
  // The three pieces are 18, 9 and 16 characters long and cover columns 18 to 60, exactly the
  // width of the bar.
  EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 18, "****************< ", 4, 0));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 36, "DELETING ", 12, 0));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 45, ">***************", 4, 0));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 61, std::string(1, ' '), 7, 0));  // nothing beyond column 60
}

TEST(RecordList, DeleteMovesLaterRecordsDownWithReservedFieldsNul) {
  struct Case {
    int deleted;
    std::string expected;
  };
  // The survivors before the deleted record lose their reserved bytes too, because the whole file
  // is rewritten: deleting record 3 still gives Copied texts for 1 and 2.
  const Case cases[] = {
      {1, Copied("EXPERIAN") + Copied("TRANS UNION")},
      {2, Copied("EQUIFAX") + Copied("TRANS UNION")},
      {3, Copied("EQUIFAX") + Copied("EXPERIAN")},
  };
  for (const Case& c : cases) {
    Machine m;
    m.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX", "EXPERIAN", "TRANS UNION"}));
    common::DeleteRecordViaTempFile(m.pc, "AGENCY.DAT", "AGENCY.TMP", c.deleted, 13 + c.deleted);
    EXPECT_EQ(m.ReadFile("AGENCY.DAT"), c.expected) << c.deleted;
    EXPECT_FALSE(m.FileExists("AGENCY.TMP")) << c.deleted;
    EXPECT_TRUE(ShowsAt(m.pc.screen, 13 + c.deleted, 36, "DELETING ", 12, 0)) << c.deleted;
  }
}

TEST(RecordList, TheDeletingBannerIsShownBeforeTheFileChanges) {
  Machine m;
  const std::string bytes = Agencies({"EQUIFAX", "EXPERIAN"});
  m.WriteFile("AGENCY.DAT", bytes);
  std::vector<std::pair<platform::TextScreen, std::string>> shown;  // the screen and the file then
  // Called while the delete is running, so the file's bytes are read at the moment the screen is
  // shown. The check after the call would come too late for that.
  m.backend.on_screen = [&](const platform::TextScreen& s, platform::ScriptedBackend::ShownAt) {
    shown.emplace_back(s, m.ReadFile("AGENCY.DAT"));
  };
  common::DeleteRecordViaTempFile(m.pc, "AGENCY.DAT", "AGENCY.TMP", 2, 15);
  // Stops the test before shown[0] is read from an empty vector, and shows that the delete brings
  // up one screen, no more.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(ShowsAt(shown[0].first, 15, 36, "DELETING ", 12, 0));
  EXPECT_EQ(shown[0].second, bytes);
}

TEST(RecordList, DeletingTheOnlyRecordLeavesAnEmptyFile) {
  Machine m;
  m.WriteFile("agency.DAT", Agencies({"EQUIFAX"}));
  // Old content of the work file must not find its way into the new main file.
  m.WriteFile("AGENCY.TMP", "old work file");
  common::DeleteRecordViaTempFile(m.pc, "AGENCY.DAT", "AGENCY.TMP", 1, 14);
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), "");
  EXPECT_FALSE(m.FileExists("AGENCY.TMP"));
  EXPECT_TRUE(std::filesystem::exists(m.folder.Path() / "agency.DAT"));  // the one file, in its own case
  // This needs a file system that tells upper from lower case; elsewhere both names would find the
  // one file.
  EXPECT_FALSE(std::filesystem::exists(m.folder.Path() / "AGENCY.DAT"));
}

TEST(RecordList, DeleteStopsAtARecordWithoutName) {
  Machine m;
  // The copying ends at the NUL record, so "TRANS UNION" and the tail behind it are gone from the
  // file as well. Only the second record remains after the first is deleted.
  m.WriteFile("AGENCY.DAT", StoredAgency("EQUIFAX") + StoredAgency("EXPERIAN") + std::string(136, '\0') +
                                StoredAgency("TRANS UNION") + "TAIL");
  common::DeleteRecordViaTempFile(m.pc, "AGENCY.DAT", "AGENCY.TMP", 1, 14);
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), Copied("EXPERIAN"));
}

TEST(RecordList, FailedWorkFileLeavesTheMainFileUntouched) {
  Machine m;
  const std::string bytes = Agencies({"EQUIFAX", "EXPERIAN"});
  m.WriteFile("AGENCY.DAT", bytes);
  // A folder of that name keeps the work file from being opened. The failure must come before the
  // main file is changed, or the records would be lost.
  std::filesystem::create_directory(m.folder.Path() / "AGENCY.TMP");
  EXPECT_THROW(common::DeleteRecordViaTempFile(m.pc, "AGENCY.DAT", "AGENCY.TMP", 1, 14), platform::Failure);
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), bytes);
}

TEST(AgencyPicker, ReturnsTheChosenNumberAndIgnoresDel) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX", "EXPERIAN", "TRANS UNION"}));
  m.backend.Press(keys::kDown);
  // If Del ended the list, the next Down and Enter would not lead to record 3.
  m.backend.Press(keys::kDel);  // named by the legend, does nothing
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);
  int number = -1;
  m.Run([&] { number = common::PickAgency(m.pc, common::Variant::kMain); });
  EXPECT_EQ(number, 3);
  EXPECT_EQ(m.Text(11, 8, 63), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * Previous <M>enu");
  // The bytes are compared with their reserved fields intact, so even a rewrite without a deletion
  // would be noticed.
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), Agencies({"EQUIFAX", "EXPERIAN", "TRANS UNION"}));

  Machine leave;
  leave.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX"}));
  leave.backend.Type("m");
  leave.Run([&] { number = common::PickAgency(leave.pc, common::Variant::kMain); });
  // The variable still held 3 from the first run, so 0 was set by this one: M gives no agency.
  EXPECT_EQ(number, 0);
}

TEST(AgencyPicker, EmptyFileSendsTheUserToTheEditorFirst) {
  Machine m;
  // Collects screens from the moment it is made, so it must be there before the run. The notice is
  // shown during a pause and is gone from the final screen.
  const testing_support::ShownScreens paused(m.backend, platform::ScriptedBackend::ShownAt::kPause);
  m.backend.Type("m");  // leaves the editor at its prompt
  // The main variant shows its list even after an editor visit that added nothing, and this key
  // ends that empty list with 0.
  m.backend.Press(keys::kEnter);
  int number = -1;
  m.Run([&] { number = common::PickAgency(m.pc, common::Variant::kMain); });
  EXPECT_EQ(number, 0);
  ASSERT_FALSE(paused.screens.empty());
  EXPECT_TRUE(ShowsAt(paused.screens[0], 16, 30, "NO AGENCIES ON FILE!", 4, 7));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 18, std::string(43, cp437::kDoubleHorizontal), 14, 4));  // the empty box
}

TEST(AgencyPicker, SubprogramCopyReturnsAtOnceWhenTheEditorAddsNothing) {
  Machine m;
  m.backend.Type("m");
  int number = -1;
  // No Enter is queued, so a true result shows that this variant returned without opening an empty
  // list.
  EXPECT_TRUE(m.Run([&] { number = common::PickAgency(m.pc, common::Variant::kSubprogram); }));
  EXPECT_EQ(number, 0);

  Machine listed;
  listed.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX"}));
  listed.backend.Press(keys::kEnter);
  listed.Run([&] { number = common::PickAgency(listed.pc, common::Variant::kSubprogram); });
  EXPECT_EQ(number, 1);
  // This variant's legend does not name Del.
  EXPECT_EQ(listed.Text(11, 16, 48), "<ARROWS> Move * <ENTER> Select * Previous <M>enu");
  EXPECT_TRUE(ShowsAt(listed.pc.screen, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
}

TEST(AgencyChooser, EnterGivesTheAgencyAndClearsRow11OrKeepsTheLegend) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX", "EXPERIAN"}));
  m.backend.Press(keys::kDown);
  m.backend.Press(keys::kEnter);
  std::optional<common::AgencyChoice> choice;
  m.Run([&] { choice = common::ChooseAgency(m.pc, kChooser); });
  // Guards the reads through choice-> below, which need a value.
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->number, 2);
  EXPECT_EQ(choice->agency.Bytes(), StoredAgency("EXPERIAN"));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 11, 1, std::string(80, ' '), 15, 1));

  // The same path with a design that does not clear row 11, so the legend is still readable after
  // the choice.
  Machine letter;
  letter.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX"}));
  letter.backend.Press(keys::kEnter);
  letter.Run([&] { choice = common::ChooseAgency(letter.pc, kLegendStays); });
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(letter.Text(11, 8, 63), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * Previous <M>enu");
}

TEST(AgencyChooser, DelDeletesAndTheListComesBackUnlessTheChooserIgnoresIt) {
  struct Case {
    common::AgencyChooserDesign design;
    bool deletes;
  };
  for (const Case& c : {Case{kChooser, true}, Case{kIgnoresDel, false}}) {
    SCOPED_TRACE(c.deletes);
    Machine m;
    m.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX", "EXPERIAN"}));
    m.backend.Press(keys::kDel);
    m.backend.Press(keys::kEnter);
    std::optional<common::AgencyChoice> choice;
    m.Run([&] { choice = common::ChooseAgency(m.pc, c.design); });
    ASSERT_TRUE(choice.has_value());
    // Both designs give number 1: after the delete "EXPERIAN" has moved up to it, and without one
    // the bar never left "EQUIFAX". The record's bytes tell the two apart.
    EXPECT_EQ(choice->number, 1);
    if (c.deletes) {
      EXPECT_EQ(choice->agency.Bytes(), Copied("EXPERIAN"));
      EXPECT_EQ(m.ReadFile("AGENCY.DAT"), Copied("EXPERIAN"));
    } else {
      EXPECT_EQ(choice->agency.Bytes(), StoredAgency("EQUIFAX"));
      EXPECT_EQ(m.ReadFile("AGENCY.DAT"), Agencies({"EQUIFAX", "EXPERIAN"}));
    }
  }
}

TEST(AgencyChooser, DeletingTheOnlyAgencyOpensTheEditorAndLeavesWhenItAddsNothing) {
  Machine m;
  const testing_support::ShownScreens paused(m.backend, platform::ScriptedBackend::ShownAt::kPause);
  m.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX"}));
  m.backend.Press(keys::kDel);
  m.backend.Type("m");  // at the editor's prompt
  // Starts with a value in it, so the empty result below must have come from ChooseAgency and not
  // from a run that ended early.
  std::optional<common::AgencyChoice> choice{common::AgencyChoice{}};
  EXPECT_TRUE(m.Run([&] { choice = common::ChooseAgency(m.pc, kSubprogramEditor); }));
  EXPECT_FALSE(choice.has_value());
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), "");
  // One pause, for the notice; the deleting banner is not shown by way of a pause.
  ASSERT_EQ(paused.screens.size(), 1u);
  EXPECT_TRUE(ShowsAt(paused.screens[0], 16, 30, "NO AGENCIES ON FILE!", 4, 7));
}

TEST(AgencyChooser, MLeaves) {
  Machine m;
  m.WriteFile("AGENCY.DAT", Agencies({"EQUIFAX"}));
  m.backend.Type("m");
  std::optional<common::AgencyChoice> choice{common::AgencyChoice{}};
  // True means that M alone ended the chooser, with no further key asked for.
  EXPECT_TRUE(m.Run([&] { choice = common::ChooseAgency(m.pc, kChooser); }));
  EXPECT_FALSE(choice.has_value());
}
