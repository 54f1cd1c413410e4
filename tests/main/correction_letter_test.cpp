/*
 * Drives clarmain::ViewCorrectionLetter on a scripted Machine and checks, byte for byte, the
 * letter it joins from an agency's stored pieces. Files are planted and keys queued first; the run
 * then uses up the keys until the function returns or waits for another. ExpectedLetter supplies
 * the lines, and Bytes or Pad puts them in the form of the draft, the display file or the print
 * job. Piece and date files are named by five letters of the agency's name and its place in
 * AGENCY.DAT, so the second agency here has FIRST2 and the first ALPHA1.
 */
#include <gtest/gtest.h>

#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/sections.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using testing_support::Blanks;
using testing_support::Machine;
using testing_support::Pad;
using testing_support::ShowsAt;
namespace keys = platform::keys;

namespace {

// The pieces as their writers leave them; the removal list's last line has
// lost its line end.
const std::string kPersonal = "\r\n    My DATE OF BIRTH is Incorrect. My correct date of birth is: 07/04/61\r\n";
// One marker line is enough here, because the same constant goes into the piece file and into the
// expected letter.
const std::string kEmployment = "\r\n    EMPLOYER LINE\r\n";
const std::string kInquiries = "\r\n    INQUIRY LINE\r\n";
const std::string kRemoval = "\r\n    Please REMOVE the following CREDIT ACCOUNTS<S>:\r\n        ACME";

// Splits text at CR LF. A final line end adds no empty line, and a last line without one is kept,
// so kRemoval gives an empty line, its heading and the ACME line. Bytes then ends the ACME line
// too, which is how the letter must hold it.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Builds the letter around the given pieces, which must come in letter order. The sender's lines
// are centred: a text of n characters starts in column 40 - n/2, so the 18 characters of the name
// start in column 31, after 30 blanks, and the 10 of the street in column 35, after 34.
std::vector<std::string> ExpectedLetter(const std::string& date, std::initializer_list<std::string> pieces) {
  std::vector<std::string> lines = {"",
                                    "",
                                    "",
                                    "",
                                    Blanks(30) + "JOHN Q. PUBLIC, JR",
                                    Blanks(34) + "12 MAIN ST",
                                    Blanks(29) + "SPRINGFIELD, IL 62701",
                                    "",
                                    "    Social Security #: 123-45-6789",
                                    "    Date Of Birth: 07/04/61",
                                    "",
                                    "    FIRST NATIONAL BUREAU",
                                    "    Attn: Consumer Affairs",
                                    "    PO BOX 2002",
                                    "    ALLEN, TX 75013-0036",
                                    "    " + date,
                                    "",
                                    "    Sirs:",
                                    "",
                                    "    This is a formal request to have the items listed below investigated. They",
                                    "    appear on my Credit Report and are inaccurate. The erroneous information is",
                                    "    damaging my credit profile and must be removed immediately.",
                                    "",
                                    "    The following items are inaccurate and require investigation: "};
  // A piece brings its own leading empty line, so no separator is added between pieces.
  for (const std::string& piece : pieces)
    for (const std::string& line : Lines(piece)) lines.push_back(line);
  for (const std::string line : {"", "    Please forward a copy of your report and an updated copy of my Credit",
                                 "    Report upon completion of your investigation.", "", "    Thank You,", "", "", "",
                                 "    JOHN Q. PUBLIC, JR"})
    lines.push_back(line);
  return lines;
}

// The form of CORRECT.TOT: unpadded lines, the last one ended like the rest.
std::string Bytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

class CorrectionLetterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two agencies, so that a mix-up between them shows in the file names and in the address. The
    // one under test is second, and its ZIP extension must come out joined as 75013-0036.
    m.WriteFile(
        "AGENCY.DAT",
        testing_support::AgencyFileBytes(
            {testing_support::MakeAgency({"ALPHA CREDIT", "1 ROAD", "ALLEN", "TX", "75013"}),
             testing_support::MakeAgency({"FIRST NATIONAL BUREAU", "PO BOX 2002", "ALLEN", "TX", "75013", "0036"})}));
    // The second address is there to be left out: the letter must carry MAIN ST alone. The Social
    // Security number and birth date it expects are not set here and come from MakePerson.
    common::WritePersonalRecord(m.pc, testing_support::MakePerson({"JOHN",
                                                                   "Q",
                                                                   "PUBLIC",
                                                                   "JR",
                                                                   {"12 MAIN ST", "SPRINGFIELD", "IL", "62701"},
                                                                   {"9 ELM RD", "DECATUR", "IL", "625"}}));
  }

  // The letter for the second agency, then the keys in the viewer.
  bool Assemble(const std::vector<Key>& viewer_keys) {
    // The chooser opens on the first agency, so one Down reaches the second. This happens anew on
    // every call, which lets a test assemble twice.
    for (Key key : {keys::kDown, keys::kEnter}) m.backend.Press(key);
    for (Key key : viewer_keys) m.backend.Press(key);
    // True when the function returned by itself, false when it was still waiting for a key after
    // the last one queued.
    return m.Run([&] {
      common::DrawScreenHeader(m.pc, common::Variant::kMain);
      clarmain::ViewCorrectionLetter(m.pc);
    });
  }

  // The test framework builds a new fixture for each test, so disk, screen, queued keys and print
  // jobs start fresh.
  Machine m;
};

}  // namespace

