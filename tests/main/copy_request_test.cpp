/*
 * Drives RequestReportCopy with scripted keys and checks the letter files, the display file, the
 * print job and the screens. ExpectedLetter builds the letter as a list of lines, and FileBytes
 * and DisplayBytes turn that list into the two forms found on the disk, so new wording is changed
 * in one place. The fixture puts three agencies on a machine, and Request feeds the keys and runs
 * the section. Calls of Request within one test share the disk, which is how a second request
 * finds the first letter.
 */
#include <gtest/gtest.h>

#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/sections.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Blanks;
using testing_support::kJohnPublic;
using testing_support::kMarySmith;
using testing_support::Machine;
using testing_support::MakePerson;
using testing_support::Pad;
using testing_support::Sender;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// AGENCY.DAT's record: the stored fields, the phone fields never entered.
void WriteAgency(Machine& m, int number, const char* name, const char* fee) {
  // Record numbers start at 1. The file is closed again after each record, so the section under
  // test opens it for itself.
  common::AgencyRecord agency = testing_support::MakeAgency({name, "PO BOX 2002", "ALLEN", "TX", "75013", "0036"});
  agency.Set(common::kReportFee, fee);
  platform::RandomFile file = m.pc.disk.OpenRandom("AGENCY.DAT", common::kAgencyFileKind);
  file.Write(number, agency.Bytes());
  file.Close();
}

// The length matters: it fills the name entry exactly, so tests that type it press no Enter after
// it.
const std::string kDenier = "WESTERN STATES DEPT STORES";  // 26 characters

// The whole letter, line by line, as it must stand in the file.
std::vector<std::string> ExpectedLetter(const Sender& s, const std::string& agency_name, const std::string& date,
                                        const std::string& hidden, const std::string& first_date,
                                        const std::string& money_line) {
  std::vector<std::string> lines = {hidden,
                                    "",
                                    "",
                                    "",
                                    "",
                                    s.name_line,
                                    s.street_line,
                                    s.city_line,
                                    "",
                                    "",
                                    "    " + agency_name,
                                    "    Attn: Consumer Affairs",
                                    "    PO BOX 2002",
                                    "    ALLEN, TX 75013-0036",
                                    "    " + date};
  // A second request gains these two lines, which makes 43 in all and moves the money line from
  // index 33 to 35.
  if (!first_date.empty()) {
    lines.push_back("");
    lines.push_back("    THIS IS MY SECOND REQUEST!!! THE FIRST WAS MAILED ON " + first_date);
  }
  const std::vector<std::string> rest = {
      "",
      "    Sirs:",
      "",
      "    This letter is being sent as a formal request for a copy of my",
      "    credit report. ",
      "",
      "",
      "    My Data is as follows:",
      "",
      Blanks(19) + "  Current Address: " + std::string(s.person.current.street),
      Blanks(38) + s.city_text,
      "",
      Blanks(19) + "Social Security #: 123-45-6789",
      Blanks(19) + "    Date of Birth: 07/04/61",
      "",
      Blanks(19) + " Previous Address: " + std::string(s.person.former.street),
      Blanks(38) + s.former_city_text,
      "",
      money_line,
      "",
      "",
      Blanks(38) + "Thank You,",
      "",
      "",
      "",
      Blanks(38) + s.signed_name,
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

// The letter file ends every line with CR LF, the last one too.
std::string FileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The display form starts at index 1 to leave out the hidden line, and pads to 80 columns with no
// line breaks: 41 lines give 40 * 80 = 3200 bytes.
std::string DisplayBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::size_t i = 1; i < lines.size(); ++i) bytes += Pad(lines[i], 80);
  return bytes;
}

const std::string kFeeLine = "    I am enclosing the amount of $8.00  as payment.";
// Built from kDenier when the program starts. Such constants are set up from top to bottom within
// a file, so kDenier has to stay above this line.
const std::string kDenialLine = "    Within the last 60 days, I was denied credit by " + kDenier;

