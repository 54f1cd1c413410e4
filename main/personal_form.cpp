// The main menu's "YOUR PERSONAL INFORMATION * EDIT/ENTER": the one record
// of PERSONAL.DAT on a boxed form; F1 stores it.

#include <array>
#include <string>

#include "common/field_form.h"
#include "common/record_files.h"
#include "common/screen_kit.h"
#include "main/sections.h"
#include "platform/cp437.h"

namespace clarmain {
namespace {

using common::FieldCheck;
using platform::Pc;
namespace cp437 = platform::cp437;

struct PersonalFieldPlace {
  common::PersonalField field;
  int row;
  int column;
  int width;
  FieldCheck check;
};

// In the order of movement. The last name takes the same check as the other
// name fields.
constexpr std::array<PersonalFieldPlace, common::kPersonalFieldCount> kPersonalFields{{
    {common::kFirstName, 14, 14, 15, FieldCheck::kAlphabetic},
    {common::kMiddleInitial, 14, 38, 1, FieldCheck::kAlphabetic},
    {common::kLastName, 14, 46, 20, FieldCheck::kAlphabetic},
    {common::kNameSuffix, 14, 72, 4, FieldCheck::kAlphabetic},
    {common::kBirthMonth, 16, 22, 2, FieldCheck::kNumeric},
    {common::kBirthDay, 16, 25, 2, FieldCheck::kNumeric},
    {common::kBirthYear, 16, 28, 2, FieldCheck::kNumeric},
    {common::kSsnPart1, 16, 63, 3, FieldCheck::kNumeric},
    {common::kSsnPart2, 16, 67, 2, FieldCheck::kNumeric},
    {common::kSsnPart3, 16, 70, 4, FieldCheck::kNumeric},
    {common::kCurrentStreet, 18, 24, 40, FieldCheck::kNone},
    {common::kCurrentCity, 19, 24, 30, FieldCheck::kAlphabetic},
    {common::kCurrentState, 19, 58, 2, FieldCheck::kAlphabetic},
    {common::kCurrentZip, 19, 67, 5, FieldCheck::kNumeric},
    {common::kFormerStreet, 21, 24, 40, FieldCheck::kNone},
    {common::kFormerCity, 22, 24, 30, FieldCheck::kAlphabetic},
    {common::kFormerState, 22, 58, 2, FieldCheck::kNone},
    {common::kFormerZip, 22, 67, 5, FieldCheck::kNumeric},
}};

struct BoxLabel {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array<BoxLabel, 18> kBoxLabels{{
    {14, 8, "First"},
    {14, 30, "Initial"},
    {14, 41, "Last"},
    {14, 68, "Sfx"},
    {16, 8, "Date of Birth"},
    {16, 24, "/"},
    {16, 27, "/"},
    {16, 40, "Social Security Number"},
    {16, 66, "-"},
    {16, 69, "-"},
    {18, 8, "Current Address"},
    {19, 19, "City"},
    {19, 55, "St"},
    {19, 63, "Zip"},
    {21, 9, "Former Address"},
    {22, 19, "City"},
    {22, 55, "St"},
    {22, 63, "Zip"},
}};

constexpr int kBoxColumn = 4;
constexpr int kBoxTopRow = 13;
constexpr int kBoxBottomRow = 23;
constexpr int kBoxInnerWidth = 71;
constexpr std::string_view kTitle = " USE KEYBOARD TO CHANGE THE RED FIELD ";

// Box, footer and title; drawn at entry and again after every finished edit.
void DrawPersonalFrame(Pc& pc) {
  platform::TextScreen& screen = pc.screen;
  common::SetColour(pc, common::kNormalColour);
  const std::string rule(kBoxInnerWidth, cp437::kDoubleHorizontal);
  const std::string middle =
      std::string(" ") + cp437::kDoubleVertical + std::string(kBoxInnerWidth, ' ') + cp437::kDoubleVertical + " ";
  screen.PrintAt(kBoxTopRow, kBoxColumn,
                 std::string(" ") + cp437::kDoubleTopLeft + rule + cp437::kDoubleTopRight + " ");
  for (int row = kBoxTopRow + 1; row < kBoxBottomRow; ++row) screen.PrintAt(row, kBoxColumn, middle);
  screen.PrintAt(kBoxBottomRow, kBoxColumn,
                 std::string(" ") + cp437::kDoubleBottomLeft + rule + cp437::kDoubleBottomRight + " ");
  for (const BoxLabel& label : kBoxLabels) screen.PrintAt(label.row, label.column, label.text);
  common::DrawFormFooter(pc, kBoxBottomRow, 1);
  screen.SetColour(1, 7);
  screen.PrintAt(kBoxTopRow, 21, kTitle);
}

}  // namespace

void EditPersonalInfo(Pc& pc) {
  common::SetColour(pc, common::kNormalColour);
  common::PersonalRecord record = common::ReadPersonalRecord(pc);
  DrawPersonalFrame(pc);

  common::FormRules rules = common::kPersonalFormRules;
  rules.redraw_frame = DrawPersonalFrame;
  common::FieldForm form{{}, rules};
  for (const PersonalFieldPlace& place : kPersonalFields)
    form.fields.push_back({place.row, place.column, place.width, record.Get(place.field), place.check});
  common::RunFieldEntryForm(pc, form);

  // A field never typed into keeps the bytes it was read with.
  for (std::size_t i = 0; i < kPersonalFields.size(); ++i) record.Set(kPersonalFields[i].field, form.fields[i].value);
  common::WritePersonalRecord(pc, record);
}

}  // namespace clarmain
