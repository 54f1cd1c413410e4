#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <string>

TEST(Ascii, OnlyTheLettersAToZChangeCase) {
  // Bytes beyond 127 are CP437 characters (0x81 is u-umlaut, 0xE1 sharp s):
  // no locale may turn them into other characters.
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool lower = byte >= 'a' && byte <= 'z';
    const bool upper = byte >= 'A' && byte <= 'Z';
    EXPECT_EQ(platform::AsciiUpper(c), lower ? static_cast<char>(byte - 32) : c) << byte;
    EXPECT_EQ(platform::AsciiLower(c), upper ? static_cast<char>(byte + 32) : c) << byte;
    EXPECT_EQ(platform::IsAsciiDigit(c), byte >= '0' && byte <= '9') << byte;
  }
  EXPECT_EQ(platform::AsciiUpper(std::string("ab\x81z\xE1-9", 7)), std::string("AB\x81Z\xE1-9", 7));
}

TEST(Ascii, NamesCompareIgnoringOnlyAsciiCase) {
  EXPECT_TRUE(platform::SameIgnoringAsciiCase("Kestron", "KESTRON"));
  EXPECT_TRUE(platform::SameIgnoringAsciiCase("", ""));
  EXPECT_FALSE(platform::SameIgnoringAsciiCase("KESTRO", "KESTRON"));
  EXPECT_FALSE(platform::SameIgnoringAsciiCase("\x81", "\x9A"));  // u-umlaut and U-umlaut stay apart
}
