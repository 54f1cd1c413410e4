#include "common/second_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

using platform::Key;
using testing_support::Blanks;
using testing_support::Machine;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// A request letter of 18 lines whose line 15 holds the date at TAB 5.
std::string EarlierLetter(const std::string& first_line) {
  std::string text = first_line + "\r\n";
  for (int line = 2; line <= 14; ++line) text += "line " + std::to_string(line) + "\r\n";
  return text + "    11-30-2026\r\n\r\n    Sirs:\r\n\r\n";
}

}  // namespace

TEST(AskSecondRequest, MissingLetterIsAFirstRequestAndLeavesAnEmptyFile) {
  Machine m;
  common::SecondRequestAnswer answer;
  ASSERT_TRUE(m.Run([&] { answer = common::AskSecondRequest(m.pc, "FIRST3y.dat", "NM"); }));
  EXPECT_EQ(answer.kind, common::RequestKind::kFirst);
  EXPECT_TRUE(m.FileExists("FIRST3y.dat"));
  EXPECT_EQ(m.ReadFile("FIRST3y.dat"), "");
}

TEST(AskSecondRequest, QuestionAndAnswers) {
  struct Case {
    std::string leave_keys;
    std::vector<Key> script;
    common::RequestKind expected;
  };
  const Case cases[] = {
      {"NM", {keys::kDown, Key::Char('x'), Key::Char('y')}, common::RequestKind::kSecond},
      {"NM", {Key::Char('n')}, common::RequestKind::kLeave},
      {"NM", {Key::Char('m')}, common::RequestKind::kLeave},
      // The secured-card request does not leave on M.
      {"N", {Key::Char('M'), Key::Char('N')}, common::RequestKind::kLeave},
  };
  for (const Case& c : cases) {
    Machine m;
    const std::string letter = EarlierLetter("DENIED BY ACME");
    m.WriteFile("FIRST3y.dat", letter);
    m.pc.screen.SetWindow(12, 25);
    for (Key key : c.script) m.backend.Press(key);
    common::SecondRequestAnswer answer;
    ASSERT_TRUE(m.Run([&] { answer = common::AskSecondRequest(m.pc, "FIRST3y.dat", c.leave_keys); }));
    EXPECT_EQ(answer.kind, c.expected);
    EXPECT_EQ(m.backend.KeysLeft(), 0u);
    EXPECT_TRUE(m.backend.Tones().empty());
    // Whatever the answer, asking must leave the bytes of an existing letter as they were.
    EXPECT_EQ(m.ReadFile("FIRST3y.dat"), letter);
    if (c.expected == common::RequestKind::kSecond) {
      EXPECT_EQ(answer.first_request_date, "11-30-2026");
      EXPECT_EQ(answer.earlier_first_line, "DENIED BY ACME");
    }
    // Four blanks and a ten-character date: a 50-character line from column 15.
    EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 15, "You mailed a request to this company on 11-30-2026", 4, 7));
    // 47 characters give (80 - 47) / 2 = 16.5, and the tie goes to the even column 16.
    EXPECT_TRUE(ShowsAt(m.pc.screen, 16, 16, "Do you wish to send a SECOND REQUEST? <Y> \xFE <N>", 1, 7));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 14, 1, Blanks(80), 0, 7));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 25, 1, Blanks(80), 0, 7));
  }
}

TEST(AskSecondRequest, LetterCutShortNamesNoDate) {
  Machine m;
  m.WriteFile("BANK1.dat", "\r\nonly three\r\nlines");
  m.backend.Press(Key::Char('Y'));
  common::SecondRequestAnswer answer;
  ASSERT_TRUE(m.Run([&] { answer = common::AskSecondRequest(m.pc, "BANK1.dat", "N"); }));
  EXPECT_EQ(answer.kind, common::RequestKind::kSecond);
  EXPECT_EQ(answer.first_request_date, "");
  EXPECT_EQ(answer.earlier_first_line, "");
  EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 20, "You mailed a request to this company on ", 4, 7));
}
