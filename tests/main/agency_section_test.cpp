/*
 * Plays one whole session of the main program, from the welcome screen to "q", and compares the
 * two data files it leaves byte for byte.
 */
#include <gtest/gtest.h>

#include "main/main_program.h"
#include "support/test_support.h"

using testing_support::Machine;
using testing_support::Pad;
namespace keys = platform::keys;

namespace {

// For text shorter than its field; a full field moves on without Enter.
void Enter(Machine& m, const std::string& text) {
  m.backend.Type(text);
  m.backend.Press(keys::kEnter);
}

}  // namespace

// The main menu's two items: personal data, then two agencies, through the
// whole program.
TEST(MainMenuForms, PersonalDataAndTwoAgenciesReachTheirFiles) {
  Machine m;
  m.backend.Type(" ");  // the welcome screen
  m.backend.Type("y");
  Enter(m, "ann");
  m.backend.Type("b");
  Enter(m, "lee");
  m.backend.Press(keys::kEnter);  // no suffix
  // Six digits fill the date and nine the number, so both go in as one run of keys.
  m.backend.Type("010203123456789");
  Enter(m, "5 pine rd");
  Enter(m, "dover");
  m.backend.Type("de19901");
  m.backend.Press(keys::kF1);

  m.backend.Type("c");
  m.backend.Type("a");
  Enter(m, "Equifax");
  Enter(m, "p.o. box 740241");
  Enter(m, "atlanta");
  m.backend.Type("ga30374");
  m.backend.Press(keys::kF1);

  m.backend.Type("c");
  m.backend.Type("A");
  Enter(m, "Experian");
  // Down passes the address by, which leaves 40 NUL bytes in the record.
  m.backend.Press(keys::kDown);
  Enter(m, "allen");
  // "tx" already fills the state, so this Enter passes the empty ZIP code, stored as five NUL
  // bytes.
  Enter(m, "tx");
  m.backend.Press(keys::kF1);
  m.backend.Type("q");
  EXPECT_TRUE(m.Run([&] { clarmain::RunMainProgram(m.pc, "KESTRON"); }));

  const std::string personal = Pad("ANN", 15) + "B" + Pad("LEE", 20) + std::string(4, '\0') + "010203" + "123456789" +
                               Pad("5 PINE RD", 40) + Pad("DOVER", 30) + "DE" + "19901" +
                               std::string(40 + 30 + 2 + 5, '\0');
  ASSERT_EQ(personal.size(), 209u);
  EXPECT_EQ(m.ReadFile("PERSONAL.DAT"), personal);

  // A record is 136 bytes: 107 up to the ZIP code, these 20, then 9 more NUL bytes.
  const std::string nul_fields = std::string(4 + 3 + 3 + 4 + 6, '\0');
  const std::string agencies = Pad("Equifax", 40) + Pad("p.o. box 740241", 40) + Pad("atlanta", 20) + "GA" + "30374" +
                               nul_fields + std::string(9, '\0') + Pad("Experian", 40) + std::string(40, '\0') +
                               Pad("allen", 20) + "TX" + std::string(5, '\0') + nul_fields + std::string(9, '\0');
  EXPECT_EQ(m.ReadFile("AGENCY.DAT"), agencies);
}
