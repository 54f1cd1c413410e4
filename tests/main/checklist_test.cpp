#include <gtest/gtest.h>

#include "common/record_files.h"
#include "main/sections.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::AgencyFileBytes;
using testing_support::Machine;
using testing_support::MakeAgency;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

const char* const kCaptions[] = {
    "Requested Copy of Credit Report From Agency", "      Mailed Request to Remove/Correct Info",
    " Mailed Removal/Correction Follow-up Letter", "       Mailed Dispute Form to Credit Agency",
    " Mailed Individual Dispute Follow-up Letter",
};

class ChecklistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both first words begin with FIRST: one checklist file for the two.
    m.WriteFile("AGENCY.DAT", AgencyFileBytes({MakeAgency({"FIRST NATIONAL BUREAU"}), MakeAgency({"FIRSTLINE DATA"})}));
  }

  bool Show(std::initializer_list<Key> script) {
    for (Key key : script) m.backend.Press(key);
    return m.Run([&] { clarmain::ShowAgencyChecklist(m.pc); });
  }

  // Checks the five steps: a date in yellow on red under a white caption, or
  // "*NOT DONE*" in red on grey under a grey one.
  void ExpectSteps(const std::vector<std::string>& dates) {
    for (int step = 1; step <= 5; ++step) {
      SCOPED_TRACE(step);
      const int row = 5 + 2 * step;
      const std::string& date = dates[static_cast<std::size_t>(step - 1)];
      if (date.empty()) {
        EXPECT_TRUE(ShowsAt(m.pc.screen, row, 12, kCaptions[step - 1], 7, 1));
        EXPECT_TRUE(ShowsAt(m.pc.screen, row, 58, "*NOT DONE*", 4, 7));
      } else {
        EXPECT_TRUE(ShowsAt(m.pc.screen, row, 12, kCaptions[step - 1], 15, 1));
        EXPECT_TRUE(ShowsAt(m.pc.screen, row, 58, date, 14, 4));
      }
      EXPECT_TRUE(ShowsAt(m.pc.screen, row, 55, "   ", 7, 1));
    }
  }

  Machine m;
};

}  // namespace

TEST_F(ChecklistTest, ProcessNotYetBegun) {
  EXPECT_FALSE(Show({keys::kEnter}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 15, 21, "PROCESS NOT YET BEGUN FOR THIS AGENCY.", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 10, "SELECT <GETTING A COPY OF YOUR CREDIT REPORT> FROM THE MENU", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 19, 26, "Press <", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 19, 33, "ANY KEY", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 19, 40, "> to Continue", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 12, 1, std::string(80, ' '), 0, 7));
  EXPECT_TRUE(ShowsAt(s, 14, 1, std::string(80, ' '), 0, 7));
  EXPECT_TRUE(m.FileExists("FIRSTdat.dat"));

  // The empty file stays: the next visit shows the same, and any key returns.
  EXPECT_TRUE(Show({keys::kEnter, keys::kDown}));
  EXPECT_EQ(m.ReadFile("FIRSTdat.dat"), "");
  EXPECT_EQ(m.Text(15, 21, 38), "PROCESS NOT YET BEGUN FOR THIS AGENCY.");
}

TEST_F(ChecklistTest, StepOneDoneFullScreen) {
  m.WriteFile("FIRSTdat.dat", "01-02-2027");
  EXPECT_FALSE(Show({keys::kEnter}));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 1, 14, "KESTRON SOFTWARE'S CLARIVON * CREDIT REPAIR CHECKLIST", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 1, 1, std::string(13, ' '), 7, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 26, "Press <", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 33, "ANY KEY", 12, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 40, "> To Continue", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 2, 53, std::string(28, ' '), 7, 1));
  // Centred as "Checklist for " and the name: 35 characters from column 22.
  EXPECT_TRUE(ShowsAt(s, 3, 21, " ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 3, 22, "Checklist for: ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 3, 37, "FIRST NATIONAL BUREAU", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 4, 8, " \xC9" + std::string(60, '\xCD') + "\xBB ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 17, 8, " \xC8" + std::string(60, '\xCD') + "\xBC ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 5, 28, "REQUIREMENT", 14, 1));
  EXPECT_TRUE(ShowsAt(s, 5, 58, "COMPLETED", 14, 1));
  EXPECT_TRUE(ShowsAt(s, 6, 8, " \xC7" + std::string(60, '\xC4') + "\xB6 ", 7, 1));
  ExpectSteps({"01-02-2027", "", "", "", ""});
  EXPECT_TRUE(ShowsAt(s, 19, 8, " \xC9", 1, 11));
  EXPECT_TRUE(ShowsAt(s, 20, 12, "This screen will remind you at what point in the repair", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 21, 11, "process you are with each of the Credit Reporting Agencies", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 22, 11, "           Information is updated automatically.          ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 24, 1, std::string(80, ' '), 0, 7));

  m.backend.Press(Key::Char('x'));
  EXPECT_TRUE(m.Run([&] { m.pc.WaitKey(); }));
}

TEST_F(ChecklistTest, StepsFromTheRecordsAsStored) {
  struct Case {
    std::string file;
    std::vector<std::string> shown;
  };
  const std::string nul10(10, '\0');
  const Case cases[] = {
      // Stamped by the dispute form only: records 1 and 2 are NUL bytes.
      {nul10 + nul10 + "03-04-2027", {"", "", "03-04-2027", "", ""}},
      {"01-02-202705-06-2027", {"01-02-2027", "05-06-2027", "", "", ""}},
      {"00-00-0000" + nul10 + nul10 + nul10 + "12-31-1999", {"", "", "", "", "12-31-1999"}},
      // The leading number: one decimal point at most, then the first
      // character that is no part of a number ends it.
      {"0.0.1xxxxx"
       "0.5xxxxxxx"
       " -.05xxxxx"
       "+000.0009x"
       ".x1xxxxxxx",
       {"", "0.5xxxxxxx", " -.05xxxxx", "+000.0009x", ""}},
  };
  for (const Case& c : cases) {
    m.WriteFile("FIRSTdat.dat", c.file);
    // The second agency shares the first one's checklist.
    EXPECT_FALSE(Show({keys::kDown, keys::kEnter}));
    EXPECT_EQ(m.Text(3, 26, 29), "Checklist for: FIRSTLINE DATA");
    ExpectSteps(c.shown);
  }
}

TEST_F(ChecklistTest, LeavingThePickerShowsNothing) {
  EXPECT_TRUE(Show({Key::Char('m')}));
  EXPECT_FALSE(m.FileExists("FIRSTdat.dat"));
}
