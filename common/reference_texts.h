#pragma once
// The shipped reference texts, and the item of a menu or browser list that
// shows a range of one. The ranges live in the rows of the menus that show
// them; the built texts are checked against those rows, so a section that
// slipped by a record is caught before it shows the wrong page.

#include <array>
#include <cstddef>
#include <string_view>

#include "common/record_range.h"

namespace common {

inline constexpr ReferenceText kHelpText{"help.dat", 315};
inline constexpr ReferenceText kLawText{"law.dat", 688};
inline constexpr ReferenceText kInstructionText{"instruct.dat", 983};

// True when every item has its title and a range of records: a row left
// out of a table of fixed size would have neither.
template <std::size_t kCount>
constexpr bool EveryItemIsWhole(const std::array<ReferenceSection, kCount>& items) {
  for (const ReferenceSection& item : items)
    if (item.title.empty() || item.range.first < 1 || item.range.last < item.range.first) return false;
  return true;
}

// The items of a table whose rows each hold theirs (as `item`), in the
// rows' order: a list that a bar menu shows and that can never fall out of
// step with its rows.
template <typename Row, std::size_t kCount>
constexpr std::array<ReferenceSection, kCount> ItemsOfRows(const std::array<Row, kCount>& rows) {
  std::array<ReferenceSection, kCount> items{};
  for (std::size_t i = 0; i < kCount; ++i) items[i] = rows[i].item;
  return items;
}

}  // namespace common
