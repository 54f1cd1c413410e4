/*
 * Checks a text screen of 25 rows and 80 columns, both counted from 1, through its cursor, its
 * text and the colours of its cells. SetWindow limits printing, scrolling and clearing to a range
 * of rows, so the tests also look at the rows just outside it.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using platform::TextScreen;
using testing_support::ShowsAt;

TEST(TextScreen, WindowConfinesPrintingAndScrolls) {
  TextScreen screen;
  screen.SetColour(0, 7);
  screen.SetWindow(3, 5);
  EXPECT_EQ(screen.CursorRow(), 3);
  screen.Clear();
  screen.Print("one");
  screen.Print("two");
  // Three line ends in a window of three rows scroll it once: "one" is lost, "two" moves to row 3,
  // "three" to row 4, and row 5 is blank.
  screen.Print("three");  // line end on the last row scrolls rows 3-5
  EXPECT_TRUE(ShowsAt(screen, 3, 1, "two", 0, 7));
  EXPECT_TRUE(ShowsAt(screen, 4, 1, "three", 0, 7));
  EXPECT_TRUE(ShowsAt(screen, 5, 1, "     ", 0, 7));
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_TRUE(ShowsAt(screen, 2, 1, "  ", 7, 0));  // outside the window: untouched
  EXPECT_TRUE(ShowsAt(screen, 6, 1, "  ", 7, 0));
}

TEST(TextScreen, FullRowWithLineEndAdvancesOneRow) {
  TextScreen screen;
  screen.SetWindow(3, 25);
  screen.Print(std::string(80, 'x'));
  // The wrap waits for the next character, so a full row and its line end together advance one
  // row, not two.
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 1);
  screen.Locate(25, 1);
  screen.Print(std::string(80, 'y'), false);  // filling the last row does not scroll by itself
  EXPECT_EQ(screen.RowText(25), std::string(80, 'y'));
  screen.Print("z", false);  // more text wraps and scrolls
  EXPECT_EQ(screen.RowText(24), std::string(80, 'y'));
  EXPECT_EQ(screen.RowText(25, 1, 2), "z ");
}

TEST(TextScreen, ColoursMayBeSetApartAndBackgroundsAboveSevenShowMinusEight) {
  TextScreen screen;
  screen.SetColour(1, 7);
  // Background 11 shows as 11 - 8 = 3, and the foreground 1 set before stays.
  screen.SetBackground(11);
  screen.Print("a", false);
  screen.SetForeground(30);
  screen.Print("b", false);
  EXPECT_TRUE(ShowsAt(screen, 1, 1, "a", 1, 3));
  EXPECT_TRUE(ShowsAt(screen, 1, 2, "b", 30, 3));
  EXPECT_TRUE(screen.At(1, 2).Blinking());
}

TEST(TextScreen, ClearFillsWindowWithCurrentBackgroundAndHomesCursor) {
  TextScreen screen;
  screen.SetWindow(12, 24);
  screen.SetColour(0, 7);
  screen.Locate(20, 30);
  screen.Clear();
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.At(24, 80).Background(), 7);
  EXPECT_EQ(screen.At(25, 1).Background(), 0);
  EXPECT_EQ(screen.At(11, 1).Background(), 0);
}
