/*
 * Runs the main menu on simulated machines and checks what it draws, which item a key chooses and
 * where the bar stands on the next run. Choose queues keys, draws the header and turns the
 * returned item pointer into a screen row; BarRow reads the bar back from the screen. The bar row
 * outlives a Machine and is stored when an item is chosen, not when the bar merely moves, so tests
 * that choose repeatedly have to reset it.
 */
#include "main/main_menu.h"

#include <gtest/gtest.h>

#include "common/screen_kit.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Machine;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// Indexed by screen row minus 14, in the order in which the menu lists its items.
const char* const kItems[] = {
    "ABOUT YOUR CREDIT AND FIXING IT",
    "HOW DO YOU SCORE",
    "WHAT DO I DO NEXT * CHECKLIST",
    "YOUR PERSONAL INFORMATION * EDIT/ENTER",
    "CREDIT BUREAU ADDRESSES * EDIT/ENTER",
    "GETTING A COPY OF YOUR CREDIT REPORT",
    "FIXING YOUR CREDIT REPORT",
    "APPLYING FOR A SECURED CREDIT CARD",
    "THE FAIR CREDIT REPORTING ACT",
};

// The screen row of the item chosen (14-22), 23 for quit.
constexpr int kQuit = 23;
// Works by pointer distance, so the item must point into kMainMenuItems itself and not to a copy.
// The third element gives 14 + 2 = 16, and a null pointer means quit.
int RowOf(const clarmain::MainMenuItem* item) {
  return item == nullptr ? kQuit : 14 + static_cast<int>(item - clarmain::kMainMenuItems.data());
}

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { clarmain::ResetMainMenuPosition(); }

  // Runs the menu once after the header, as the main loop does.
  int Choose(Machine& m, std::initializer_list<Key> script) {
    // These keys go behind the ones a test has already queued, which is why some tests press first
    // and then pass an empty script.
    for (Key key : script) m.backend.Press(key);
    // Stays 0, which is no row, when the keys run out before the menu returns.
    int choice = 0;
    m.Run([&] {
      common::DrawScreenHeader(m.pc, common::Variant::kMain);
      choice = RowOf(clarmain::RunMainMenu(m.pc));
    });
    return choice;
  }

  // The row whose item shows in the bar colour.
  int BarRow(const Machine& m) {
    // Gives 0 for no bar and -1 for more than one; a row without the bar must show the normal item
    // colours.
    int bar = 0;
    for (int row = 14; row <= 22; ++row) {
      const std::string text = kItems[row - 14];
      const int column = common::CentredColumn(static_cast<int>(text.size()));
      if (ShowsAt(m.pc.screen, row, column, text, 4, 7))
        bar = bar == 0 ? row : -1;
      else
        EXPECT_TRUE(ShowsAt(m.pc.screen, row, column, text, 11, 5));
    }
    return bar;
  }
};

}  // namespace

TEST_F(MainMenuTest, DrawsTheBoxItemsAndLegend) {
  Machine m;
  Choose(m, {});
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 11, 4, "* Press <H>elp for Help on the Highlighted Item * <Q> to Quit Program *", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 13, 18, " \xC9" + std::string(40, '\xCD') + "\xBB ", 13, 5));
  EXPECT_TRUE(ShowsAt(s, 17, 18, " \xBA", 13, 5));
  // The bottom rule is broken by a prompt: corner on column 19, six rule characters on 20-25, then
  // the text from 26.
  EXPECT_TRUE(ShowsAt(s, 23, 18, " \xC8\xCD\xCD\xCD\xCD\xCD\xCD", 13, 5));
  EXPECT_TRUE(ShowsAt(s, 23, 26, " Use Arrow Keys To Move Bar ", 11, 1));
  EXPECT_EQ(BarRow(m), 14);
}

TEST_F(MainMenuTest, ArrowsMoveTheBarAndWrap) {
  struct Case {
    std::vector<Key> keys;
    int bar_row;
  };
  const std::vector<Case> cases{
      {{keys::kDown}, 15},
      {{keys::kUp}, 22},
      {{keys::kUp, keys::kDown}, 14},
      {std::vector<Key>(9, keys::kDown), 14},
      {{keys::kDown, keys::kDown, keys::kUp}, 15},
  };
  // There is no reset between the cases, and each expects to start on row 14. The second shows it:
  // if the first had stored row 15, Up would lead to 14 and not to 22.
  for (const Case& c : cases) {
    Machine m;
    for (Key key : c.keys) m.backend.Press(key);
    Choose(m, {});
    EXPECT_EQ(BarRow(m), c.bar_row);
  }
}

