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

// A person born 07-04-61 with the Social Security number 123-45-6789.
struct Person {
  std::string_view first, initial, last, suffix;
  Address current, former;
};

// The person's record, the texts as the form would have stored them.
common::PersonalRecord MakePerson(const Person& person);

// A sender of the letters, with the texts that its letters must give.
struct Sender {
  Person person;
  // The head's three centred lines.
  std::string name_line, street_line, city_line;
  // The name as a letter is signed, and the two city lines as a body gives them.
  std::string signed_name, city_text, former_city_text;
};

// With initial and suffix: JOHN Q. PUBLIC, JR of 12 MAIN ST, SPRINGFIELD, IL
// 62701, formerly of 9 ELM RD, DECATUR, IL 62521.
extern const Sender kJohnPublic;
// Neither initial nor suffix: the name ends in one blank, which counts in the
// centring. A former ZIP code of three characters.
extern const Sender kMarySmith;

// An agency with the texts in its fields in their order (name, street, city,
// state, ZIP, ZIP+4, phone in three parts, fee, the two reserved fields);
// the fields after the last text keep the NUL bytes of a field never stored.
common::AgencyRecord MakeAgency(std::initializer_list<std::string_view> texts);

// AGENCY.DAT's bytes: the records one after the other.
std::string AgencyFileBytes(std::initializer_list<common::AgencyRecord> agencies);

}  // namespace testing_support