TEST_F(CorrectionLetterTest, ThePresentPiecesInTheirOrder) {
  struct Case {
    const char* what;
    std::string personal, employment, inquiries, removal;
    std::vector<std::string> letter;
  };
  const Case cases[] = {
      {"all four", kPersonal, kEmployment, kInquiries, kRemoval,
       ExpectedLetter("01-02-2027", {kPersonal, kEmployment, kInquiries, kRemoval})},
      {"the removal list alone", "", "", "", kRemoval, ExpectedLetter("01-02-2027", {kRemoval})},
      {"personal data and inquiries", kPersonal, "", kInquiries, "",
       ExpectedLetter("01-02-2027", {kPersonal, kInquiries})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These three are written even when empty, while the removal list is then not written at all.
    // An empty piece and an absent one must both leave no trace in the letter.
    m.WriteFile("FIRST2P.cor", c.personal);
    m.WriteFile("FIRST2E.cor", c.employment);
    m.WriteFile("FIRST2i.cor", c.inquiries);
    if (!c.removal.empty()) m.WriteFile("FIRST2R.cor", c.removal);
    // The run stops inside the viewer, so the display file of the case before is still there and
    // could pass for this one's.
    m.disk.Delete("DISPLAY.TMP");
    // Left waiting in the viewer: the letter date is already written.
    EXPECT_FALSE(Assemble({}));
    // The draft has the lines as they are; the display file below has them padded to 80 bytes with
    // no line ends, so line n, counted from 0, starts at byte 80 * n.
    EXPECT_EQ(m.ReadFile("CORRECT.TOT"), Bytes(c.letter));
    std::string display;
    for (const std::string& line : c.letter) display += Pad(line, 80);
    EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), display);
    // The date file keeps a two-digit year, although the letter itself prints 01-02-2027.
    EXPECT_EQ(m.ReadFile("FIRST2d.dat"), "01-02-27\r\n");
    EXPECT_EQ(m.Text(1, 10, 43), "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT");
    // A case without a removal list writes no such file, so it must not inherit this one.
    m.disk.Delete("FIRST2R.cor");
  }
  EXPECT_FALSE(m.FileExists("ALPHA1d.dat"));
}

TEST_F(CorrectionLetterTest, NoDataFoundWritesNothing) {
  // An empty piece file exists but contributes nothing, so it must not count as data.
  m.WriteFile("FIRST2P.cor", "");  // every answer Y
  for (Key key : {keys::kDown, keys::kEnter}) m.backend.Press(key);
  // No key follows the choice of the agency: the function has to show its message, pause and
  // return unaided.
  EXPECT_TRUE(m.Run([&] {
    common::DrawScreenHeader(m.pc, common::Variant::kMain);
    clarmain::ViewCorrectionLetter(m.pc);
  }));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 16, 33, "NO DATA FOUND!", 4, 7));
  EXPECT_EQ(m.Text(11, 8, 63), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * Previous <M>enu");
  EXPECT_EQ(m.backend.Pauses(), std::vector<double>{2});
  // Merely looking for the pieces may create empty files, so the check is on their content and not
  // on their absence.
  for (const char* piece : {"FIRST2P.cor", "FIRST2E.cor", "FIRST2i.cor", "FIRST2R.cor"})
    EXPECT_EQ(m.ReadFile(piece), "");
  EXPECT_FALSE(m.FileExists("CORRECT.TOT"));
  EXPECT_FALSE(m.FileExists("FIRST2d.dat"));
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
}