TEST_F(MainMenuTest, KeysThatChoose) {
  struct Case {
    std::vector<Key> keys;
    int choice;
  };
  // Letters choose at once in either case, whatever row the bar is on, and Q quits even from row
  // 16. In the last case the extended codes H and P must not be taken for typed letters, since a
  // typed H opens help; the bar is on row 14 again when Enter comes.
  const std::vector<Case> cases{
      {{keys::kEnter}, 14},
      {{Key::Char('b')}, 14},
      {{Key::Char('S')}, 15},
      {{Key::Char('w')}, 16},
      {{Key::Char('Y')}, 17},
      {{Key::Char('c')}, 18},
      {{Key::Char('G')}, 19},
      {{Key::Char('f')}, 20},
      {{Key::Char('A')}, 21},
      {{keys::kUp, keys::kEnter}, 22},
      {{keys::kDown, keys::kDown, Key::Char('q')}, kQuit},
      {{Key::Char('x'), Key::Char('1'), keys::kF1, Key::Extended('H'), Key::Extended('P'), keys::kEnter}, 14},
  };
  for (const Case& c : cases) {
    Machine m;
    // Needed here because a choice stores the bar row for the next case.
    clarmain::ResetMainMenuPosition();
    for (Key key : c.keys) m.backend.Press(key);
    EXPECT_EQ(Choose(m, {}), c.choice);
  }
}

TEST_F(MainMenuTest, LeavingBlanksTheLegendRowAndKeepsTheBar) {
  Machine m;
  // The letter chooses row 19 while the bar is on 16. The following runs show that the bar's own
  // row is what is kept, and that Enter then chooses 16.
  EXPECT_EQ(Choose(m, {keys::kDown, keys::kDown, Key::Char('G')}), 19);
  EXPECT_TRUE(ShowsAt(m.pc.screen, 11, 1, std::string(80, ' '), 7, 1));
  // The caller gets a text window of rows 12-24, which leaves the header and the blanked legend
  // row outside it.
  EXPECT_EQ(m.pc.screen.WindowTop(), 12);
  EXPECT_EQ(m.pc.screen.WindowBottom(), 24);
  Choose(m, {});
  EXPECT_EQ(BarRow(m), 16);
  EXPECT_EQ(Choose(m, {keys::kEnter}), 16);
}

TEST_F(MainMenuTest, HelpShowsTheItemsRangeAndComesBackToTheSameItem) {
  Machine m;
  std::string help;
  for (int n = 1; n <= 40; ++n) help += Pad("help record " + std::to_string(n), 80);
  m.WriteFile("help.dat", help);
  m.backend.Press(keys::kDown);
  m.backend.Press(Key::Char('h'));
  m.Run([&] {
    common::DrawScreenHeader(m.pc, common::Variant::kMain);
    clarmain::RunMainMenu(m.pc);
  });
  EXPECT_TRUE(ShowsAt(m.pc.screen, 1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT", 7, 1));
  EXPECT_EQ(m.Text(3, 1, 14), "help record 14");
  // 17 records starting on row 3 end on row 19, so row 20 has to be blank although the file goes
  // on to record 40.
  EXPECT_EQ(m.Text(19, 1, 14), "help record 30");  // records 14-30 of help.dat
  EXPECT_EQ(m.Text(20, 1, 14), std::string(14, ' '));
  Machine again;
  again.WriteFile("help.dat", help);
  clarmain::ResetMainMenuPosition();
  // Opens and leaves the viewer twice, with both cases of H and M, to show that help can be called
  // again from the same item.
  for (Key key : {keys::kDown, Key::Char('H'), Key::Char('M'), Key::Char('H'), Key::Char('m')})
    again.backend.Press(key);
  Choose(again, {});
  EXPECT_EQ(BarRow(again), 15);
  EXPECT_FALSE(again.FileExists("DISPLAY.TMP"));
  // The viewer had written its own title at the top, so the header must have been drawn anew.
  EXPECT_TRUE(ShowsAt(again.pc.screen, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
}
