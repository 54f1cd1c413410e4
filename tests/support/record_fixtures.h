#pragma once
// PERSONAL.DAT and AGENCY.DAT records as the tests set them up.

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/record_files.h"

namespace testing_support {

struct Address {
  std::string_view street, city, state, zip;
};

// A person born 07-04-61 with the Social Security number 123-45-6789; the
// texts as the form would have stored them.
common::PersonalRecord MakePerson(std::string_view first, std::string_view initial, std::string_view last,
                                  std::string_view suffix, const Address& current, const Address& former);

// An agency with the texts in its fields in their order (name, street, city,
// state, ZIP, ZIP+4, phone in three parts, fee, the two reserved fields);
// the fields after the last text keep the NUL bytes of a field never stored.
common::AgencyRecord MakeAgency(std::initializer_list<std::string_view> texts);

// AGENCY.DAT's bytes: the records one after the other.
std::string AgencyFileBytes(std::initializer_list<common::AgencyRecord> agencies);

}  // namespace testing_support
