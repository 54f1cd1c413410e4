// Personal data and two agencies entered through the real programs: CLARGO,
// the main menu, the personal-data form and the agency list editor, then the
// bytes of PERSONAL.DAT and AGENCY.DAT.

#include <gtest/gtest.h>

#include <memory>

#include "common/launch.h"
#include "e2e/e2e_support.h"
#include "main/main_program.h"
#include "support/record_fixtures.h"
#include "support/test_support.h"
#include "tools/terminal_session.h"

using e2e::Colours;
using e2e::TerminalSession;
using e2e::TermKey;
using e2e_support::BarOn;
using e2e_support::FillFields;
using e2e_support::ReadBytes;
using testing_support::Pad;
using testing_support::TempFolder;

namespace {

// The text of every row as the scripted machine shows it after the keys.
std::vector<std::string> ScreenAfter(const std::vector<platform::Key>& keys) {
  // Only the text is handed back, so colours need checks of their own. The keys must begin with
  // the one that leaves the welcome screen, as the real session has passed it too.
  return e2e_support::ScreenOf([](platform::Pc& pc) { clarmain::RunMainProgram(pc, common::kLaunchToken); }, keys).text;
}

class FormsInATerminal : public ::testing::Test {
 protected:
  std::unique_ptr<TerminalSession> StartAtMainMenu() {
    return e2e_support::StartAtMainMenu(e2e_support::LaunchIn(folder.Path()));
  }

  // The programs write PERSONAL.DAT and AGENCY.DAT here. A test can also put its own files in
  // before it starts a session.
  TempFolder folder;
};

}  // namespace

TEST_F(FormsInATerminal, PersonalDataAndTwoAgenciesAreStored) {
  auto session = StartAtMainMenu();

  session->Type("y");
  ASSERT_TRUE(session->WaitForText(13, 21, " USE KEYBOARD TO CHANGE THE RED FIELD ")) << session->RowText(13);
  session->WaitForQuiet(0.05);
  EXPECT_EQ(session->ScreenText(), ScreenAfter({platform::Key::Char(' '), platform::Key::Char('y')}));
  EXPECT_EQ(session->ColoursAt(14, 14), (Colours{14, 4}));  // FirstName current
  EXPECT_EQ(session->ColoursAt(14, 46), (Colours{0, 3}));
  // Each pair holds what is typed and the width of the field, the same widths the stored record
  // has. The empty text skips a field, which then shows up in the file as four zero bytes.
  FillFields(*session, {{"mary", 15},
                        {"k", 1},
                        {"o'neil", 20},
                        {"", 4},
                        {"12", 2},
                        {"31", 2},
                        {"69", 2},
                        {"987", 3},
                        {"65", 2},
                        {"4321", 4},
                        {"77 sunset blvd", 40}});
  session->Type("5");  // refused in the city: the tone and the message
  ASSERT_TRUE(session->WaitForText(12, 26, " ENTRY MUST BE ALPHABETIC! ")) << session->RowText(12);
  EXPECT_EQ(session->ColoursAt(12, 30), (Colours{30, 4}));
  // The city is typed right after the refused digit. The stored field starts with LOS ANGELES, so
  // the 5 must not have been kept.
  FillFields(*session, {{"los angeles", 30}, {"ca", 2}, {"90028", 5}});
  // F1 leaves the form before its last fields are reached, and the menu's bar is awaited before
  // the next key so that the key goes to the menu.
  session->Press(TermKey::kF1);
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 14); })) << session->RowText(14);

  session->Type("c");
  ASSERT_TRUE(session->WaitForText(16, 18, ">dd an Agency ")) << session->RowText(16);
  session->Type("a");
  ASSERT_TRUE(session->WaitForText(11, 34, "Add A Record")) << session->RowText(11);
  FillFields(*session, {{"equifax information services", 40},
                        {"p.o. box 740241", 40},
                        {"atlanta", 20},
                        {"ga", 2},
                        {"30374", 5},
                        {"0241", 4},
                        {"800", 3},
                        {"685", 3},
                        {"1111", 4},
                        {"8.00", 6}});
  session->Press(TermKey::kF1);
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 14); })) << session->RowText(14);

  session->Type("c");
  ASSERT_TRUE(session->WaitForText(16, 18, ">dd an Agency "));
  session->Type("a");
  ASSERT_TRUE(session->WaitForText(11, 34, "Add A Record"));
  // This record stops after the postal code. The remaining fields stay untouched and must be
  // stored as zero bytes, not as blanks.
  FillFields(*session, {{"Experian", 40}, {"701 Experian Parkway", 40}, {"Allen", 20}, {"tx", 2}, {"75013", 5}});
  session->Press(TermKey::kF1);
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 14); }));

  // The list now holds both, numbered in turn.
  session->Type("c");
  ASSERT_TRUE(session->WaitForText(16, 18, ">dd an Agency "));
  session->Type("e");
  ASSERT_TRUE(session->WaitForText(15, 18, " 2 Experian")) << session->RowText(15);
  // The 43 columns are the number with its blanks, 3, and the full name field, 40.
  EXPECT_EQ(session->Text(14, 18, 43), " 1 " + Pad("equifax information services", 40));
  EXPECT_EQ(session->ColoursAt(14, 30), (Colours{14, 4}));
  session->Type("m");
  ASSERT_TRUE(session->WaitUntil([&] { return BarOn(*session, 14); }));

  ASSERT_TRUE(e2e_support::QuitFromMainMenu(*session));

  // Letters typed in lower case are stored as capitals, and the date and number parts stand side
  // by side: 12, 31 and 69 become 123169. Typed fields are filled up to their width, while skipped
  // ones are zero bytes. The last 40 + 30 + 2 + 5 = 77 bytes belong to the fields left out by F1.
  const std::string personal = Pad("MARY", 15) + "K" + Pad("O'NEIL", 20) + std::string(4, '\0') + "123169" +
                               "987654321" + Pad("77 SUNSET BLVD", 40) + Pad("LOS ANGELES", 30) + "CA" + "90028" +
                               std::string(40 + 30 + 2 + 5, '\0');
  // The typed part takes 132 bytes and the untouched end 77, together 209. Checking this first
  // tells a mistake in the expected text from one in the program.
  ASSERT_EQ(personal.size(), 209u);
  EXPECT_EQ(ReadBytes(folder.Path() / "PERSONAL.DAT"), personal);

  const std::string reserved(9, '\0');
  // Here names and addresses keep the case they were typed in, and only the state is turned into
  // capitals. A record has 127 bytes of fields and 9 reserved ones, 136 in all, so the two make
  // 272 bytes.
  const std::string agencies = Pad("equifax information services", 40) + Pad("p.o. box 740241", 40) +
                               Pad("atlanta", 20) + "GA" + "30374" + "0241" + "800" + "685" + "1111" + Pad("8.00", 6) +
                               reserved + Pad("Experian", 40) + Pad("701 Experian Parkway", 40) + Pad("Allen", 20) +
                               "TX" + "75013" + std::string(4 + 3 + 3 + 4 + 6, '\0') + reserved;
  EXPECT_EQ(ReadBytes(folder.Path() / "AGENCY.DAT"), agencies);
}

