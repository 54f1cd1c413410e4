// APPLYING FOR A SECURED CREDIT CARD: the prompt, the bank list editor, the
// bank list and the request letter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/sections.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"

using platform::Key;
using platform::ToneRecord;
using testing_support::Blanks;
using testing_support::DisplayFileBytes;
using testing_support::Pad;
using testing_support::ShowsAt;
using testing_support::TextFileBytes;
namespace keys = platform::keys;

namespace {

// A machine with a sender on file, on a back-end whose pauses keep the
// screen they showed.
struct BankMachine : testing_support::Machine {
  // The body runs once all members are built, which it needs because it writes through on. The
  // letters take their sender's name and address from this record.
  BankMachine() { common::WritePersonalRecord(on, testing_support::MakePerson(testing_support::kJohnPublic.person)); }

  // Inside this struct the plain name keys means this back-end, while keys:: still finds the
  // namespace of key names. The section runs on this one and not on the base's backend, so tones
  // and pauses are read from here.
  platform::ScriptedBackend keys;
  // Both this and on are built from keys, and members are built in the order they are declared, so
  // keys has to stay first.
  const testing_support::ShownScreens paused{keys, platform::ScriptedBackend::ShownAt::kPause};
  platform::Pc on{keys, disk};  // the machine the section runs on

  // Records are joined with nothing between them, and a bank's place in the file becomes its
  // number in the list and in the name of its letter file.
  void WriteBanks(const std::vector<std::string>& names) {
    std::string bytes;
    for (const std::string& name : names) bytes += MakeBank(name).Bytes();
    WriteFile("bank.dat", bytes);
  }

  // A bank is stored as an agency record. The last value goes into the field that holds an
  // agency's report fee and serves here as the bank's minimum deposit.
  static common::AgencyRecord MakeBank(const std::string& name) {
    return testing_support::MakeAgency(
        {name, "PO BOX 77", "WILMINGTON", "DE", "19850", "0077", "800", "555", "0100", "250"});
  }

  // Runs the section as the main loop does, after the header and the menu.
  bool RunSection(const std::vector<Key>& script) {
    for (Key key : script) keys.Press(key);
    return Run([&] {
      common::DrawScreenHeader(on, common::Variant::kMain);
      clarmain::RunSecuredCardMenu(on);
    });
  }