TEST_F(CorrectionLetterTest, PrintingStampsStepTwoAndLeavingDoesNot) {
  m.WriteFile("FIRST2R.cor", kRemoval);
  // The checklist is three dates of ten bytes without separators. Step two is bytes 10 to 19, NUL
  // while unset; the NULs are built by count because a literal would be cut at the first one.
  m.WriteFile("FIRSTdat.dat", "01-01-2020" + std::string(10, '\0') + "01-01-2020");
  ASSERT_TRUE(Assemble({Key::Char('M')}));
  // Viewing and leaving with M changes no byte of the checklist.
  EXPECT_EQ(m.ReadFile("FIRSTdat.dat"), "01-01-2020" + std::string(10, '\0') + "01-01-2020");

  // A new date shows that the second assembly writes its own date and does not reuse the one in
  // FIRST2d.dat.
  m.backend.SetDate("01-02-1993");
  // P prints one copy and N declines another. The removal list is still on disk from the first
  // assembly.
  ASSERT_TRUE(Assemble({Key::Char('p'), Key::Char('n')}));
  EXPECT_EQ(m.ReadFile("FIRSTdat.dat"), "01-01-2020" + std::string("01-02-1993") + "01-01-2020");
  EXPECT_EQ(m.ReadFile("FIRST2d.dat"), "01-02-93\r\n");
  std::string printed;
  // Printed lines are padded like the display file but also end in CR LF, and a form feed closes
  // the job.
  for (const std::string& line : ExpectedLetter("01-02-1993", {kRemoval})) printed += Pad(line, 80) + "\r\n";
  ASSERT_EQ(m.backend.PrintJobs().size(), 1u);
  EXPECT_EQ(m.backend.PrintJobs()[0], printed + "\f\r\n");
  // Named after the letter, not after the draft that every such letter shares.
  EXPECT_EQ(m.backend.PrintJobTitles(), std::vector<std::string>{"CLARIVON FIRST2 correction letter copy 1"});
  // Printing keeps the pieces for a later letter; the display file goes when the viewer closes.
  EXPECT_TRUE(m.FileExists("FIRST2R.cor"));
  EXPECT_FALSE(m.FileExists("DISPLAY.TMP"));
}

TEST_F(CorrectionLetterTest, DelDeletesExactlyThePiecesInTheLetter) {
  m.WriteFile("FIRST2P.cor", kPersonal);
  m.WriteFile("FIRST2i.cor", kInquiries);
  m.WriteFile("ALPHA1R.cor", kRemoval);  // another agency's piece
  m.backend.SetDate("01-02-1993");
  // In the viewer Del acts on the letter's pieces; in the chooser the same key removes an agency.
  ASSERT_TRUE(Assemble({keys::kDel}));
  EXPECT_FALSE(m.FileExists("FIRST2P.cor"));
  EXPECT_FALSE(m.FileExists("FIRST2i.cor"));
  EXPECT_TRUE(m.FileExists("FIRST2E.cor"));  // left empty by the existence test
  EXPECT_TRUE(m.FileExists("FIRST2R.cor"));
  EXPECT_TRUE(m.FileExists("ALPHA1R.cor"));
  // The joined draft outlives the deleted pieces.
  EXPECT_EQ(m.ReadFile("CORRECT.TOT"), Bytes(ExpectedLetter("01-02-1993", {kPersonal, kInquiries})));
  EXPECT_EQ(m.ReadFile("FIRST2d.dat"), "01-02-93\r\n");
  // Without a print there is no stamp, and no checklist is created for it.
  EXPECT_FALSE(m.FileExists("FIRSTdat.dat"));

  // The next assembly finds nothing.
  ASSERT_TRUE(Assemble({}));
  EXPECT_TRUE(ShowsAt(m.pc.screen, 16, 33, "NO DATA FOUND!", 4, 7));
}

TEST_F(CorrectionLetterTest, TheChooserDeletesAndMLeaves) {
  // Del falls on the highlighted first agency, ALPHA CREDIT, and M then leaves without a choice.
  for (Key key : {keys::kDel, Key::Char('m')}) m.backend.Press(key);
  ASSERT_TRUE(m.Run([&] {
    common::DrawScreenHeader(m.pc, common::Variant::kMain);
    clarmain::ViewCorrectionLetter(m.pc);
  }));
  // One record of 136 bytes is left, and it is the former second agency moved to the front.
  EXPECT_EQ(m.ReadFile("AGENCY.DAT").size(), 136u);
  EXPECT_EQ(m.ReadFile("AGENCY.DAT").substr(0, 5), "FIRST");
  EXPECT_FALSE(m.FileExists("CORRECT.TOT"));
  // That agency now has place 1, so its pieces would be looked for under FIRST1; with nothing
  // chosen, no such file may appear.
  EXPECT_FALSE(m.FileExists("FIRST1P.cor"));
}
