#pragma once
// A key as the PC's keyboard delivers it: nothing, one character, or an
// extended key (NUL followed by a scan code).

#include <cstdint>
#include <string>

#include "platform/ascii.h"

namespace platform {

class Key {
 public:
  constexpr Key() = default;
  static constexpr Key Char(std::uint8_t c) { return Key(c, 0, false); }
  static constexpr Key Extended(std::uint8_t scan) { return Key(0, scan, true); }

  constexpr bool IsNone() const { return !present_; }
  constexpr bool IsExtended() const { return present_ && extended_; }
  constexpr bool IsChar() const { return present_ && !extended_; }
  // The character of a plain key (0 for none and for extended keys).
  constexpr std::uint8_t Character() const { return IsChar() ? ch_ : 0; }
  // The scan code of an extended key (0 otherwise).
  constexpr std::uint8_t Scan() const { return IsExtended() ? scan_ : 0; }
  // The character upper-cased (letters only), as the programs compare keys.
  constexpr std::uint8_t Upper() const { return static_cast<std::uint8_t>(AsciiUpper(static_cast<char>(Character()))); }
  // The key with a letter in capitals; every other key as it is.
  constexpr Key UpperCased() const { return IsChar() ? Char(Upper()) : *this; }
  constexpr bool Is(char c) const { return IsChar() && ch_ == static_cast<std::uint8_t>(c); }
  constexpr bool IsLetter(char upper) const { return IsChar() && Upper() == static_cast<std::uint8_t>(upper); }
  // The bytes the key stands for: "", one character, or NUL + scan code.
  std::string Bytes() const {
    if (!present_) return {};
    if (extended_) return std::string{'\0', static_cast<char>(scan_)};
    return std::string(1, static_cast<char>(ch_));
  }

  friend constexpr bool operator==(const Key& a, const Key& b) {
    return a.present_ == b.present_ && a.extended_ == b.extended_ && a.ch_ == b.ch_ && a.scan_ == b.scan_;
  }

 private:
  constexpr Key(std::uint8_t c, std::uint8_t scan, bool extended)
      : ch_(c), scan_(scan), extended_(extended), present_(true) {}
  std::uint8_t ch_ = 0;
  std::uint8_t scan_ = 0;
  bool extended_ = false;
  bool present_ = false;
};

namespace keys {
inline constexpr Key kNone{};
inline constexpr Key kBackspace = Key::Char(8);
inline constexpr Key kTab = Key::Char(9);
inline constexpr Key kEnter = Key::Char(13);
inline constexpr Key kEscape = Key::Char(27);

inline constexpr std::uint8_t kScanF1 = 59;
inline constexpr std::uint8_t kScanF10 = 68;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPgUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPgDn = 81;
inline constexpr std::uint8_t kScanIns = 82;
inline constexpr std::uint8_t kScanDel = 83;

inline constexpr Key kF1 = Key::Extended(kScanF1);
inline constexpr Key kF10 = Key::Extended(kScanF10);
inline constexpr Key kHome = Key::Extended(kScanHome);
inline constexpr Key kUp = Key::Extended(kScanUp);
inline constexpr Key kPgUp = Key::Extended(kScanPgUp);
inline constexpr Key kLeft = Key::Extended(kScanLeft);
inline constexpr Key kRight = Key::Extended(kScanRight);
inline constexpr Key kEnd = Key::Extended(kScanEnd);
inline constexpr Key kDown = Key::Extended(kScanDown);
inline constexpr Key kPgDn = Key::Extended(kScanPgDn);
inline constexpr Key kIns = Key::Extended(kScanIns);
inline constexpr Key kDel = Key::Extended(kScanDel);
// F1..F10 have consecutive scan codes.
constexpr Key FunctionKey(int n) { return Key::Extended(static_cast<std::uint8_t>(kScanF1 + n - 1)); }
}  // namespace keys

}  // namespace platform