  const platform::TextScreen& Shown() const { return on.screen; }
  std::string Shown(int row, int column, int length) const { return on.screen.RowText(row, column, length); }
};

const std::string kSquare = "\xFE";

// The request letter to the bank of MakeBank, from the sender above.
std::vector<std::string> ExpectedLetter(const std::string& bank_name, const std::string& first_date) {
  // Tests replace lines by index, counted from 0: 10 is the bank's name, 12 and 13 its address and
  // 14 the date, so a line added above them shifts all of these. The sender's lines are centred,
  // indented by 39 less half their length: 18 characters give 30, 10 give 34 and 21 give 29.
  std::vector<std::string> lines = {"",
                                    "",
                                    "",
                                    "",
                                    "",
                                    Blanks(30) + "JOHN Q. PUBLIC, JR",
                                    Blanks(34) + "12 MAIN ST",
                                    Blanks(29) + "SPRINGFIELD, IL 62701",
                                    "",
                                    "",
                                    Blanks(4) + bank_name,
                                    Blanks(4) + "Attn: Credit Card Department",
                                    Blanks(4) + "PO BOX 77",
                                    Blanks(4) + "WILMINGTON, DE 19850-0077",
                                    Blanks(4) + "01-02-2027"};
  // A second request puts an empty line and the notice between the date and the body, which makes
  // 35 lines out of 33.
  if (!first_date.empty()) {
    lines.push_back("");
    lines.push_back(Blanks(4) + "THIS IS MY SECOND REQUEST!!! THE FIRST WAS MAILED ON " + first_date);
  }
  const std::vector<std::string> body = {
      "",
      Blanks(4) + "Sirs:",
      "",
      Blanks(4) + "Please send me information and an application for your secured",
      Blanks(4) + "Visa and/or MasterCard programs. ",
      "",
      "",
      Blanks(4) + "Send it to:" + Blanks(4) + "JOHN Q. PUBLIC, JR",
      Blanks(19) + "12 MAIN ST",
      Blanks(19) + "SPRINGFIELD, IL 62701",
      "",
      Blanks(4) + "Thank you for your prompt attention.",
      "",
      Blanks(38) + "Sincerely,",
      "",
      "",
      "",
      Blanks(38) + "JOHN Q. PUBLIC, JR",
  };
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

// The bank editor's prompt sounds this for a key it does not take. The secured-card menu ignores
// such keys without a sound.
const ToneRecord kInvalidKeyTone{1234, 1};

}  // namespace

TEST(SecuredCardMenu, PromptAndKeys) {
  BankMachine m;
  EXPECT_FALSE(m.RunSection({Key::Char('x'), keys::kF1, keys::kEnter}));
  const platform::TextScreen& s = m.Shown();
  // The prompt is checked piece by piece because the choice letters, the brackets and the squares
  // differ in colour.
  EXPECT_TRUE(ShowsAt(s, 16, 12, "<", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 13, "A", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 14, ">dd/Edit Banks ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 29, kSquare + " ", 8, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 31, "A<", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 33, "P", 4, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 34, ">ply for Secured Card", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 16, 55, " " + kSquare + " ", 8, 7));
  EXPECT_EQ(m.Shown(16, 58, 11), "<M>ain Menu");
  EXPECT_TRUE(m.keys.Tones().empty());
  EXPECT_TRUE(ShowsAt(s, 12, 1, Blanks(80), 0, 7));

  BankMachine leaving;
  EXPECT_TRUE(leaving.RunSection({Key::Char('m')}));
}

TEST(SecuredCardMenu, BankEditorAddsABankWithItsOwnLabels) {
  BankMachine m;
  // The first key opens the editor, whose own prompt offers A and E. M is refused there and the
  // prompt waits on, so the second A is what starts the new record.
  std::vector<Key> script{Key::Char('a'), Key::Char('M'), Key::Char('A')};
  for (char c : std::string("First Card Bank")) script.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  // Down, Right and Enter move on; nine moves reach the minimum deposit.
  for (int i = 0; i < 9; ++i) script.push_back(i % 3 == 0 ? keys::kDown : i % 3 == 1 ? keys::kRight : keys::kEnter);
  for (char c : std::string("250")) script.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  script.push_back(keys::kF1);
  EXPECT_FALSE(m.RunSection(script));

  EXPECT_EQ(m.keys.Tones(), std::vector<ToneRecord>{kInvalidKeyTone});  // M at the editor's prompt
  // The fields never typed keep the NUL bytes of the new record.
  common::AgencyRecord expected;
  // Set fields are filled up with blanks to their width and the others keep their NULs. Comparing
  // the whole record therefore also catches text that landed in the wrong field.
  expected.Set(common::kAgencyName, "First Card Bank");
  expected.Set(common::kReportFee, "250");
  EXPECT_EQ(m.ReadFile("bank.dat"), expected.Bytes());
  // Reads the deposit by its position in the file, bytes 121 to 126, so the layout is checked
  // apart from the field definitions used above.
  EXPECT_EQ(m.ReadFile("bank.dat").substr(121, 6), "250   ");
  // Back at the secured-card prompt.
  EXPECT_EQ(m.Shown(16, 12, 57),
            "<A>dd/Edit Banks " + kSquare + " A<P>ply for Secured Card " + kSquare + " <M>ain Menu");
}

TEST(SecuredCardMenu, BankEditorScreens) {
  BankMachine prompt;
  EXPECT_FALSE(prompt.RunSection({Key::Char('A')}));
  EXPECT_TRUE(ShowsAt(prompt.Shown(), 16, 21, "Do You Wish to <", 0, 7));
  EXPECT_TRUE(ShowsAt(prompt.Shown(), 16, 37, "A", 4, 7));
  EXPECT_TRUE(ShowsAt(prompt.Shown(), 16, 38, ">dd or <", 0, 7));
  EXPECT_TRUE(ShowsAt(prompt.Shown(), 16, 46, "E", 4, 7));
  EXPECT_TRUE(ShowsAt(prompt.Shown(), 16, 47, ">dit a Bank", 0, 7));
  EXPECT_TRUE(ShowsAt(prompt.Shown(), 16, 58, " ", 0, 7));

  BankMachine form;
  EXPECT_FALSE(form.RunSection({Key::Char('A'), Key::Char('a')}));
  EXPECT_TRUE(ShowsAt(form.Shown(), 14, 12, "BANK NAME", 1, 7));
  EXPECT_TRUE(ShowsAt(form.Shown(), 20, 46, "MINIMUM $", 1, 7));
  // An untouched field is drawn from its six NUL bytes as they are, not as blanks.
  EXPECT_TRUE(ShowsAt(form.Shown(), 20, 55, std::string(6, '\0'), 0, 3));
  EXPECT_EQ(form.Shown(11, 34, 12), "Add A Record");

  // Tab starts an edit of the current field here (no control character is
  // stored), where the agency form moves on.
  BankMachine tab;
  EXPECT_FALSE(tab.RunSection({Key::Char('A'), Key::Char('A'), keys::kTab, Key::Char('x'), keys::kEnter, keys::kF1}));
  // The name is 40 bytes wide, so x is followed by 39 blanks. The byte after it, the first of the
  // next field, is still NUL: neither Tab nor Enter left anything there.
  EXPECT_EQ(tab.ReadFile("bank.dat").substr(0, 41), "x" + Blanks(39) + std::string(1, '\0'));
}

TEST(SecuredCardMenu, TheEleventhBankIsRefusedAndTheListOpens) {
  BankMachine m;
  std::vector<std::string> names;
  for (int i = 1; i <= 10; ++i) names.push_back("BANK NUMBER " + std::to_string(i));
  m.WriteBanks(names);
  EXPECT_FALSE(m.RunSection({Key::Char('A'), Key::Char('A')}));
  ASSERT_EQ(m.paused.screens.size(), 1u);
  // The list has replaced the message by the end of the run, so the message is read from the
  // screen kept at the pause. The ASSERT above makes sure there is one.
  EXPECT_TRUE(ShowsAt(m.paused.screens[0], 16, 12, "You are limited to 10 Credit Agencies...Please Delete One", 4, 7));
  EXPECT_EQ(m.Shown(12, 26, 29), "* SECURED CREDIT CARD BANKS *");
  // Bank n stands on row 13 + n, which puts the tenth on row 23.
  EXPECT_EQ(m.Shown(23, 18, 15), "10 BANK NUMBER ");
}

TEST(SecuredCardRequest, TheBankListStandsInItsOwnFrameColumns) {
  BankMachine m;
  // The second name fills its field: the frame is in column 17, the number in 18 and 19, a blank
  // in 20, the name in 21 to 60 and the frame again in 61. One column more would overwrite the
  // border.
  m.WriteBanks({"FIRST CARD BANK", std::string(40, 'W')});
  EXPECT_FALSE(m.RunSection({Key::Char('P')}));
  const platform::TextScreen& s = m.Shown();
  EXPECT_EQ(m.Shown(11, 10, 59), "<ARROWS> Move * <ENTER> Select * <DEL> Delete * <M>ain Menu");
  EXPECT_TRUE(ShowsAt(s, 12, 26, "* SECURED CREDIT CARD BANKS *", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 13, 16, " ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 13, 17, "\xC9" + std::string(43, '\xCD') + "\xBB", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 13, 62, " ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 15, 17, "\xBA 2", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 15, 20, " " + std::string(40, 'W'), 15, 1));
  EXPECT_TRUE(ShowsAt(s, 15, 61, "\xBA", 7, 1));
  EXPECT_TRUE(ShowsAt(s, 15, 62, " ", 0, 7));
  EXPECT_TRUE(ShowsAt(s, 14, 18, " 1 FIRST CARD BANK", 14, 4));
  // The bottom border follows the last bank, so two banks on rows 14 and 15 put it on row 16.
  EXPECT_TRUE(ShowsAt(s, 16, 17, "\xC8" + std::string(43, '\xCD') + "\xBC", 7, 1));
}

TEST(SecuredCardRequest, FirstRequestLetterAndItsDisplay) {
  BankMachine m;
  m.WriteBanks({"FIRST CARD BANK", "SECOND SAVINGS"});
  EXPECT_FALSE(m.RunSection({Key::Char('p'), keys::kDown, keys::kEnter}));
  const std::vector<std::string> letter = ExpectedLetter("SECOND SAVINGS", "");
  // Checks the expected text itself, so that a slip in the helper is not taken for a wrong letter.
  ASSERT_EQ(letter.size(), 33u);
  // The file takes the bank's place in the list, not its name: Down moves to the second bank,
  // hence BANK2.
  EXPECT_EQ(m.ReadFile("BANK2.dat"), TextFileBytes(letter));
  EXPECT_EQ(m.ReadFile("DISPLAY.TMP"), DisplayFileBytes(letter));  // the hidden empty line too
  EXPECT_TRUE(ShowsAt(m.Shown(), 1, 10, "KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT", 7, 1));
  EXPECT_EQ(m.Shown(13, 5, 14), "SECOND SAVINGS");  // display line 11
}

TEST(SecuredCardRequest, SecondRequestNamesTheDateOfTheLastLetterAndDelDeletesIt) {
  const std::string name(40, 'B');  // stands whole on line 11
  std::vector<std::string> earlier = ExpectedLetter(name, "");
  // The earlier letter gets a date of its own, different from the one on a new letter, so the
  // notice can only match if its date was read from the old file.
  earlier[14] = Blanks(4) + "12-01-2026";
  const auto with_earlier_letter = [&](BankMachine& m) {
    m.WriteBanks({name});
    m.WriteFile("BANK1.dat", TextFileBytes(earlier));
  };

  BankMachine asked;
  with_earlier_letter(asked);
  // The m is neither yes nor no, so the question is still on screen when the keys run out.
  EXPECT_FALSE(asked.RunSection({Key::Char('P'), keys::kEnter, Key::Char('m')}));
  EXPECT_TRUE(ShowsAt(asked.Shown(), 15, 15, "You mailed a request to this company on 12-01-2026", 4, 7));
  EXPECT_TRUE(ShowsAt(asked.Shown(), 16, 16, "Do you wish to send a SECOND REQUEST? <Y> " + kSquare + " <N>", 1, 7));

  BankMachine declined;
  with_earlier_letter(declined);
  // N returns to the caller, leaving the old letter byte for byte as it was and making no display
  // file.
  EXPECT_TRUE(declined.RunSection({Key::Char('P'), keys::kEnter, Key::Char('n')}));
  EXPECT_EQ(declined.ReadFile("BANK1.dat"), TextFileBytes(earlier));
  EXPECT_FALSE(declined.FileExists("DISPLAY.TMP"));

  BankMachine second;
  with_earlier_letter(second);
  EXPECT_FALSE(second.RunSection({Key::Char('P'), keys::kEnter, Key::Char('y')}));
  const std::vector<std::string> letter = ExpectedLetter(name, "12-01-2026");
  ASSERT_EQ(letter.size(), 35u);
  // The new letter replaces the old one under the same name, so the old date has to be read before
  // the file is written.
  EXPECT_EQ(second.ReadFile("BANK1.dat"), TextFileBytes(letter));
  EXPECT_EQ(second.ReadFile("DISPLAY.TMP"), DisplayFileBytes(letter));

  BankMachine deleted;
  with_earlier_letter(deleted);
  // Y writes the letter and shows it. Del in that display then removes the letter and the display
  // file together and ends the section.
  EXPECT_TRUE(deleted.RunSection({Key::Char('P'), keys::kEnter, Key::Char('Y'), keys::kDel}));
  EXPECT_FALSE(deleted.FileExists("BANK1.dat"));
  EXPECT_FALSE(deleted.FileExists("DISPLAY.TMP"));
}

TEST(SecuredCardRequest, WithNoBankTheMenuRunsAgainAndAnEmptyListWritesBank0) {
  BankMachine m;
  // P, the message, the nested menu; P there, the message, a further menu;
  // M there ends the nested request, whose menu then ends, and the first
  // request goes on to its list, empty.
  EXPECT_FALSE(m.RunSection({Key::Char('P'), Key::Char('P'), Key::Char('M'), keys::kEnter}));
  ASSERT_EQ(m.paused.screens.size(), 2u);
  EXPECT_TRUE(ShowsAt(m.paused.screens[0], 15, 27, "NO BANK ADDRESSES ON FILE!", 4, 7));
  EXPECT_EQ(m.keys.Pauses(), (std::vector<double>{2, 2}));
  // An empty list gives number 0, hence BANK0, and a blank record whose fields print at full width
  // as NULs: 40 for the name, 40 for the street, 20 for the city, 2 for the state, and 5 and 4 for
  // the zip code.
  std::vector<std::string> letter = ExpectedLetter(std::string(40, '\0'), "");
  letter[12] = Blanks(4) + std::string(40, '\0');
  letter[13] = Blanks(4) + std::string(20, '\0') + ", " + std::string(2, '\0') + " " + std::string(5, '\0') + "-" +
               std::string(4, '\0');
  EXPECT_EQ(m.ReadFile("BANK0.dat"), TextFileBytes(letter));
  EXPECT_EQ(m.ReadFile("bank.dat"), "");

  BankMachine left;
  // M in the first nested menu ends the request that opened it, so no list appears and no letter
  // is written. One level deeper, as above, M does not reach the first request.
  EXPECT_TRUE(left.RunSection({Key::Char('P'), Key::Char('M')}));
  EXPECT_FALSE(left.FileExists("BANK0.dat"));
}

TEST(SecuredCardRequest, DelInTheListDeletesTheBankThroughTheWorkFile) {
  BankMachine m;
  m.WriteBanks({"FIRST CARD BANK", "SECOND SAVINGS", "THIRD TRUST"});
  // The middle bank is deleted, so the result shows that the records on both sides survive in
  // their order. The list stays open after Del, and M is still needed to leave.
  EXPECT_TRUE(m.RunSection({Key::Char('P'), keys::kDown, keys::kDel, Key::Char('M')}));
  EXPECT_EQ(m.ReadFile("bank.dat"),
            BankMachine::MakeBank("FIRST CARD BANK").Bytes() + BankMachine::MakeBank("THIRD TRUST").Bytes());
  EXPECT_FALSE(m.FileExists("bank.tmp"));
}

TEST(SecuredCardRequest, ADamagedBankFileIsShownAndLeftAsItWas) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string shown_on_row_14;
  };
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += BankMachine::MakeBank("BANK " + std::to_string(i)).Bytes();
  std::string random;
  // A fixed formula keeps the bytes the same on each run. As 73 is odd, the first 256 positions
  // take all 256 byte values once, control characters included, starting with 41 and 114. The
  // length makes two full records of 136 bytes.
  for (int i = 0; i < 136 * 2; ++i) random.push_back(static_cast<char>((i * 73 + 41) % 256));
  // Twelve records are more than the ten the editor allows, and the 50 loose bytes are less than
  // one record. In each case the first row must show the start of the first record as stored.
  const Case cases[] = {
      {"a partial record after the first", BankMachine::MakeBank("WHOLE BANK").Bytes() + std::string(50, 'x'),
       " 1 WHOLE BANK"},
      {"NUL bytes", std::string(136, '\0'), " 1 " + std::string(10, '\0')},
      {"random bytes", random, " 1 " + random.substr(0, 10)},
      {"twelve records", twelve, " 1 BANK 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BankMachine m;
    m.WriteFile("bank.dat", c.bytes);
    EXPECT_FALSE(m.RunSection({Key::Char('P')}));
    EXPECT_EQ(m.Shown(14, 18, static_cast<int>(c.shown_on_row_14.size())), c.shown_on_row_14);
    BankMachine wrote;
    wrote.WriteFile("bank.dat", c.bytes);
    // Down is pressed even where the file holds a single whole record. Picking a bank must still
    // write and show a letter, and must leave the bank file unchanged, loose bytes and surplus
    // records included.
    EXPECT_FALSE(wrote.RunSection({Key::Char('P'), keys::kDown, keys::kEnter}));
    EXPECT_EQ(wrote.ReadFile("bank.dat"), c.bytes);
    EXPECT_TRUE(wrote.FileExists("DISPLAY.TMP"));
  }
}
