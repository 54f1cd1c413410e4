#include "support/record_fixtures.h"

#include <stdexcept>

namespace testing_support {

common::PersonalRecord MakePerson(std::string_view first, std::string_view initial, std::string_view last,
                                  std::string_view suffix, const Address& current, const Address& former) {
  common::PersonalRecord person;
  person.Set(common::kFirstName, first);
  person.Set(common::kMiddleInitial, initial);
  person.Set(common::kLastName, last);
  person.Set(common::kNameSuffix, suffix);
  person.Set(common::kBirthMonth, "07");
  person.Set(common::kBirthDay, "04");
  person.Set(common::kBirthYear, "61");
  person.Set(common::kSsnPart1, "123");
  person.Set(common::kSsnPart2, "45");
  person.Set(common::kSsnPart3, "6789");
  person.Set(common::kCurrentStreet, current.street);
  person.Set(common::kCurrentCity, current.city);
  person.Set(common::kCurrentState, current.state);
  person.Set(common::kCurrentZip, current.zip);
  person.Set(common::kFormerStreet, former.street);
  person.Set(common::kFormerCity, former.city);
  person.Set(common::kFormerState, former.state);
  person.Set(common::kFormerZip, former.zip);
  return person;
}

common::AgencyRecord MakeAgency(std::initializer_list<std::string_view> texts) {
  common::AgencyRecord agency;
  int field = common::kAgencyName;
  for (std::string_view text : texts) {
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