// Holds a machine with three agencies whose fees all differ, so a letter with another agency's fee
// fails. Letter files are named by the agency's first word and record number, as in ALPHA1y.dat or
// FIRST3y.dat, while the step dates go to a file without the number, FIRSTdat.dat.
class CopyRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteAgency(m, 1, "ALPHA CREDIT", "12.50");
    WriteAgency(m, 2, "BETA REPORTS", "10");
    WriteAgency(m, 3, "FIRST NATIONAL BUREAU", "$8.00");
  }

  // Runs the section as the main loop does, after the header.
  bool Request(const std::vector<Key>& script) {
    // Run gives true when the section returns, and false when it still waits for a key after the
    // script has run out. A test can therefore stop inside a screen on purpose and look at it.
    for (Key key : script) m.backend.Press(key);
    return m.Run([&] {
      common::DrawScreenHeader(m.pc, common::Variant::kMain);
      clarmain::RequestReportCopy(m.pc);
    });
  }

  // Adds no Enter; a script that needs one has to name it.
  std::vector<Key> Typed(const std::string& text) {
    std::vector<Key> typed;
    for (char c : text) typed.push_back(Key::Char(static_cast<std::uint8_t>(c)));
    return typed;
  }

  static std::vector<Key> Join(std::initializer_list<std::vector<Key>> parts) {
    std::vector<Key> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  Machine m;
  // Two steps down from the first entry of the chooser select record 3, FIRST NATIONAL BUREAU.
  const std::vector<Key> kThird = {keys::kDown, keys::kDown, keys::kEnter};
};

}  // namespace

TEST_F(CopyRequestTest, FirstRequestWithTheFee) {
  common::WritePersonalRecord(m.pc, MakePerson(kJohnPublic.person));
  // Left inside the viewer: the letter and its display stand on the disk.
  EXPECT_FALSE(Request(Join({kThird, {Key::Char('n')}})));
  const std::vector<std::string> letter =
      ExpectedLetter(kJohnPublic, "FIRST NATIONAL BUREAU", "01-02-2027", "", "", kFeeLine);
  ASSERT_EQ(letter.size(), 41u);
  EXPECT_EQ(m.ReadFile("FIRST3y.dat"), FileBytes(letter));
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP").size(), 40u * 80);
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), DisplayBytes(letter));
  // The viewer shows the letter from its first empty line.
  EXPECT_EQ(m.Row(3), Blanks(80));
  // The display's first line stands on row 3, so row 7 shows index 5 of the letter, the sender's
  // name.
  EXPECT_EQ(m.Row(7), Pad(kJohnPublic.name_line, 80));
  EXPECT_TRUE(m.backend.Tones().empty());
}

TEST_F(CopyRequestTest, FirstRequestAfterADenial) {
  common::WritePersonalRecord(m.pc, MakePerson(kMarySmith.person));
  // The 26th character ends the entry without Enter.
  EXPECT_TRUE(Request(Join({{keys::kEnter, Key::Char('y')}, Typed(kDenier), {Key::Char('M')}})));
  const std::vector<std::string> letter =
      ExpectedLetter(kMarySmith, "ALPHA CREDIT", "01-02-2027", kDenier, "", kDenialLine);
  ASSERT_EQ(letter.size(), 41u);
  EXPECT_EQ(m.ReadFile("ALPHA1y.dat"), FileBytes(letter));
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
  EXPECT_FALSE(m.FileExists("ALPHAdat.dat"));  // seen, not printed
  // The last M was taken by the viewer. Had the entry still been open after 26 characters, the
  // section would not have returned on it.
  EXPECT_EQ(m.backend.KeysLeft(), 0u);
}

