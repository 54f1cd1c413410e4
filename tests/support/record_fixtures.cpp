/*
 * Turns short lists of texts into the personal and agency records that the tests store, and holds
 * two senders with the exact text their letters must show. MakePerson fills a personal record from
 * a Person, while MakeAgency fills agency fields in order and AgencyFileBytes joins such records.
 * The expected lines in the senders are written out by hand, so a change to a name or address must
 * be repeated in them.
 */
#include "support/record_fixtures.h"

#include <stdexcept>

namespace testing_support {
namespace {

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

}  // namespace

common::PersonalRecord MakePerson(const Person& p) {
  common::PersonalRecord person;
  person.Set(common::kFirstName, p.first);
  person.Set(common::kMiddleInitial, p.initial);
  person.Set(common::kLastName, p.last);
  person.Set(common::kNameSuffix, p.suffix);
  person.Set(common::kBirthMonth, "07");
  person.Set(common::kBirthDay, "04");
  person.Set(common::kBirthYear, "61");
  person.Set(common::kSsnPart1, "123");
  person.Set(common::kSsnPart2, "45");
  person.Set(common::kSsnPart3, "6789");
  person.Set(common::kCurrentStreet, p.current.street);
  person.Set(common::kCurrentCity, p.current.city);
  person.Set(common::kCurrentState, p.current.state);
  person.Set(common::kCurrentZip, p.current.zip);
  person.Set(common::kFormerStreet, p.former.street);
  person.Set(common::kFormerCity, p.former.city);
  person.Set(common::kFormerState, p.former.state);
  person.Set(common::kFormerZip, p.former.zip);
  return person;
}

// The blanks before a centred line are 39 less half its length: the name has 18 characters, which
// gives 39 - 9 = 30.
const Sender kJohnPublic = {
    {"JOHN", "Q", "PUBLIC", "JR", {"12 MAIN ST", "SPRINGFIELD", "IL", "62701"}, {"9 ELM RD", "DECATUR", "IL", "62521"}},
    Blanks(30) + "JOHN Q. PUBLIC, JR",
    Blanks(34) + "12 MAIN ST",
    Blanks(29) + "SPRINGFIELD, IL 62701",
    "JOHN Q. PUBLIC, JR",
    "SPRINGFIELD, IL 62701",
    "DECATUR, IL 62521",
};

// For odd lengths the half is rounded to the even number. The name has 11 characters with its last
// blank, so 5.5 becomes 6 and leaves 33; the street has 9, so 4.5 becomes 4 and leaves 35.
const Sender kMarySmith = {
    {"MARY", "", "SMITH", "", {"4 OAK AVE", "SALEM", "OR", "97301"}, {"77 PINE CT", "EUGENE", "IL", "974"}},
    Blanks(33) + "MARY SMITH ",
    Blanks(35) + "4 OAK AVE",
    Blanks(31) + "SALEM, OR 97301",
    "MARY SMITH ",
    "SALEM, OR 97301",
    "EUGENE, IL 974",
};

common::AgencyRecord MakeAgency(std::initializer_list<std::string_view> texts) {
  common::AgencyRecord agency;
  int field = common::kAgencyName;
  for (std::string_view text : texts) {
    // Checked before the text is stored, so a list that fills the last field passes and one text
    // more throws.
    if (field == common::kAgencyFieldCount) throw std::logic_error("more texts than agency fields");
    agency.Set(field++, text);
  }
  return agency;
}

std::string AgencyFileBytes(std::initializer_list<common::AgencyRecord> agencies) {
  std::string bytes;
  for (const common::AgencyRecord& agency : agencies) bytes += agency.Bytes();
  return bytes;
}

}  // namespace testing_support