TEST_F(FormsInATerminal, BytesThatAreNotUtf8LoseNoKeysTypedWithThem) {
  auto session = StartAtMainMenu();
  session->Type("c");
  ASSERT_TRUE(session->WaitForText(16, 18, ">dd an Agency ")) << session->RowText(16);
  session->Type("a");
  ASSERT_TRUE(session->WaitForText(11, 34, "Add A Record")) << session->RowText(11);
  // 303 (octal) opens a two-byte UTF-8 character, but the A after it cannot continue one, and 377
  // never occurs in UTF-8. Both must be dropped without taking the letters along. C3 A9 is a valid
  // e with acute accent, 82 in code page 437. The first two are written in octal because a hex
  // escape would swallow the letters behind it.
  session->SendRaw("\303AB\377C\xC3\xA9");
  ASSERT_TRUE(session->WaitForText(14, 22, "ABC\x82")) << session->RowText(14);
  session->WaitForQuiet(0.05);
  // The fifth column must be blank, which shows that the broken bytes left no character behind.
  EXPECT_EQ(session->Text(14, 22, 5), "ABC\x82 ");
}

TEST_F(FormsInATerminal, TheDeletingBannerReachesTheTerminalBeforeTheListComesBack) {
  e2e_support::WriteBytes(folder.Path() / "AGENCY.DAT",
                          testing_support::AgencyFileBytes(
                              {testing_support::MakeAgency({"EQUIFAX"}), testing_support::MakeAgency({"EXPERIAN"})}));
  e2e::Launch launch = e2e_support::LaunchIn(folder.Path());
  // The banner is soon overwritten by the list, so a look at the screen could miss it. Keeping the
  // output lets the test search the bytes that were sent.
  launch.keep_output = true;
  auto session = e2e_support::StartAtMainMenu(launch);
  session->Type("c");
  ASSERT_TRUE(session->WaitForText(16, 18, ">dd an Agency ")) << session->RowText(16);
  session->Type("e");
  ASSERT_TRUE(session->WaitForText(15, 18, " 2 EXPERIAN")) << session->RowText(15);
  // The search starts at this point in the output, so only what was sent from here on can count as
  // the banner.
  const std::size_t before = session->Output().size();
  session->Press(TermKey::kDel);
  // EQUIFAX was the first entry, so EXPERIAN moves up from number 2 on row 15 to number 1 on row
  // 14.
  ASSERT_TRUE(session->WaitForText(14, 18, " 1 EXPERIAN")) << session->RowText(14);
  EXPECT_EQ(session->Text(15, 16, 3), " \xC8\xCD");  // the list is one line shorter
  EXPECT_NE(session->Output().find("DELETING", before), std::string::npos);
}
