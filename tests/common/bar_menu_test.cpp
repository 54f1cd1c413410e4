#include "common/bar_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.h"

using platform::Key;
using testing_support::Machine;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

constexpr common::ReferenceSection kItems[] = {{"ONE", {1, 1}}, {"TWO", {2, 2}}, {"THREE", {3, 3}}};
constexpr Key kLeaveKeys[] = {Key::Char('Q')};

int frames = 0;
void CountFrame(platform::Pc&) { ++frames; }

constexpr common::BarMenuDesign kMenu{
    .items = kItems,
    .first_row = 5,
    .rows_per_page = 3,
    .column = 10,
    .item_colour = {7, 0},
    .bar_colour = {0, 7},
    .draw_frame = CountFrame,
    .leave_keys = kLeaveKeys,
};

}  // namespace

// An action key acts on the item under the bar; the menu comes back drawn
// afresh with the bar where the action says, and leave keys still end it.
TEST(BarMenu, AnActionComesBackToTheItemItReturns) {
  Machine m;
  std::vector<int> acted_on;
  const common::BarMenuAction actions[] = {
      {Key::Char('X'),
       [&](platform::Pc&, int bar) {
         acted_on.push_back(bar);
         return 2;
       }},
      {keys::kF1,
       [&](platform::Pc&, int bar) {
         acted_on.push_back(-bar);
         return 99;
       }},  // past the end: the last
  };
  for (Key key : {keys::kDown, Key::Char('x'), keys::kUp, keys::kF1, Key::Char('q')}) m.backend.Press(key);
  frames = 0;
  common::BarMenuChoice choice{};
  ASSERT_TRUE(m.Run([&] { choice = common::RunBarMenu(m.pc, kMenu, 0, actions); }));
  EXPECT_EQ(acted_on, (std::vector<int>{1, -1}));
  EXPECT_EQ(frames, 3);  // at the start and after each action
  EXPECT_EQ(choice.key, Key::Char('Q'));
  EXPECT_EQ(choice.bar, 2);
  EXPECT_TRUE(ShowsAt(m.pc.screen, 7, 10, "THREE", 0, 7));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 6, 10, "TWO", 7, 0));

  // Without actions the same keys do nothing.
  Machine plain;
  for (Key key : {Key::Char('x'), keys::kF1, Key::Char('q')}) plain.backend.Press(key);
  frames = 0;
  ASSERT_TRUE(plain.Run([&] { choice = common::RunBarMenu(plain.pc, kMenu); }));
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(choice.bar, 0);
}
