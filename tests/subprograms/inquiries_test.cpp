/*
 * Fills the two-page grid of RunSubprog5 by scripted keys and checks the correction piece it saves
 * to TRANS1i.cor, then the page layouts and cursor moves. Page 1 takes inquiries in two halves per
 * row, page 2 takes public records; saving joins both tables into one piece. F1, or PgDn on page
 * 2, saves and ends, while F10 ends and leaves the earlier piece alone. A script without such a
 * key leaves the program waiting, so RunGrid returns false and the screen can be inspected.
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
using testing_support::Joined;
using testing_support::Machine;
using testing_support::Nuls;
using testing_support::Pad;
using testing_support::ShowsAt;
using testing_support::Typed;
namespace keys = platform::keys;

namespace {

// With one agency on file the list needs no Down. The piece's name joins the start of the agency's
// name with its number: TRANS and 1 give TRANS1i.cor.
void WriteAgency(Machine& m) {
  m.WriteFile("AGENCY.DAT", testing_support::MakeAgency({"TRANS UNION", "PO BOX 1000", "CHESTER", "PA"}).Bytes());
}

// The caller's keys start on page 1, with the cursor on the left company of row 5.
bool RunGrid(Machine& m, const std::vector<Key>& keys) {
  m.backend.Press(keys::kEnter);  // the only agency
  for (Key key : keys) m.backend.Press(key);
  return m.Run([&] { subprograms::RunSubprog5(m.pc, "kestron"); });
}

// Headings are 13 wide because a cell is 11 wide and followed by two blanks. The leading CR LF
// puts an empty line before the table.
const std::string kInquiryHead = "\r\n    Please REMOVE the following INQUIRE<S>:\r\n" + Blanks(8) +
                                 Pad("COMPANY", 13) + Pad("CODE", 13) + "DATE\r\n" + Blanks(8) + Pad("-------", 13) +
                                 Pad("----", 13) + "----\r\n";
// Same scheme as the inquiries: a 20-character item and two blanks make 22.
const std::string kRecordHead = "\r\n    Please REMOVE the following PUBLIC RECORDS & OTHER INFORMATION:\r\n" +
                                Blanks(8) + Pad("TYPE OF ITEM", 22) + "DESCRIPTION\r\n" + Blanks(8) +
                                Pad("------------", 22) + "-----------\r\n";

// Cells must be passed at their stored width, 11, 11 and 8. A typed cell is padded with blanks, an
// untouched one is NULs, and the two must not be mixed up.
std::string Inquiry(const std::string& company, const std::string& code, const std::string& date) {
  return Blanks(8) + company + "  " + code + "  " + date + "\r\n";
}

}  // namespace

TEST(Inquiries, EntriesRunAcrossEachRowLeftHalfFirst) {
  Machine m;
  WriteAgency(m);
  // Grid rows lie two screen lines apart: 5, 7, 9 and so on to 15. The eight-character date fills
  // its cell and moves on to the right half, where "macys" goes. On row 7 five Lefts step from the
  // left company backwards through the right date, code and company and the left date to the left
  // code. After "99" Enter moves to the date, so two Lefts on row 9 reach the company again.
  const std::vector<Key> keys = Joined({
      // Row 5: left company, code and date; the right half follows on Right.
      Typed("sears\n12\n01/02/93"),
      Typed("macys\n"),
      // Right from the right half's date wraps to the left company.
      {keys::kRight, keys::kRight},
      // Down keeps the column; on row 7 only a code, no company: left out.
      {keys::kDown, keys::kLeft, keys::kLeft, keys::kLeft, keys::kLeft, keys::kLeft},
      Typed("99\n"),
      // Row 9 left: company only.
      {keys::kDown, keys::kLeft, keys::kLeft},
      Typed("ford\n"),
      {keys::kPgDn},
      Typed("judgement\ncase 123 paid\n"),
      {keys::kPgDn},
  });
  EXPECT_TRUE(RunGrid(m, keys));
  // Row 5 gives Sears and then Macys before row 9 gives Ford. The code typed on row 7 appears
  // nowhere, as its company is empty, and that gap does not end the table.
  EXPECT_EQ(m.ReadFile("TRANS1i.cor"), kInquiryHead + Inquiry(Pad("Sears", 11), Pad("12", 11), "01/02/93") +
                                           Inquiry(Pad("Macys", 11), Nuls(11), Nuls(8)) +
                                           Inquiry(Pad("Ford", 11), Nuls(11), Nuls(8)) + kRecordHead + Blanks(8) +
                                           Pad("Judgement", 20) + "  " + Pad("Case 123 paid", 47) + "\r\n");
}

TEST(Inquiries, EachTableNeedsItsFirstEntry) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    // What the piece holds after the run; an empty string means the earlier text is gone and no
    // table took its place.
    std::string fragment;
  };
  // The first cell of a table decides whether it is written. Three Lefts from the left company
  // reach the right one, so "macys" there leaves the table out. Enter on the left company turns
  // its NULs into blanks, which count as an entry, while code and date keep their NULs.
  const Case cases[] = {
      {"nothing typed", {keys::kF1}, ""},
      {"only the right half of row 5", Joined({{keys::kLeft, keys::kLeft, keys::kLeft}, Typed("macys\n"), {keys::kF1}}),
       ""},
      {"public records only", Joined({{keys::kPgDn}, Typed("lien\n"), {keys::kF1}}),
       kRecordHead + Blanks(8) + Pad("Lien", 20) + "  " + Nuls(47) + "\r\n"},
      {"company opened and left with Enter",
       {keys::kEnter, keys::kF1},
       kInquiryHead + Inquiry(Blanks(11), Nuls(11), Nuls(8))},
      {"F10 keeps the earlier piece", Joined({Typed("sears\n"), {keys::kF10}}), "EARLIER\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    WriteAgency(m);
    // Earlier contents make the two ways of leaving distinguishable: F1 replaces them, F10 keeps
    // them.
    m.WriteFile("TRANS1i.cor", "EARLIER\r\n");
    EXPECT_TRUE(RunGrid(m, c.keys));
    EXPECT_EQ(m.ReadFile("TRANS1i.cor"), c.fragment);
  }
}

TEST(Inquiries, PageOneWithItsDividerAndPageTwoWithItsNotes) {
  Machine m;
  WriteAgency(m);
  // Typed when PgDn turns the page, kept when PgUp turns it back; the
  // cursor then stands on the first company again.
  EXPECT_FALSE(RunGrid(m, Joined({{keys::kDown}, Typed("ibm"), {keys::kPgDn, keys::kPgUp}})));
  const platform::TextScreen& s = m.pc.screen;
  EXPECT_TRUE(ShowsAt(s, 3, 35, "PAGE 1 of 2", 1, 7));
  // Octal \265 is the same byte as \xB5. A hex escape would run on into the C of "Company", which
  // is a hex digit, while an octal one stops after three digits.
  EXPECT_TRUE(ShowsAt(s, 4, 4, " \xC9\xCD\xCD\265Company\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 40, "\xD1\xD1", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 44, "\265Company\xC6\xCD\xCD\xCD\xCD\265Code #\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 4, 68, "\265Date\xC6\xCD\xCD\xBB ", 7, 1));
  // The divider fills columns 40 and 41 from row 5 to 15, between the joints in the frame's rows 4
  // and 16. Page 2 has plain frame and blanks there.
  for (int row = 5; row <= 15; ++row) EXPECT_TRUE(ShowsAt(s, row, 40, "\xB3\xB3", 7, 1)) << row;
  EXPECT_TRUE(ShowsAt(s, 16, 40, "\xCF\xCF", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 16, 76, "\xBC ", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 17, 1, Blanks(80), 0, 7));
  EXPECT_TRUE(ShowsAt(s, 18, 1, Blanks(80), 0, 7));
  EXPECT_TRUE(ShowsAt(s, 20, 12, "Enter the names of any ", 0, 11));
  EXPECT_TRUE(ShowsAt(s, 20, 35, "CREDIT INQUIRES", 4, 11));
  // Row 7 shows the text left by PgDn without Enter, padded to 11 and in resting colours, because
  // the cursor is back on row 5.
  EXPECT_TRUE(ShowsAt(s, 7, 7, "Ibm" + Blanks(8), 0, 11));
  EXPECT_TRUE(ShowsAt(s, 5, 7, Nuls(11), 14, 4));
  EXPECT_TRUE(ShowsAt(s, 5, 67, Nuls(8), 0, 11));

  Machine records;
  WriteAgency(records);
  EXPECT_FALSE(RunGrid(records, {keys::kPgDn}));
  const platform::TextScreen& r = records.pc.screen;
  EXPECT_TRUE(ShowsAt(r, 3, 35, "PAGE 2 of 2", 1, 7));
  EXPECT_TRUE(ShowsAt(r, 4, 6, "\xB5Type of Information\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(r, 4, 40, "\xCD\xCD", 7, 1));  // no divider
  EXPECT_TRUE(ShowsAt(r, 4, 43, "\265Description\xC6", 7, 1));
  EXPECT_TRUE(ShowsAt(r, 6, 40, "  ", 7, 1));
  EXPECT_TRUE(ShowsAt(r, 17, 34, "BE SPECIFIC!", 4, 7));
  EXPECT_TRUE(ShowsAt(r, 18, 20, "Include any REFERENCE NUMBERS or CODES", 4, 7));
  EXPECT_TRUE(ShowsAt(r, 20, 12, "Enter ", 0, 11));
  EXPECT_TRUE(ShowsAt(r, 20, 18, "JUDGEMENTS, BANKRUPTCYS, COLLECTIONS, ", 4, 11));
  EXPECT_TRUE(ShowsAt(r, 20, 56, "& any other", 0, 11));
  EXPECT_TRUE(ShowsAt(r, 21, 14, "Information you want ", 0, 11));
  EXPECT_TRUE(ShowsAt(r, 21, 35, "REMOVED", 4, 11));
  EXPECT_TRUE(ShowsAt(r, 21, 42, " from you Credit Report", 0, 11));
  EXPECT_TRUE(ShowsAt(r, 5, 7, Nuls(20), 14, 4));
  // The description runs from column 28 to 74, ending where the right date of page 1 ends: 28 + 47
  // = 67 + 8.
  EXPECT_TRUE(ShowsAt(r, 5, 28, Nuls(47), 0, 11));
}

// Where the cursor wraps on either page, and PgUp on page 1, which the tests
// above leave out.
TEST(Inquiries, MovesAndPgUpOnPageOne) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string label;
    // Expected cursor position, counted from 1, which is the first cell of the field the keys lead
    // to.
    int row, column;
  };
  // Left and Right wrap within the row: from the left company at column 7, Left goes to the right
  // date at 67. Up and Down wrap between rows 5 and 15 and keep the column. Page 2 has two cells
  // per row, at 7 and 28, so two Rights come back to 7.
  const Case cases[] = {
      {"PgUp on page 1 does nothing", {keys::kPgUp}, "PAGE 1 of 2", 5, 7},
      {"Left from the left company", {keys::kLeft}, "PAGE 1 of 2", 5, 67},
      {"Tab", {keys::kTab}, "PAGE 1 of 2", 5, 19},
      {"Up", {keys::kUp}, "PAGE 1 of 2", 15, 7},
      {"Up and Down", {keys::kUp, keys::kDown}, "PAGE 1 of 2", 5, 7},
      {"page 2: Left", {keys::kPgDn, keys::kLeft}, "PAGE 2 of 2", 5, 28},
      {"page 2: Right round the row", {keys::kPgDn, keys::kRight, keys::kRight}, "PAGE 2 of 2", 5, 7},
      {"page 2: Up", {keys::kPgDn, keys::kUp}, "PAGE 2 of 2", 15, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    WriteAgency(m);
    EXPECT_FALSE(RunGrid(m, c.keys));
    EXPECT_TRUE(ShowsAt(m.pc.screen, 3, 35, c.label, 1, 7));
    EXPECT_EQ(std::pair(m.pc.screen.CursorRow(), m.pc.screen.CursorColumn()), std::pair(c.row, c.column));
  }
}
