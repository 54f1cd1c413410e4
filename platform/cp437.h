#pragma once
// Code page 437 characters that the screens and texts use, by name.

namespace platform::cp437 {

inline constexpr char kDoubleTopLeft = '\xC9';      // 201
inline constexpr char kDoubleHorizontal = '\xCD';   // 205
inline constexpr char kDoubleTopRight = '\xBB';     // 187
inline constexpr char kDoubleVertical = '\xBA';     // 186
inline constexpr char kDoubleBottomLeft = '\xC8';   // 200
inline constexpr char kDoubleBottomRight = '\xBC';  // 188
inline constexpr char kFullBlock = '\xDB';          // 219
inline constexpr char kSmallSquare = '\xFE';        // 254
inline constexpr char kSingleVertical = '\xB3';     // 179
inline constexpr char kSingleHorizontal = '\xC4';   // 196
inline constexpr char kSingleTopLeft = '\xDA';      // 218
inline constexpr char kSingleTopRight = '\xBF';     // 191
inline constexpr char kSingleBottomLeft = '\xC0';   // 192
inline constexpr char kSingleBottomRight = '\xD9';  // 217
inline constexpr char kDoubleSingleTeeLeft = '\xC7';   // 199, double vertical joined to a single line on its right
inline constexpr char kDoubleSingleTeeRight = '\xB6';  // 182
// 181 and 198: the ends of a caption set into a double top edge.
inline constexpr char kSingleDoubleTeeRight = '\xB5';  // 181, single vertical joined to a double line on its left
inline constexpr char kSingleDoubleTeeLeft = '\xC6';   // 198, single vertical joined to a double line on its right
inline constexpr char kDoubleSingleTeeDown = '\xD1';   // 209, double horizontal joined to a single line below
inline constexpr char kDoubleSingleTeeUp = '\xCF';     // 207, double horizontal joined to a single line above
inline constexpr char kSingleTeeRight = '\xB4';     // 180
inline constexpr char kSingleTeeLeft = '\xC3';      // 195
inline constexpr char kHardBlank = '\xFF';          // 255

}  // namespace platform::cp437