TEST_F(CopyRequestTest, SecondRequestsKeepTheFeeOrTheDenial) {
  struct Case {
    const Sender* sender;
    std::vector<Key> first_request;
    std::string hidden;
    std::string money_line;
  };
  // One sender answers N and gets the fee line, the other names a denier and gets the denial line;
  // each second request must repeat its own.
  const Case cases[] = {
      {&kJohnPublic, {Key::Char('N'), Key::Char('M')}, "", kFeeLine},
      {&kMarySmith, Join({{Key::Char('Y')}, Typed(kDenier), {Key::Char('M')}}), kDenier, kDenialLine},
  };
  for (const Case& c : cases) {
    // The letter of the case before would turn this first request into a second one. The date is
    // set back below for the same reason, as the loop moves it on.
    m.disk.Delete("FIRST3y.dat");
    common::WritePersonalRecord(m.pc, MakePerson(c.sender->person));
    m.backend.SetDate("01-02-2027");
    EXPECT_TRUE(Request(Join({kThird, c.first_request})));
    ASSERT_EQ(m.ReadFile("FIRST3y.dat"),
              FileBytes(ExpectedLetter(*c.sender, "FIRST NATIONAL BUREAU", "01-02-2027", c.hidden, "", c.money_line)));

    // The second request never asks about a denial.
    m.backend.SetDate("02-03-2027");
    // Here y agrees to a second request. The script then ends inside the viewer, so DISPLAY.TMP
    // still stands for the checks and is deleted by hand afterwards.
    EXPECT_FALSE(Request(Join({kThird, {Key::Char('y')}})));
    const std::vector<std::string> letter =
        ExpectedLetter(*c.sender, "FIRST NATIONAL BUREAU", "02-03-2027", c.hidden, "01-02-2027", c.money_line);
    ASSERT_EQ(letter.size(), 43u);
    EXPECT_EQ(m.ReadFile("FIRST3y.dat"), FileBytes(letter));
    EXPECT_EQ(m.ReadFile("DISPLAY.TMP").size(), 42u * 80);
    EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), DisplayBytes(letter));
    m.disk.Delete("DISPLAY.TMP");
  }
}

TEST_F(CopyRequestTest, EmptyDenierNameAndItsSecondRequest) {
  common::WritePersonalRecord(m.pc, MakePerson(kMarySmith.person));
  // Backspace on the empty entry does nothing, Enter accepts the empty name, and M leaves the
  // viewer.
  EXPECT_TRUE(Request(Join({kThird, {Key::Char('Y'), keys::kBackspace, keys::kEnter, Key::Char('M')}})));
  const std::vector<std::string> lines = m.pc.disk.ReadTextLines("FIRST3y.dat", common::kMaxTextFileBytes);
  ASSERT_EQ(lines.size(), 41u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[33], "    Within the last 60 days, I was denied credit by ");
  // Line 1 is empty, so the second request carries the fee line instead.
  EXPECT_TRUE(Request(Join({kThird, {Key::Char('Y'), Key::Char('M')}})));
  const std::vector<std::string> second = m.pc.disk.ReadTextLines("FIRST3y.dat", common::kMaxTextFileBytes);
  ASSERT_EQ(second.size(), 43u);
  EXPECT_EQ(second[35], kFeeLine);
}

