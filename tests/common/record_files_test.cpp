/*
 * Checks how file names are made from agency records and how fixed-width records, checklists and
 * letter dates are stored. A name starts with a stem taken from the agency's stored name, followed
 * by the record number and a suffix. Fields that were never set are NUL, not blank, and the
 * trimming helpers keep that difference. Asking about or reading a missing file creates it empty.
 */
#include "common/record_files.h"

#include <gtest/gtest.h>

#include "support/record_fixtures.h"
#include "support/test_support.h"

using namespace std::string_literals;
using common::AgencyRecord;
using testing_support::Machine;
using testing_support::MakeAgency;
using testing_support::Pad;

TEST(AgencyFileStem, FirstWordCutToFiveCharacters) {
  struct Case {
    std::string stored_name;
    std::string stem;
  };
  // The stem ends at the first blank or after five characters, so "NATIONALE" gives "NATIO". A
  // name without a blank gives four characters instead, and 40 NUL bytes count as such a name. A
  // leading blank gives an empty stem.
  const std::vector<Case> cases{
      {Pad("FIRST NATIONAL BUREAU", 40), "FIRST"},
      {Pad("ABC", 40), "ABC"},
      {std::string(40, 'X'), "XXXX"},  // no blank anywhere: four characters
      {Pad(" LEADING BLANK", 40), ""},
      {Pad("NATIONAL ONE", 40), "NATIO"},
      {Pad("NATIONALE", 40), "NATIO"},
      {std::string(40, '\0'), "\0\0\0\0"s.substr(0, 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(common::MakeAgencyFileStem(c.stored_name), c.stem) << c.stored_name;
}

TEST(AgencyFileStem, PerAgencyNamesHaveAtMostEightCharactersBeforeTheExtension) {
  namespace files = common::agency_files;
  const AgencyRecord first = MakeAgency({"FIRST NATIONAL BUREAU"});
  // FIRST3d.dat and FIRST3D.cor differ by more than case. That matters because file names are
  // matched without regard to case, so the extension keeps the two apart.
  const std::pair<std::string_view, const char*> names[] = {
      {files::kCopyRequestLetter, "FIRST3y.dat"}, {files::kLetterDate, "FIRST3d.dat"},
      {files::kPersonalFragment, "FIRST3P.cor"},  {files::kEmploymentFragment, "FIRST3E.cor"},
      {files::kInquiryFragment, "FIRST3i.cor"},   {files::kRemovalListFragment, "FIRST3R.cor"},
      {files::kDisputeLetter, "FIRST3D.cor"},
  };
  for (const auto& [suffix, name] : names) EXPECT_EQ(common::PerAgencyFileName(first, 3, suffix), name);
  // Five stem characters, two digits and one letter make exactly eight, the longest name tried
  // here.
  EXPECT_EQ(common::PerAgencyFileName(first, 10, files::kLetterDate), "FIRST10d.dat");
  EXPECT_EQ(common::ChecklistFileName(first), "FIRSTdat.dat");
  // With an empty stem the name starts at the record number. The checklist name has no number, so
  // nothing but "dat.dat" is left.
  EXPECT_EQ(common::PerAgencyFileName(MakeAgency({" BLANK"}), 3, files::kCopyRequestLetter), "3y.dat");
  EXPECT_EQ(common::ChecklistFileName(MakeAgency({" BLANK"})), "dat.dat");
  EXPECT_EQ(common::RecordNumberText(10), "10");
}

TEST(RecordFiles, FieldsArePaddedOrCutAtTheirWidth) {
  common::PersonalRecord record;
  EXPECT_EQ(record.Get(common::kFirstName), std::string(15, '\0'));
  record.Set(common::kFirstName, "SMITH");
  record.Set(common::kMiddleInitial, "QX");
  record.Set(common::kFormerZip, "12345");
  // The name is filled with blanks to 15 characters, and the initial "QX" is cut to its one
  // character at offset 15.
  EXPECT_EQ(record.Bytes().substr(0, 16), "SMITH          Q");
  EXPECT_EQ(record.Bytes().substr(204, 5), "12345");
  // Offsets 16 to 203 lie between the fields set above, 188 bytes that must still be NUL.
  EXPECT_EQ(record.Bytes().substr(16, 193 - 5), std::string(188, '\0'));
}

TEST(RecordFiles, PersonalRecordOfANewFileIsNulAndTheFileStaysEmpty) {
  Machine m;
  EXPECT_EQ(common::ReadPersonalRecord(m.pc).Bytes(), std::string(209, '\0'));
  EXPECT_TRUE(m.FileExists("PERSONAL.DAT"));
  EXPECT_EQ(m.ReadFile("PERSONAL.DAT"), "");
}

TEST(RecordFiles, FileHasDataCreatesAMissingFileEmpty) {
  Machine m;
  EXPECT_FALSE(common::FileHasData(m.pc, "FIRST3y.dat"));
  EXPECT_TRUE(m.FileExists("first3Y.DAT"));
  EXPECT_FALSE(common::FileHasData(m.pc, "FIRST3y.dat"));
  m.WriteFile("FIRST3y.dat", "x");
  EXPECT_TRUE(common::FileHasData(m.pc, "first3y.dat"));
}

TEST(RecordFiles, StampChecklistDateFillsEarlierStepsWithNul) {
  Machine m;
  m.backend.SetDate("12-05-1995");
  common::StampChecklistDate(m.pc, "FIRST", common::ChecklistStep::kDisputeLetter);
  // The dispute letter is the third step, so its date goes to offset 20 behind two NUL dates.
  EXPECT_EQ(m.ReadFile("FIRSTdat.dat"), std::string(20, '\0') + "12-05-1995");
  m.backend.SetDate("01-07-1996");
  common::StampChecklistDate(m.pc, "FIRST", common::ChecklistStep::kCopyRequest);
  // Stamping again replaces the date in place; the second step, never stamped, stays NUL between
  // the two.
  common::StampChecklistDate(m.pc, "FIRST", common::ChecklistStep::kDisputeLetter);
  EXPECT_EQ(m.ReadFile("FIRSTdat.dat"), "01-07-1996" + std::string(10, '\0') + "01-07-1996");
}

TEST(RecordFiles, LetterDateIsOneShortLine) {
  Machine m;
  m.backend.SetDate("12-05-1995");
  // A missing date reads as eight NUL bytes, the width of "12-05-95", and leaves an empty file
  // behind.
  EXPECT_EQ(common::ReadLetterDate(m.pc, "FIRST3d.dat"), std::string(8, '\0'));
  EXPECT_EQ(m.ReadFile("FIRST3d.dat"), "");
  common::WriteLetterDate(m.pc, "FIRST3d.dat");
  EXPECT_EQ(m.ReadFile("FIRST3d.dat"), "12-05-95\r\n");
  EXPECT_EQ(common::ReadLetterDate(m.pc, "first3d.dat"), "12-05-95");
}

TEST(RecordFiles, TrimmingKeepsNulAndLeadingBlanks) {
  EXPECT_EQ(common::TrimRight("  AB  "), "  AB");
  EXPECT_EQ(common::TrimRight(std::string("A\0\0", 3)), std::string("A\0\0", 3));
  EXPECT_EQ(common::TrimRight("    "), "");
  EXPECT_EQ(common::TrimBoth("  AB C  "), "AB C");
}
