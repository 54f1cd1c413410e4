#pragma once
// Code page 437 characters that the screens and texts use, by name.

#include <array>
#include <cstddef>
#include <string_view>

namespace platform::cp437 {

inline constexpr char kDoubleTopLeft = '\xC9';         // 201
inline constexpr char kDoubleHorizontal = '\xCD';      // 205
inline constexpr char kDoubleTopRight = '\xBB';        // 187
inline constexpr char kDoubleVertical = '\xBA';        // 186
inline constexpr char kDoubleBottomLeft = '\xC8';      // 200
inline constexpr char kDoubleBottomRight = '\xBC';     // 188
inline constexpr char kFullBlock = '\xDB';             // 219
inline constexpr char kLowerHalfBlock = '\xDC';        // 220
inline constexpr char kSmallSquare = '\xFE';           // 254
inline constexpr char kSingleVertical = '\xB3';        // 179
inline constexpr char kSingleHorizontal = '\xC4';      // 196
inline constexpr char kSingleTopLeft = '\xDA';         // 218
inline constexpr char kSingleTopRight = '\xBF';        // 191
inline constexpr char kSingleBottomLeft = '\xC0';      // 192
inline constexpr char kSingleBottomRight = '\xD9';     // 217
inline constexpr char kDoubleSingleTeeLeft = '\xC7';   // 199, double vertical joined to a single line on its right
inline constexpr char kDoubleSingleTeeRight = '\xB6';  // 182
// 181 and 198: the ends of a caption set into a double top edge.
inline constexpr char kSingleDoubleTeeRight = '\xB5';  // 181, single vertical joined to a double line on its left
inline constexpr char kSingleDoubleTeeLeft = '\xC6';   // 198, single vertical joined to a double line on its right
inline constexpr char kDoubleSingleTeeDown = '\xD1';   // 209, double horizontal joined to a single line below
inline constexpr char kDoubleSingleTeeUp = '\xCF';     // 207, double horizontal joined to a single line above
inline constexpr char kSingleTeeRight = '\xB4';        // 180
inline constexpr char kSingleTeeLeft = '\xC3';         // 195
inline constexpr char kDoubleSingleCross = '\xD7';     // 215, double vertical crossed by a single horizontal
inline constexpr char kHardBlank = '\xFF';             // 255

// A text joined at compile time from literals, the codes above and other
// such texts, so that a legend or a prompt holding them stays one constant.
template <std::size_t kLength>
struct Text {
  std::array<char, kLength> chars{};
  constexpr std::string_view View() const { return {chars.data(), kLength}; }
  constexpr operator std::string_view() const { return View(); }
};

namespace join_parts {
template <typename Part>
struct Length;
template <std::size_t kSize>
struct Length<char[kSize]> {
  static constexpr std::size_t value = kSize - 1;  // without the literal's NUL
};
template <>
struct Length<char> {
  static constexpr std::size_t value = 1;
};
template <std::size_t kSize>
struct Length<Text<kSize>> {
  static constexpr std::size_t value = kSize;
};

template <std::size_t kLength, std::size_t kSize>
constexpr void Append(std::array<char, kLength>& out, std::size_t& at, const char (&literal)[kSize]) {
  for (std::size_t i = 0; i + 1 < kSize; ++i) out[at++] = literal[i];
}
template <std::size_t kLength>
constexpr void Append(std::array<char, kLength>& out, std::size_t& at, char code) {
  out[at++] = code;
}
template <std::size_t kLength, std::size_t kSize>
constexpr void Append(std::array<char, kLength>& out, std::size_t& at, const Text<kSize>& text) {
  for (char c : text.chars) out[at++] = c;
}
}  // namespace join_parts

template <typename... Parts>
consteval auto Join(const Parts&... parts) {
  Text<(join_parts::Length<Parts>::value + ... + 0)> text;
  std::size_t at = 0;
  (join_parts::Append(text.chars, at, parts), ...);
  return text;
}

}  // namespace platform::cp437