TEST_F(CopyRequestTest, DenialQuestionAndNameEntryScreens) {
  common::WritePersonalRecord(m.pc, MakePerson(kMarySmith.person));
  // None of x, m and Down answers the question, so the run still waits there and has sounded three
  // tones.
  EXPECT_FALSE(Request(Join({kThird, {Key::Char('x'), Key::Char('m'), keys::kDown}})));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 11, 1, Blanks(80), 15, 1));
  EXPECT_TRUE(ShowsAt(s, 16, 11, "Have You Been Denied Credit in the Last 30 Days? <", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 61, "Y", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 62, "> ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 64, "\xFE ", 8, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 66, "<", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 67, "N", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 68, ">", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 12, 1, Blanks(80), 0, 7));
  // M does not leave here; every key but Y and N sounds the invalid-key tone.
  const std::vector<platform::ToneRecord> three(3, {1234, 1});
  EXPECT_EQ(m.backend.Tones(), three);

  Machine entry;
  // A fresh machine for the name entry. The same name in all three records keeps the file readable
  // without gaps up to the record that kThird picks.
  for (int n = 1; n <= 3; ++n) WriteAgency(entry, n, "FIRST NATIONAL BUREAU", "$8.00");
  for (Key key : Join({kThird, {Key::Char('Y'), keys::kBackspace}, Typed("ACMX"), {keys::kBackspace}, Typed("E")}))
    entry.backend.Press(key);
  EXPECT_FALSE(entry.Run([&] {
    common::DrawScreenHeader(entry.pc, common::Variant::kMain);
    clarmain::RequestReportCopy(entry.pc);
  }));
  EXPECT_TRUE(ShowsAt(entry.pc.screen, 16, 21, "Name of Company that Denied you Credit", 0, 7));
  EXPECT_TRUE(ShowsAt(entry.pc.screen, 17, 27, Pad("ACME", 26), 0, 11));
  EXPECT_TRUE(ShowsAt(entry.pc.screen, 17, 26, " ", 0, 7));
  EXPECT_TRUE(ShowsAt(entry.pc.screen, 17, 53, " ", 0, 7));
  // The field starts at column 27, and the four letters of ACME put the cursor on column 31.
  EXPECT_EQ(entry.pc.screen.CursorColumn(), 31);
  EXPECT_TRUE(entry.pc.screen.CursorVisible());
}

TEST_F(CopyRequestTest, ExtendedKeysAndControlCharactersNeverReachTheDenierName) {
  common::WritePersonalRecord(m.pc, MakePerson(kMarySmith.person));
  std::vector<Key> script = Join({kThird, {Key::Char('Y')}, Typed("AC")});
  // F10 is left out because it leaves the entry, as the next test shows. Enter (13) and Backspace
  // (8) are missing from the codes below because they end or edit it.
  for (int n = 1; n <= 9; ++n) script.push_back(keys::FunctionKey(n));
  for (std::uint8_t scan : {71, 72, 73, 74, 75, 76, 77, 79, 80, 81, 82, 83, 119, 132})
    script.push_back(Key::Extended(scan));
  // A line break in the name would move the letter's date line.
  for (std::uint8_t code : {1, 9, 10, 12, 27, 31, 127}) script.push_back(Key::Char(code));
  // The first M is a letter of the name here and does not leave; with the E it completes "ACME".
  // The M after Enter goes to the viewer.
  script.insert(script.end(), {Key::Char('M'), Key::Char('E'), keys::kEnter, Key::Char('M')});
  EXPECT_TRUE(Request(script));
  const std::vector<std::string> lines = m.pc.disk.ReadTextLines("FIRST3y.dat", common::kMaxTextFileBytes);
  ASSERT_EQ(lines.size(), 41u);
  EXPECT_EQ(lines[0], "ACME");
  EXPECT_EQ(lines[33], "    Within the last 60 days, I was denied credit by ACME");
}

TEST_F(CopyRequestTest, F10InTheNameEntryWritesNothing) {
  common::WritePersonalRecord(m.pc, MakePerson(kMarySmith.person));
  EXPECT_TRUE(Request(Join({kThird, {Key::Char('Y')}, Typed("ACME"), {keys::kF10}})));
  EXPECT_EQ(m.ReadFile("FIRST3y.dat"), "");  // left by the existence test
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
  EXPECT_FALSE(m.pc.screen.CursorVisible());
  // The next run is again a first request: straight to the denial question.
  EXPECT_FALSE(Request(kThird));
  EXPECT_EQ(m.Text(16, 11, 10), "Have You B");
}

TEST_F(CopyRequestTest, LeavingTheSecondRequestQuestionKeepsTheEarlierLetter) {
  common::WritePersonalRecord(m.pc, MakePerson(kMarySmith.person));
  EXPECT_TRUE(Request(Join({kThird, {Key::Char('N'), Key::Char('M')}})));
  const std::string earlier = m.ReadFile("FIRST3y.dat");
  for (char leave : {'n', 'M'}) {
    // With a later date, a letter written again would differ from the earlier one.
    m.backend.SetDate("05-06-2027");
    EXPECT_TRUE(Request(Join({kThird, {Key::Char('x'), keys::kF10, Key::Char(static_cast<std::uint8_t>(leave))}})));
    EXPECT_EQ(m.ReadFile("FIRST3y.dat"), earlier);
    // The date shown is read from the earlier letter, not from the clock, which now stands at
    // 05-06-2027.
    EXPECT_TRUE(ShowsAt(m.pc.screen, 15, 15, "You mailed a request to this company on 01-02-2027", 4, 7));
  }
  EXPECT_FALSE(m.FileExists("FIRSTdat.dat"));
}

TEST_F(CopyRequestTest, PrintingStampsStepOneAndViewingDoesNot) {
  common::WritePersonalRecord(m.pc, MakePerson(kJohnPublic.person));
  // N declines the denial question, p prints from the viewer, and n answers what follows, after
  // which the section returns.
  EXPECT_TRUE(Request(Join({kThird, {Key::Char('N'), Key::Char('p'), Key::Char('n')}})));
  const std::vector<std::string> letter =
      ExpectedLetter(kJohnPublic, "FIRST NATIONAL BUREAU", "01-02-2027", "", "", kFeeLine);
  std::string printed;
  // The print leaves out the hidden line and pads to 80 columns like the display, but adds CR LF
  // to each line. A form feed with its own CR LF ends the job.
  for (std::size_t i = 1; i < letter.size(); ++i) printed += Pad(letter[i], 80) + "\r\n";
  printed += "\f\r\n";
  ASSERT_EQ(m.backend.PrintJobs().size(), 1u);
  EXPECT_EQ(m.backend.PrintJobs()[0], printed);
  // The stamp is the bare ten characters of the date, with no line end.
  EXPECT_EQ(m.ReadFile("FIRSTdat.dat"), "01-02-2027");
  EXPECT_EQ(m.ReadFile("FIRST3y.dat"), FileBytes(letter));

  // A later request seen and left with M leaves the stamp as it was.
  m.backend.SetDate("03-04-2027");
  EXPECT_TRUE(Request(Join({kThird, {Key::Char('Y'), Key::Char('M')}})));
  EXPECT_EQ(m.ReadFile("FIRSTdat.dat"), "01-02-2027");
  EXPECT_EQ(m.backend.PrintJobs().size(), 1u);
}

TEST_F(CopyRequestTest, DelDeletesTheLetterSoTheNextIsAFirstRequest) {
  common::WritePersonalRecord(m.pc, MakePerson(kMarySmith.person));
  // Del in the viewer removes the letter and the display file together, and leaves the section.
  EXPECT_TRUE(Request(Join({kThird, {Key::Char('N'), keys::kDel}})));
  EXPECT_FALSE(m.FileExists("FIRST3y.dat"));
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
  EXPECT_FALSE(m.FileExists("FIRSTdat.dat"));
  EXPECT_FALSE(Request(kThird));
  EXPECT_EQ(m.Text(16, 11, 10), "Have You B");
}

TEST_F(CopyRequestTest, TheChooserDeletesAndShowsTheListAgain) {
  const std::string agencies = m.ReadFile("AGENCY.DAT");
  EXPECT_TRUE(Request({keys::kDel, Key::Char('m')}));
  // A record is 136 bytes, so the file is now what followed the first one. The later records move
  // up, and BETA REPORTS is listed as number 1.
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), agencies.substr(136));
  EXPECT_EQ(m.Text(14, 18, 15), " 1 BETA REPORTS");
  EXPECT_EQ(m.Text(11, 10, 59), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * <M>ain Menu");
}

TEST_F(CopyRequestTest, LeavingTheChooserWritesNothing) {
  EXPECT_TRUE(Request({keys::kDown, Key::Char('m')}));
  // Not even an empty letter file is left, so moving over an agency without selecting it does not
  // touch the disk.
  EXPECT_FALSE(m.FileExists("BETA2y.dat"));
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
}
