/*
 * Scripts key presses for RunSubprog3, runs it on a Machine with its own files and screen, then
 * compares what it left behind with expected bytes and screen cells. The normal path is the
 * creditor form, F1, the agency list, then the viewer showing the letter in CORRECT.TOT. Files and
 * keys must be in place before Run. It returns true when the program ended by itself and false
 * when it was still waiting once the keys ran out, which is how the screen tests stop on a page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record_files.h"
#include "subprograms/subprograms.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Blanks;
using testing_support::Machine;
using testing_support::Nuls;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// Order matters: the list opens on the first record, so one Down followed by Enter picks FIRST
// NATIONAL BUREAU, and the date file is then named FIRSTdat.dat.
const common::AgencyRecord kEquifax =
    testing_support::MakeAgency({"EQUIFAX", "PO BOX 740241", "ATLANTA", "GA", "30374", "0241"});
const common::AgencyRecord kFirstNational =
    testing_support::MakeAgency({"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX", "75013", "0036"});

void WritePersonAndAgencies(Machine& m) {
  m.WriteFile("PERSONAL.DAT", testing_support::MakePerson(testing_support::kJohnPublic.person).Bytes());
  m.WriteFile("AGENCY.DAT", testing_support::AgencyFileBytes({kEquifax, kFirstNational}));
}

// Fields hold what the letter prints, not what was typed: callers pad them to the stored width
// themselves, and city_line is city, state and ZIP already joined.
struct Creditor {
  std::string company, street, city_line, contact, account;
};

// The letter to the creditor about FIRST NATIONAL BUREAU.
std::string Letter(const Creditor& c) {
  // Compared byte for byte, so wording, spelling and spacing must match the program's output. The
  // blanks centre the sender's lines on a common middle: 30 + 18/2 = 39 for the name, 34 + 10/2 =
  // 39 for the street.
  const std::vector<std::string> lines = {
      "",
      "",
      "",
      "",
      Blanks(30) + "JOHN Q. PUBLIC, JR",
      Blanks(34) + "12 MAIN ST",
      Blanks(29) + "SPRINGFIELD, IL 62701",
      "",
      "    Account #: " + c.account,
      "",
      "    " + c.company,
      "    Attn: " + c.contact,
      "    " + c.street,
      "    " + c.city_line,
      "    01-02-2027",
      "",
      "    RE: FIRST NATIONAL BUREAU",
      "        PO BOX 2002",
      "        ALLEN, TX 75013-0036",
      "",
      "    Dear " + c.contact + ":",
      "",
      "    This letter is to formally notify you that you are sending erroneous",
      "    information regarding my credit to FIRST NATIONAL BUREAU",
      "    This information is very damaging to my credit standing.",
      "",
      "    The Credit Agency has been contacted and is in the process of investigating",
      "    this matter persuant to the \"Fair Credit Reporting Act\"",
      "    They will be in contact with you shortly.",
      "",
      "    It would be greatly appreicated if you would either verify my current status",
      "    correctly, or not verify it at all.",
      "",
      "    Thank you for your help.",
      "    Sincerely,",
      "",
      "",
      "",
      "    JOHN Q. PUBLIC, JR",
  };
  std::string bytes;
  // The last line gets CR LF too, so the expected file ends with a line end.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The creditor form filled, F1, then the agency list's keys and the viewer's.
bool RunLetter(Machine& m, const std::string& form_keys, const std::vector<Key>& after_form) {
  // A '\n' in form_keys stands for Enter. The cast keeps character codes above 127 from turning
  // negative where char is signed.
  for (char c : form_keys) m.backend.Press(c == '\n' ? keys::kEnter : Key::Char(static_cast<std::uint8_t>(c)));
  m.backend.Press(keys::kF1);
  for (Key key : after_form) m.backend.Press(key);
  return m.Run([&] { subprograms::RunSubprog3(m.pc, "Kestron"); });
}

}  // namespace

// In the keys, "ma021011234" needs no Enter: two characters fill the state, five the ZIP and four
// its extension, and the cursor moves on each time, so "Jane Doe A" lands in the contact.
TEST(CreditorFollowUp, TheCreditorsFieldsGoIntoTheLetterAtFullWidthButTheCity) {
  Machine m;
  WritePersonAndAgencies(m);
  // A shorter city keeps its letter case; a state and ZIP typed full go to
  // capitals and move on by themselves; Enter on the account wraps round.
  EXPECT_TRUE(RunLetter(m, "Acme Credit\nPO Box 9\nBoston\nma021011234Jane Doe A\n12-345\n",
                        {keys::kDown, keys::kEnter, Key::Char('m')}));
  // Company and street come out 40 wide, contact and account 20, trailing blanks included, so the
  // greeting has ten blanks before its colon. The city loses its padding: "Boston, MA".
  EXPECT_EQ(m.ReadFile("CORRECT.TOT"), Letter({Pad("Acme Credit", 40), Pad("PO Box 9", 40), "Boston, MA 02101-1234",
                                               "Jane Doe A" + Blanks(10), Pad("12-345", 20)}));
  // Leaving the viewer with M removes its work file, and without a print no date is stamped.
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
  EXPECT_FALSE(m.FileExists("FIRSTdat.dat"));
}

// A field that was never opened still holds NULs, not blanks. The city's 20 NULs are printed at
// full width, although a short typed city loses its trailing blanks.
TEST(CreditorFollowUp, AnUntouchedFormGivesNulCharactersInEveryCreditorField) {
  Machine m;
  WritePersonAndAgencies(m);
  EXPECT_TRUE(RunLetter(m, "", {keys::kDown, keys::kEnter, Key::Char('M')}));
  EXPECT_EQ(
      m.ReadFile("CORRECT.TOT"),
      Letter({Nuls(40), Nuls(40), Nuls(20) + ", " + Nuls(2) + " " + Nuls(5) + "-" + Nuls(4), Nuls(20), Nuls(20)}));
}

// The two Enters skip company and street. The typed city is exactly 20 characters, the field's
// width, so it completes without Enter; "Boston" above, ended by Enter, kept its small letters.
TEST(CreditorFollowUp, ACityTypedFullIsStoredInCapitals) {
  Machine m;
  WritePersonAndAgencies(m);
  EXPECT_TRUE(RunLetter(m, "\n\nwest palm beach city", {keys::kDown, keys::kEnter, Key::Char('m')}));
  const std::string letter = m.ReadFile("CORRECT.TOT");
  // The line ends on both sides pin the whole line: four blanks before the city and nothing after
  // the ZIP extension.
  EXPECT_NE(letter.find("\r\n    WEST PALM BEACH CITY, " + Nuls(2) + " " + Nuls(5) + "-" + Nuls(4) + "\r\n"),
            std::string::npos);
}

// F1 is never pressed, so the program is still waiting in the form when the keys run out and its
// screen can be read. The last two numbers given to ShowsAt are colours.
TEST(CreditorFollowUp, FormScreenAndItsWrap) {
  Machine m;
  WritePersonAndAgencies(m);
  // Up on the company goes to the account; Right on the account to the company.
  m.backend.Press(keys::kUp);
  EXPECT_FALSE(m.Run([&] { subprograms::RunSubprog3(m.pc, "KESTRON"); }));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 3, 5, "KESTRON SOFTWARE'S ", 15, 3));
  EXPECT_TRUE(ShowsAt(s, 11, 1, "\xDB\xDB\xDB", 1, 7));
  // The 73 characters fill columns 4 to 76, between three bar cells on the left and four on the
  // right: 3 + 73 + 4 = 80.
  EXPECT_TRUE(ShowsAt(s, 11, 4, "Enter Information about the Individual Credit Account you Wish to Contact", 15, 1));
  EXPECT_TRUE(ShowsAt(s, 11, 77, "\xDB\xDB\xDB\xDB", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 13, 5, "\xC9" + std::string(71, '\xCD') + "\xBB", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 14, 5, "\xBA   COMPANY NAME", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 20, 14, "CONTACT", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 20, 43, "ACCOUNT", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 21, 5, "\xC8" + std::string(71, '\xCD') + "\xBC ", 1, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 14, " USE <", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 22, 51, "> WHEN FINISHED ", 0, 7));
  // Up moved the cursor from company to account, so the company shows the resting colours 0 and 11
  // and the account the active pair 14 and 4.
  EXPECT_TRUE(ShowsAt(s, 14, 22, Nuls(40), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 20, 51, Nuls(20), 14, 4));
  EXPECT_TRUE(ShowsAt(s, 25, 1, Blanks(80), 7, 0));

  // No files are written here: the form opens without a person or an agency on file.
  Machine wrapped;
  wrapped.backend.Press(keys::kUp);
  wrapped.backend.Press(keys::kRight);
  EXPECT_FALSE(wrapped.Run([&] { subprograms::RunSubprog3(wrapped.pc, "KESTRON"); }));
  EXPECT_TRUE(ShowsAt(wrapped.pc.screen, 14, 22, Nuls(40), 14, 4));
  EXPECT_TRUE(ShowsAt(wrapped.pc.screen, 20, 51, Nuls(20), 0, 11));
}

TEST(CreditorFollowUp, APrintStampsStepFiveAndDelStampsNothing) {
  Machine printed;
  WritePersonAndAgencies(printed);
  // Dates sit in ten-character slots, one per step. Step five starts at offset 4 * 10 = 40, so the
  // 40 NULs are four empty slots before the old date.
  printed.WriteFile("FIRSTdat.dat", Nuls(40) + "12-31-2026");
  // P prints the first copy, y asks for another and N ends the program, so no M is needed.
  EXPECT_TRUE(RunLetter(printed, "", {keys::kDown, keys::kEnter, Key::Char('P'), Key::Char('y'), Key::Char('N')}));
  EXPECT_EQ(printed.backend.PrintJobTitles(), (std::vector<std::string>{"CLARIVON FIRST2 creditor follow-up copy 1",
                                                                        "CLARIVON FIRST2 creditor follow-up copy 2"}));
  // Two copies still leave one date: the stamp overwrites the old one in place and the four slots
  // before it stay empty.
  EXPECT_EQ(printed.ReadFile("FIRSTdat.dat"), Nuls(40) + "01-02-2027");

  // Del in the viewer ends the program without a print; the letter itself stays on disk.
  Machine deleted;
  WritePersonAndAgencies(deleted);
  EXPECT_TRUE(RunLetter(deleted, "", {keys::kDown, keys::kEnter, keys::kDel}));
  EXPECT_TRUE(deleted.FileExists("CORRECT.TOT"));
  EXPECT_FALSE(deleted.FileExists("FIRSTdat.dat"));
  EXPECT_FALSE(deleted.FileExists("DISPLAY.TMP"));
}

// Del acts on the highlighted first agency. The remaining one moves up and is renumbered from 2 to
// 1, both in the file and on the list.
TEST(CreditorFollowUp, TheListShowsADeleteBeforeALetterAndMEndsWithoutOne) {
  Machine m;
  WritePersonAndAgencies(m);
  EXPECT_TRUE(RunLetter(m, "", {keys::kDel, Key::Char('m')}));
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), kFirstNational.Bytes());
  EXPECT_EQ(m.Text(14, 18, 24), " 1 FIRST NATIONAL BUREAU");
  EXPECT_TRUE(ShowsAt(m.pc.screen, 11, 1, Blanks(7), 15, 1));
  EXPECT_EQ(m.Text(11, 8, 63), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * Previous <M>enu");
  EXPECT_FALSE(m.FileExists("CORRECT.TOT"));
}
