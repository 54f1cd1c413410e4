/*
 * Runs a letter road on a scripted Machine and then looks at the files, print jobs and screen it
 * left behind. Keys are queued before Run, because the viewer takes them from the back-end while
 * the road is under way. Run gives true when the road comes to its own end and false when the keys
 * run out first. The second outcome leaves the viewer's screen and its work file in place for a
 * look.
 */
#include "common/letter_road.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using platform::Key;
using testing_support::Machine;
using testing_support::Pad;
namespace keys = platform::keys;

namespace {

// The first element is the line that a road with skip_first_line hides. The empty second one
// checks that a blank line is kept as a line.
const std::vector<std::string> kLetter = {"HIDDEN", "", "    Sirs:", "    The body."};

// The two kinds of road: a letter in its own file with a hidden line that
// Del deletes, and a letter composed in CORRECT.TOT that Del leaves while
// deleting the pieces it was made of.
common::LetterRoad OwnFileRoad() {
  // The letter is in its own delete list, so Del removes the letter itself. No letter_date_file is
  // given, and so no FIRST3d.dat is expected from this road.
  return {.letter_file = "FIRST3y.dat",
          .skip_first_line = true,
          .viewer = common::ViewerKind::kNormal,
          .step = common::ChecklistStep::kCopyRequest,
          .checklist_stem = "FIRST",
          .deleted_on_del = {"FIRST3y.dat"}};
}

common::LetterRoad DraftRoad(common::ViewerKind viewer, std::vector<std::string> deleted) {
  return {.letter_file = "CORRECT.TOT",
          .viewer = viewer,
          .step = common::ChecklistStep::kCorrectionLetter,
          .checklist_stem = "FIRST",
          .deleted_on_del = std::move(deleted),
          .letter_date_file = "FIRST3d.dat"};
}

std::string Bytes(const std::vector<std::string>& lines, std::size_t first) {
  std::string bytes;
  for (std::size_t i = first; i < lines.size(); ++i) bytes += lines[i] + "\r\n";
  return bytes;
}

}  // namespace

TEST(LetterRoad, ViewerKeysDecideStampAndDelete) {
  struct Case {
    const char* what;
    bool own_file;
    std::vector<Key> keys;
    bool letter_kept;
    bool pieces_kept;
    std::string checklist;  // "" when no checklist file is made
  };
  // The checklist holds ten-byte dates at fixed places. The copy request stamps at offset 0, the
  // correction letter at offset 10, so its file starts with ten NUL bytes for the step not yet
  // done.
  const std::string stamp1 = "01-02-2027";
  const std::string stamp2 = std::string(10, '\0') + "01-02-2027";
  const Case cases[] = {
      {"own file, M", true, {Key::Char('m')}, true, true, ""},
      {"own file, Del", true, {keys::kDel}, false, true, ""},
      {"own file, print", true, {Key::Char('P'), Key::Char('N')}, true, true, stamp1},
      {"draft, M", false, {Key::Char('M')}, true, true, ""},
      {"draft, Del", false, {keys::kDel}, true, false, ""},
      {"draft, print", false, {Key::Char('p'), Key::Char('n')}, true, true, stamp2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    m.WriteFile("FIRST3P.cor", "piece\r\n");
    m.WriteFile("FIRST3i.cor", "piece\r\n");
    m.WriteFile("FIRST3E.cor", "");  // not in the letter: Del leaves it
    for (Key key : c.keys) m.backend.Press(key);
    const common::LetterRoad road =
        c.own_file ? OwnFileRoad() : DraftRoad(common::ViewerKind::kNormal, {"FIRST3P.cor", "FIRST3i.cor"});
    common::ViewerResult result;
    ASSERT_TRUE(m.Run([&] { result = common::RunLetterRoad(m.pc, road, kLetter); }));

    EXPECT_EQ(m.FileExists(road.letter_file), c.letter_kept);
    if (c.letter_kept) {
      EXPECT_EQ(m.ReadFile(road.letter_file), Bytes(kLetter, 0));
    }
    EXPECT_EQ(m.FileExists("FIRST3P.cor"), c.pieces_kept);
    EXPECT_EQ(m.FileExists("FIRST3i.cor"), c.pieces_kept);
    EXPECT_TRUE(m.FileExists("FIRST3E.cor"));
    EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
    // An empty text can stand for "no file" because a stamped checklist is at least ten bytes
    // long.
    EXPECT_EQ(m.FileExists("FIRSTdat.dat"), !c.checklist.empty());
    if (!c.checklist.empty()) {
      EXPECT_EQ(m.ReadFile("FIRSTdat.dat"), c.checklist);
    }
    // The letter date is written however the viewer is left.
    EXPECT_EQ(m.FileExists("FIRST3d.dat"), !c.own_file);
    if (!c.own_file) {
      EXPECT_EQ(m.ReadFile("FIRST3d.dat"), "01-02-27\r\n");
    }
    EXPECT_EQ(result.printed, !c.checklist.empty());
    // Reading keys[0] needs a case with at least one key.
    EXPECT_EQ(result.deleted, c.keys[0] == keys::kDel);
  }
}

TEST(LetterRoad, HiddenLineIsNeitherShownNorPrinted) {
  Machine m;
  for (Key key : {Key::Char('P'), Key::Char('N')}) m.backend.Press(key);
  ASSERT_TRUE(m.Run([&] { common::RunLetterRoad(m.pc, OwnFileRoad(), kLetter); }));
  std::string printed;
  // Starts at 1 to leave out the hidden line. The printer gets lines padded to 80 columns, while
  // the letter file keeps them unpadded.
  for (std::size_t i = 1; i < kLetter.size(); ++i) printed += Pad(kLetter[i], 80) + "\r\n";
  ASSERT_EQ(m.backend.PrintJobs().size(), 1u);
  EXPECT_EQ(m.backend.PrintJobs()[0], printed + "\f\r\n");
  EXPECT_EQ(m.backend.PrintJobTitles(), std::vector<std::string>{"CLARIVON FIRST3y.dat copy 1"}) << "named by its file";

  // No key is queued here, so the run stops inside the viewer and DISPLAY.TMP is still there. It
  // holds three 80-byte records without line ends, 240 bytes.
  Machine shown;
  EXPECT_FALSE(shown.Run([&] { common::RunLetterRoad(shown.pc, OwnFileRoad(), kLetter); }));
  EXPECT_EQ(shown.ReadFile("DISPLAY.TMP"), Pad("", 80) + Pad("    Sirs:", 80) + Pad("    The body.", 80));
  EXPECT_EQ(shown.Text(4, 1, 9), "    Sirs:");
}

TEST(LetterRoad, SubprogramLettersDeleteNothingOnDel) {
  Machine m;
  m.WriteFile("FIRST3P.cor", "piece\r\n");
  m.backend.Press(keys::kDel);
  // With an empty delete list, Del only leaves the viewer: the letter and the piece both stay.
  ASSERT_TRUE(m.Run([&] { common::RunLetterRoad(m.pc, DraftRoad(common::ViewerKind::kSubprogram, {}), kLetter); }));
  EXPECT_EQ(m.ReadFile("CORRECT.TOT"), Bytes(kLetter, 0));
  EXPECT_TRUE(m.FileExists("FIRST3P.cor"));
  EXPECT_FALSE(m.FileExists("FIRSTdat.dat"));
  // The sub-programs' viewer title.
  EXPECT_EQ(m.Text(1, 14, 27), "KESTRON SOFTWARE'S CLARIVON");
}
